// Commands that rewrite cards or name groups, from their keys and menus: double posting takes
// whole headings, capitalizing references leaves locators alone, and a group cannot take the
// name of one of the edit pane's own marks.
#include <gtest/gtest.h>

#include <string>

#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

TEST_F(Journey, DoublePostingTakesOnlyCardsFiledUnderTheWholeHeading) {
  start();
  click_edit_pane();
  type("felines=cats\ncats#12\ncatsup#3");
  click_text(corvane::input_text, "1.2");
  press("Control-3");
  EXPECT_EQ(edit_text(), "felines#12\ncats#12\ncatsup#3");
}

TEST_F(Journey, CapitalizingReferencesLeavesLocatorsAlone) {
  start();
  click_edit_pane();
  type("site>page#http://a.com/?id=abc\nfelines=cats");
  menu({"Item", "Capitalize", "References"});
  EXPECT_EQ(edit_text(), "site>page#http://a.com/?id=abc\nfelines=Cats");
}

TEST_F(Journey, NewGroupRefusesTheNameOfAPaneMark) {
  start();
  click_edit_pane();
  type("Apples#3");
  menu({"Groups", "New Group..."});
  ASSERT_TRUE(wait_for([] { return corvane::new_group_dlog && gui::exists(*corvane::new_group_dlog); }));
  type("sel");
  press("Return");
  EXPECT_EQ(messages(), std::vector<std::string>{"The group name 'sel' is reserved for the edit "
                                                 "pane's own marks. Please choose another name."});
  EXPECT_FALSE(corvane::groups.find("sel"));
  EXPECT_TRUE(gui::exists(*corvane::new_group_dlog)) << "the dialog stays for another name";
}

// A palette row calls its group by id as it stands, "%" and all: bind's own substitutions must
// not turn "%W" into the row's window, which joined the card to no group and left none current.
TEST_F(Journey, APaletteRowJoinsItsGroupWhateverItsNameHolds) {
  start();
  click_edit_pane();
  type("Apples#3\nCherries#7");
  menu({"Groups", "New Group..."});
  ASSERT_TRUE(wait_for([] { return corvane::new_group_dlog && gui::exists(*corvane::new_group_dlog); }));
  type("%W x");
  press("Return");
  settle(100);
  ASSERT_TRUE(corvane::groups.find("%W_x"));
  menu({"Groups", "Add Item to Group"});
  ASSERT_TRUE(wait_for([] { return corvane::groups_popup && gui::exists(*corvane::groups_popup); }));
  click_text(corvane::input_text, "2.2");
  click(*corvane::groups_popup + ".frame.row0");
  settle(100);
  EXPECT_EQ(corvane::current_group.value_or(""), "%W_x");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "%W_x"}), "2.0 2.10");
  EXPECT_TRUE(messages().empty());
}

}  // namespace
