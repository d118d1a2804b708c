// The editing commands and the Character Map on the running application.
#include <gtest/gtest.h>

#include <string>

#include "corvane/cards/cards.h"
#include "corvane/commands/commands.h"
#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "tests/preview/gui_app.h"

using namespace corvane;

namespace {

// Runs the editing commands by their Tcl names against the live application and reads the outcome
// back from its widgets. A typical test fills the text with set_cards, places the insertion mark
// with cursor, calls run, and then checks line, insert and marked. The order matters, because the
// commands act on the card that holds the insertion mark. Other tests work on entry fields, a menu
// or windows they open themselves. Group view and abbreviations are shared settings that TearDown
// puts back.
class Commands : public preview_gui::App {
 protected:
  // Resetting here instead of in the tests also covers one that stops at a failed ASSERT.
  void TearDown() override {
    editing_group = editing_sorted = false;
    abbrev_map.reset();
    preview_gui::App::TearDown();
  }
  void cursor(const std::string& index) {
    tk::call({input_text, "mark", "set", "insert", index});
  }
  std::string insert() { return tk::call({input_text, "index", "insert"}); }
  // Stops before the line break, so an empty line gives an empty string.
  std::string line(int n) {
    const std::string at = std::to_string(n);
    return tk::call({input_text, "get", at + ".0", at + ".end"});
  }
  // The tag name is the kind followed by today's stamp. Only tags on the first character of the
  // line are examined.
  bool marked(int n, const std::string& kind) {
    const std::string at = std::to_string(n) + ".0";
    for (const std::string& t : gui::tags_at(input_text, at))
      if (t == kind + today_stamp()) return true;
    return false;
  }
  // Pumps the event loop after the command so that work it left pending is done before the test
  // reads any widget.
  void run(const std::string& command) {
    tk::call({command});
    gui::pump();
  }
  // The fifth card has a comma in its heading, a subheading and two locators, so a copy that cut
  // at the wrong mark would show.
  static constexpr const char* nine = "a#1\nb#2\nc#3\nd#4\nSmith, John>early life#12, 15\nf#6\ng#7\nh#8\ni#9";
};

TEST_F(Commands, DuplicateCardCopiesTheLineBelow) {
  set_cards(nine);
  cursor("5.3");
  run("::corvane::duplicate_card");
  EXPECT_EQ(line(5), "Smith, John>early life#12, 15");
  EXPECT_EQ(line(6), "Smith, John>early life#12, 15");
  EXPECT_EQ(line(7), "f#6");
  // The insertion mark ends up behind the copy, which is 29 characters long.
  EXPECT_EQ(insert(), "6.29");
  EXPECT_TRUE(marked(6, "created"));
}

TEST_F(Commands, DuplicateNumberCopiesTheLocators) {
  set_cards(nine);
  cursor("5.end");
  run("::corvane::duplicate_number");
  // The copy starts at the "#", and the mark stands in front of it, where a new heading would be
  // typed.
  EXPECT_EQ(line(6), "#12, 15");
  EXPECT_EQ(insert(), "6.0");
  // A cross-reference, a card without "#" and one with nothing after it have no locators to copy,
  // so text and mark stay as they were.
  for (const char* card : {"a>b=c", "a>b", "a>b#"}) {
    set_cards(card);
    cursor("1.1");
    run("::corvane::duplicate_number");
    EXPECT_EQ(gui::text(input_text), card);
    EXPECT_EQ(insert(), "1.1");
  }
}

TEST_F(Commands, CopiesGoToTheEndInTheGroupView) {
  set_cards(nine);
  editing_group = true;
  cursor("2.1");
  run("::corvane::duplicate_number");
  EXPECT_EQ(line(10), "#2");
  EXPECT_EQ(insert(), "10.0");
  EXPECT_EQ(line(3), "c#3");
  EXPECT_TRUE(marked(10, "created"));
}

TEST_F(Commands, FlipAndItsRefusal) {
  set_cards("x#1\nfish>salmon#12");
  cursor("2.3");
  run("::corvane::flip");
  EXPECT_EQ(line(2), "salmon>fish#12");
  EXPECT_EQ(insert(), "2.0");
  EXPECT_TRUE(marked(2, "modified"));
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");
  // Column 13 lies between the digits of "12", in the locators and not in a heading. The flip is
  // refused with a message, and the card stays as it was.
  cursor("2.13");
  run("::corvane::flip");
  EXPECT_EQ(line(2), "salmon>fish#12");
  EXPECT_NE(boxes().find("Cannot flip the current heading."), std::string::npos);
}

// The original card stays. The new one carries both stamps because it is first created as a copy
// and then flipped.
TEST_F(Commands, DuplicateFlipPostsTheInversionBelow) {
  set_cards("fish>salmon#12");
  cursor("1.8");
  run("::corvane::duplicate_flip");
  EXPECT_EQ(gui::text(input_text), "fish>salmon#12\nsalmon>fish#12");
  EXPECT_EQ(insert(), "2.0");
  EXPECT_TRUE(marked(2, "created"));
  EXPECT_TRUE(marked(2, "modified"));
}

// Each call exchanges the given field with the one a level below. From fish, salmon, smoked the
// first call gives fish, smoked, salmon, and the second gives smoked, fish, salmon. The three
// entry names must be set first, as they tell the command which widgets are the levels.
TEST_F(Commands, FlipEntryExchangesTheDialogFields) {
  main_entry = ".fe_main";
  sub_entry = ".fe_sub";
  subsub_entry = ".fe_subsub";
  for (const std::string& w : {main_entry, sub_entry, subsub_entry}) tk::call({"entry", w});
  tk::call({main_entry, "insert", "0", "fish"});
  tk::call({sub_entry, "insert", "0", "salmon"});
  tk::call({subsub_entry, "insert", "0", "smoked"});
  tk::call({"::corvane::flip_entry", sub_entry});
  EXPECT_EQ(tk::call({sub_entry, "get"}), "smoked");
  EXPECT_EQ(tk::call({subsub_entry, "get"}), "salmon");
  tk::call({"::corvane::flip_entry", main_entry});
  EXPECT_EQ(tk::call({main_entry, "get"}), "smoked");
  EXPECT_EQ(tk::call({sub_entry, "get"}), "fish");
}

TEST_F(Commands, FlipParensPostsANewCard) {
  set_cards("Mercury (planet)#5\nz#1");
  cursor("1.2");
  run("::corvane::flip_parens");
  EXPECT_EQ(gui::text(input_text), "Mercury (planet)#5\nplanet (Mercury)#5\nz#1");
  // The mark is at the end of the new card: "planet (Mercury)" has 16 characters and "#5" adds
  // two.
  EXPECT_EQ(insert(), "2.18");
  EXPECT_TRUE(marked(2, "created"));
}

TEST_F(Commands, DoublePostReplacesTheReference) {
  set_cards("felines=cats\ncats#12\ncats>care#5-9\n>feeding#20\ncatsup#3\ndogs#4");
  cursor("1.2");
  run("::corvane::double_post");
  // The reference gives way to a copy of each card under "cats". The line ">feeding#20" takes its
  // main heading from the cards above it, so its copy has to spell out "felines". "catsup" is left
  // out because the whole heading must match, not just its beginning.
  EXPECT_EQ(gui::text(input_text),
            "felines#12\nfelines>care#5-9\nfelines>feeding#20\ncats#12\n"
            "cats>care#5-9\n>feeding#20\ncatsup#3\ndogs#4");
  EXPECT_TRUE(marked(3, "created"));
  // A reference without a matching heading leaves the text alone and is named in the message. A
  // card that is no reference gets a different message.
  set_cards("felines=mice\ncats#1");
  cursor("1.0");
  run("::corvane::double_post");
  EXPECT_EQ(gui::text(input_text), "felines=mice\ncats#1");
  EXPECT_NE(boxes().find("The reference 'mice' was not found in any main headings."),
            std::string::npos);
  set_cards("a#1");
  run("::corvane::double_post");
  EXPECT_NE(boxes().find("The current item cannot be double-posted."), std::string::npos);
}

TEST_F(Commands, ToggleCommentBothWays) {
  // All leading "#" signs go at once, so "###a#1" is uncommented in one step, while the "#" before
  // the locator stays. The closing line break gives an empty third line, which becomes a lone "#".
  set_cards("###a#1\nb#2\n");
  cursor("1.2");
  run("::corvane::toggle_comment");
  EXPECT_EQ(line(1), "a#1");
  EXPECT_EQ(insert(), "1.3");
  cursor("2.0");
  run("::corvane::toggle_comment");
  EXPECT_EQ(line(2), "#b#2");
  EXPECT_EQ(insert(), "2.4");
  EXPECT_TRUE(marked(2, "modified"));
  cursor("3.0");
  run("::corvane::toggle_comment");
  EXPECT_EQ(line(3), "#");
}

TEST_F(Commands, EnterUnicodeReplacesFourDigits) {
  set_cards("caf00e9#12");
  // The four characters before the mark are read as a hexadecimal code: 00e9 becomes é, and the
  // mark moves from column 7 to 4.
  cursor("1.7");
  run("::corvane::enter_unicode");
  EXPECT_EQ(line(1), "caf\xC3\xA9#12");
  EXPECT_EQ(insert(), "1.4");
  set_cards("ab\n12g4");
  cursor("2.4");
  run("::corvane::enter_unicode");
  EXPECT_EQ(line(2), "12g4");
  // Before column 2 stand "b", the line break, "1" and "2", which do not form a code.
  cursor("2.2");
  run("::corvane::enter_unicode");  // the four include the line break
  EXPECT_EQ(line(2), "12g4");
  tk::call({"entry", ".ue"});
  tk::call({".ue", "insert", "0", "x00e9y"});
  // Position 5 is just behind the 9, so the trailing "y" is not part of the code.
  tk::call({".ue", "icursor", "5"});
  tk::call({"::corvane::enter_unicode_entry", ".ue"});
  EXPECT_EQ(tk::call({".ue", "get"}), "x\xC3\xA9y");
  EXPECT_EQ(tk::call({".ue", "index", "insert"}), "2");
}

TEST_F(Commands, CaseCommandsChangeOneLetterPerLine) {
  set_cards("cats#5\n>care#7\n*dogs*#9\n#ignored#3\nfelines=Cats");
  // The argument 1 capitalizes and 0 lowers. A line without a main heading, one opening with a
  // format mark and a comment line are passed over; the second call touches only the text after
  // "=".
  tk::call({"::corvane::do_case_mains", "1"});
  tk::call({"::corvane::do_case_refs", "0"});
  EXPECT_EQ(gui::text(input_text), "Cats#5\n>care#7\n*dogs*#9\n#ignored#3\nFelines=cats");
}

TEST_F(Commands, HeadingFormatWithoutFindAndReplace) {
  set_cards("cats>care#5\n>care#6\n*dogs*#9");
  run("::corvane::bold_headings");
  EXPECT_EQ(gui::text(input_text), "*cats*>care#5\n>care#6\n*dogs*#9");
  // Empties the record of message boxes so that the search below sees only those of
  // plain_headings.
  tk::eval("set ::boxes {}");
  run("::corvane::plain_headings");
  EXPECT_EQ(gui::text(input_text), "cats>care#5\n>care#6\ndogs#9");
  // Passes 2 and 3 find nothing, and each says so.
  const std::string b = boxes();
  // Searching again from one character past the first hit proves that the message came twice.
  const std::size_t first = b.find("No results found.");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(b.find("No results found.", first + 1), std::string::npos);
}

TEST_F(Commands, LevelTogglesRelabelTheirEntries) {
  // A menu with three entries takes the place of the real one; entry 0 is for subheadings and
  // entry 2 for locators.
  tk::eval("menu .sh -tearoff 0; .sh add command -label {x}; .sh add command -label {y}; "
           ".sh add command -label {z}");
  show_hide_menu = ".sh";
  run("::corvane::show_hide_subs");
  EXPECT_TRUE(hide_subs);
  EXPECT_EQ(gui::entry_option(".sh", "0", "-label"), "Sub-headings");
  EXPECT_EQ(gui::entry_option(".sh", "0", "-underline"), "0");
  EXPECT_FALSE(hide_subsubs);
  run("::corvane::show_hide_subs");
  EXPECT_FALSE(hide_subs);
  EXPECT_EQ(gui::entry_option(".sh", "0", "-label"), "\u2713 Sub-headings");
  // The check mark and its blank take two positions, so the underline moves from 0 to 2 to stay on
  // the "S".
  EXPECT_EQ(gui::entry_option(".sh", "0", "-underline"), "2");
  run("::corvane::show_hide_locs");
  EXPECT_EQ(gui::entry_option(".sh", "2", "-label"), "Locators");
  // The second call undoes the first, so the locator setting leaves the test as it came in.
  run("::corvane::show_hide_locs");
  show_hide_menu.clear();
}

TEST_F(Commands, CharacterMapShowsOneBlockAndCopies) {
  run("::corvane::show_charmap");
  ASSERT_TRUE(charmap_dlog);
  const std::string d = *charmap_dlog;
  EXPECT_EQ(gui::title(d), "Character Map");
  EXPECT_EQ(tk::call({"winfo", "children", latin1_frame}).empty(), false);
  EXPECT_EQ(tk::split_list(tk::call({"winfo", "children", latin1_frame})).size(), 96u);
  const std::string cell23 = latin1_frame + ".c23";
  // Tk returns a flat list of options and values, "-in" with its master first, so the column is
  // item 3 and the row item 5. Cell 23 in column 3 of row 2 fits ten cells to a row, counted from
  // zero.
  const auto info = tk::split_list(tk::call({"grid", "info", cell23}));
  EXPECT_EQ(info[3], "3");  // -column
  EXPECT_EQ(info[5], "2");  // -row
  EXPECT_EQ(tk::call({"winfo", "manager", latin1_frame}), "pack");

  tk::set_var(map_var_name, "Hebrew");
  run("::corvane::charmap_choose");
  EXPECT_EQ(tk::call({"winfo", "manager", hebrew_frame}), "pack");
  // An empty manager means that the frame is no longer packed: the blocks still exist, but one is
  // shown in place of the other.
  EXPECT_EQ(tk::call({"winfo", "manager", latin1_frame}), "");
  EXPECT_EQ(tk::split_list(tk::call({"winfo", "children", hebrew_frame})).size(), 36u);

  // A click puts the character on the clipboard and must not change the card text.
  const std::string before = gui::text(input_text);
  gui::click(hebrew_frame + ".c4", 5, 5);
  gui::pump();
  EXPECT_EQ(tk::call({"clipboard", "get"}), "\u05D0");
  EXPECT_EQ(gui::text(input_text), before);

  run("::corvane::show_charmap");  // raised, not rebuilt
  EXPECT_EQ(*tk::get_var(map_var_name), "Hebrew");
  gui::key(d, "Escape");
  gui::pump();
  EXPECT_FALSE(gui::exists(d));
  // Escape destroyed the window, so this call builds a new one, which starts at the first block
  // again instead of remembering Hebrew.
  run("::corvane::show_charmap");
  EXPECT_EQ(*tk::get_var(map_var_name), "ISO/IEC-8859-1 (Western Europe)");
}

TEST_F(Commands, InsertAbbreviationWindowInsertsOnClick) {
  WordMap m;
  m.put("ibid", {"ibidem", false});
  m.put("ct", {"cats", true});
  abbrev_map = m;
  set_cards("ab#1");
  cursor("1.1");
  run("::corvane::insert_abbrevs");
  run("::corvane::insert_abbrevs");
  EXPECT_TRUE(gui::exists(".insert_abbrev1") || gui::exists(".insert_abbrev2"));
  const std::string children = tk::call({"winfo", "children", "."});
  // Each call opens a further window under a numbered name, so the windows are counted by prefix.
  int windows = 0;
  for (const std::string& w : tk::split_list(children))
    if (w.rfind(".insert_abbrev", 0) == 0) ++windows;
  EXPECT_EQ(windows, 2);
  std::string table;
  for (const std::string& w : tk::split_list(children))
    if (w.rfind(".insert_abbrev", 0) == 0) table = w + ".canvas.table";
  // Row 0 is "ibid", which was put first, although "ct" comes before it in the alphabet.
  EXPECT_EQ(gui::option(table + ".x0", "-text"), "ibidem");
  // What goes in is a dot and the abbreviation, not its expansion. The second click lands behind
  // the first, between "a" and "b".
  tk::call({"::corvane::abbrev_click", table + ".a0"});
  tk::call({"::corvane::abbrev_click", table + ".a0"});
  EXPECT_EQ(line(1), "a.ibid.ibidb#1");
}

TEST_F(Commands, UndifferentiatedLocatorsAreMarkedInThePreview) {
  // Seven locators are enough to be marked and six are not, so the two cards lie on either side of
  // the limit.
  set_cards("cats#1, 3, 5, 7, 9, 11, 13\ndogs#1, 3, 5, 7, 9, 11");
  do_preview();
  ASSERT_TRUE(idle());
  // From a key the command ends the key's handling (Tcl's break); from a menu it just returns.
  EXPECT_EQ(tk::eval("catch {::corvane::get_undifferentiated .}"), "3");
  // Tcl's catch returns the completion code: 3 is break and 0 is a normal return.
  EXPECT_EQ(tk::eval("catch {::corvane::get_undifferentiated}"), "0");
  gui::pump();
  const std::string t = htmlview::text_path(html_frame);
  const auto found = tk::split_list(tk::call({t, "tag", "ranges", "find"}));
  // Tag ranges come as pairs of start and end, so two items are one marked stretch.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(tk::call({t, "get", found[0], found[1]}).find("cats"), std::string::npos);
}

}  // namespace

namespace {

// A flip rewrites the card in place: its groups and highlights stay on it, and one undo takes
// the flip back whole.
TEST_F(Commands, FlipKeepsTheCardsTagsAndIsOneUndoStep) {
  set_cards("x#1\nfish>salmon#12");
  // Clears the undo stack, so that the undo below can take back only the flip and not the filling
  // of the text.
  tk::call({input_text, "edit", "reset"});
  tk::call({input_text, "tag", "add", "grp", "2.0", "2.end"});
  tk::call({input_text, "tag", "add", "highlight1", "2.5", "2.11"});  // "salmon"
  cursor("2.3");
  run("::corvane::flip");
  ASSERT_EQ(line(2), "salmon>fish#12");
  // Both forms of the card are 14 characters long, so the group tag must still cover the whole
  // line.
  EXPECT_EQ(gui::tag_ranges(input_text, "grp"), (std::vector<std::string>{"2.0", "2.14"}));
  EXPECT_FALSE(gui::tag_ranges(input_text, "highlight1").empty()) << "the highlight stays on";
  // Only the line is checked, because the flip moves the highlighted word to another column.
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight1").front().substr(0, 2), "2.");
  tk::call({input_text, "edit", "undo"});
  EXPECT_EQ(gui::text(input_text), "x#1\nfish>salmon#12");
  EXPECT_EQ(gui::tag_ranges(input_text, "grp"), (std::vector<std::string>{"2.0", "2.14"}));
}

// Capitalizing keeps a card's first letter in its group.
TEST_F(Commands, CaseCommandsKeepTheCardsTags) {
  set_cards("cats#5\nfelines=cats");
  tk::call({input_text, "tag", "add", "grp", "1.0", "1.end"});
  tk::call({input_text, "tag", "add", "grp", "2.0", "2.end"});
  tk::call({"::corvane::do_case_mains", "1"});
  tk::call({"::corvane::do_case_refs", "1"});
  EXPECT_EQ(gui::text(input_text), "Cats#5\nFelines=Cats");
  // The ranges must start at column 0. A first letter put back without its tags would make them
  // start at 1.1 and 2.1.
  EXPECT_EQ(gui::tag_ranges(input_text, "grp"),
            (std::vector<std::string>{"1.0", "1.6", "2.0", "2.12"}));
}

TEST_F(Commands, CapitalizingReferencesLeavesLocatorsAlone) {
  // The "=" in the address stands behind the "#" and is part of a locator, so "abc" keeps its
  // small letter; in "felines=cats" the sign opens a reference.
  set_cards("site>page#http://a.com/?id=abc\nfelines=cats");
  tk::call({"::corvane::do_case_refs", "1"});
  EXPECT_EQ(gui::text(input_text), "site>page#http://a.com/?id=abc\nfelines=Cats");
}

}  // namespace
