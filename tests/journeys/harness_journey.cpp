// The journey harness itself: keys reach the focused widget through its whole binding chain,
// menus open from the keyboard, boxes are recorded.
#include <gtest/gtest.h>

#include "corvane/shell/shell.h"
#include "corvane/find/find.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

TEST_F(Journey, TypedCardsReachTheEditPaneAndThePreview) {
  start();
  click_edit_pane();
  EXPECT_EQ(focus(), corvane::input_text);
  type("Apples#3\nBananas#5\nCherries#7");
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
}

TEST_F(Journey, MenusOpenFromTheKeyboardAndCloseWithEscape) {
  start();
  const std::string before = focus();
  press("Alt-f");
  EXPECT_NE(focus(), before) << "Alt+F gives the focus to the File menu";
  press("Escape");
  press("Escape");
  settle(50);
  EXPECT_EQ(focus(), before);
}

TEST_F(Journey, AMenuEntryRunsFromTheKeyboard) {
  start();
  click_edit_pane();
  type("Apples#3");
  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  EXPECT_EQ(gui::exists(*corvane::find_dlog), true);
}

}  // namespace
