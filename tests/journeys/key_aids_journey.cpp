// The keys beside the tables, pressed as a user presses them: shortcut chords leave the typing aids
// alone, also when their modifiers are let go before the key, a separator typed so is coloured, ";",
// Tab and Ctrl+; type their characters over a selection as those characters' keys do, the Linux
// quote key also shows today's created cards, the Edit Item dialog completes nothing and its
// Escape, Tab and Return keep working, Find & Replace answers Return and keeps its key check, and
// the error marks' tooltips show their messages as written, one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/editpane/editpane.h"
#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class KeyAids : public Journey {
 protected:
  std::string joined_, let_go_first_, before_;
  bool line_has_tag(int line, const std::string& prefix) const {
    for (const std::string& t :
         gui::tags_at(corvane::input_text, std::to_string(line) + ".0"))
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string insert() const { return tk::call({corvane::input_text, "index", "insert"}); }
  std::string find_entry() const { return *corvane::find_dlog + ".entry_frame.find_frame.find_entry"; }
  // The pane's cards, typed, and a moment for the preview and the marks.
  void cards(const std::string& text) {
    click_edit_pane();
    type(text);
    settle(100);
  }
};

TEST_F(KeyAids, EditGroupKeyLeavesTheCardAsTyped) {
  start();
  cards("fish>salmon#12");
  press("Control-t");
  press("F12");
  EXPECT_EQ(edit_text(), "fish>salmon#12");
  EXPECT_EQ(insert(), "1.14");
}

TEST_F(KeyAids, FindKeyTakesTheSelectionLikeTheMenu) {
  start();
  cards("fish>salmon#12");
  for (int i = 0; i < 3; ++i) press("Left");
  for (int i = 0; i < 6; ++i) press("Shift-Left");
  ASSERT_EQ(tk::call({corvane::input_text, "get", "sel.first", "sel.last"}), "salmon");
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  EXPECT_EQ(tk::call({find_entry(), "get"}), "salmon");
  // The cursor and the selection stay where the user left them.
  EXPECT_EQ(tk::call({corvane::input_text, "get", "sel.first", "sel.last"}), "salmon");
}

// A chord bound for every widget does only its command in a dialog's field too: the entry's own
// Ctrl+A (line start) and Ctrl+Shift+E (select to the end) do not run beside it.
TEST_F(KeyAids, EveryWidgetChordsLeaveADialogFieldAlone) {
  start();
  cards("fish>salmon#12");
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  const std::string entry = find_entry();
  focus_on(entry);
  type("salmon");
  for (const char* chord : {"Control-a", "Control-Shift-E", "Control-Right"}) {
    tk::call({entry, "icursor", "3"});
    focus_on(entry);
    press(chord);
    settle(30);
    if (tk::call({"winfo", "exists", entry}) != "1") break;
    EXPECT_EQ(tk::call({entry, "index", "insert"}), "3") << chord;
    EXPECT_EQ(tk::call({entry, "selection", "present"}), "0") << chord;
    EXPECT_EQ(tk::call({entry, "get"}), "salmon") << chord;
  }
}

TEST_F(KeyAids, RedoKeyRedoesAndPastesNothing) {
  start();
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "pear#4"});
  cards("fish#1");
  press("Control-z");
  const std::string undone = edit_text();
  ASSERT_NE(undone, "fish#1");
  press("Control-y");
  EXPECT_EQ(edit_text(), "fish#1");
  EXPECT_EQ(edit_text().find("pear"), std::string::npos);
}

TEST_F(KeyAids, InvertKeyOpensNoHelp) {
  start();
  cards("Smith, John#4");
  const std::string before = tk::call({"winfo", "children", "."});
  press("Control-F1");
  settle(100);
  for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
    if (tk::call({"winfo", "toplevel", w}) == w && tk::call({"winfo", "ismapped", w}) == "1")
      EXPECT_EQ(tk::call({"wm", "title", w}).find("Help"), std::string::npos) << w;
}

// Ctrl+F1 and Ctrl+F8 are the edit pane's Invert Name and Paste Right-to-left text. In the
// preview they reached the main window's F1 and F8, which match any modifier: the help opened
// and the undifferentiated locators were marked. There they do nothing; F8 still marks.
TEST_F(KeyAids, ModifiedFunctionKeysInThePreviewRunNoMainWindowKey) {
  start();
  cards("apple#1, 2, 3, 4, 5, 6, 7, 8");
  ASSERT_TRUE(preview_idle());
  const std::string preview = htmlview::text_path(corvane::html_frame);
  click(preview);
  ASSERT_EQ(focus(), preview);
  const auto marked = [&] { return !tk::call({preview, "tag", "ranges", "find"}).empty(); };
  press("Control-F8");
  settle(100);
  EXPECT_FALSE(marked()) << "Ctrl+F8 ran Check Undifferentiated";
  press("Control-F1");
  settle(100);
  EXPECT_FALSE(open(corvane::help_window) &&
               tk::call({"winfo", "ismapped", *corvane::help_window}) == "1")
      << "Ctrl+F1 opened the help";
  focus_on(preview);
  press("F8");
  settle(100);
  EXPECT_TRUE(marked()) << "F8 in the preview no longer checks";
}

// A chord's release is no typing: no modified stamp, no check of the card, no completion.
TEST_F(KeyAids, ChordsLeaveTheTypingAidsAlone) {
  start();
  cards("fish>salmon#12\nbad>>card");
  const std::string today = corvane::today_stamp();
  // The first card as typed hours ago: no stamp of today.
  tk::call({corvane::input_text, "tag", "remove", "modified" + today, "1.0", "end"});
  tk::call({corvane::input_text, "tag", "remove", "created" + today, "1.0", "end"});
  click_text(corvane::input_text, "1.3");
  for (const char* chord : {"Control-c", "Control-Shift-R", "Control-Shift-R", "Alt-x"}) {
    if (std::string(chord) == "Alt-x") answer("tk_messageBox", "ok");
    press(chord);
    settle(30);
    for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
      if (tk::call({"winfo", "toplevel", w}) == w && w.find("unicode") != std::string::npos)
        tk::call({"destroy", w});
    focus_on(corvane::input_text);
    EXPECT_FALSE(line_has_tag(1, "modified" + today)) << chord;
  }
  // Validate Index marks the faulty card; the release of its key keeps the mark.
  press("Control-l");
  settle(50);
  EXPECT_TRUE(line_has_tag(2, "invalid")) << "the faulty card keeps its mark";
  EXPECT_EQ(edit_text(), "fish>salmon#12\nbad>>card");
}

// Many users (and xdotool) let go of Shift or Control before the key itself, so the key's
// release comes with no modifier held and reads as the unshifted key ("3" for "#", a plain "c"
// for Ctrl+C). The typing aids still take the key as it was pressed.
TEST_F(KeyAids, SeparatorsTypedWithShiftLetGoFirstAreColoured) {
  start();
  click_edit_pane();
  const struct {
    const char* text;      // typed as usual
    const char* chord;     // then the separator, Shift let go first
    const char* released;  // the key's release without Shift
  } steps[] = {{"fish", "Shift-greater", "period"},
               {"salmon", "Shift-numbersign", "3"},
               {"12", "Shift-plus", "equal"}};
  for (const auto& s : steps) {
    type(s.text);
    press_modifiers_first(s.chord, s.released);
  }
  type("trout");
  settle(50);
  ASSERT_EQ(edit_text(), "fish>salmon#12+trout");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"),
            (std::vector<std::string>{"1.4", "1.5", "1.11", "1.12", "1.14", "1.15"}));
}

// A fast typist presses the next letter before letting go of a separator's key, and often lets
// go of Shift first of all: the separator is coloured, and the letter after it is not.
TEST_F(KeyAids, SeparatorsRolledIntoTheNextLetterAreColoured) {
  start();
  click_edit_pane();
  const std::string pane = corvane::input_text;
  const auto send = [&](const std::string& pattern, const std::string& keysym) {
    tk::call({"event", "generate", pane, pattern, "-keysym", keysym, "-when", "tail"});
  };
  const struct {
    const char* text;      // typed as usual
    const char* shifted;   // the separator typed with Shift, or "" for none
    const char* released;  // the separator key's keysym when it comes up without Shift
    const char* next;      // the letter pressed while the separator key is still down
  } steps[] = {{"fish", "greater", "period", "s"},
               {"almon", "numbersign", "3", "1"},
               {"2", "", "equal", "t"}};
  for (const auto& s : steps) {
    type(s.text);
    if (*s.shifted) {
      send("<KeyPress>", "Shift_L");
      send("<Shift-KeyPress>", s.shifted);
      send("<Shift-KeyRelease>", "Shift_L");
    } else {
      send("<KeyPress>", s.released);
    }
    send("<KeyPress>", s.next);
    send("<KeyRelease>", s.released);
    send("<KeyRelease>", s.next);
    tk::update();
  }
  type("rout");
  settle(50);
  ASSERT_EQ(edit_text(), "fish>salmon#12=trout");
  EXPECT_EQ(gui::tag_ranges(pane, "syntax"),
            (std::vector<std::string>{"1.4", "1.5", "1.11", "1.12", "1.14", "1.15"}));
}

// A letter typed between two separators loses the colour it takes from them; the first separator
// keeps its own when the cursor comes to stand between the two again, by Undo or a cursor key.
TEST_F(KeyAids, ASeparatorBeforeTheCursorBetweenTwoKeepsItsColour) {
  start();
  click_edit_pane();
  type("apple>>seeds#7");
  const std::vector<std::string> coloured = {"1.5", "1.7", "1.12", "1.13"};
  ASSERT_EQ(gui::tag_ranges(corvane::input_text, "syntax"), coloured);
  click_text(corvane::input_text, "1.6");
  type("x");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"),
            (std::vector<std::string>{"1.5", "1.6", "1.7", "1.8", "1.13", "1.14"}));
  press("Control-z");
  ASSERT_EQ(edit_text(), "apple>>seeds#7");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"), coloured);
  press("Right");
  press("Left");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"), coloured);
}

// The keys that type a character not their own (";" types "#", Tab ">", and Windows's Ctrl+; a
// real ";") type it as the character's own key does: over the selection the cursor stands in,
// which they replace in one undo step, coloured the same way.
TEST_F(KeyAids, KeysTypingAnotherCharacterTypeItOverTheSelection) {
  const struct {
    const char* card;
    std::function<void()> select;
    std::string before;  // the card's text before the selection, and after it
    std::string after;
  } selections[] = {
      {"apple#12",
       [this] {
         click_text(corvane::input_text, "1.6");
         click_text(corvane::input_text, "1.6");
       },
       "apple#", ""},
      {"apple>12",
       [this] {
         click_text(corvane::input_text, "1.5");
         press("Shift-Right");
       },
       "apple", "12"},
      {"red apples#3",
       [this] {
         click_text(corvane::input_text, "1.0");
         for (int i = 0; i < 3; ++i) press("Shift-Right");
       },
       "", " apples#3"},
  };
  const struct {
    std::string character;
    std::vector<const char*> keys;  // the character's own key first, where it has one
  } keys[] = {
      {"#", {"numbersign", "semicolon"}},
      {">", {"greater", "Tab"}},
      {";", {"Control-semicolon"}},
  };
  auto coloured = [] {
    const std::vector<std::string> tags = gui::tags_at(corvane::input_text, "insert -1c");
    return std::find(tags.begin(), tags.end(), "syntax") != tags.end();
  };
  start_as("win32");
  click_edit_pane();
  for (const auto& s : selections) {
    for (const auto& k : keys) {
      std::optional<bool> first_colour;
      for (const char* key : k.keys) {
        SCOPED_TRACE(std::string(s.card) + " " + key);
        // Ctrl+A is no Select All in the Windows table.
        press("Control-Home");
        press("Control-Shift-End");
        press("Delete");
        type(s.card);
        s.select();
        ASSERT_FALSE(gui::tag_ranges(corvane::input_text, "sel").empty());
        press(key);
        settle(30);
        EXPECT_EQ(edit_text(), s.before + k.character + s.after);
        EXPECT_TRUE(gui::tag_ranges(corvane::input_text, "sel").empty());
        EXPECT_EQ(tk::call({corvane::input_text, "get", "insert -1c", "insert"}), k.character);
        const bool colour = coloured();
        if (!first_colour) first_colour = colour;
        EXPECT_EQ(colour, *first_colour);
        if (k.character == ";") {
          EXPECT_FALSE(colour) << "a real \";\" is no separator";
        }
        press("Control-z");
        EXPECT_EQ(edit_text(), s.card) << "the selection came back in more than one undo step";
      }
    }
  }
}

// In the sorted view each line goes back to its own card's place: a key that types over a
// selection holding a line break would join two cards, and types nothing there.
TEST_F(KeyAids, KeysTypingAnotherCharacterJoinNoCardsInTheSortedView) {
  start_as("win32");
  cards("pear#4\napple#2");
  menu({"View", "Sort Edit Pane"});
  const std::string sorted = edit_text();
  ASSERT_EQ(sorted, "apple#2\npear#4\n");
  for (const char* key : {"semicolon", "Tab", "Control-semicolon"}) {
    click_text(corvane::input_text, "1.3");
    press("Shift-Down");
    press(key);
    settle(30);
    EXPECT_EQ(edit_text(), sorted) << key;
  }
}

TEST_F(KeyAids, ChordsLetGoControlFirstLeaveTheTypingAidsAlone) {
  start();
  cards("fish>salmon#12");
  const std::string today = corvane::today_stamp();
  // The card as typed hours ago: no stamp of today.
  tk::call({corvane::input_text, "tag", "remove", "modified" + today, "1.0", "end"});
  tk::call({corvane::input_text, "tag", "remove", "created" + today, "1.0", "end"});
  click_text(corvane::input_text, "1.3");
  const struct {
    const char* chord;
    const char* released;
  } chords[] = {{"Control-c", "c"}, {"Control-Shift-R", "r"}, {"Control-Shift-R", "r"}};
  for (const auto& c : chords) {
    press_modifiers_first(c.chord, c.released);
    settle(30);
    EXPECT_FALSE(line_has_tag(1, "modified" + today)) << c.chord;
  }
  EXPECT_EQ(edit_text(), "fish>salmon#12");
}

// Flipping in parentheses refuses a card without them; the key's release, modifiers let go
// first, must not complete the word at the cursor from the card above either.
TEST_F(KeyAids, RefusedFlipWithModifiersLetGoFirstLeavesTheCard) {
  const std::string text = "Mercury (god)#5\nMercury#7\nMercury (planet (inner))#5";
  const fs::path index = dir / "planets.lmx";
  write(index, "!lexmora\n" + text + "\n");
  start({index.string()});
  // The index opens a moment after the window shows.
  ASSERT_TRUE(wait_for([&] { return edit_text() == text; }));
  ASSERT_TRUE(preview_idle());
  const std::string title = window_title();
  for (const char* chord : {"Control-Shift-J", "Control-Shift-K"}) {
    click_text(corvane::input_text, "2.3");
    press_modifiers_first(chord, chord == std::string("Control-Shift-J") ? "j" : "k");
    settle(50);
    EXPECT_EQ(edit_text(), text) << chord;
    EXPECT_EQ(window_title(), title) << chord;
  }
}

// On Linux the edit pane's double-quote key is also every widget's key for today's created cards:
// it quotes the clipboard, then shows them.
TEST_F(KeyAids, QuoteKeyQuotesAndShowsTodaysCreatedCards) {
  start();
  cards("fish>salmon#12");
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "Moby Dick"});
  press("Control-Shift-Q");
  settle(50);
  EXPECT_EQ(edit_text(), "fish>salmon#12\n\"Moby Dick\"#");
  const std::string created = "created" + corvane::today_stamp();
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "cget", created, "-background"}), "#4df4f0");
}

TEST_F(KeyAids, NewItemJoinKeyOffersNoCompletion) {
  start();
  cards("Apples#1");
  later([this] {
    focus_on(corvane::main_entry);
    type("Ap");
    settle(30);
    // The offered completion is declined.
    press("Delete");
    before_ = tk::call({corvane::main_entry, "get"});
    press("Control-8");
    settle(30);
    joined_ = tk::call({corvane::main_entry, "get"}) + "|" +
              tk::call({corvane::main_entry, "selection", "present"});
    // Control let go before the key: its release reads as a plain "8".
    press_modifiers_first("Control-8", "8");
    settle(30);
    let_go_first_ = tk::call({corvane::main_entry, "get"}) + "|" +
                    tk::call({corvane::main_entry, "selection", "present"});
    press("Escape");
    press("Escape");
  });
  press("Control-k");
  settle(400);
  EXPECT_EQ(before_, "Ap");
  EXPECT_EQ(joined_, "Ap|0") << "the join key's release offered a completion";
  EXPECT_EQ(let_go_first_, "Ap|0") << "the join key's release offered a completion";
}

// Retyping a heading in Edit Item completes nothing, and Escape, Tab and Return still work.
TEST_F(KeyAids, EditItemRetypesWithoutCompletion) {
  start();
  cards("fish>green#12\nfish>grey#3");
  click_text(corvane::input_text, "1.2");
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  ASSERT_EQ(gui::title(*corvane::edit_dlog), "Edit Item");
  focus_on(corvane::sub_entry);
  tk::call({corvane::sub_entry, "delete", "0", "end"});
  type("gre");
  settle(30);
  EXPECT_EQ(tk::call({corvane::sub_entry, "get"}), "gre");
  EXPECT_EQ(tk::call({corvane::sub_entry, "selection", "present"}), "0");
  // End goes to the locator; Tab then moves on and Escape closes the dialog.
  press("End");
  EXPECT_EQ(focus(), corvane::locator_entry);
  press("Tab");
  EXPECT_NE(focus(), corvane::locator_entry);
  press("Escape");
  settle(50);
  EXPECT_FALSE(corvane::edit_dlog_open());
  EXPECT_EQ(edit_text(), "fish>green#12\nfish>grey#3");

  // Return after retyping saves the card (the dialog stays for the next edit).
  click_text(corvane::input_text, "1.2");
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  focus_on(corvane::sub_entry);
  tk::call({corvane::sub_entry, "delete", "0", "end"});
  type("teal");
  press("Return");
  settle(100);
  EXPECT_NE(edit_text().find("fish>teal#12"), std::string::npos) << edit_text();
}

// The toolkit's own message box, answered with a real Return: pressed in the box, released after
// it has gone, in the Find window.
TEST_F(KeyAids, ReturnClosesNoMoreResultsOnce) {
  start();
  cards("fish>salmon#12");
  tk::eval(R"tcl(
    rename tk_messageBox {}
    proc tk_messageBox args {
      lappend ::journey::shown [list tk_messageBox $args real]
      return [::tk::MessageBox {*}$args]
    }
  )tcl");
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  focus_on(find_entry());
  type("zebra");
  // In the box the press of Return closes it; its release then lands in the Find window. A box
  // shown again is answered the same way, and counted.
  const auto return_in_box = [this] {
    if (tk::call({"winfo", "exists", ".__tk__messagebox"}) != "1") return;
    tk::call({"event", "generate", focus(), "<KeyPress>", "-keysym", "Return", "-when", "tail"});
  };
  const auto release_return = [this] {
    const std::string w = focus();
    if (!w.empty())
      tk::call({"event", "generate", w, "<KeyRelease>", "-keysym", "Return", "-when", "tail"});
  };
  later(return_in_box, 300);
  later(release_return, 500);
  later(return_in_box, 900);
  later(release_return, 1100);
  later(return_in_box, 1500);
  const std::string entry = find_entry();
  tk::call({"event", "generate", entry, "<KeyPress>", "-keysym", "Return", "-when", "now"});
  tk::call({"event", "generate", entry, "<KeyRelease>", "-keysym", "Return", "-when", "now"});
  settle(2000);
  std::vector<std::string> shown = messages();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "No more results found."), 1);
}

TEST_F(KeyAids, FindKeepsItsKeyCheckAcrossOpenings) {
  start();
  cards("fish>salmon#12");
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  click(*corvane::find_dlog + ".entry_frame.pane_frame.preview_radio");
  focus_on(find_entry());
  type("fish>");
  EXPECT_EQ(tk::call({find_entry(), "cget", "-validate"}), "key");
  press("Escape");
  settle(50);
  // Reopened from where Escape left the focus (the preview), then from the edit pane.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) focus_on(corvane::input_text);
    press("Control-f");
    ASSERT_TRUE(corvane::find_dlog_open());
    focus_on(find_entry());
    type("sal");
    EXPECT_EQ(tk::call({find_entry(), "cget", "-validate"}), "key") << "opening " << round;
    press("Escape");
    settle(50);
  }
}

// Ctrl+F in the window's fields goes to the Find field and nothing else: neither field's
// cursor moves on a character, as the toolkit's own Ctrl+F in a field would.
TEST_F(KeyAids, FindKeyInTheFindWindowOnlyGoesToTheFindField) {
  start();
  cards("fish>salmon#12");
  press("Control-f");
  ASSERT_TRUE(corvane::find_dlog_open());
  const std::string replace_entry = *corvane::find_dlog + ".entry_frame.replace_frame.replace_entry";
  for (const std::string& field : {find_entry(), replace_entry}) {
    focus_on(field);
    tk::call({field, "delete", "0", "end"});
    type("abcdef");
    press("Home");
    for (int i = 0; i < 3; ++i) press("Right");
    press("Control-f");
    EXPECT_EQ(focus(), find_entry()) << field;
    EXPECT_EQ(tk::call({field, "index", "insert"}), "3") << field;
  }
}

// A click on a tool leaves the keyboard in the edit pane, whatever the tool does: after Bold the
// indexer types on, and a click on a greyed tool takes nothing either.
TEST_F(KeyAids, ToolClicksLeaveTheKeysInTheEditPane) {
  start({write_fruit_index().string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }));
  preview_idle();
  click_text(corvane::input_text, "1.6");
  // Save is greyed on an index as it was opened, and its tool runs nothing.
  ASSERT_EQ(tk::call({corvane::save_tool, "cget", "-foreground"}), corvane::icon_off_color);
  push(corvane::save_tool);
  settle(50);
  EXPECT_EQ(focus(), corvane::input_text) << "greyed Save";
  for (int i = 0; i < 6; ++i) press("Shift-Left");
  push(corvane::bold_tool);
  settle(50);
  EXPECT_EQ(focus(), corvane::input_text) << "Bold";
  press("End");
  type("x");
  EXPECT_EQ(edit_text(), "*Apples*#3x\nBananas#5\nCherries#7");
  for (const std::string* tool : {&corvane::copy_tool, &corvane::italic_tool}) {
    push(*tool);
    settle(50);
    EXPECT_EQ(focus(), corvane::input_text) << *tool;
  }
}

// A message with "%" shows as written, and a second mark's tooltip replaces the first.
TEST_F(KeyAids, ErrorTooltipsShowTheirTextAndOneAtATime) {
  start();
  cards("fish>salmon#12\nbass=50% off\ncod=%W here");
  press("Control-p");
  settle(500);
  press("Control-l");
  settle(200);
  // The pointer moves onto one mark, then straight onto the next.
  std::vector<std::string> tooltips;
  for (const char* index : {"2.1", "3.1"}) {
    tooltips.push_back(message_at(index));
    ASSERT_FALSE(tooltips.back().empty()) << index;
  }
  ASSERT_EQ(tooltips.size(), 2u);
  EXPECT_NE(tooltips[0].find("50% off"), std::string::npos) << tooltips[0];
  EXPECT_NE(tooltips[1].find("%W here"), std::string::npos) << tooltips[1];
  int shown = 0;
  for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
    if (w.rfind(".error_tooltip", 0) == 0 && tk::call({"winfo", "exists", w}) == "1") ++shown;
  EXPECT_EQ(shown, 1);
}

}  // namespace
