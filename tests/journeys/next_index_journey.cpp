// Journey of a second index after a first: what the indexer left open while working on one
// index (here the Add to Group palette) meets the next index that is opened or started.
#include <gtest/gtest.h>

#include <string>

#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"
#include "widgets/infostrip.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

class NextIndexJourney : public Journey {
 protected:
  fs::path fruit;

  void SetUp() override {
    Journey::SetUp();
    fruit = write_fruit_index();
  }

  void open_index(const fs::path& index) {
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
  }

  // The fruit index opened and the Add to Group palette left open, listing its group Fruit.
  void leave_the_palette_open() {
    start();
    open_index(fruit);
    menu({"Groups", "Add Item to Group"});
    ASSERT_TRUE(wait_for([] { return open(corvane::groups_popup); }));
    ASSERT_EQ(tk::call({*corvane::groups_popup + ".frame.row0", "cget", "-text"}), "Fruit");
  }

  std::string palette_row(int n) const {
    const std::string row = *corvane::groups_popup + ".frame.row" + std::to_string(n);
    return gui::exists(row) ? tk::call({row, "cget", "-text"}) : "";
  }
};

// A new index has no groups: the old palette's row puts the card in none, and the palette goes.
TEST_F(NextIndexJourney, ARowOfTheFormerIndexPutsNoCardOfANewIndexInAGroup) {
  leave_the_palette_open();
  click_edit_pane();
  press("Control-w");
  ASSERT_EQ(window_title(), "Lexmora 2.1 - Untitled");
  click_edit_pane();
  type("Plums#4\n");
  click_text(corvane::input_text, "1.2");
  click(*corvane::groups_popup + ".frame.row0");
  settle(100);

  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "g1"}), "");
  EXPECT_TRUE(contains(gui::option(corvane::status_bar->status_lab, "-text"), "Group: None"));
  EXPECT_FALSE(open(corvane::groups_popup)) << "the palette still offers the former index's groups";
  EXPECT_EQ(edit_text(), "Plums#4\n");
}

// An index of its own groups: the old row refuses, the palette comes back with this index's
// groups, Edit Group finds no stray group to edit, and the new row puts the card into this
// index's group, which the save keeps.
TEST_F(NextIndexJourney, TheOldPaletteGivesWayToTheGroupsOfTheIndexOpenedNext) {
  const fs::path veg = dir / "veg.lmx";
  write(veg, "!lexmora\nBeans#2\nLeeks#6\n");
  write(dir / "veg_configs" / "veg.cfg", "group_name = green^Greens\ngroup_range = green 2.0 2.7\n");
  leave_the_palette_open();
  click_edit_pane();
  open_index(veg);
  ASSERT_EQ(edit_text(), "Beans#2\nLeeks#6");
  ASSERT_EQ(palette_row(0), "Fruit");

  click_text(corvane::input_text, "1.2");
  click(*corvane::groups_popup + ".frame.row0");
  settle(100);
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "g1"}), "");
  ASSERT_TRUE(open(corvane::groups_popup));
  EXPECT_EQ(palette_row(0), "Greens");
  EXPECT_EQ(palette_row(1), "");
  // Edit Group has no group of the former index to take the pane over with.
  click_edit_pane();
  press("Control-t");
  settle(100);
  EXPECT_EQ(edit_text(), "Beans#2\nLeeks#6");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + veg.string());

  click_text(corvane::input_text, "1.2");
  click(*corvane::groups_popup + ".frame.row0");
  settle(100);
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "green"}), "1.0 1.7 2.0 2.7");
  click_edit_pane();
  press("Control-s");
  settle(100);
  EXPECT_TRUE(contains(read(dir / "veg_configs" / "veg.cfg"), "group_range = green 1.0 1.7\n"));
  EXPECT_FALSE(contains(read(dir / "veg_configs" / "veg.cfg"), "g1"));
  EXPECT_EQ(read(veg), "!lexmora\nBeans#2\nLeeks#6\n");
}

}  // namespace
