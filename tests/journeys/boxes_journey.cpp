// The toolkit's own message boxes, shown as the user meets them: a box asked for while a window
// that stays on top covers the main window (Find & Replace) opens above that window, and stays
// above it, where the user can read and answer it; and what the boxes of a search say.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

// The virtual display has no window manager to stack the windows: what the test reads is what the
// program asks of one, the box put on top as it is shown, before the user answers it.
TEST_F(Journey, AMessageBoxOpensAboveFindAndReplace) {
  start();
  // The real box, not the journey's scripted answer, and a record of each always-on-top request.
  tk::eval(
      "rename tk_messageBox {}; interp alias {} tk_messageBox {} ::tk::MessageBox\n"
      "set ::journey::on_top {}\n"
      "trace add execution wm enter {apply {{call op} {\n"
      "  if {[lrange $call 1 1] eq {attributes} && [lrange $call 3 4] eq {-topmost 1}} {\n"
      "    lappend ::journey::on_top [lindex $call 2]}}}}");
  click_edit_pane();
  type("Apples#12");
  press("Control-f");
  settle(100);
  ASSERT_EQ(tk::call({"wm", "attributes", ".find_dlog", "-topmost"}), "1");
  click_edit_pane();
  const std::string box = ".__tk__messagebox";
  std::string message, on_top;
  later([&] {
    if (tk::call({"winfo", "exists", box}) != "1") return;
    message = tk::call({box + ".msg", "cget", "-text"});
    on_top = tk::get_var("::journey::on_top").value_or("");
    press("Return");
  }, 300);
  press("F3");
  EXPECT_EQ(message, "No more hits found.");
  EXPECT_NE(on_top.find(box), std::string::npos) << on_top;
  EXPECT_EQ(tk::call({"winfo", "exists", box}), "0");
}

// The real box instead of the journey's scripted answer.
void use_real_boxes() {
  tk::eval("rename tk_messageBox {}; interp alias {} tk_messageBox {} ::tk::MessageBox");
}

class FindBoxes : public Journey {
 protected:
  std::string part(const std::string& name) const { return *corvane::find_dlog + "." + name; }
  std::string topmost() const {
    return tk::call({"wm", "attributes", *corvane::find_dlog, "-topmost"});
  }

  // The Find & Replace window from its key over the three cards.
  void open_find() {
    start_with_cards();
    press("Control-f");
    settle(100);
    ASSERT_TRUE(open(corvane::find_dlog));
    ASSERT_EQ(topmost(), "1");
  }
  // A point of the Find & Replace window, in its own coordinates, that the box does not cover:
  // near one of its corners.
  std::pair<int, int> uncovered_point(const std::string& box) const {
    const auto num = [](const std::string& w, const char* what) {
      return std::stoi(tk::call({"winfo", what, w}));
    };
    const std::string& f = *corvane::find_dlog;
    const int fx = num(f, "rootx"), fy = num(f, "rooty"), fw = num(f, "width"), fh = num(f, "height");
    const int bx = num(box, "rootx"), by = num(box, "rooty");
    const int bw = num(box, "width"), bh = num(box, "height");
    const std::pair<int, int> corners[] = {{8, 8}, {fw - 8, 8}, {8, fh - 8}, {fw - 8, fh - 8}};
    for (const auto& [x, y] : corners) {
      const bool covered = fx + x >= bx && fx + x < bx + bw && fy + y >= by && fy + y < by + bh;
      if (!covered) return {x, y};
    }
    return {8, 8};
  }
  // The Find text typed over, "Regular expressions" ticked or not, as the user leaves them.
  void set_search(const std::string& text, bool regex) {
    focus_on(part("entry_frame.find_frame.find_entry"));
    press("Control-slash");
    type(text);
    if ((tk::get_var("::corvane::regex_value").value_or("0") == "1") != regex)
      push(part("entry_frame.check_frame.regex_btn"));
  }
};

// Under a window manager, as the user meets it: a click on Find & Replace while a box of its
// preview search is up raises the window, but not over the box, since the window stops staying
// on top until the box is answered.
TEST_F(FindBoxes, APreviewSearchBoxStaysAboveFindAndReplace) {
  gui::WindowManager wm;
  if (!wm.running()) GTEST_SKIP() << "openbox is not installed";
  struct Case {
    const char* what;
    std::string text;
    bool regex;
    int presses;  // of Find Next; the last one shows the box
    std::string message;
  };
  const Case cases[] = {
      {"nothing found", "zebra", false, 1, "No more results found."},
      {"past the last match", "Bananas", false, 2, "No more results found."},
      {"a malformed pattern", "(abc", true, 1, "Regular expression error: "},
  };
  open_find();
  push(part("entry_frame.pane_frame.preview_radio"));
  use_real_boxes();
  const std::string box = ".__tk__messagebox";
  for (const Case& c : cases) {
    set_search(c.text, c.regex);
    for (int i = 1; i < c.presses; ++i) push(part("button_frame.find_btn"));
    std::string message, while_up, top_after_click;
    bool clicked = false;
    later([&] {
      if (tk::call({"winfo", "exists", box}) != "1") return;
      gui::WindowManager::settle();
      message = tk::call({box + ".msg", "cget", "-text"});
      while_up = topmost();
      const auto [x, y] = uncovered_point(box);
      clicked = gui::pointer_click(*corvane::find_dlog, x, y);
      gui::WindowManager::settle();
      top_after_click = gui::top_window();
      push(box + ".ok");
    }, 300);
    push(part("button_frame.find_btn"));
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.what;
    ASSERT_TRUE(clicked) << "xdotool is not installed";
    EXPECT_EQ(while_up, "0") << c.what;
    EXPECT_EQ(top_after_click, box) << c.what;
    EXPECT_EQ(tk::call({"winfo", "exists", box}), "0") << c.what;
    EXPECT_TRUE(wait_for([&] { return topmost() == "1"; }, 2000))
        << c.what << ": on top again once the box is answered";
  }
}

// Every box of the edit-pane searches and replacements is shown with Find & Replace off the top,
// where a click on the window would otherwise raise it over the box the program waits for.
TEST_F(FindBoxes, TheEditPaneBoxesShowWithTheWindowOffTheTop) {
  // The window manager confirms the stacking that the attribute reads back.
  gui::WindowManager wm;
  if (!wm.running()) GTEST_SKIP() << "openbox is not installed";
  struct Case {
    std::string text;
    bool regex;
    const char* button;
    std::string message;
  };
  const Case cases[] = {
      {"zebra", false, "find_btn", "No more results found."},
      {"zebra", false, "find_all_btn", "No more results found."},
      {"zebra", false, "repl_all_btn", "No results found."},
      {"(abc", true, "find_btn", "Regular expression error: "},
  };
  open_find();
  use_real_boxes();
  const std::string box = ".__tk__messagebox";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::string(" ") + c.text);
    set_search(c.text, c.regex);
    std::string message, while_up;
    later([&] {
      if (tk::call({"winfo", "exists", box}) != "1") return;
      gui::WindowManager::settle();
      message = tk::call({box + ".msg", "cget", "-text"});
      while_up = topmost();
      push(box + ".ok");
    }, 300);
    push(part(std::string("button_frame.") + c.button));
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    EXPECT_EQ(while_up, "0");
    EXPECT_EQ(tk::call({"winfo", "exists", box}), "0");
    EXPECT_TRUE(wait_for([&] { return topmost() == "1"; }, 2000))
        << "on top again once the box is answered";
  }
}

// A pattern that cannot be compiled gets the edit pane's warning in both scopes, from Find Next
// and Find All alike, never a claim that nothing was found.
TEST_F(FindBoxes, AMalformedPatternIsNamedInBothScopes) {
  struct Case {
    const char* scope;   // the radio button chosen
    const char* button;  // the one pressed
  };
  const Case cases[] = {{"input_radio", "find_btn"},
                        {"input_radio", "find_all_btn"},
                        {"preview_radio", "find_btn"},
                        {"preview_radio", "find_all_btn"}};
  open_find();
  set_search("(abc", true);
  for (const Case& c : cases) {
    const std::string label = std::string(c.scope) + " " + c.button;
    push(part(std::string("entry_frame.pane_frame.") + c.scope));
    const std::size_t before = boxes().size();
    push(part(std::string("button_frame.") + c.button));
    const std::vector<journey::Box> shown = boxes();
    ASSERT_EQ(shown.size(), before + 1) << label;
    const journey::Box& b = shown.back();
    EXPECT_EQ(b.option("-title"), "Find") << label;
    EXPECT_EQ(b.option("-icon"), "warning") << label;
    EXPECT_EQ(b.option("-message").rfind("Regular expression error: ", 0), 0u)
        << label << ": " << b.option("-message");
  }
}

}  // namespace
