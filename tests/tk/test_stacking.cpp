// Windows brought forward and boxes shown under a real window manager: the virtual display's bare
// X server restacks on any request, but a window manager decides for itself, and openbox ignores
// an always-on-top state switched on and off again. The tests start openbox on the display and
// stop it after, so they are a program of their own.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

extern char** environ;

namespace {

std::string output_of(const char* command) {
  std::string out;
  if (FILE* p = ::popen(command, "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

class UnderAWindowManager : public gui::GuiTest {
 protected:
  static inline pid_t wm = 0;

  static void SetUpTestSuite() {
    if (output_of("command -v openbox").empty()) return;
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (::posix_spawnp(&wm, "openbox", nullptr, nullptr, argv, environ) != 0) wm = 0;
    // The window manager is in charge once it has named itself on the root window.
    for (int i = 0; wm && i < 100; ++i) {
      if (output_of("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
          std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  static void TearDownTestSuite() {
    if (!wm) return;
    ::kill(wm, SIGTERM);
    ::waitpid(wm, nullptr, 0);
    wm = 0;
  }

  void SetUp() override {
    gui::GuiTest::SetUp();
    if (!wm) GTEST_SKIP() << "openbox is not installed";
    tk::call({"wm", "deiconify", "."});
    tk::call({"wm", "geometry", ".", "500x400+0+0"});
    tk::call({"toplevel", ".tool"});
    tk::call({"wm", "geometry", ".tool", "300x200+50+50"});
    settle();
  }

  // Lets the window manager act on what was asked and tell the toolkit.
  static void settle() {
    for (int i = 0; i < 8; ++i) {
      gui::pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  static std::string topmost_window() {
    const auto order = tk::split_list(tk::call({"wm", "stackorder", "."}));
    return order.empty() ? "" : order.back();
  }
};

TEST_F(UnderAWindowManager, BringForwardPutsAWindowAboveTheMainWindow) {
  tk::call({"raise", "."});
  settle();
  ASSERT_EQ(topmost_window(), ".");
  tk::bring_forward(".tool");
  settle();
  EXPECT_EQ(topmost_window(), ".tool");
}

TEST_F(UnderAWindowManager, ABoxOwnedByTheMainWindowComesUpAboveAToolWindowOverIt) {
  tk::raise_boxes_when_shown();
  tk::bring_forward(".tool");
  settle();
  ASSERT_EQ(topmost_window(), ".tool");
  // The box waits for its answer; what the user sees is looked at while it waits.
  tk::eval(
      "after 600 {set ::seen [lindex [wm stackorder .] end]; .__tk__messagebox.ok invoke}");
  tk::call({"tk_messageBox", "-parent", ".", "-type", "ok", "-message", "A warning"});
  EXPECT_EQ(tk::call({"set", "::seen"}), ".__tk__messagebox");
}

}  // namespace
