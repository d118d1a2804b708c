// Groups in the running application: the registry, line membership, the group menus, the group
// lines of the index's configuration, the palette, the dialogs and the automatic groups.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/groups/groups.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/groups/groups_app.h"

namespace {

using namespace corvane;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class Groups : public groups_test::GroupsApp {
 protected:
  // Return pressed and released while w, inside a dialog, has the focus.
  void release_return(const std::string& w) {
    // The focus is forced because Tk delivers key events to the window that has it, and the pump
    // lets the change take effect before the keys are generated.
    tk::call({"focus", "-force", w});
    gui::pump();
    tk::call({"event", "generate", w, "<KeyPress>", "-keysym", "Return"});
    // Both halves of the keystroke are sent, so a dialog that acts on the press or on the release
    // gets its event.
    tk::call({"event", "generate", w, "<KeyRelease>", "-keysym", "Return"});
    gui::pump();
  }
};

// The id is derived from the name: "  My cards  " is trimmed to "My cards", which stays as the
// shown name, and its inner blank becomes an underscore for the id "My_cards".
TEST_F(Groups, SaveGroupRegistersTrimsAndRefuses) {
  set_cards("a#1\n");
  save_group("  My cards  ");
  EXPECT_EQ(groups.keys, Strings{"My_cards"});
  EXPECT_EQ(*groups.find("My_cards"), "My cards");
  EXPECT_EQ(current_group, "My_cards");
  EXPECT_EQ(added_group_id, "My_cards");
  EXPECT_EQ(status_group(), "My cards");
  // Registering a group has to leave the pane's modified flag set, even though a group is not text
  // of the index.
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");

  // The clash is found through the id: "My_cards" differs from the registered name "My cards", but
  // both lead to the id "My_cards".
  save_group("My_cards");
  save_group("   ");
  save_group("a=b");
  // A refused save clears added_group_id, which still held "My_cards" from the first call, so a
  // caller can tell a refusal from a success.
  EXPECT_FALSE(added_group_id);
  EXPECT_EQ(messages(), (Strings{"The group name 'My_cards' has already been used.",
                                 "The group name cannot be blank.",
                                 "The group name cannot contain \"=\", \"^\" or a line break."}));
  EXPECT_EQ(groups.size(), 1u);
  clear_boxes();
  // With the fourth argument true the same blank name is refused without a message box.
  save_group("   ", "", std::nullopt, true);
  EXPECT_TRUE(messages().empty());
}

// set_current_group works as a toggle: naming the group that is already current leaves none
// current, while naming another one switches to it.
TEST_F(Groups, CurrentGroupColoursAndSwitchesOff) {
  set_cards("a#1\nb#2\nc#3\n");
  save_group("One");
  save_group("Two");
  EXPECT_EQ(current_group, "Two");
  EXPECT_EQ(background("Two"), "#ffbbff");
  // A group that is not current takes the pane's own background, so its member lines look like
  // ordinary text.
  EXPECT_EQ(background("One"), input_background);
  set_current_group("Two");
  EXPECT_FALSE(current_group);
  EXPECT_EQ(background("Two"), input_background);
  EXPECT_EQ(status_group(), "None");
  set_current_group("One");
  EXPECT_EQ(background("One"), "#ffbbff");
  // The bullet marks the current group's entry, and the entries keep the order in which the groups
  // were saved.
  EXPECT_EQ(list_labels(), (Strings{"\u2022 One", "Two"}));
}

TEST_F(Groups, RemoveGroupByNameTakesTheFirstAndByIdOnlyThatOne) {
  set_cards("a#1\nb#2\n");
  save_group("Invalid");
  // An explicit id lets a second group carry a name already in use, because only ids have to be
  // unique.
  save_group("Invalid", "invalid_xyzzy", std::nullopt, true);
  add_to_group(std::nullopt, "Invalid", "1.0", true);
  add_to_group(std::nullopt, "invalid_xyzzy", "2.0", true);
  // The colour is bound to the group about to be removed, to show that removing a group also drops
  // the highlight bindings that lead to it.
  highlight_groups.put("red", "invalid_xyzzy");
  remove_group("Invalid", std::nullopt, "invalid_xyzzy");
  EXPECT_EQ(groups.keys, Strings{"Invalid"});
  EXPECT_EQ(ranges("Invalid"), (Strings{"1.0", "1.3"}));
  EXPECT_TRUE(ranges("invalid_xyzzy").empty());
  EXPECT_TRUE(highlight_groups.empty());

  save_group("Twin", "twin1");
  save_group("Twin", "twin2");
  // Without an id the first registered group of that name is taken, so twin1 goes and twin2 stays.
  remove_group("Twin");
  EXPECT_EQ(groups.keys, (Strings{"Invalid", "twin2"}));
  remove_group("Nobody");
  EXPECT_EQ(groups.size(), 2u);
  // Removing a group that is not current, or a name that is not registered, leaves the current
  // group as it was.
  EXPECT_EQ(current_group, "twin2");
}

TEST_F(Groups, AddToGroupTagsTheWholeLineAndKeepsRecords) {
  set_cards("Hamlet>ghost#12\n\nc#3\n");
  save_group("G");
  // The records start empty so that the sizes checked below count only what add_to_group appends.
  group_ranges.clear();
  // The cursor stands inside the line, yet the range has to run from column 0 to the line's end:
  // "Hamlet>ghost#12" has 15 characters, hence 1.0 to 1.15.
  tk::call({input_text, "mark", "set", "insert", "1.5"});
  add_to_group();
  EXPECT_EQ(ranges("G"), (Strings{"1.0", "1.15"}));
  EXPECT_EQ(group_ranges, (std::vector<GroupRangeRecord>{{"G", "1.0", "1.15"}}));
  // Entries 3 and 4 and Control-t depend on the current group having a line, so the first added
  // card has to switch them on at once.
  EXPECT_NE(state(groups_menu, 3), "disabled");
  EXPECT_NE(state(groups_menu, 4), "disabled");
  EXPECT_EQ(binding(root, "<Control-t>"), "::corvane::edit_group %W");

  // Adding the same line again by command only reports it; neither the tag nor the record list
  // changes.
  add_to_group();
  EXPECT_EQ(messages(), Strings{"This item is already in group G"});
  EXPECT_EQ(group_ranges.size(), 1u);
  // With the fourth argument true no message appears and a record equal to the first is appended.
  // The position 1.2 is widened to the whole line, so the two compare equal.
  add_to_group(std::nullopt, "G", "1.2", true);
  EXPECT_EQ(group_ranges.size(), 2u);
  EXPECT_EQ(group_ranges[1], group_ranges[0]);

  // An empty line: nothing tagged, a record all the same.
  add_to_group(std::nullopt, "G", "2.0", true);
  EXPECT_EQ(group_ranges.back(), (GroupRangeRecord{"G", "2.0", "2.0"}));
  EXPECT_EQ(ranges("G"), (Strings{"1.0", "1.15"}));

  editing_group = true;
  add_to_group(std::nullopt, "G", "3.0", true);
  editing_group = false;
  EXPECT_EQ(ranges("G"), (Strings{"1.0", "1.15"}));
}

TEST_F(Groups, AddToAnotherGroupMakesItCurrentUnlessAsked) {
  set_cards("a#1\nb#2\n");
  save_group("One");
  save_group("Two");
  // The fifth argument, false, keeps "Two" current while the card goes into "One"; left at its
  // default, as in the next call, it makes the receiving group current.
  add_to_group(std::nullopt, "One", "1.0", true, false);
  EXPECT_EQ(current_group, "Two");
  add_to_group(std::nullopt, "One", "2.0");
  EXPECT_EQ(current_group, "One");
  // "One" is current at this point, so this call switches it off and leaves add_to_group without a
  // target.
  set_current_group("One");
  clear_boxes();
  add_to_group();
  EXPECT_EQ(messages(), Strings{"There is no active group."});
}

TEST_F(Groups, RemoveFromGroupRefusesNonMembersAndSwitchesEditGroupOff) {
  set_cards("a#1\nb#2\nc#3\n");
  save_group("My cards");
  add_to_group(std::nullopt, "My_cards", "1.0", true);
  add_to_group(std::nullopt, "My_cards", "3.0", true);
  tk::call({input_text, "mark", "set", "insert", "2.1"});
  remove_from_group();
  EXPECT_EQ(messages(), Strings{"This item is not already in group My_cards"});
  remove_from_group(std::nullopt, "", "1.1");
  EXPECT_EQ(ranges("My_cards"), (Strings{"3.0", "3.3"}));
  EXPECT_EQ(group_ranges, (std::vector<GroupRangeRecord>{{"My_cards", "3.0", "3.3"}}));
  EXPECT_NE(state(groups_menu, 4), "disabled");
  // The last member goes, so the group has no lines left and entries 3 and 4 are disabled again.
  remove_from_group(std::nullopt, "", "3.0");
  EXPECT_EQ(state(groups_menu, 3), "disabled");
  EXPECT_EQ(state(groups_menu, 4), "disabled");
  // In Tk a "break" binding ends the handling of the key, so Control-t no longer reaches
  // edit_group.
  EXPECT_EQ(binding(root, "<Control-t>"), "break");
}

TEST_F(Groups, MenuJobFollowsTheGroupState) {
  apply_groups();
  EXPECT_EQ(list_labels(), Strings{"(No groups defined)"});
  EXPECT_EQ(state(group_list_menu, 0), "disabled");
  // The string holds one letter for each entry, starting with entry 0: E for enabled and D for
  // disabled. With no groups, entries 1 to 5 are disabled.
  EXPECT_EQ(states(groups_menu, 11), "EDDDDDEEEEE");
  EXPECT_EQ(binding(root, "<F12>"), "");

  set_cards("a#1\n");
  save_group("B");
  save_group("A");
  set_current_group("A");  // none current
  EXPECT_EQ(list_labels(), (Strings{"B", "A"}));
  // Entries 1 and 2 need only some group to exist, while 3 and 4 also need a current group with
  // lines, so they stay disabled here.
  EXPECT_EQ(states(groups_menu, 11), "EEEDDDEEEEE");

  set_current_group("B");  // current, no lines
  EXPECT_EQ(states(groups_menu, 11), "EEEDDDEEEEE");
  EXPECT_EQ(binding(root, "<Control-t>"), "break");
  add_to_group(std::nullopt, "B", "1.0", true);
  apply_groups(true, true);
  EXPECT_EQ(states(groups_menu, 11), "EEEEEDEEEEE");
  EXPECT_EQ(binding(root, "<Control-t>"), "::corvane::edit_group %W");
}

TEST_F(Groups, RetagJobLaysEveryRecordAgain) {
  set_cards("a#1\nb#2\nc#3\n");
  // No group is registered for these ids: the job works from the records alone. The last record
  // holds positions that Tk cannot parse and must not end the job with an error.
  group_ranges = {{"x", "1.0", "1.3"}, {"x", "3.0", "3.3"}, {"stray", "2.0", "2.3"},
                  {"bad", "not", "an index"}};
  apply_groups(false);
  // A second run has to give the same ranges, since adding a tag to text that already carries it
  // changes nothing.
  apply_groups(false);
  EXPECT_EQ(ranges("x"), (Strings{"1.0", "1.3", "3.0", "3.3"}));
  EXPECT_EQ(ranges("stray"), (Strings{"2.0", "2.3"}));
  EXPECT_TRUE(list_labels().empty());  // the menus were left alone
}

TEST_F(Groups, SaveGroupsRewritesItsLinesFromTheLiveTags) {
  const fs::path idx = dir / "book.lmx";
  fs::create_directories(dir / "book_configs");
  const fs::path cfg = dir / "book_configs" / "book.cfg";
  // The last line has no line break, so the save must supply one before the group lines; otherwise
  // the first of them would be joined to highlight1.
  std::ofstream(cfg) << "# mine\nstyle = indented\ngroup_name = old^Old\nhighlight1 = 1.0 1.1 red";
  cur_path = idx.string();
  set_cards("a#1\nb#2\nc#3\n");
  save_group("B");
  save_group("A");
  add_to_group(std::nullopt, "B", "3.0", true);
  add_to_group(std::nullopt, "B", "1.0", true);
  highlight_groups.put("red", "A");
  // Text typed above moves the tag; the saved ranges follow it.
  tk::call({input_text, "insert", "1.0", "new#0\n"});
  save_groups();
  std::stringstream got;
  got << std::ifstream(cfg).rdbuf();
  EXPECT_EQ(got.str(),
            "# mine\nstyle = indented\nhighlight1 = 1.0 1.1 red\n"
            "group_name = B^B\ngroup_range = B 2.0 2.3\ngroup_range = B 4.0 4.3\n"
            "group_name = A^A\ngroup_highlights = red A\n");
  // Saving also replaces the records in memory, so they agree with the file again.
  EXPECT_EQ(group_ranges, (std::vector<GroupRangeRecord>{{"B", "2.0", "2.3"}, {"B", "4.0", "4.3"}}));

  // While a group is edited, and for an untitled index, nothing is written.
  std::ofstream(cfg) << "kept\n";
  editing_group = true;
  save_groups();
  editing_group = false;
  cur_path.reset();
  save_groups();
  std::stringstream again;
  again << std::ifstream(cfg).rdbuf();
  EXPECT_EQ(again.str(), "kept\n");
}

TEST_F(Groups, PaletteListsGroupsBesideTheMainWindow) {
  tk::call({"wm", "geometry", ".", "1200x800+200+100"});
  gui::pump();
  do_groups_popup();
  EXPECT_EQ(messages(),
            Strings{"There are no groups. Click Groups > New Group to create a group."});
  EXPECT_FALSE(groups_popup && gui::exists(*groups_popup));
  save_group("One");
  save_group("Two");
  save_group("Three");
  do_groups_popup();
  gui::pump();
  ASSERT_TRUE(groups_popup && gui::exists(*groups_popup));
  const std::string win = *groups_popup;
  // Only the first six characters, the size, are compared, because the geometry string goes on
  // with the window's position.
  EXPECT_EQ(tk::call({"wm", "geometry", win}).substr(0, 6), "150x80");
  // The position is read back instead of assuming the requested 200, since a window manager may
  // place the window elsewhere.
  const int main_x = std::stoi(tk::call({"winfo", "x", "."}));
  EXPECT_EQ(*groups_x, main_x + 50);

  // A row puts the cursor's card into its group and makes it current.
  set_cards("a#1\nb#2\n");
  tk::call({input_text, "mark", "set", "insert", "2.0"});
  // Rows are numbered from 0 in registry order, so row0 stands for "One", and the release of the
  // button triggers it.
  tk::eval("event generate .groups_popup.frame.row0 <ButtonRelease-1>");
  EXPECT_EQ(ranges("One"), (Strings{"2.0", "2.3"}));
  EXPECT_EQ(current_group, "One");

  // A new group rebuilds it with the group as the last row; removing every group closes it.
  save_group("Four");
  ASSERT_TRUE(gui::exists(".groups_popup.frame.row3"));
  EXPECT_EQ(gui::option(".groups_popup.frame.row3", "-text"), "Four");
  for (const char* name : {"One", "Two", "Three"}) remove_group(name);
  EXPECT_TRUE(gui::exists(*groups_popup));
  remove_group("Four");
  EXPECT_FALSE(gui::exists(*groups_popup));
  close_groups();  // closing a closed palette does nothing
}

TEST_F(Groups, NewGroupDialogSavesOnReturnAndStaysOnRefusal) {
  new_group();
  ASSERT_TRUE(new_group_dlog && gui::exists(*new_group_dlog));
  const std::string dlog = *new_group_dlog;
  EXPECT_EQ(gui::title(dlog), "New Group");
  // A second call while the dialog is open must reuse it and not open another.
  new_group();
  EXPECT_EQ(*new_group_dlog, dlog);
  release_return(dlog + ".row.entry");
  EXPECT_TRUE(gui::exists(dlog));
  EXPECT_EQ(messages(), Strings{"The group name cannot be blank."});
  // The variable is set directly in place of typing; the surrounding blanks show that the dialog's
  // name is trimmed like any other.
  tk::set_var("::corvane::new_group_name", "  Plays  ");
  tk::call({dlog + ".buttons.first", "invoke"});
  gui::pump();
  EXPECT_FALSE(gui::exists(dlog));
  EXPECT_EQ(added_group_id, "Plays");
  EXPECT_EQ(current_group, "Plays");
}

TEST_F(Groups, DeleteGroupDialogDeletesTheChosenName) {
  save_group("First");
  save_group("Second");
  delete_group();
  ASSERT_TRUE(delete_group_dlog && gui::exists(*delete_group_dlog));
  // The dialog opens with the first registered group chosen, so answering it at once deletes
  // "First".
  EXPECT_EQ(*tk::get_var("::corvane::delete_group_name"), "First");
  // Return confirms the deletion even with the focus on the cancel button: the key belongs to the
  // dialog, not to the focused button.
  release_return(*delete_group_dlog + ".buttons.cancel");
  EXPECT_EQ(groups.keys, Strings{"Second"});
  EXPECT_FALSE(gui::exists(*delete_group_dlog));
}

TEST_F(Groups, GroupOnSelectionIgnoresCaseAndRebuilds) {
  set_cards("Smith, John#1\nsmithy#2\nJones#3\nsmith smith smith#4\n");
  group_on_selection();
  EXPECT_EQ(messages(), Strings{"There is no selection."});
  EXPECT_TRUE(groups.empty());
  clear_boxes();
  // The selection covers "smith" within "smithy". Matching ignores case and word ends, so "Smith,
  // John" joins as well and "Jones" does not.
  tk::call({input_text, "tag", "add", "sel", "2.0", "2.5"});
  group_on_selection();
  const std::string id = "find_xyzzy_smith";
  EXPECT_EQ(current_group, id);
  EXPECT_EQ(*groups.find(id), "Group on \"smith\"");
  EXPECT_EQ(ranges(id), (Strings{"1.0", "1.13", "2.0", "2.8", "4.0", "4.19"}));
  EXPECT_EQ(group_ranges.size(), 3u);
  EXPECT_TRUE(messages().empty());

  tk::call({input_text, "delete", "1.0", "2.0"});
  tk::call({input_text, "tag", "add", "sel", "1.0", "1.5"});
  group_on_selection();
  EXPECT_EQ(ranges(id), (Strings{"1.0", "1.8", "3.0", "3.19"}));
  EXPECT_EQ(messages(), Strings{"The group \"Group on \"smith\"\" was repopulated."});
}

TEST_F(Groups, GroupOnMarksTakesTheFirstKindPresent) {
  set_cards("speling one#1\nok#2\nbad bad#3\n");
  group_on_marks();
  EXPECT_EQ(messages(),
            Strings{"No marks for spelling, validation, or created/modified items were found."});
  clear_boxes();
  tk::call({input_text, "tag", "add", "invalid", "2.0", "2.4"});
  tk::call({input_text, "tag", "add", "spell", "1.0", "1.7", "3.0", "3.3", "3.4", "3.7"});
  save_group("Invalid", "invalid_xyzzy", std::nullopt, true, false);
  // The second argument, false, fills the group without making it current; the default in the
  // later call does make it current.
  group_on_marks(std::nullopt, false);
  EXPECT_EQ(groups.keys, (Strings{"invalid_xyzzy", "spell_xyzzy"}));
  EXPECT_EQ(ranges("spell_xyzzy"), (Strings{"1.0", "1.13", "3.0", "3.9"}));
  EXPECT_FALSE(current_group);

  group_on_marks();
  EXPECT_EQ(groups.keys, (Strings{"invalid_xyzzy", "spell_xyzzy"}));
  EXPECT_EQ(current_group, "spell_xyzzy");
  EXPECT_EQ(messages(), Strings{"The group \"Misspelled\" was repopulated."});

  // Date marks count only while they are shown.
  tk::call({input_text, "tag", "delete", "spell"});
  tk::call({input_text, "tag", "delete", "invalid"});
  const std::string created = "created" + today_stamp();
  tk::call({input_text, "tag", "add", created, "2.0", "2.4"});
  // A created mark with the pane's own background is invisible and counts as switched off, so the
  // command finds nothing and only reports that.
  tk::call({input_text, "tag", "configure", created, "-background", input_background});
  clear_boxes();
  group_on_marks();
  EXPECT_EQ(messages().size(), 1u);
  tk::call({input_text, "tag", "configure", created, "-background", "#4df4f0"});
  group_on_marks();
  EXPECT_EQ(ranges(date_group_id("created", today_stamp())), (Strings{"2.0", "2.4"}));
}

TEST_F(Groups, GroupOnHeadingFromTheDialog) {
  set_cards("Hamlet>ghost#12\n>king#3\nMacbeth#4\nHamlet#5\n");
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  ask_heading();
  ASSERT_TRUE(ask_heading_dlog && gui::exists(*ask_heading_dlog));
  // The dialog offers the main heading of the cursor's card, the part of "Hamlet>ghost#12" before
  // the first separator.
  EXPECT_EQ(*tk::get_var("::corvane::ask_heading_text"), "Hamlet");
  const std::string dlog = *ask_heading_dlog;
  tk::set_var("::corvane::ask_heading_text", "Hamlet>ghost");
  tk::call({dlog + ".buttons.first", "invoke"});
  EXPECT_EQ(messages(), Strings{"Please enter a valid heading,"});
  tk::set_var("::corvane::ask_heading_text", "Othello");
  // A valid heading without any match is reported too, and the dialog stays open so that another
  // one can be entered.
  tk::call({dlog + ".buttons.first", "invoke"});
  EXPECT_EQ(messages().back(), "No heading \"Othello\" was found.");
  EXPECT_TRUE(gui::exists(dlog));
  tk::set_var("::corvane::ask_heading_text", "Hamlet");
  tk::call({dlog + ".buttons.first", "invoke"});
  gui::pump();
  EXPECT_FALSE(gui::exists(dlog));
  EXPECT_EQ(current_group, "heading_xyzzy_Hamlet");
  EXPECT_EQ(ranges("heading_xyzzy_Hamlet"), (Strings{"1.0", "1.15", "2.0", "2.7", "4.0", "4.8"}));

  clear_boxes();
  group_on_heading("Hamlet", std::nullopt);
  EXPECT_EQ(messages(), Strings{"The group \"Heading \"Hamlet\"\" was repopulated."});
}

TEST_F(Groups, GroupOnHighlightColourBindsTheColourToTheNewGroup) {
  set_cards("a#1\nb#2\nc#3\n");
  for (auto [tag, from, to, color] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"highlight1", "3.0", "3.1", "red"},
           {"highlight2", "1.1", "1.2", "red"},
           {"highlight3", "2.0", "2.1", "blue"}}) {
    tk::call({input_text, "tag", "add", tag, from, to});
    tk::call({input_text, "tag", "configure", tag, "-background", color});
  }
  // A tag that has a colour but covers no text must add no member.
  tk::call({input_text, "tag", "configure", "highlight4", "-background", "red"});  // no text
  // The dialog is answered while the command waits for it.
  tk::eval(
      "after 0 {set ::corvane::new_group_name Reds; .new_group_dlog.buttons.first invoke}");
  group_highlights_by_color("red");
  EXPECT_EQ(*highlight_groups.find("red"), "Reds");
  EXPECT_EQ(ranges("Reds"), (Strings{"1.0", "1.3", "3.0", "3.3"}));
  EXPECT_EQ(current_group, "Reds");

  // The colour already has its group, so no dialog opens; with the membership unchanged there is
  // nothing to fill again.
  group_highlights_by_color("red");
  EXPECT_EQ(messages(), Strings{"The group \"Reds\" is up to date."});

  // Destroying the dialog stands for cancelling it: neither a group nor a binding for blue may
  // remain.
  tk::eval("after 0 {destroy .new_group_dlog}");
  group_highlights_by_color("blue");
  EXPECT_FALSE(highlight_groups.find("blue"));
  EXPECT_EQ(groups.size(), 1u);
}

}  // namespace

namespace {

// The edit pane's own tags cannot be group ids: such a group would share its members with the
// mark and lose them when the mark is cleared.
TEST_F(Groups, NamesOfThePanesOwnTagsAreRefused) {
  set_cards("a#1\n");
  for (const char* name : {"sel", "spell", "curcard", "highlight5", "page1", "jump", "valid",
                           "invalid", "invalid12", "syntax", "created20261217",
                           "modified20260101", "highlight"}) {
    clear_boxes();
    save_group(name);
    EXPECT_FALSE(groups.find(name)) << name;
    EXPECT_EQ(messages(), Strings{"The group name '" + std::string(name) +
                                  "' is reserved for the edit pane's own marks. Please choose "
                                  "another name."})
        << name;
  }
  // These names only resemble the reserved ones: case matters, "page" and "created" lack the
  // digits, and "page 1" becomes the id "page_1".
  for (const char* name : {"Sel", "selected", "page", "highlights", "page 1", "created"}) {
    save_group(name);
    EXPECT_TRUE(groups.find(group_id_from_name(name))) << name;
  }
}

// Two groups of one name: the one picked in the dialog is the one deleted.
TEST_F(Groups, DeleteGroupDialogDeletesThePickedGroupOfTwoWithOneName) {
  save_group("Misspelled");
  save_group("Misspelled", std::string(spell_group_id));
  ASSERT_EQ(groups.size(), 2u);
  delete_group();
  ASSERT_TRUE(delete_group_dlog && gui::exists(*delete_group_dlog));
  const std::string menu = *delete_group_dlog + ".row.choice.menu";
  // Menu entries count from 0, so entry 1 is the second "Misspelled". Deleting by name would take
  // the first one.
  tk::call({menu, "invoke", "1"});
  tk::call({*delete_group_dlog + ".buttons.first", "invoke"});
  gui::pump();
  EXPECT_EQ(groups.keys, Strings{"Misspelled"}) << "the hand-made group stays";
  EXPECT_FALSE(groups.find(std::string(spell_group_id)));
}

// A highlight shows over the group tags, current or not.
TEST_F(Groups, HighlightsStayAboveGroupTags) {
  set_cards("a#1\nb#2\n");
  tk::call({input_text, "tag", "add", "highlight1", "1.0", "1.1"});
  tk::call({input_text, "tag", "configure", "highlight1", "-background", "red"});
  auto above = [](const std::string& over, const std::string& under) {
    const Strings names = tk::split_list(tk::call({input_text, "tag", "names", "1.0"}));
    const auto o = std::find(names.begin(), names.end(), over);
    const auto u = std::find(names.begin(), names.end(), under);
    // Tk lists the tags from lowest to highest priority, so the later one in the list is the one
    // whose background shows.
    return o != names.end() && u != names.end() && o > u;
  };
  save_group("Reds");
  // A newly created Tk tag gets the highest priority, so the group's tag would cover the older
  // highlight unless the highlight is raised again.
  add_to_group(std::nullopt, "Reds", "1.0", true);
  EXPECT_TRUE(above("highlight1", "Reds")) << "after adding the card";
  save_group("Blues");
  add_to_group(std::nullopt, "Blues", "1.0", true);
  set_current_group("Reds");
  EXPECT_TRUE(above("highlight1", "Reds"));
  EXPECT_TRUE(above("highlight1", "Blues")) << "over a group that is not current";
}

}  // namespace
