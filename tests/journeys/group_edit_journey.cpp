// Journey of group editing: a group's cards edited alone, the commands that would drop or
// overwrite the index locked meanwhile, the group merged back, saved and reopened.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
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

  // The fruit index opened and its group Fruit edited, from the menus.
  void edit_fruit_group() {
    start();
    open_index();
    menu({"Groups", "Show/Hide Group", "Fruit"});
    menu({"Groups", "Edit Group"});
  }

  int choosers() const {
    int n = 0;
    for (const journey::Box& b : boxes()) n += b.command == "tk_getSaveFile";
    return n;
  }
};

TEST_F(GroupEditJourney, TheGroupIsEditedMergedBackSavedAndReopened) {
  edit_fruit_group();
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

// Looking through a group and going back owes no save; a change made in the group, or one the
// index held before, still does. Gives whether the index is shown as changed and Save offered.
class MergedBackJourney : public GroupEditJourney {
 protected:
  void edit_and_merge_back(bool change_index_first, const std::string& typed_in_group) {
    start();
    open_index();
    if (change_index_first) {
      click_edit_pane();
      type("\nFigs#11");
    }
    menu({"Groups", "Show/Hide Group", "Fruit"});
    menu({"Groups", "Edit Group"});
    if (!typed_in_group.empty()) {
      click_edit_pane();
      type(typed_in_group);
    }
    menu({"Groups", "Revert to Index"});
  }
  bool shown_changed() {
    const bool starred = window_title().find('*') != std::string::npos;
    EXPECT_EQ(menu_state({"File", "Save"}) != "disabled", starred) << window_title();
    return starred;
  }
};

TEST_F(MergedBackJourney, NothingDoneInTheGroupOwesNoSave) {
  edit_and_merge_back(false, "");
  EXPECT_FALSE(shown_changed());
}

TEST_F(MergedBackJourney, ACardTypedInTheGroupIsAChange) {
  edit_and_merge_back(false, "\nDates#9");
  EXPECT_TRUE(shown_changed());
}

TEST_F(MergedBackJourney, TheIndexsOwnChangesStayUnsaved) {
  edit_and_merge_back(true, "");
  EXPECT_TRUE(shown_changed());
}

TEST_F(GroupEditJourney, ExitDuringAGroupEditAsksAndNo) {
  edit_fruit_group();
  answer("tk_messageBox", "no");
  menu({"File", "Exit"});
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find("You are currently editing a group."), std::string::npos);
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7");
}

// The template commands during a group edit say what to do first, under their own names: no
// Save As of the group's cards, no chooser, and the group edit goes on.
TEST_F(GroupEditJourney, TemplateCommandsDuringAGroupEditAskForTheMergeFirst) {
  struct Command {
    const char* entry;
    const char* title;
    const char* says;
  };
  const Command commands[] = {
      {"Save As Template...", "Save as Template", "Revert to Index before saving a template."},
      {"Apply Template...", "Apply Template", "Revert to Index before applying a template."},
  };
  edit_fruit_group();
  for (const Command& c : commands) {
    const std::size_t before = boxes().size();
    menu({"Configuration", c.entry});
    ASSERT_EQ(boxes().size(), before + 1) << c.entry;
    const journey::Box box = boxes().back();
    EXPECT_EQ(box.command, "tk_messageBox") << c.entry;
    EXPECT_EQ(box.option("-title"), c.title);
    EXPECT_NE(box.option("-message").find(c.says), std::string::npos) << box.option("-message");
    EXPECT_EQ(edit_text(), "Apples#3\nCherries#7") << c.entry;
  }
  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
}

// While a group is edited only its cards stand in the pane, and what the commands do there goes
// back into the index in place: a Find All with "Add to group" makes no other group current,
// Ctrl+4 (whose menu entry is off) takes no line out, a card that a renumbering empties comes
// back ignored in its own place, and a card typed in the group joins the edited group.
TEST_F(GroupEditJourney, CommandsInTheGroupTextGoBackInPlace) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");

  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  const std::string dlog = *corvane::find_dlog;
  type("Cherries");
  click(dlog + ".entry_frame.check_frame.group_btn");
  push(dlog + ".button_frame.find_all_btn");
  press("Escape");
  settle(50);
  EXPECT_EQ(corvane::current_group.value_or(""), "g1") << "Find All made another group current";

  click_edit_pane();
  type("\nDates#9");
  click_text(corvane::input_text, "1.2");
  press("Control-q");
  ASSERT_EQ(edit_text(), "#Apples#3\nCherries#7\nDates#9");
  press("Control-4");
  EXPECT_EQ(edit_text(), "#Apples#3\nCherries#7\nDates#9") << "Ctrl+4 took a line out";
  press("Control-q");
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7\nDates#9");
  answer("tk_messageBox", "yes");  // renumber the group's cards only? Yes
  delete_pages("1", "4");
  EXPECT_EQ(edit_text(), "\nCherries#6\nDates#8");

  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "#Apples#3\nBananas#5\nCherries#6\nDates#8");
  EXPECT_EQ(corvane::current_group.value_or(""), "g1");
  const std::string members = tk::call({corvane::input_text, "tag", "ranges", "g1"});
  EXPECT_NE(members.find("4.0"), std::string::npos) << "the typed card is not in Fruit: " << members;
  // Nothing but Fruit is in the group list.
  const std::string list = corvane::group_list_menu;
  EXPECT_EQ(tk::call({list, "index", "end"}), "0");
  EXPECT_NE(tk::call({list, "entrycget", "0", "-label"}).find("Fruit"), std::string::npos);
}

// Pages inserted into the book move every locator behind them, but during a group edit the
// pane holds only the group's cards: Update asks first. No leaves the cards and the open dialog
// as they were; Yes renumbers the group's cards, and the cards outside it keep their pages.
TEST_F(GroupEditJourney, RenumberingPagesDuringAGroupEditAsksFirst) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  const std::string title = window_title();

  menu({"Tools", "Insert/Delete Pages..."});
  const std::string d = ".insert_delete_dlog";
  ASSERT_TRUE(wait_for([&] { return gui::exists(d); }));
  focus_on(d + ".id.ins.num");
  type("1");
  focus_on(d + ".id.ins.before");
  type("1");

  const std::size_t before = boxes().size();
  answer("tk_messageBox", "no");
  push(d + ".buttons.update");
  settle(50);
  ASSERT_EQ(boxes().size(), before + 1) << "Update renumbered the group without a word";
  const journey::Box box = boxes().back();
  EXPECT_EQ(box.option("-type"), "yesno");
  EXPECT_EQ(box.option("-default"), "no");
  EXPECT_EQ(box.option("-parent"), d);
  EXPECT_TRUE(journey::contains(box.option("-message"), "Only the cards of the group being "
                                                        "edited will be renumbered"))
      << box.option("-message");
  EXPECT_TRUE(journey::contains(box.option("-message"),
                                "the other cards of the index keep their pages"))
      << box.option("-message");
  EXPECT_TRUE(gui::exists(d)) << "No closed the dialog";
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7");
  EXPECT_EQ(window_title(), title) << "No marked the index changed";

  answer("tk_messageBox", "yes");
  push(d + ".buttons.update");
  ASSERT_TRUE(wait_for([&] { return !gui::exists(d); })) << "Yes kept the dialog open";
  EXPECT_EQ(boxes().size(), before + 2);
  EXPECT_EQ(edit_text(), "Apples#4\nCherries#8");
  focus_on(corvane::input_text);
  press("F12");
  EXPECT_EQ(edit_text(), "Apples#4\nBananas#5\nCherries#8");
}

}  // namespace

namespace {

// A Replace that would split or join the group's lines is refused, from either button: each
// line goes back to its own card's place, so one line more or less would move the cards after
// it into other cards' places and groups.
TEST_F(GroupEditJourney, AReplacementCannotSplitOrJoinTheGroupsCards) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");

  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  const std::string dlog = *corvane::find_dlog;
  const std::string entries = dlog + ".entry_frame.";
  auto retype = [&](const std::string& entry, const std::string& text) {
    focus_on(entries + entry);
    press("Control-slash");
    type(text);
  };
  push(entries + "check_frame.regex_btn");
  struct Case {
    std::string find, replace, button;
  };
  const Case cases[] = {
      {"Apples#3", "Apples#3\\nKiwi#4", "repl_all_btn"},  // the template makes a line break
      {"3\\nC", "3 C", "repl_all_btn"},                    // the pattern takes one
      {"Apples", "Apples\\nKiwi#4", "replace_btn"},
  };
  for (const Case& c : cases) {
    retype("find_frame.find_entry", c.find);
    retype("replace_frame.replace_entry", c.replace);
    if (c.button == "replace_btn") push(dlog + ".button_frame.find_btn");
    const std::size_t before = messages().size();
    push(dlog + ".button_frame." + c.button);
    ASSERT_EQ(messages().size(), before + 1) << c.find;
    EXPECT_NE(messages().back().find("cannot add or remove a line break"), std::string::npos)
        << messages().back();
    EXPECT_EQ(edit_text(), "Apples#3\nCherries#7") << c.find;
  }
  // A replacement inside its lines is made as before.
  retype("find_frame.find_entry", "Cherries");
  retype("replace_frame.replace_entry", "Kiwis");
  push(dlog + ".button_frame.repl_all_btn");
  EXPECT_EQ(edit_text(), "Apples#3\nKiwis#7");
  press("Escape");
  settle(50);

  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nKiwis#7");
  const std::string members = tk::call({corvane::input_text, "tag", "ranges", "g1"});
  EXPECT_EQ(members, "1.0 1.8 3.0 3.7");
}

// The date marks a merged group leaves in the index's configuration: a card typed after the
// group's cards is new today, and only a group card whose text changed is modified.
TEST_F(GroupEditJourney, ACardTypedInTheGroupIsSavedAsCreatedOnly) {
  write(index_path, "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 1.0 1.8\ngroup_range = g1 2.0 2.9\n");
  start();
  open_index();
  menu({"Groups", "Show/Hide Group", "Fruit"});
  focus_on(corvane::input_text);
  press("Control-t");
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5");
  click_text(corvane::input_text, "1.7");
  press("Delete");
  type("4");
  press("Control-End");
  press("Return");
  type("Aldhelm#41");
  press("F12");
  ASSERT_EQ(edit_text(), "Apples#4\nBananas#5\nCherries#7\nAldhelm#41");
  press("Control-s");
  settle(50);

  std::vector<std::string> marks;
  std::istringstream cfg(read(dir / "fruit_configs" / "fruit.cfg"));
  for (std::string line; std::getline(cfg, line);)
    if (line.starts_with("created") || line.starts_with("modified")) marks.push_back(line);
  const std::string today = corvane::today_stamp();
  EXPECT_EQ(marks, (std::vector<std::string>{"created" + today + " = 4.0 4.10",
                                             "modified" + today + " = 1.0 1.8"}));
}

// Cards made longer in the group, at their start or their end, are back in it whole: the band of
// the current group covers them, and the save stores them whole.
TEST_F(GroupEditJourney, CardsLengthenedInTheGroupStayInItWhole) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  const std::string& pane = corvane::input_text;
  click_text(pane, "1.0");
  type("Red ");
  click_text(pane, "2.10");
  type(", 9");
  press("F12");
  ASSERT_EQ(edit_text(), "Red Apples#3\nBananas#5\nCherries#7, 9");
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "g1"}), "1.0 1.12 3.0 3.13");
  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "fruit_configs" / "fruit.cfg");
  EXPECT_TRUE(journey::contains(cfg, "group_range = g1 1.0 1.12\ngroup_range = g1 3.0 3.13\n"))
      << cfg;
}

// A character typed over a selection replaces it, except where the selection holds a line break:
// that would join two of the group's cards. The ";" key, which types "#", is no exception.
TEST_F(GroupEditJourney, TypingOverASelectionJoinsNoCards) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  for (const char* typed : {"x", ";", "{", "}", "^"}) {
    click_text(corvane::input_text, "1.5");
    press("Shift-Down");
    type(typed);
    EXPECT_EQ(edit_text(), "Apples#3\nCherries#7") << "a typed " << typed << " joined two cards";
  }
  click_text(corvane::input_text, "2.0");
  press("Shift-Right");
  press("Shift-Right");
  type("Bl");
  EXPECT_EQ(edit_text(), "Apples#3\nBlerries#7");
  click_text(corvane::input_text, "2.7");
  press("Shift-Right");
  press("Shift-Right");
  type(";");
  EXPECT_EQ(edit_text(), "Apples#3\nBlerrie#7");
  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nBlerrie#7");
}

// A cut within one card of the group text takes the words away to be pasted elsewhere, by the
// key, the Edit menu and the toolbar alike; a cut across cards is still refused.
TEST_F(GroupEditJourney, WordsCutFromACardOfTheGroupArePastedElsewhere) {
  edit_fruit_group();
  ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  const std::vector<std::function<void()>> cuts = {
      [&] { press("Control-x"); },
      [&] { menu({"Edit", "Cut"}); },
      [&] { click(corvane::cut_tool); },
  };
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    click_text(corvane::input_text, "2.0");
    for (int i = 0; i < 3; ++i) press("Shift-Right");
    cuts[k]();
    ASSERT_EQ(edit_text(), "Apples#3\nrries#7") << "cut " << k;
    click_text(corvane::input_text, "1.6");
    press("Control-v");
    EXPECT_EQ(edit_text(), "ApplesChe#3\nrries#7") << "cut " << k << " lost the words";
    press("Control-z");
    press("Control-z");
    ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
  }
  click_text(corvane::input_text, "1.5");
  press("Shift-Down");
  press("Control-x");
  EXPECT_EQ(edit_text(), "Apples#3\nCherries#7") << "a cut joined two cards";
}

}  // namespace

namespace {

const std::string pad = ".scratchpad";

// The scratchpad stays the index's while one of its groups is edited: notes typed before or
// during the group edit are saved beside the index by Save and by Close answered Yes, and the
// window closes as after any save.
TEST_F(GroupEditJourney, TheScratchpadIsSavedBesideTheIndexDuringAGroupEdit) {
  struct Case {
    bool opened_in_group;  // View > Scratchpad... chosen while the group is edited
    std::string button;
  };
  const Case cases[] = {
      {false, "save"},
      {false, "close"},
      {true, "save"},
  };
  start();
  open_index();
  menu({"Groups", "Show/Hide Group", "Fruit"});
  const fs::path notes = dir / "fruit.scr";
  std::string saved;
  // The window shows the index's notes; the user types new ones over them.
  auto write_notes = [&](const std::string& note) {
    menu({"View", "Scratchpad..."});
    ASSERT_TRUE(wait_for([] { return gui::exists(pad); })) << testing::PrintToString(messages());
    EXPECT_EQ(gui::text(pad + ".frame.text"), saved);
    press("Control-slash");
    type(note);
  };
  for (const Case& c : cases) {
    const std::string note = "note " + std::to_string(&c - cases);
    if (!c.opened_in_group) write_notes(note);
    click_edit_pane();
    press("Control-t");
    ASSERT_TRUE(corvane::editing_group) << c.button;
    ASSERT_EQ(edit_text(), "Apples#3\nCherries#7");
    if (c.opened_in_group) write_notes(note);
    const std::size_t before = messages().size();
    if (c.button == "close") answer("tk_messageBox", "yes");  // save before closing? Yes
    push(pad + ".buttons." + c.button);
    settle(50);
    EXPECT_FALSE(gui::exists(pad)) << c.button << " kept the window open";
    EXPECT_EQ(read(notes), note) << c.button;
    saved = read(notes);
    const std::vector<std::string> all = messages();
    const std::vector<std::string> asked(all.begin() + before, all.end());
    EXPECT_EQ(asked.size(), c.button == "close" ? 1u : 0u) << testing::PrintToString(asked);
    menu({"Groups", "Revert to Index"});
    ASSERT_FALSE(corvane::editing_group);
  }
}

// A scratchpad that cannot be written during a group edit says so and keeps its window and
// text, from Save and from Close answered Yes alike.
TEST_F(GroupEditJourney, AScratchpadThatCannotBeSavedDuringAGroupEditSaysSo) {
  fs::create_directories(dir / "fruit.scr");  // no file can take its place
  start();
  open_index();
  menu({"View", "Scratchpad..."});
  ASSERT_TRUE(wait_for([] { return gui::exists(pad); }));
  type("precious");
  click_edit_pane();
  menu({"Groups", "Show/Hide Group", "Fruit"});
  press("Control-t");
  ASSERT_TRUE(corvane::editing_group);
  for (const std::string button : {"save", "close"}) {
    const std::size_t before = messages().size();
    if (button == "close") answer("tk_messageBox", "yes");  // save before closing? Yes
    push(pad + ".buttons." + button);
    settle(50);
    ASSERT_TRUE(gui::exists(pad)) << button << " threw the notes away";
    EXPECT_EQ(gui::text(pad + ".frame.text"), "precious") << button;
    ASSERT_GT(messages().size(), before) << button << " said nothing";
    EXPECT_TRUE(journey::contains(messages().back(), "Could not save the scratchpad to " +
                                                (dir / "fruit.scr").string()))
        << messages().back();
  }
  EXPECT_TRUE(fs::is_directory(dir / "fruit.scr"));
}

}  // namespace
