// The tooltips of the shell, driven in a real Tk interpreter.
#include <gtest/gtest.h>

#include <string>

#include "support/intro_tip/intro_tip.h"
#include "support/tk/tk.h"
#include "support/tooltip/tooltip.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

// Drives tooltips in a live Tk interpreter: a test attaches a tip to a widget, generates pointer,
// key or destroy events on it, and asks Tk what became of the tip's window. SetUp packs the text
// widget that most tests use. An empty window() means that no tip is up. The enter and leave
// helpers pump the event loop after their event, so the checks that follow see its outcome.
class Tooltips : public gui::GuiTest {
 protected:
  std::string w = ".pane";
  void SetUp() override {
    gui::GuiTest::SetUp();
    tk::call({"text", w, "-width", "40", "-height", "10"});
    tk::call({"pack", w});
    gui::pump();
  }
  void enter() {
    tk::call({"event", "generate", w, "<Enter>"});
    gui::pump();
  }
  void leave() {
    tk::call({"event", "generate", w, "<Leave>"});
    gui::pump();
  }
  // Counts the commands in the tooltip namespace. The number is only useful as a difference, since
  // the library's own commands are in it too.
  int tooltip_commands() {
    return static_cast<int>(tk::split_list(tk::call({"info", "commands", "::tooltip::*"})).size());
  }
};

TEST_F(Tooltips, ShowsTheTextWhileThePointerRestsAndHidesOnLeave) {
  auto* tip = tooltip::ToolTip::attach(w, "Cut", 0);
  enter();
  ASSERT_FALSE(tip->window().empty());
  EXPECT_EQ(tk::call({"winfo", "exists", tip->window()}), "1");
  EXPECT_EQ(gui::option(tip->window() + ".text", "-text"), "Cut");
  EXPECT_EQ(tk::call({"wm", "overrideredirect", tip->window()}), "1");
  // The name is copied because window() is empty after the leave, and the old window must still be
  // asked about.
  std::string shown = tip->window();
  leave();
  EXPECT_TRUE(tip->window().empty());
  EXPECT_EQ(tk::call({"winfo", "exists", shown}), "0");
}

// A long tip shown with the pointer near the screen's bottom right corner stays on the screen.
TEST_F(Tooltips, ATipNearTheScreensCornerStaysOnTheScreen) {
  const int sw = std::stoi(tk::call({"winfo", "screenwidth", "."}));
  const int sh = std::stoi(tk::call({"winfo", "screenheight", "."}));
  tk::call({"toplevel", ".corner"});
  // The window's right and bottom edges end 20 pixels from the screen's. On a 1920x1080 screen it
  // sits at +1700+910, and the pointer at 190,140 inside it is about 30 pixels from both screen
  // edges.
  tk::call({"wm", "geometry", ".corner", "200x150+" + std::to_string(sw - 220) + "+" +
                                            std::to_string(sh - 170)});
  tk::call({"frame", ".corner.f", "-width", "200", "-height", "150"});
  tk::call({"pack", ".corner.f"});
  gui::pump();
  // The warp moves the real pointer, which winfo pointery reads at the end of the test.
  tk::call({"event", "generate", ".corner.f", "<Motion>", "-warp", "1", "-x", "190", "-y", "140"});
  gui::pump();
  auto* tip = tooltip::ToolTip::attach(".corner.f", intro_tip::tip, 0);
  tk::call({"event", "generate", ".corner.f", "<Enter>"});
  gui::pump();
  ASSERT_FALSE(tip->window().empty());
  const std::string t = tip->window();
  auto num = [&](const char* what) { return std::stoi(tk::call({"winfo", what, t})); };
  EXPECT_GE(num("rootx"), 0);
  EXPECT_GE(num("rooty"), 0);
  EXPECT_LE(num("rootx") + num("width"), sw);
  EXPECT_LE(num("rooty") + num("height"), sh);
  // Above the pointer, not under it: a tip under the pointer would take its Enter away.
  EXPECT_LT(num("rooty") + num("height"), std::stoi(tk::call({"winfo", "pointery", "."})));
}

TEST_F(Tooltips, TheShowConditionIsAskedEachTime) {
  bool blank = true;
  int asked = 0;
  // The condition captures blank by reference, so changing it alters the next answer without
  // attaching again. Three enters give three questions; a leave asks none.
  auto* tip = tooltip::MyToolTip::attach(w, intro_tip::tip, 0, [&] {
    ++asked;
    return blank;
  });
  enter();
  EXPECT_FALSE(tip->window().empty());
  EXPECT_EQ(gui::option(tip->window() + ".text", "-text"), intro_tip::tip);
  leave();
  blank = false;
  enter();
  EXPECT_TRUE(tip->window().empty());
  leave();
  blank = true;
  enter();
  EXPECT_FALSE(tip->window().empty());
  EXPECT_EQ(asked, 3);
}

TEST_F(Tooltips, AClickOrKeyHidesTheTipAndAPendingShowIsCancelled) {
  auto* tip = tooltip::ToolTip::attach(w, "Paste", 0);
  enter();
  ASSERT_FALSE(tip->window().empty());
  tk::call({"event", "generate", w, "<ButtonPress-1>"});
  gui::pump();
  EXPECT_TRUE(tip->window().empty());
  // With a long delay, leaving before it runs out shows nothing.
  auto* slow = tooltip::ToolTip::attach(w, "Copy", 60000);
  // Generated directly and not through enter(), so the event loop is not pumped before the leave.
  tk::call({"event", "generate", w, "<Enter>"});
  leave();
  EXPECT_TRUE(tip->window().empty());
  EXPECT_TRUE(slow->window().empty());
  // Empty windows alone could mean that the minute is not over yet; an empty timer list shows that
  // the show was cancelled.
  EXPECT_TRUE(tk::split_list(tk::call({"after", "info"})).empty());
}

TEST_F(Tooltips, GoesWithItsWidget) {
  int before = tooltip_commands();
  tooltip::MyToolTip::attach(w, "tip", 0, [] { return true; });
  EXPECT_EQ(tooltip_commands(), before + 5);
  enter();
  // The tip is still up when its widget goes, so the five commands must disappear without a leave.
  tk::call({"destroy", w});
  gui::pump();
  EXPECT_EQ(tooltip_commands(), before);
}

}  // namespace
