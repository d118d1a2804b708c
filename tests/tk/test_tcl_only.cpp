// The bridge without a display: pure Tcl first, Tk loaded into the same interpreter later.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/tk/tk.h"

namespace {

// Splitting a list needs no interpreter, while call and eval throw tk::error rather than create
// one.
TEST(TclOnlyTest, ListsWorkBeforeAnyInterpreter) {
  ASSERT_EQ(tk::interp(), nullptr);
  EXPECT_EQ(tk::split_list("a {b c}"), (std::vector<std::string>{"a", "b c"}));
  EXPECT_THROW(tk::call({"set", "x", "1"}), tk::error);
  EXPECT_THROW(tk::eval("set x 1"), tk::error);
}

TEST(TclOnlyTest, TkJoinsTheSameInterpreter) {
  Tcl_Interp* in = tk::init(false);
  ASSERT_NE(in, nullptr);
  tk::set_var("kept", "value [with] {braces}");
  // winfo belongs to Tk, so with only Tcl loaded the command is unknown and try_call gives
  // nullopt.
  EXPECT_EQ(tk::try_call({"winfo", "exists", "."}), std::nullopt);
  if (!std::getenv("DISPLAY")) {
    EXPECT_THROW(tk::init(true), tk::error);
    // A failed Tk load leaves the Tcl interpreter in place, so it still has to be shut down.
    EXPECT_EQ(tk::interp(), in);
    tk::shutdown();
    return;
  }
  EXPECT_EQ(tk::init(true), in);
  EXPECT_EQ(tk::call({"winfo", "exists", "."}), "1");
  EXPECT_EQ(tk::get_var("kept"), "value [with] {braces}");
  tk::shutdown();
  EXPECT_EQ(tk::interp(), nullptr);
}

}  // namespace
