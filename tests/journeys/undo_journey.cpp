// Undo after the commands that write cards, from their keys: one Ctrl+Z takes back the command's
// own text and nothing the user typed before it, and the command after an Undo is a step of its
// own again. A menu entry chosen from the keyboard types nothing with the release of its letter,
// and an open menu closes when the focus goes to another window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class UndoJourney : public Journey {
 protected:
  static void put_on_clipboard(const std::string& text) {
    tk::call({"clipboard", "clear"});
    tk::call({"clipboard", "append", text});
  }
};

// Cards that an Undo or a Redo puts back show their separators coloured, as typed.
TEST_F(UndoJourney, TextPutBackByUndoAndRedoIsColoured) {
  start();
  click_edit_pane();
  type("apple>red#3\npear>green#5");
  const std::string pane = corvane::input_text;
  tk::call({pane, "tag", "add", "sel", "1.0", "end"});
  press("Delete");
  settle(50);
  ASSERT_EQ(edit_text(), "");
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5");
  const auto coloured = [&](const char* index) {
    return journey::contains(tk::call({pane, "tag", "names", index}), "syntax");
  };
  for (const char* at : {"1.5", "1.9", "2.4", "2.10"}) EXPECT_TRUE(coloured(at)) << at;
  // Typed, taken back and brought back again.
  tk::call({pane, "mark", "set", "insert", "end"});
  type("\nplum>blue#7");
  press("Control-z");
  settle(50);
  press("Control-y");
  settle(50);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5\nplum>blue#7");
  for (const char* at : {"3.4", "3.9"}) EXPECT_TRUE(coloured(at)) << at;
  // The toolkit's own Redo key under X brings it back the same way.
  type("\nzzq>xwv#9");
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5\nplum>blue#7\n");
  press("Control-Shift-Z");
  settle(50);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5\nplum>blue#7\nzzq>xwv#9");
  for (const char* at : {"4.3", "4.7"}) EXPECT_TRUE(coloured(at)) << at;
  // With Caps Lock on, Ctrl+Z gives the upper-case key symbol and still undoes. (A "Z" sent
  // with the lock would come with Shift as well, as Ctrl+Shift+Z does under Caps Lock: Redo.)
  press("Control-Lock-z");
  settle(50);
  EXPECT_EQ(edit_text(), "apple>red#3\npear>green#5\nplum>blue#7\n");
}

// With link locators only a card's first "#" is a separator. A "#" that Undo puts back before
// another leaves that one a part of the link again, shown without the separators' colour.
TEST_F(UndoJourney, UndoOfAFirstHashTakenOutLeavesTheLinkUncoloured) {
  default_cfg += "locator_style = url\n";
  start();
  click_edit_pane();
  type("Site#a.html#part");
  const std::string pane = corvane::input_text;
  ASSERT_EQ(tk::call({pane, "tag", "ranges", "syntax"}), "1.4 1.5");
  click_text(pane, "1.5");
  press("BackSpace");
  settle(50);
  ASSERT_EQ(edit_text(), "Sitea.html#part");
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Site#a.html#part");
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "syntax"}), "1.4 1.5");
  // Brought back, the link's "#" is the card's separator; taken back again, it is not.
  press("Control-y");
  settle(50);
  ASSERT_EQ(edit_text(), "Sitea.html#part");
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "syntax"}), "1.10 1.11");
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Site#a.html#part");
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "syntax"}), "1.4 1.5");
}

TEST_F(UndoJourney, OneUndoTakesBackTheCommandAndNotTheTypingBeforeIt) {
  struct Case {
    const char* chord;
    const char* clipboard;  // "" leaves it as it is
    const char* what;
  };
  const Case cases[] = {
      {"Control-Shift-I", "word", "italicized clipboard"},
      {"Control-v", "CLIP", "paste"},
      {"Control-Shift-V", "it's", "smart paste"},
      {"Control-F1", "John Smith", "inverted name"},
      {"Control-F4", "red, green", "split on commas"},
      {"Control-F6", "fox", "plural of the clipboard"},
      {"Control-2", "", "duplicated card"},
      {"Control-7", "", "duplicated locator"},
      {"Control-q", "", "card made a comment"},
  };
  start();
  click_edit_pane();
  type("dogs#4");
  for (const Case& c : cases) {
    if (*c.clipboard) put_on_clipboard(c.clipboard);
    click_edit_pane();
    type("\ncats#9");
    const std::string typed = edit_text();
    press(c.chord);
    settle(50);
    ASSERT_NE(edit_text(), typed) << c.what << " wrote nothing";
    press("Control-z");
    settle(50);
    EXPECT_EQ(edit_text(), typed) << c.what;
    // After an Undo, the next run of the command is again a step of its own.
    press(c.chord);
    settle(50);
    press("Control-z");
    settle(50);
    EXPECT_EQ(edit_text(), typed) << c.what << ", run again after an Undo";
  }
  EXPECT_EQ(messages(), std::vector<std::string>{});
}

// A click on an abbreviation in the Insert abbreviation window is a step of its own: Undo takes
// back the abbreviation and leaves the words typed just before it.
TEST_F(UndoJourney, AnAbbreviationClickedInIsOneUndoStep) {
  const fs::path index = dir / "trips.lmx";
  write(index, "!lexmora\nParis#3");
  write(dir / "trips_configs" / "trips.abb", "sf = San Francisco\n");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  const std::string pane = corvane::input_text;
  click_edit_pane();
  press("Control-End");
  press("Return");
  type("Trips to ");
  const std::string typed = edit_text();
  // The pane's context menu, opened where the cursor stands.
  const std::string window = insert_abbreviation("insert");
  ASSERT_FALSE(window.empty());
  click(window + ".canvas.table.a0");
  settle(50);
  ASSERT_EQ(edit_text(), typed + ".sf");
  focus_on(pane);
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), typed);
  // Each click is a step: after a second, one Undo leaves the first.
  click(window + ".canvas.table.a0");
  click(window + ".canvas.table.a0");
  settle(50);
  focus_on(pane);
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), typed + ".sf");
}

// The commands that rewrite, join or take out cards, and the emphasis keys, are one undo step
// each, apart from the typing just before them.
TEST_F(UndoJourney, EachRewriteIsOneUndoStepOfItsOwn) {
  struct Case {
    const char* chord;   // "" for the menu path
    const char* typed;   // typed at the end of the pane first; the cursor stays after it
    const char* what;
  };
  const Case cases[] = {
      {"Control-b", "\nkiwi", "bold marks at the cursor"},
      {"Control-5", "\napple>red#12", "collapsed card"},
      {"Control-6", "\napple>red#12\napple>green#14", "collapsed cards of one heading"},
      {"Control-8", "\npear>ripe#3", "joined headings"},
      {"Control-Shift-D", "\nplum#4", "deleted card"},
      {"Control-4", "\n#a note", "ignored card deleted"},
      {"", "\n*fig*>dried#5\n_lime_>green#6", "plain headings"},
  };
  start();
  click_edit_pane();
  type("dogs#4");
  for (const Case& c : cases) {
    click_edit_pane();
    type(c.typed);
    settle(50);
    const std::string typed = edit_text();
    if (*c.chord)
      press(c.chord);
    else
      menu({"Item", "Main Headings Format", "Plain"});
    settle(50);
    ASSERT_NE(edit_text(), typed) << c.what << " changed nothing";
    focus_on(corvane::input_text);
    press("Control-z");
    settle(50);
    EXPECT_EQ(edit_text(), typed) << c.what;
    press("Control-y");
    settle(50);
    EXPECT_NE(edit_text(), typed) << c.what << " not brought back";
    press("Control-z");
    settle(50);
  }
}

TEST_F(UndoJourney, DoublePostingAndAUnicodeCodeAreOneStepEach) {
  start();
  click_edit_pane();
  type("felines=cats\ncats#12");
  click_text(corvane::input_text, "1.2");
  press("Control-3");
  settle(50);
  ASSERT_EQ(edit_text(), "felines#12\ncats#12");
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), "felines=cats\ncats#12");

  click_edit_pane();
  type("\ncaf00e9");
  press("Alt-x");
  settle(50);
  ASSERT_EQ(edit_text(), "felines=cats\ncats#12\ncaf\u00e9");
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), "felines=cats\ncats#12\ncaf00e9");
}

TEST_F(UndoJourney, TheReleaseOfAMenuLetterTypesNothing) {
  start();
  click_edit_pane();
  type("Mercury (planet)#5\n");
  put_on_clipboard("Merc");
  menu({"Edit", "Paste"});
  settle(50);
  // The letter that chose the entry was pressed in the menu and is let go over the pane.
  tk::call({"event", "generate", corvane::input_text, "<KeyRelease>", "-keysym", "p", "-when",
            "tail"});
  settle(100);
  EXPECT_EQ(edit_text(), "Mercury (planet)#5\nMerc");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "sel"}), "") << "a completion offered";
}

// A card that an Undo or a Redo puts back is in its groups again, over its whole line: after a
// deleted card, a renumbered one and a Replace All whose hit ends the line. What the pane shows
// is what a save stores.
TEST_F(UndoJourney, UndoAndRedoGiveCardsTheirGroupBack) {
  const std::filesystem::path index = write_fruit_index();
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  const std::string pane = corvane::input_text;
  auto group = [&] { return tk::call({pane, "tag", "ranges", "g1"}); };
  ASSERT_EQ(group(), "1.0 1.8 3.0 3.10");

  click_text(pane, "1.2");
  press("Control-Shift-D");
  settle(50);
  ASSERT_EQ(edit_text(), "Bananas#5\nCherries#7");
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "undo of Delete Item";
  press("Control-y");
  settle(50);
  EXPECT_EQ(group(), "2.0 2.10");
  press("Control-z");
  settle(50);
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "undo after a redo";

  // One page taken out before page 7: Cherries goes to 6.
  delete_pages("1", "7");
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#6");
  focus_on(pane);
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "undo of the renumbering";
  press("Control-y");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#6");
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "redo of the renumbering";
  press("Control-z");
  settle(50);

  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  const std::string fields = *corvane::find_dlog + ".entry_frame.";
  type("7");
  focus_on(fields + "replace_frame.replace_entry");
  type("9");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#9");
  press("Escape");
  focus_on(pane);
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "undo of Replace All";

  // The save writes the group's lines anew.
  write(dir / "fruit_configs" / "fruit.cfg", "group_name = g1^Fruit\n");
  click_edit_pane();
  type("\nDates#9");
  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "fruit_configs" / "fruit.cfg");
  EXPECT_TRUE(journey::contains(cfg, "group_range = g1 1.0 1.8\n")) << cfg;
  EXPECT_TRUE(journey::contains(cfg, "group_range = g1 3.0 3.10\n")) << cfg;
}

// Replace of a hit at a card's start: the new text is in the card's group like the rest of its
// line, an Undo gives the old text back in it and a Redo the new one; the save stores the card
// whole.
TEST_F(UndoJourney, ReplaceAtACardsStartKeepsTheCardInItsGroup) {
  const std::filesystem::path index = write_fruit_index();
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  const std::string pane = corvane::input_text;
  auto group = [&] { return tk::call({pane, "tag", "ranges", "g1"}); };
  ASSERT_EQ(group(), "1.0 1.8 3.0 3.10");

  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  const std::string buttons = *corvane::find_dlog + ".button_frame.";
  type("Apples");
  focus_on(*corvane::find_dlog + ".entry_frame.replace_frame.replace_entry");
  type("Pears");
  push(buttons + "find_btn");
  push(buttons + "replace_btn");
  settle(50);
  ASSERT_EQ(edit_text(), "Pears#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.7 3.0 3.10") << "after Replace";
  press("Escape");
  focus_on(pane);
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.8 3.0 3.10") << "after its undo";
  press("Control-y");
  settle(50);
  ASSERT_EQ(edit_text(), "Pears#3\nBananas#5\nCherries#7");
  EXPECT_EQ(group(), "1.0 1.7 3.0 3.10") << "after its redo";

  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "fruit_configs" / "fruit.cfg");
  EXPECT_TRUE(journey::contains(cfg, "group_range = g1 1.0 1.7\n")) << cfg;
  EXPECT_EQ(read(index), "!lexmora\nPears#3\nBananas#5\nCherries#7\n");
}

// The mark that the check while typing gives a line that a BackSpace joined to the one above goes
// with the join: after its Undo each card shows the marks it had before, a sound card none.
TEST_F(UndoJourney, UndoOfAJoinGivesTheCardsTheirOwnMarks) {
  struct Case {
    const char* upper;
    const char* lower;
    bool upper_marked;
  };
  const Case cases[] = {
      {"Dogs, big#9", "Eggs>fried#11", false},
      {"apple#12-b", "pear#5", true},
  };
  start();
  const std::string pane = corvane::input_text;
  auto marks = [&] { return tk::call({pane, "tag", "ranges", "invalid"}); };
  for (const Case& c : cases) {
    tk::call({pane, "delete", "1.0", "end"});
    click_edit_pane();
    type(std::string(c.upper) + "\n" + c.lower);
    settle(50);
    const std::string typed = edit_text();
    const std::string marked = marks();
    ASSERT_EQ(marked.empty(), !c.upper_marked) << c.upper << ": " << marked;
    press("Home");
    press("BackSpace");
    settle(50);
    ASSERT_EQ(edit_text(), std::string(c.upper) + c.lower);
    ASSERT_NE(marks(), "") << c.upper << ": the joined card is not marked";
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), typed);
    EXPECT_EQ(marks(), marked) << c.upper;
  }
}

// An Undo that takes a card away and leaves the cursor on the empty line below the cards gives
// the preview no card to follow; the card must leave the preview all the same, and come back
// with Redo.
TEST_F(UndoJourney, ACardTakenBackByUndoLeavesThePreview) {
  start();
  click_edit_pane();
  type("apple>red#3\npear>green#5");
  settle(300);
  type("\nzzq>xwv#9");
  settle(300);
  ASSERT_TRUE(journey::contains(preview_text(), "zzq")) << preview_text();
  press("Control-z");
  settle(300);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5\n");
  EXPECT_FALSE(journey::contains(preview_text(), "zzq")) << preview_text();
  EXPECT_TRUE(journey::contains(preview_text(), "pear")) << preview_text();
  press("Control-y");
  settle(300);
  ASSERT_EQ(edit_text(), "apple>red#3\npear>green#5\nzzq>xwv#9");
  EXPECT_TRUE(journey::contains(preview_text(), "zzq")) << preview_text();
}

// A menu of the bar that the keyboard opened closes when the focus goes to another window, every
// time, and leaves the mouse and the keys to the window again; going into one of its submenus
// keeps it open.
TEST_F(UndoJourney, AMenuOfTheBarClosesWhenTheFocusLeavesIt) {
  start();
  click_edit_pane();
  type("Mercury#5");
  const std::string other = ".journey_other";
  tk::call({"toplevel", other});
  tk::call({"entry", other + ".field"});
  tk::call({"pack", other + ".field"});
  settle(100);
  for (const char* letter : {"f", "h", "f"}) {
    focus_on(corvane::input_text);
    press(std::string("Alt-") + letter);
    settle(100);
    const std::string posted = focus();
    ASSERT_EQ(tk::call({"winfo", "class", posted}), "Menu") << letter;
    ASSERT_EQ(tk::call({"winfo", "ismapped", posted}), "1") << letter;
    focus_on(other + ".field");
    settle(100);
    EXPECT_EQ(tk::call({"winfo", "ismapped", posted}), "0") << letter;
    EXPECT_EQ(tk::call({"grab", "current"}), "") << "the menu bar still holds the pointer";
  }
  // The window takes keys again.
  focus_on(corvane::input_text);
  type("x");
  EXPECT_EQ(edit_text(), "Mercury#5x");

  press("Alt-f");
  settle(100);
  const std::string file = focus();
  for (int i = 0; i < 20 && tk::call({file, "entrycget", "active", "-label"}) != "Backups"; ++i)
    press("Down");
  press("Right");
  settle(100);
  EXPECT_NE(focus(), file) << "Right did not go into the submenu";
  EXPECT_EQ(tk::call({"winfo", "class", focus()}), "Menu");
  EXPECT_EQ(tk::call({"winfo", "ismapped", file}), "1") << "the submenu closed its menu";
  press("Escape");
  press("Escape");
  press("Escape");
  settle(100);
}

}  // namespace
