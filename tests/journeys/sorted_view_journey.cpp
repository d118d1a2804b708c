// Journey of the sorted view: View > Sort Edit Pane, a card corrected in the view, View > Revert
// Edit Pane; and the index saved in sorted form.
#include <gtest/gtest.h>

#include <algorithm>

#include "corvane/cards/cards.h"
#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

class SortedViewJourney : public Journey {
 protected:
  fs::path index_path;

  void open_index(const std::string& cards, const std::string& cfg = "") {
    open_file_of("!lexmora\n" + cards, cfg);
  }

  void open_file_of(const std::string& bytes, const std::string& cfg = "",
                    const std::string& name = "fruit.lmx") {
    index_path = dir / name;
    write(index_path, bytes);
    if (!cfg.empty()) write(dir / "fruit_configs" / "fruit.cfg", cfg);
    answer("tk_getOpenFile", index_path.string());
    press("Control-o");
    settle(50);
  }

  void open_index_again() {
    answer("tk_getOpenFile", index_path.string());
    press("Control-o");
    settle(50);
  }

  // Whether any character of the pane carries a tag whose name starts with prefix.
  bool tagged(const std::string& prefix) const {
    for (const std::string& tag : tk::split_list(tk::call({corvane::input_text, "tag", "names"})))
      if (tag.rfind(prefix, 0) == 0 &&
          !tk::call({corvane::input_text, "tag", "ranges", tag}).empty())
        return true;
    return false;
  }
};

TEST_F(SortedViewJourney, ACardCorrectedInTheViewGoesBackToItsPlace) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9\n");
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  EXPECT_NE(menu_state({"View", "Revert Edit Pane"}), "disabled");
  EXPECT_EQ(menu_state({"View", "Sort Edit Pane"}), "disabled");
  click_text(corvane::input_text, "2.end");
  type("0");
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "Pears#4\nApples#2\nCherries#90");
  EXPECT_NE(menu_state({"View", "Sort Edit Pane"}), "disabled");
  EXPECT_EQ(menu_state({"View", "Revert Edit Pane"}), "disabled");
  EXPECT_NE(menu_state({"File", "New Index"}), "disabled");
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  // Undo has nothing of the view to take back: the pane keeps the reverted cards.
  focus_on(corvane::input_text);
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), "Pears#4\nApples#2\nCherries#90");
}

// Sorting and reverting at once changes nothing: the pane comes back byte for byte, the index
// stays unmodified, and a save writes nothing over the file, whatever its line ends.
TEST_F(SortedViewJourney, SortedAndRevertedAtOnceTheIndexIsUnchanged) {
  struct Case {
    const char* name;
    std::string file;
    std::string pane;
  };
  const Case cases[] = {
      {"one_card.lmx", "!lexmora\nab#1", "ab#1"},
      {"unsorted.lmx", "!lexmora\nPears#4\nApples#2\nCherries#9\n",
       "Pears#4\nApples#2\nCherries#9"},
      {"crlf.lmx", "!lexmora\r\nPears#4\r\nApples#2\r\nCherries#9\r\n",
       "Pears#4\nApples#2\nCherries#9"},
      {"empty_last_line.lmx", "!lexmora\nPears#4\nApples#2\n\n", "Pears#4\nApples#2\n"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_file_of(c.file, "", c.name);
    ASSERT_EQ(edit_text(), c.pane);
    menu({"View", "Sort Edit Pane"});
    menu({"View", "Revert Edit Pane"});
    EXPECT_EQ(edit_text(), c.pane);
    EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
    EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
    click_edit_pane();
    press("Control-s");
    settle(50);
    EXPECT_EQ(read(index_path), c.file);
  }
}

// Cards corrected in the view mark the index changed, and the save writes them with no line
// added at the end.
TEST_F(SortedViewJourney, ACorrectionInTheViewIsSavedWithoutAnAddedLine) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9");
  menu({"View", "Sort Edit Pane"});
  click_text(corvane::input_text, "1.end");
  type("0");
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "Pears#4\nApples#20\nCherries#9");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  click_edit_pane();
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index_path), "!lexmora\nPears#4\nApples#20\nCherries#9\n");
  EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
}

// A card corrected in the view was changed today: the mark its typing gave it goes back with
// it to its place, below an empty line the view left out, is saved and read back. The cards left
// alone get none.
TEST_F(SortedViewJourney, ACardCorrectedInTheViewKeepsItsModifiedMark) {
  start();
  open_index("Pears#4\n\nApples#2\nCherries#9\n");
  const std::string modified = "modified" + corvane::today_stamp();
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  click_text(corvane::input_text, "1.end");
  type("0");
  ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", modified}), "1.0 1.9");
  menu({"View", "Revert Edit Pane"});
  ASSERT_EQ(edit_text(), "Pears#4\nApples#20\nCherries#9");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", modified}), "2.0 2.9");

  click_edit_pane();
  press("Control-s");
  settle(50);
  EXPECT_NE(read(dir / "fruit_configs" / "fruit.cfg").find(modified + " = 2.0 2.9"),
            std::string::npos)
      << read(dir / "fruit_configs" / "fruit.cfg");
  menu({"File", "Close File"});
  open_index_again();
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", modified}), "2.0 2.9");
}

// A card duplicated in the view becomes its new last line, with no empty line before it, and
// stays so in the index after the view.
TEST_F(SortedViewJourney, ACardDuplicatedInTheViewLeavesNoEmptyLine) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9\n");
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  click_text(corvane::input_text, "1.3");
  press("Control-2");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\nApples#2");
  press("Control-7");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\nApples#2\n#2");
  menu({"View", "Revert Edit Pane"});
  const std::string reverted = edit_text();
  EXPECT_EQ(reverted.find("\n\n"), std::string::npos) << reverted;
  EXPECT_EQ(std::count(reverted.begin(), reverted.end(), '\n'), 4) << reverted;
}

// The commands that add or take out lines keep the view's lines in their places: a flip in
// parentheses and the copies of a double posting go at the end of the view, Ctrl+4 (whose menu
// entry the view turns off) takes nothing out, and a renumbering that empties a card leaves its
// line. Each card goes back to its own place when the view ends.
TEST_F(SortedViewJourney, CommandsThatAddOrTakeLinesKeepTheCardsInPlace) {
  start();
  open_index("Pears#4\nMercury (planet)#5\nfelines=cats\ncats#12\n#note\nApples#2\ncats>care#7\n");
  menu({"View", "Sort Edit Pane"});
  const std::string sorted =
      "#note\nApples#2\ncats#12\ncats>care#7\nfelines=cats\nMercury (planet)#5\nPears#4\n";
  ASSERT_EQ(edit_text(), sorted);
  click_text(corvane::input_text, "6.3");
  press("Control-Shift-J");
  EXPECT_EQ(edit_text(), sorted + "planet (Mercury)#5");
  press("Control-4");
  EXPECT_EQ(menu_state({"Item", "Delete Ignored/Blank Items"}), "disabled");
  EXPECT_EQ(edit_text(), sorted + "planet (Mercury)#5") << "Ctrl+4 took lines out of the view";
  click_text(corvane::input_text, "5.3");
  press("Control-3");
  EXPECT_EQ(edit_text(),
            "#note\nApples#2\ncats#12\ncats>care#7\nfelines#12\nMercury (planet)#5\nPears#4\n"
            "planet (Mercury)#5\nfelines>care#7");
  // Page 4 deleted: the Pears card has no page left.
  delete_pages("1", "5");
  EXPECT_EQ(edit_text(),
            "#note\nApples#2\ncats#11\ncats>care#6\nfelines#11\nMercury (planet)#4\n\n"
            "planet (Mercury)#4\nfelines>care#6");
  // The emptied line keeps its place, so no card below it moves onto another's marks.
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(),
            "\nMercury (planet)#4\nfelines#11\ncats#11\n#note\nApples#2\ncats>care#6\n"
            "planet (Mercury)#4\nfelines>care#6");
}

// Neither Delete at a card's end nor a deleted selection that holds a line break joins two cards
// of the view: each line goes back to its own place when the view ends.
TEST_F(SortedViewJourney, NoDeleteJoinsTwoCardsOfTheView) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9\n");
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  click_text(corvane::input_text, "1.end");
  press("Delete");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  click_text(corvane::input_text, "1.3");
  press("Shift-Down");
  press("BackSpace");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  press("Delete");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  // Within a card both keys work as ever.
  click_text(corvane::input_text, "2.end");
  press("BackSpace");
  click_text(corvane::input_text, "3.0");
  press("Delete");
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#\nears#4\n");
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "ears#4\nApples#2\nCherries#");
}

// A card dialog opened before the view still offers "Insert after current item": its card lands
// in the middle of the view. Leaving the view puts every other line back at its own place, the
// comment with the card below it, and the new card after them.
TEST_F(SortedViewJourney, ACardInsertedInTheMiddleOfTheViewGoesToTheEnd) {
  start();
  const std::string typed =
      "Pears#4\nApples#2\nKiwi#44\nCherries#9\n# check the kiwi pages\nLemon#44\nFigs#12\n"
      "Bananas#5\nGrapes#30\nDates#21\nOranges#50\nNectarines#48\nElderberries#25\n"
      "Quinces#60\nPlums#55\nHoneydew#40\n";
  open_index(typed);
  focus_on(corvane::input_text);
  press("Control-k");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  click(*corvane::edit_dlog + ".insert_frame.current_radio");
  focus_on(corvane::input_text);
  menu({"View", "Sort Edit Pane"});
  settle(50);
  const std::string sorted =
      "Apples#2\nBananas#5\nCherries#9\nDates#21\nElderberries#25\nFigs#12\nGrapes#30\n"
      "Honeydew#40\nKiwi#44\n# check the kiwi pages\nLemon#44\nNectarines#48\nOranges#50\n"
      "Pears#4\nPlums#55\nQuinces#60\n";
  ASSERT_EQ(edit_text(), sorted);
  click_text(corvane::input_text, "8.3");
  click(corvane::main_entry);
  type("Mango");
  click(corvane::locator_entry);
  type("70");
  press("Return");
  settle(100);
  ASSERT_EQ(edit_text(), "Apples#2\nBananas#5\nCherries#9\nDates#21\nElderberries#25\nFigs#12\n"
                         "Grapes#30\nHoneydew#40\nMango#70\nKiwi#44\n# check the kiwi pages\n"
                         "Lemon#44\nNectarines#48\nOranges#50\nPears#4\nPlums#55\nQuinces#60\n");
  focus_on(corvane::input_text);
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), typed + "Mango#70");
}

TEST_F(SortedViewJourney, SavedInSortedFormTheIndexHasNoEmptyLineAndNoMovedMarks) {
  start();
  // Pears is highlighted and in the group Fruit.
  open_index("Pears#4\nApples#2\n",
             "group_name = g1^Fruit\ngroup_range = g1 1.0 1.7\nhighlight0 = 1.0 1.5 yellow\n");
  ASSERT_TRUE(tagged("highlight"));
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nPears#4\n");
  click_text(corvane::input_text, "1.end");
  type("0");
  answer("tk_messageBox", "yes");
  press("Control-s");
  settle(50);
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages()[0].find("You are saving the index in sorted form."), std::string::npos);
  EXPECT_EQ(read(index_path), "!lexmora\nApples#20\nPears#4\n");
  EXPECT_NE(menu_state({"View", "Sort Edit Pane"}), "disabled") << "the save ends the view";

  // As the box said, the highlight and the group's member are gone; none lies on Apples.
  menu({"File", "Close File"});
  open_index_again();
  EXPECT_EQ(edit_text(), "Apples#20\nPears#4");
  EXPECT_FALSE(tagged("highlight"));
  EXPECT_FALSE(tagged("g1"));
}

// An index never saved: the sort's save asks for a name, the indexer refuses it, and the cards
// moved since the group was made still find their group again after the revert.
TEST_F(SortedViewJourney, AGroupOfAnUntitledIndexComesBackOnItsCard) {
  start_with_cards();
  click_text(corvane::input_text, "2.2");
  menu({"Groups", "Group on Heading..."});
  ASSERT_TRUE(wait_for([] { return corvane::ask_heading_dlog && open(corvane::ask_heading_dlog); }));
  press("Return");
  settle(100);
  ASSERT_EQ(corvane::groups.keys.size(), 1u);
  const std::string id = corvane::groups.keys[0];
  ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", id}), "2.0 2.14");
  click_text(corvane::input_text, "1.0");
  type("Zebras#1\n");
  ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", id}), "3.0 3.14");

  answer("tk_getSaveFile", "");
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#3\nBananas>ripe#5\nCherries#7\nZebras#1\n");
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "Zebras#1\nApples#3\nBananas>ripe#5\nCherries#7");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", id}), "3.0 3.14");
  // The pane came back as it was, and as it was it has never been saved.
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
}

// A Save As of the view cancelled in its chooser leaves the view as it was: its line for new
// cards stays, and the revert puts every card back.
TEST_F(SortedViewJourney, ACancelledSaveAsLeavesTheViewWhole) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9\n");
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  answer("tk_getSaveFile", "");
  click_edit_pane();
  press("Control-Shift-S");
  settle(50);
  EXPECT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
  const std::size_t before = messages().size();
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(messages().size(), before) << messages().back();
  EXPECT_EQ(edit_text(), "Pears#4\nApples#2\nCherries#9");
}

// Save As under the index's own name asks the sorted form's question first: a No writes nothing,
// neither the index nor its highlights and groups, and the view stays for the revert.
TEST_F(SortedViewJourney, ASaveAsOverTheIndexRefusedAtTheSortedFormQuestionWritesNothing) {
  start();
  const std::string cfg =
      "group_name = g1^Fruit\ngroup_range = g1 1.0 1.7\nhighlight0 = 1.0 1.5 yellow\n";
  open_index("Pears#4\nApples#2\n", cfg);
  const fs::path cfg_path = dir / "fruit_configs" / "fruit.cfg";
  const std::string cfg_before = read(cfg_path);
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#2\nPears#4\n");
  click_text(corvane::input_text, "1.end");
  type("0");
  answer("tk_getSaveFile", index_path.string());
  answer("tk_messageBox", "no");
  press("Control-Shift-S");
  settle(50);
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("You are saving the index in sorted form."), std::string::npos);
  EXPECT_EQ(read(index_path), "!lexmora\nPears#4\nApples#2\n");
  EXPECT_EQ(read(cfg_path), cfg_before);
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_NE(menu_state({"View", "Revert Edit Pane"}), "disabled") << "the view goes on";
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "Pears#4\nApples#20");
  EXPECT_TRUE(tagged("highlight"));
  EXPECT_TRUE(tagged("g1"));
}

// The lines (1 for the first) that a group's tag lies on.
std::vector<int> group_lines(const std::string& id) {
  std::vector<int> lines;
  const auto ranges = tk::split_list(tk::call({corvane::input_text, "tag", "ranges", id}));
  for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
    for (int l = std::stoi(ranges[i]); l <= std::stoi(ranges[i + 1]); ++l)
      if (tk::call({corvane::input_text, "compare", std::to_string(l) + ".0", "<", ranges[i + 1]}) ==
          "1")
        lines.push_back(l);
  return lines;
}

// The view's lines stand in another order than the index's: "Add to group" in the Find window
// finds there as in a group being edited, and no card goes into a group by its place in the view.
TEST_F(SortedViewJourney, AddToGroupInTheFindWindowPutsNoCardIntoAGroupInTheView) {
  start();
  open_index("Pears#4\nApples#2\nCherries#9\n");
  for (const char* button : {"find_btn", "find_all_btn"}) {
    SCOPED_TRACE(button);
    click_edit_pane();
    menu({"View", "Sort Edit Pane"});
    ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nPears#4\n");
    press("Control-f");
    ASSERT_TRUE(open(corvane::find_dlog));
    type("cherries");
    push(*corvane::find_dlog + ".entry_frame.check_frame.group_btn");
    push(*corvane::find_dlog + ".button_frame." + button);
    // The hit is found and shown as without the box.
    EXPECT_EQ(tk::call({corvane::input_text, "get", "highlight.first", "highlight.last"}),
              "Cherries");
    press("Escape");
    menu({"View", "Revert Edit Pane"});
    ASSERT_EQ(edit_text(), "Pears#4\nApples#2\nCherries#9");
    EXPECT_EQ(corvane::groups.find("find_xyzzy_cherries"), nullptr);
    EXPECT_TRUE(group_lines("find_xyzzy_cherries").empty());
  }
}

// A validation in the view marks the cards in their sorted order: the automatic group of the
// marked cards keeps its cards, where rebuilt from the view's lines it would take others once the
// index is back.
TEST_F(SortedViewJourney, ValidatingInTheViewLeavesTheGroupOfMarkedCardsOnItsCards) {
  start();
  open_index("Pears#4\nApples#\nCherries#9\n");
  click_edit_pane();
  press("Control-l");
  menu({"Groups", "Group on Marks"});
  ASSERT_EQ(group_lines("invalid_xyzzy"), (std::vector<int>{2}));
  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Apples#\nCherries#9\nPears#4\n");
  click_edit_pane();
  press("Control-l");
  EXPECT_NE(tk::call({corvane::input_text, "tag", "ranges", "invalid"}), "");
  menu({"View", "Revert Edit Pane"});
  ASSERT_EQ(edit_text(), "Pears#4\nApples#\nCherries#9");
  EXPECT_EQ(group_lines("invalid_xyzzy"), (std::vector<int>{2}));
}

// A card corrected or added in the view joins the automatic group of the cards changed or made
// today on its own line once the view has ended, whether the view is reverted or the index is
// saved in sorted form; the card the corrected one stood in place of in the view stays out.
TEST_F(SortedViewJourney, ACardChangedInTheViewJoinsTheGroupOfTodaysChangesAsItself) {
  const std::string day = corvane::today_stamp();
  struct Case {
    std::string name;
    bool saved_sorted;
    std::string text;                    // the pane once the view has ended
    std::vector<int> modified, created;  // the lines of the two automatic groups then
  };
  const Case cases[] = {
      {"reverted.lmx", false, "Pears#4, 1\nApples#2\nCherries#9, 5\nFigs#8\nDates#6",
       {1, 3, 4, 5}, {4, 5}},
      // The marks and groups of the index before the sort go with its text, as the sorted form's
      // question says.
      {"sorted.lmx", true, "Apples#2\nCherries#9, 5\nFigs#8\nPears#4, 1\nDates#6", {2, 5}, {5}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_file_of("!lexmora\nPears#4\nApples#2\nCherries#9\n", "", c.name);
    click_text(corvane::input_text, "1.end");
    type(", 1");
    press("Control-Shift-R");
    menu({"Groups", "Group on Marks"});
    ASSERT_EQ(group_lines("modified" + day + "_xyzzy"), (std::vector<int>{1}));
    press("Control-Shift-R");
    click_text(corvane::input_text, "3.end");
    press("Return");
    type("Figs#8");
    press("Control-Shift-Q");
    menu({"Groups", "Group on Marks"});
    ASSERT_EQ(group_lines("created" + day + "_xyzzy"), (std::vector<int>{4}));
    press("Control-Shift-Q");
    press("Control-s");
    settle(50);
    menu({"View", "Sort Edit Pane"});
    ASSERT_EQ(edit_text(), "Apples#2\nCherries#9\nFigs#8\nPears#4, 1\n");
    click_text(corvane::input_text, "2.end");
    type(", 5");
    click_text(corvane::input_text, "5.0");
    type("Dates#6");
    if (c.saved_sorted) {
      answer("tk_messageBox", "yes");
      press("Control-s");
      settle(50);
    } else {
      menu({"View", "Revert Edit Pane"});
    }
    ASSERT_EQ(edit_text(), c.text);
    EXPECT_EQ(group_lines("modified" + day + "_xyzzy"), c.modified);
    EXPECT_EQ(group_lines("created" + day + "_xyzzy"), c.created);
    press("Control-s");
    settle(50);
  }
}

}  // namespace
