// Journey of group editing: a group's cards edited alone, the commands that would drop or
// overwrite the index locked meanwhile, the group merged back, saved and reopened.
#include <gtest/gtest.h>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

class GroupEditJourney : public Journey {
 protected:
  fs::path index_path;

  void SetUp() override {
    Journey::SetUp();
    index_path = write_fruit_index();
  }

  void open_index() {
    answer("tk_getOpenFile", index_path.string());
    press("Control-o");
    settle(50);
  }

  int choosers() const {
    int n = 0;
    for (const journey::Box& b : boxes()) n += b.command == "tk_getSaveFile";
    return n;
  }
};

TEST_F(GroupEditJourney, TheGroupIsEditedMergedBackSavedAndReopened) {
  start();
  open_index();
  menu({"Groups", "Show/Hide Group", "Fruit"});
  menu({"Groups", "Edit Group"});
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  click_edit_pane();
  type("\nDates#9");

  // Neither Close File nor Save As can reach the index while the group stands in for it.
  EXPECT_EQ(menu_state({"File", "Close File"}), "disabled");
  EXPECT_EQ(menu_state({"File", "Save As..."}), "disabled");
  EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
  press("Control-w");
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7\nDates#9") << "Ctrl+W closed the group edit";
  answer("tk_getSaveFile", index_path.string());
  press("Control-Shift-S");
  press("Control-s");
  click(corvane::save_as_tool);
  EXPECT_EQ(choosers(), 0) << "a save of the group's cards was offered";
  EXPECT_EQ(read(index_path), "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7\nDates#9");

  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7\nDates#9");
  EXPECT_NE(menu_state({"File", "Close File"}), "disabled");
  EXPECT_NE(menu_state({"File", "Save As..."}), "disabled");
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index_path), "!lexmora\nApples#3\nBananas#5\nCherries#7\nDates#9\n");

  menu({"File", "Close File"});
  EXPECT_EQ(edit_text(), "");
  open_index();
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7\nDates#9");
  // The card typed in the group joined it.
  menu({"Groups", "Show/Hide Group", "Fruit"});
  menu({"Groups", "Edit Group"});
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7\nDates#9");
}

TEST_F(GroupEditJourney, ExitDuringAGroupEditAsksAndNo) {
  start();
  open_index();
  menu({"Groups", "Show/Hide Group", "Fruit"});
  menu({"Groups", "Edit Group"});
  answer("tk_messageBox", "no");
  menu({"File", "Exit"});
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("You are currently editing a group."), std::string::npos);
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7");
}

}  // namespace
