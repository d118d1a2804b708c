// Journeys of the Error Report window (Tools > Error Report): what its buttons and keys do when
// the user has opened it more than once.
#include <gtest/gtest.h>

#include <string>

#include "corvane/shell/shell.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

// Two reports open, the newer dragged aside: Clear and Escape in the older window act on that
// window, and the newer one is left as it was.
TEST_F(Journey, EscapeAndClearActOnTheReportTheyAreUsedIn) {
  start();
  click_edit_pane();
  type("Apples#3\n");
  ASSERT_TRUE(preview_idle());
  menu({"Tools", "Error Report"});
  ASSERT_TRUE(open(corvane::error_dlog));
  const std::string older = *corvane::error_dlog;
  const std::string older_text = *corvane::error_text;
  focus_on(corvane::input_text);
  menu({"Tools", "Error Report"});
  ASSERT_TRUE(open(corvane::error_dlog));
  const std::string newer = *corvane::error_dlog;
  const std::string newer_text = *corvane::error_text;
  ASSERT_NE(newer, older);
  tk::call({"wm", "geometry", newer, "+0+0"});
  settle(100);
  const std::string report = gui::text(newer_text);
  ASSERT_NE(report.find("Preview completed at"), std::string::npos) << report;

  push(older + ".button_frame.clear_btn");
  EXPECT_EQ(gui::text(older_text), "");
  EXPECT_EQ(gui::text(newer_text), report) << "Clear in one report empties only that one";

  focus_on(older_text);
  press("Escape");
  EXPECT_FALSE(gui::exists(older)) << "Escape closes the report it is pressed in";
  EXPECT_TRUE(gui::exists(newer)) << "and leaves the other open";

  focus_on(newer + ".button_frame.clear_btn");
  press("Escape");
  EXPECT_FALSE(gui::exists(newer));
}

}  // namespace
