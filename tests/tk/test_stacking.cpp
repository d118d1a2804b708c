// Windows brought forward and boxes shown under a real window manager: the virtual display's bare
// X server restacks on any request, but a window manager decides for itself, and openbox ignores
// an always-on-top state switched on and off again. The tests start openbox on the display and
// stop it after, so they are a program of their own.
#include <memory>
#include <string>

#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

class UnderAWindowManager : public gui::GuiTest {
 protected:
  static inline std::unique_ptr<gui::WindowManager> wm;

  static void SetUpTestSuite() { wm = std::make_unique<gui::WindowManager>(); }
  static void TearDownTestSuite() { wm.reset(); }

  void SetUp() override {
    gui::GuiTest::SetUp();
    if (!wm->running()) GTEST_SKIP() << "openbox is not installed";
    tk::call({"wm", "deiconify", "."});
    tk::call({"wm", "geometry", ".", "500x400+0+0"});
    tk::call({"toplevel", ".tool"});
    tk::call({"wm", "geometry", ".tool", "300x200+50+50"});
    settle();
  }

  static void settle() { gui::WindowManager::settle(); }
};

TEST_F(UnderAWindowManager, BringForwardPutsAWindowAboveTheMainWindow) {
  tk::call({"raise", "."});
  settle();
  ASSERT_EQ(gui::top_window(), ".");
  tk::bring_forward(".tool");
  settle();
  EXPECT_EQ(gui::top_window(), ".tool");
}

TEST_F(UnderAWindowManager, ABoxOwnedByTheMainWindowComesUpAboveAToolWindowOverIt) {
  tk::raise_boxes_when_shown();
  tk::bring_forward(".tool");
  settle();
  ASSERT_EQ(gui::top_window(), ".tool");
  // The box waits for its answer; what the user sees is looked at while it waits.
  tk::eval(
      "after 600 {set ::seen [lindex [wm stackorder .] end]; .__tk__messagebox.ok invoke}");
  tk::call({"tk_messageBox", "-parent", ".", "-type", "ok", "-message", "A warning"});
  EXPECT_EQ(tk::call({"set", "::seen"}), ".__tk__messagebox");
}

}  // namespace
