// Completions as the indexer meets them: a word typed at its end is completed, but a letter typed
// or taken away inside a word stays alone, in the edit pane, in a group being edited (whose card
// is merged back and saved as typed) and in the card dialog's fields; a word typed inside a piece
// is not offered that piece again; a letter typed with a completion on offer is saved; and Undo
// and Redo give back what was typed and accepted, never a completion left unaccepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;
using namespace std::string_literals;

class CompletionJourney : public Journey {
 protected:
  static bool key_is(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  std::string selected() const {
    return gui::tag_ranges(corvane::input_text, "sel").empty() ? "" : "a selection";
  }
  std::string insert() const { return tk::call({corvane::input_text, "index", "insert"}); }
  // Starts the program, types these cards and opens New Item from the menu.
  void new_item_after(const std::string& cards) {
    start();
    click_edit_pane();
    type(cards);
    menu({"Item", "New Item..."});
    settle(100);
    ASSERT_TRUE(corvane::edit_dlog_open());
  }
  // Empties the New Item dialog's Main field and gives it the focus, as for a card begun anew.
  void restart_main() {
    tk::call({corvane::main_entry, "delete", "0", "end"});
    focus_on(corvane::main_entry);
  }
  // Opens an index of these cards from File > Open's key, with a history of its own, and gives
  // its path.
  fs::path open_index(const std::string& name, const std::string& cards) {
    const fs::path index = dir / name;
    write(index, "!lexmora\n" + cards);
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    EXPECT_TRUE(wait_for([&] { return edit_text() + "\n" == cards; }, 3000)) << edit_text();
    return index;
  }
};

// Lower-case headings that would read as roman pages with a note ("core" as c and "ore") are
// completed like any other; the locators after a "#" are still never offered.
TEST_F(CompletionJourney, LowerCaseHeadingsAreOfferedAndLocatorsAreNot) {
  start();
  click_edit_pane();
  type("apple>core#5\napple>dried#xii, civ\nco");
  EXPECT_EQ(edit_text(), "apple>core#5\napple>dried#xii, civ\ncore");
  press("Tab");
  type("#6\npear#ci");
  EXPECT_EQ(edit_text(), "apple>core#5\napple>dried#xii, civ\ncore#6\npear#ci");
}

TEST_F(CompletionJourney, ALetterTypedOrTakenInsideAWordStaysAlone) {
  start();
  click_edit_pane();
  type("birds>blue jays#4\nbl");
  // At a word's end the completion is offered as before.
  EXPECT_EQ(edit_text(), "birds>blue jays#4\nblue jays");
  EXPECT_EQ(insert(), "2.2");
  press("BackSpace");
  press("BackSpace");
  ASSERT_EQ(edit_text(), "birds>blue jays#4\n");

  // After the "b" of "blue".
  click_text(corvane::input_text, "1.7");
  type("X");
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4\n");
  EXPECT_EQ(insert(), "1.8");
  EXPECT_EQ(selected(), "");

  // BackSpace after the "u" leaves the rest of the word as it was.
  click_text(corvane::input_text, "1.10");
  press("BackSpace");
  EXPECT_EQ(edit_text(), "birds>bXle jays#4\n");
  EXPECT_EQ(insert(), "1.9");
  EXPECT_EQ(selected(), "");
}

// Typed inside a piece of a card, before the blank or comma that goes on with it, a word is not
// offered the piece itself: the rest of it already stands after the cursor.
TEST_F(CompletionJourney, AWordTypedInsideAPieceIsNotOfferedThePiecesOwnRest) {
  const struct {
    const char* at;  // where the click puts the cursor
    const char* typed;
    const char* line;
  } cases[] = {
      {"1.9", "er", "cats>wilder cats#12"},
      {"2.5", "Q", "SmithQ, Anna>career#12"},
  };
  start();
  click_edit_pane();
  type("cats>wild cats#12\nSmith, Anna>career#12");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    click_text(corvane::input_text, c.at);
    type(c.typed);
    EXPECT_EQ(selected(), "");
    press("End");
    EXPECT_EQ(tk::call({corvane::input_text, "get", "insert linestart", "insert lineend"}), c.line);
  }
}

// A letter typed while a completion stays on offer has changed the index: the title says so and
// Save writes it; the preview follows the next change once the completion is left.
TEST_F(CompletionJourney, ALetterTypedWithACompletionOnOfferIsSaved) {
  const fs::path index = dir / "cards.lmx";
  write(index, "!lexmora\nSmart cards#5\nSmith, Anna>career#12\nS#7\n");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  ASSERT_EQ(window_title().find('*'), std::string::npos) << window_title();
  click_text(corvane::input_text, "3.1");
  type("m");
  ASSERT_EQ(edit_text(), "Smart cards#5\nSmith, Anna>career#12\nSmart cards#7");
  ASSERT_EQ(selected(), "a selection");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_EQ(menu_state({"File", "Save"}), "normal");
  press("End");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\nSmart cards#5\nSmith, Anna>career#12\nSmart cards#7\n");

  click_text(corvane::input_text, "3.end");
  type("0");
  EXPECT_TRUE(wait_for([&] { return preview_idle(2000) && contains(preview_text(), "5, 70"); }))
      << preview_text();
}

TEST_F(CompletionJourney, AGroupCardEditedInsideAWordIsSavedAsTyped) {
  const fs::path index = dir / "birds.lmx";
  write(index, "!lexmora\nbirds>blue jays#4\nfish>salmon#12\n");
  write(dir / "birds_configs" / "birds.cfg", "group_name = g1^Birds\ngroup_range = g1 1.0 1.17\n");
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  menu({"Groups", "Show/Hide Group", "Birds"});
  press("Control-t");
  ASSERT_EQ(edit_text(), "birds>blue jays#4");

  click_text(corvane::input_text, "1.7");
  type("X");
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4");
  click_text(corvane::input_text, "1.0");
  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4\nfish>salmon#12");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\nbirds>bXlue jays#4\nfish>salmon#12\n");
}

TEST_F(CompletionJourney, ALetterTypedInsideAWordOfTheCardDialogStaysAlone) {
  new_item_after("Smart cards#5");
  ASSERT_EQ(focus(), corvane::main_entry);
  type("Smrt");
  ASSERT_EQ(tk::call({corvane::main_entry, "get"}), "Smrt");
  press("Left");
  press("Left");
  type("a");
  EXPECT_EQ(tk::call({corvane::main_entry, "get"}), "Smart");
  EXPECT_EQ(tk::call({corvane::main_entry, "selection", "present"}), "0");
  click(corvane::locator_entry);
  type("9");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Smart cards#5\nSmart#9\n");
}

// A character above U+FFFF takes two of a field's positions: a completion in the card dialog still
// goes in right after the letters typed and is offered whole, however many such characters the
// field or the completion holds.
TEST_F(CompletionJourney, AFieldWithAWideCharacterIsCompletedAfterTheCursor) {
  const struct {
    const char* name;
    const char* typed;
    const char* shown;
    const char* offered;
  } cases[] = {
      {"after a wide character", "\U0001D538 Ba", "\U0001D538 Bananas", "nanas"},
      {"a wide character in the completion", "Mat", "Mat\U0001D538hs", "\U0001D538hs"},
      {"a letter typed over that completion", "Mate", "Mate", ""},
  };
  new_item_after("Bananas#4\nMat\U0001D538hs#3");
  const std::string& main = corvane::main_entry;
  for (const auto& c : cases) {
    restart_main();
    type(c.typed);
    EXPECT_EQ(tk::call({main, "get"}), c.shown) << c.name;
    const bool offer = tk::call({main, "selection", "present"}) == "1";
    EXPECT_EQ(offer ? tk::call({"selection", "get"}) : "", c.offered) << c.name;
  }
  press("Tab");
  click(corvane::locator_entry);
  type("9");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Bananas#4\nMat\U0001D538hs#3\nMate#9\n");
}

// Tab and BackSpace take an offered completion only: a field that Tab reached has all its text
// selected by the toolkit, and the next Tab moves on from it; a selection of the user's own goes
// with BackSpace whole.
TEST_F(CompletionJourney, TabAndBackSpaceTreatASelectionThatIsNoOfferAsInAnyField) {
  const struct {
    const char* name;
    const char* key;
    const char* main;   // what the Main field then holds
    bool focus_in_sub;  // where the focus then is
  } cases[] = {
      {"Tab moves on", "Tab", "Zebra", true},
      {"BackSpace takes the selection", "BackSpace", "", false},
  };
  new_item_after("Apples#3");
  for (const auto& c : cases) {
    restart_main();
    type("Zebra");
    press("Tab");
    ASSERT_EQ(focus(), corvane::sub_entry) << c.name;
    press("Shift-ISO_Left_Tab");
    ASSERT_EQ(focus(), corvane::main_entry) << c.name;
    ASSERT_EQ(tk::call({"selection", "get"}), "Zebra") << c.name;
    press(c.key);
    EXPECT_EQ(tk::call({corvane::main_entry, "get"}), c.main) << c.name;
    EXPECT_EQ(focus(), c.focus_in_sub ? corvane::sub_entry : corvane::main_entry) << c.name;
  }
  // An offer still takes both keys.
  restart_main();
  type("App");
  ASSERT_EQ(tk::call({corvane::main_entry, "get"}), "Apples");
  press("Tab");
  EXPECT_EQ(focus(), corvane::main_entry);
  EXPECT_EQ(tk::call({corvane::main_entry, "selection", "present"}), "0");
}

// An offer that the cursor has left with End or an arrow key shows as the card's own text, and
// the keys treat it so: BackSpace takes the character before the cursor, Tab types ">" where
// the cursor stands, Escape offers nothing in its place; none of them reaches back to the offer.
TEST_F(CompletionJourney, AnOfferTheCursorHasLeftIsTheCardsOwnText) {
  const struct {
    const char* typed;              // on a new line
    std::vector<std::string> keys;  // pressed after the typing
    const char* line;               // the new card then
    int column;                     // of the cursor
  } cases[] = {
      {"Sm", {"End", "semicolon", "5", "BackSpace"}, "Smart cards#", 12},
      {"Sm", {"End", "Tab"}, "Smart cards>", 12},
      {"Smi", {"Left", "Escape"}, "Smith, Anna", 2},
      {"Smi", {"Left", "BackSpace"}, "Sith, Anna", 1},
      {"Smi", {"Left", "Tab"}, "Sm>ith, Anna", 3},
  };
  start();
  click_edit_pane();
  type("Smart cards#5\nSmith, Anna>career#12");
  int line = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " then " + c.keys.front() + " " + c.keys.back());
    click_edit_pane();
    press("Return");
    type(c.typed);
    ++line;
    ASSERT_EQ(selected(), "a selection");
    for (const std::string& key : c.keys) press(key);
    EXPECT_EQ(tk::call({corvane::input_text, "get", "insert linestart", "insert lineend"}), c.line);
    EXPECT_EQ(insert(), std::to_string(line) + "." + std::to_string(c.column));
  }
}

// Undo takes back a run of typing in one step, as without completions, and none of its steps
// shows a completion that was offered and typed over; Redo gives back exactly what was typed.
TEST_F(CompletionJourney, UndoAndRedoGiveBackWhatWasTypedAndNoOffer) {
  const struct {
    const char* cards;
    const char* typed;      // at the end of the pane
    const char* undone[3];  // the pane after each Ctrl+Z
  } cases[] = {
      {"Adams, John>presidency#48-52\naccounting>single-entry#13",
       " passim",
       {"Adams, John>presidency#48-52\naccounting>single-entry#13",
        "Adams, John>presidency#48-52\naccounting>single-entry#13",
        "Adams, John>presidency#48-52\naccounting>single-entry#13"}},
      // Return closes a step of its own, as the toolkit has it.
      {"Zo\u00eb's method#ii",
       "\nZ\u00fcrich#200",
       {"Zo\u00eb's method#ii\n", "Zo\u00eb's method#ii", "Zo\u00eb's method#ii"}},
      // Each letter types over an offer and the next offer follows, the last one typed over too;
      // "{", a key the pane checks itself against the locator part, types over one as any other.
      {"Smart cards#5\nSmith, Anna>career#12",
       "\nSmx",
       {"Smart cards#5\nSmith, Anna>career#12\n", "Smart cards#5\nSmith, Anna>career#12",
        "Smart cards#5\nSmith, Anna>career#12"}},
      {"Smart cards#5\nSmith, Anna>career#12",
       "\nSm{x",
       {"Smart cards#5\nSmith, Anna>career#12\n", "Smart cards#5\nSmith, Anna>career#12",
        "Smart cards#5\nSmith, Anna>career#12"}},
  };
  start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string file = std::string("!lexmora\n") + c.cards + "\n";
    const fs::path index = open_index("cards" + std::to_string(++n) + ".lmx", c.cards + "\n"s);
    click_text(corvane::input_text, "end -1c");
    type(c.typed);
    const std::string typed = std::string(c.cards) + c.typed;
    ASSERT_EQ(edit_text(), typed);
    std::vector<std::string> states{typed};
    for (const char* undone : c.undone) {
      press("Control-z");
      EXPECT_EQ(edit_text(), undone);
      if (states.back() != undone) states.push_back(undone);
    }
    // Back at the text last saved, the index is not marked changed.
    EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
    press("Control-s");
    settle(50);
    EXPECT_EQ(read(index), file);

    states.pop_back();
    for (; !states.empty(); states.pop_back()) {
      press("Control-y");
      EXPECT_EQ(edit_text(), states.back());
    }
    press("Control-s");
    settle(50);
    EXPECT_EQ(read(index), "!lexmora\n" + typed + "\n");
  }
}

// However an offer leaves the pane or stays in it, Undo takes back only what the user typed or
// took: an offer taken with Tab or a click, saved, left behind, or edited by a command goes back
// out with an undo; one typed over, cycled with Escape, or taken away with BackSpace or Delete
// never comes back. Redo brings each step back as it was.
TEST_F(CompletionJourney, UndoTakesBackTakenOffersAndNeverBringsOneBack) {
  const std::string cards = "Smart cards#5\nSmith, Anna>career#12\n";
  const struct {
    const char* what;
    std::vector<std::string> keys;  // after "Sm" is typed on a new line; "click" clicks line 1
    const char* shown;              // the new line then
    const char* redone;             // what the last Redo gives back: the text without an offer
    std::vector<std::string> undone;  // the new line after each Ctrl+Z
  } cases[] = {
      {"Tab and typing on", {"Tab", "numbersign", "9"}, "Smart cards#9", "Smart cards#9", {""}},
      {"a click", {"click"}, "Smart cards", "Smart cards", {""}},
      {"Escape", {"Escape"}, "Smith, Anna", "Sm", {""}},
      {"BackSpace", {"BackSpace"}, "Smart cards", "S", {"Sm", ""}},
      {"Delete", {"Delete"}, "Sm", "Sm", {""}},
      // A sort character goes in over the offer, as any typed character does.
      {"a sort character", {"braceleft"}, "Sm{", "Sm{", {""}},
      {"a typed \";\"", {"semicolon", "9"}, "Sm#9", "Sm#9", {""}},
      {"Save", {"Control-s"}, "Smart cards", "Smart cards", {"Sm", ""}},
      // Left behind with End, the offer stays, and goes into the history once typing goes on.
      {"End and typing on", {"End", "x"}, "Smart cardsx", "Smart cardsx",
       {"Smart cards", "Sm", ""}},
      {"a command", {"Control-2"}, "Smart cards\nSmart cards", "Smart cards\nSmart cards",
       {"Smart cards", "Sm", ""}},
  };
  start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path index = open_index("offers" + std::to_string(++n) + ".lmx", cards);
    click_text(corvane::input_text, "end -1c");
    press("Return");
    type("Sm");
    ASSERT_EQ(edit_text(), cards + "Smart cards");
    for (const std::string& key : c.keys)
      key == "click" ? click_text(corvane::input_text, "1.0") : press(key);
    settle(50);
    const std::string shown = edit_text();
    EXPECT_EQ(shown.substr(0, cards.size()), cards);
    EXPECT_EQ(shown.substr(std::min(shown.size(), cards.size())), c.shown);
    if (key_is(c.keys, "Control-s")) {
      // Saved with the rest, and still offered after the cursor.
      EXPECT_EQ(insert(), "3.2");
      EXPECT_EQ(selected(), "a selection");
      EXPECT_EQ(read(index), "!lexmora\n" + cards + "Smart cards\n");
      EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
    }
    focus_on(corvane::input_text);
    std::vector<std::string> states{cards + c.redone};
    for (const std::string& line : c.undone) {
      press("Control-z");
      EXPECT_EQ(edit_text(), cards + line);
      states.push_back(edit_text());
    }
    // Then the line break typed first.
    press("Control-z");
    EXPECT_EQ(edit_text() + "\n", cards);
    for (; !states.empty(); states.pop_back()) {
      press("Control-y");
      EXPECT_EQ(edit_text(), states.back());
    }
    press("Control-s");
    settle(50);
  }
}

}  // namespace
