// The toolkit's own message boxes, shown as the user meets them: a box asked for while a window
// that stays on top covers the main window (Find & Replace) opens above that window, where the
// user can read and answer it.
#include <gtest/gtest.h>

#include <string>

#include "corvane/shell/shell.h"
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

}  // namespace
