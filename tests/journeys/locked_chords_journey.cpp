// The keys bound for every widget, pressed with Caps Lock on in the windows beside the main one:
// X then gives the chord's letter in the other case, so Ctrl+Shift+Q came as Ctrl+Q (which
// nothing takes) and Ctrl+A as the capital, which the entry's and text's own classes answer as a
// select-all of their own. Each window answers as it does without the lock.
#include <gtest/gtest.h>

#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

enum class Window { scratchpad, help_find, help_page, new_group };

struct LockedChordIn {
  const char* name;
  Window window;
  bool typing;  // the widget takes text: Ctrl+A must leave its cursor where it is
};

void PrintTo(const LockedChordIn& c, std::ostream* os) { *os << c.name; }

class LockedChordsJourney : public Journey, public testing::WithParamInterface<LockedChordIn> {
 protected:
  // Opens the window as the user does and gives the widget the keys then go to.
  std::string open_window(Window w) {
    click_edit_pane();
    switch (w) {
      case Window::scratchpad:
        menu({"View", "Scratchpad..."});
        EXPECT_TRUE(wait_for([] { return open(corvane::scratchpad); }));
        break;
      case Window::help_find:
      case Window::help_page:
        press("F1");
        EXPECT_TRUE(wait_for([] {
          return open(corvane::help_window) &&
                 tk::call({"winfo", "ismapped", *corvane::help_window}) == "1";
        }));
        settle(300);
        if (w == Window::help_page && open(corvane::help_window))
          focus_on(htmlview::text_path(*corvane::help_window + ".help_frame"));
        break;
      case Window::new_group:
        menu({"Groups", "New Group..."});
        EXPECT_TRUE(wait_for([] { return open(corvane::new_group_dlog); }));
        if (open(corvane::new_group_dlog)) focus_on(*corvane::new_group_dlog + ".row.entry");
        break;
    }
    settle(100);
    return focus();
  }

  static std::string created_background() {
    const std::string tag = "created" + corvane::today_stamp();
    return tk::call({corvane::input_text, "tag", "cget", tag, "-background"});
  }

  static std::string content(const std::string& w) {
    if (tk::call({"winfo", "class", w}) == "Text") return tk::call({w, "get", "1.0", "end-1c"});
    return tk::call({w, "get"});
  }
};

TEST_P(LockedChordsJourney, EveryWidgetsKeysAnswerAsWithoutTheLock) {
  const LockedChordIn& c = GetParam();
  // The scratchpad belongs to an index with a file.
  start({write_fruit_index().string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }));
  click_edit_pane();
  type("\nZebra#9");
  settle(100);
  const std::string w = open_window(c.window);
  if (HasFatalFailure()) return;
  ASSERT_NE(w, "");
  ASSERT_NE(w.rfind(corvane::root_frame, 0), 0u) << w << " is a widget of the main window";
  constexpr const char* highlighted = "#4df4f0";
  ASSERT_NE(created_background(), highlighted);

  gui::key_under_caps_lock(w, "q", "Control-Shift");
  settle(50);
  EXPECT_EQ(created_background(), highlighted) << "today's cards are highlighted";
  gui::key_under_caps_lock(w, "q", "Control-Shift");
  settle(50);
  EXPECT_NE(created_background(), highlighted) << "and the highlight goes again";

  if (!c.typing) return;
  type("ripe");
  // The field's class took the capital A for its own select-all, and the next key typed over it.
  gui::key_under_caps_lock(w, "a", "Control");
  settle(50);
  type("X");
  EXPECT_EQ(content(w), "ripeX");
}

const LockedChordIn locked_chord_windows[] = {
    {"Scratchpad", Window::scratchpad, true},
    {"HelpFindField", Window::help_find, true},
    {"HelpPage", Window::help_page, false},
    {"NewGroupField", Window::new_group, true},
};

INSTANTIATE_TEST_SUITE_P(Windows, LockedChordsJourney, testing::ValuesIn(locked_chord_windows),
                         [](const testing::TestParamInfo<LockedChordIn>& i) {
                           return i.param.name;
                         });

}  // namespace
