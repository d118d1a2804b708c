// Group editing in the running application: the group text alone in the pane, the lock of the
// commands, and the merge back that keeps every card and every recorded place.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/groups/groups_app.h"

namespace {

using namespace corvane;
using Strings = std::vector<std::string>;

class GroupEditing : public groups_test::GroupsApp {
 protected:
  // An index of twelve cards with the group "G" on lines 3, 7 and 12, current.
  void make_index() {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "card " + std::to_string(i) + "#" + std::to_string(i) + "\n";
    set_cards(text);
    save_group("G");
    for (const char* line : {"3.0", "7.0", "12.0"}) add_to_group(std::nullopt, "G", line, true);
    save_group("Other", "", std::nullopt, false, false);
    add_to_group(std::nullopt, "Other", "5.0", true, false);
  }
  Strings pane_lines() { return text_lines(tk::call({input_text, "get", "1.0", "end"})); }
};

TEST_F(GroupEditing, RefusesWithoutACurrentGroupOrItsLines) {
  set_cards("a#1\n");
  edit_group();
  save_group("Empty");
  edit_group();
  EXPECT_EQ(messages(), (Strings{"Please select an active group.", "The active group has no items."}));
  EXPECT_FALSE(editing_group);
  EXPECT_EQ(gui::text(input_text), "a#1\n");
}

TEST_F(GroupEditing, EnteringShowsTheGroupAloneAndLocksTheCommands) {
  make_index();
  cur_path = (dir / "book.lmx").string();
  autosave_int = "15";
  const std::string full = tk::call({input_text, "get", "1.0", "end"});
  EXPECT_EQ(edit_group(), "break");
  EXPECT_TRUE(editing_group);
  EXPECT_EQ(gui::text(input_text), "card 3#3\ncard 7#7\ncard 12#12");
  EXPECT_EQ(range_map, (std::map<int, int>{{3, 0}, {7, 1}, {12, 2}}));
  EXPECT_EQ(saved_index, full);
  EXPECT_FALSE(cur_path);
  EXPECT_EQ(autosave_int, "0");
  EXPECT_EQ(gui::title("."), "Lexmora 2.1 - Group G");
  EXPECT_EQ(status_group(), "Editing G");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "0");
  EXPECT_EQ(group_ranges, (std::vector<GroupRangeRecord>{{"G", "3.0", "3.8"},
                                                         {"G", "7.0", "7.8"},
                                                         {"G", "12.0", "12.10"},
                                                         {"Other", "5.0", "5.8"}}));
  // Every Groups entry but Revert to Index, which is left active.
  EXPECT_EQ(states(groups_menu, 11), "DDDDDEDDDDD");
  EXPECT_EQ(state(groups_menu, 5), "active");
  // Save, Save As... and Close File too: the index has no file while its group stands in for
  // it. Export... and Exit stay.
  EXPECT_EQ(states(file_menu, 12), "DDDDDEDDDDED");
  EXPECT_EQ(states(item_menu, 9), "EEEDEEEED");
  EXPECT_EQ(states(tools_menu, 15), "EEEEEEEEEDDDDDE");
  EXPECT_EQ(states(config_menu, 9), "DDDDDEEEE");
  EXPECT_EQ(binding(root, "<F12>"), "::corvane::revert %W");
  EXPECT_NE(binding(input_text, "<<Cut>>").find("::corvane::cut_group_text %W"), std::string::npos);

  // Additions to groups are refused while the group text stands in the pane.
  add_to_group(std::nullopt, "Other", "1.0", true);
  EXPECT_TRUE(ranges("Other").empty());
}

TEST_F(GroupEditing, RevertWithoutChangesGivesTheIndexBack) {
  make_index();
  const std::string full = tk::call({input_text, "get", "1.0", "end"});
  edit_group();
  revert();
  EXPECT_FALSE(editing_group);
  EXPECT_EQ(tk::call({input_text, "get", "1.0", "end"}), full);
  EXPECT_EQ(ranges("G"), (Strings{"3.0", "3.8", "7.0", "7.8", "12.0", "12.10"}));
  EXPECT_EQ(ranges("Other"), (Strings{"5.0", "5.8"}));
  EXPECT_TRUE(ranges("modified" + today_stamp()).empty());
  EXPECT_EQ(binding(root, "<F12>"), "");
  EXPECT_EQ(state(groups_menu, 5), "disabled");
  EXPECT_EQ(states(file_menu, 12), "EEEEEEEEEEEE");
  EXPECT_EQ(binding(root, "<Control-n>"), "::corvane::new_file %W");
  EXPECT_EQ(binding(input_text, "<F7>"), "::corvane::do_add_highlights_popup %W");
  EXPECT_EQ(binding(input_text, "<<Cut>>"), "");
}

TEST_F(GroupEditing, EditsAddsAndDeletionsMergeBackWithoutLosingACard) {
  make_index();
  cur_path = (dir / "book.lmx").string();
  autosave_int = "15";
  // A highlight and today's modified mark outside the group, and a highlight on a group line.
  tk::call({input_text, "tag", "add", "highlight1", "2.0", "2.4"});
  tk::call({input_text, "tag", "configure", "highlight1", "-background", "yellow"});
  tk::call({input_text, "tag", "add", "highlight2", "7.0", "7.4"});
  tk::call({input_text, "tag", "configure", "highlight2", "-background", "red"});
  const std::string modified = "modified" + today_stamp();
  tk::call({input_text, "tag", "add", modified, "9.0", "9.8"});
  const Strings before = pane_lines();
  edit_group();
  EXPECT_EQ(highlights, (std::vector<HighlightRecord>{{"highlight1", "2.0", "2.4", "yellow"},
                                                      {"highlight2", "7.0", "7.4", "red"}}));

  // Line 3 rewritten, line 7 emptied, line 12 unchanged, two cards typed after the group.
  tk::call({input_text, "delete", "1.0", "end"});
  tk::call({input_text, "insert", "1.0", "card three#30\n\ncard 12#12\nnew one#100\n\nnew two#101"});
  revert();

  const Strings after = pane_lines();
  ASSERT_EQ(after.size(), before.size() + 2);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i == 2) EXPECT_EQ(after[i], "card three#30");
    else if (i == 6) EXPECT_EQ(after[i], "#card 7#7");
    else EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
  }
  // The index ended in an empty line, which stays; the new cards follow it.
  EXPECT_EQ(before.back(), "");
  EXPECT_EQ(after[before.size()], "new one#100");
  EXPECT_EQ(after[before.size() + 1], "new two#101");

  // The stamps: lines 3 and 7 modified, the new lines created and no more, the old mark back on
  // line 9.
  EXPECT_EQ(ranges(modified), (Strings{"3.0", "3.13", "7.0", "7.9", "9.0", "9.8"}));
  EXPECT_EQ(ranges("created" + today_stamp()), (Strings{"14.0", "14.11", "15.0", "15.11"}));
  // The group tag: its old lines, each whole as it now reads, and the added lines; the other
  // group where it was.
  EXPECT_EQ(ranges("G"), (Strings{"3.0", "3.13", "7.0", "7.9", "12.0", "12.10", "14.0", "14.11",
                                  "15.0", "15.11"}));
  EXPECT_EQ(ranges("Other"), (Strings{"5.0", "5.8"}));
  EXPECT_EQ(ranges("highlight1"), (Strings{"2.0", "2.4"}));
  EXPECT_EQ(ranges("highlight2"), (Strings{"7.0", "7.4"}));

  EXPECT_EQ(cur_path, (dir / "book.lmx").string());
  EXPECT_EQ(autosave_int, "15");
  // The merged index is not saved yet, and the title says so.
  EXPECT_EQ(gui::title("."), "Lexmora 2.1 - " + (dir / "book.lmx").string() + "*");
  EXPECT_EQ(status_group(), "G");
  EXPECT_EQ(current_group, "G");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");
  EXPECT_EQ(tk::call({input_text, "edit", "canundo"}), "0");
}

TEST_F(GroupEditing, GroupTextEmptiedEntirelyKeepsEveryCardAsIgnored) {
  make_index();
  const Strings before = pane_lines();
  edit_group();
  tk::call({input_text, "delete", "1.0", "end"});
  revert();
  const Strings after = pane_lines();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const bool member = i == 2 || i == 6 || i == 11;
    EXPECT_EQ(after[i], member ? "#" + before[i] : before[i]) << "line " << i + 1;
  }
}

}  // namespace
