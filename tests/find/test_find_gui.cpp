// Find and replace in the running window: the edit-pane searches, replacing, the removal of
// ignored and blank cards, the Find & Replace window and the preview searches.
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/settings/settings.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
using Find = preview_gui::App;

std::vector<std::string> highlight() { return gui::tag_ranges(input_text, "highlight"); }
std::string cursor() { return tk::call({input_text, "index", "insert"}); }
void put_cursor(const std::string& index) { tk::call({input_text, "mark", "set", "insert", index}); }

TEST_F(Find, FindNextWrapsRoundThePaneInBothDirections) {
  set_cards("a\nb\nindex 3\nc\nd\ne\nthe index\n");
  put_cursor("5.0");
  ASSERT_TRUE(do_find_input("index", 0, false, false, std::nullopt));
  EXPECT_EQ(highlight(), (std::vector<std::string>{"7.4", "7.9"}));
  EXPECT_EQ(cursor(), "7.9");
  ASSERT_TRUE(do_find_input("index", 0, false, false, std::nullopt));
  EXPECT_EQ(highlight(), (std::vector<std::string>{"3.0", "3.5"}));
  EXPECT_EQ(cursor(), "3.5");
  // Backwards the cursor stands at the match's start.
  ASSERT_TRUE(do_find_input("index", 0, true, false, std::nullopt));
  EXPECT_EQ(cursor(), "3.0");
  ASSERT_TRUE(do_find_input("index", 0, true, false, std::nullopt));
  EXPECT_EQ(highlight(), (std::vector<std::string>{"7.4", "7.9"}));
  // Wrapping in either direction is silent; a message here would interrupt a user who is merely
  // cycling through the hits.
  EXPECT_EQ(boxes(), "");
}

TEST_F(Find, OptionsOfTheEditPaneSearch) {
  set_cards("INDEX\nabc\na.c\n-x here\n");
  put_cursor("1.0");
  // The second argument 1 makes case count, so "index" does not match "INDEX". The three trailing
  // arguments are stop, group and bell, set here so that the failure is quiet.
  EXPECT_FALSE(do_find_input("index", 1, false, false, std::nullopt, true, false, false));
  EXPECT_TRUE(do_find_input("index", 0, false, false, std::nullopt));
  // Without regular expressions a.c is three plain characters.
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("a.c", 0, false, false, std::nullopt));
  EXPECT_EQ(highlight().front(), "3.0");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("a.c", 0, false, true, std::nullopt));
  EXPECT_EQ(highlight().front(), "2.0");
  // A leading hyphen is pattern, not switch.
  ASSERT_TRUE(do_find_input("-x", 0, false, false, std::nullopt));
  EXPECT_EQ(highlight().front(), "4.0");
}

TEST_F(Find, MatchOverALineBreakIsMarkedWhole) {
  set_cards("one two\nthree four\n");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("two\nthree", 0, false, false, std::nullopt));
  // The line break counts as one character of the match: 3 for "two", 1 for the break and 5 for
  // "three" carry the end from 1.4 to 2.5.
  EXPECT_EQ(highlight(), (std::vector<std::string>{"1.4", "2.5"}));
  EXPECT_EQ(cursor(), "2.5");
}

TEST_F(Find, RejectedPatternWarnsAndKeepsTheHit) {
  set_cards("abc\n");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("b", 0, false, false, std::nullopt));
  // The unclosed parenthesis is refused before the old mark is cleared, unlike a search that runs
  // and finds nothing. The hit on "b" must still be tagged afterwards.
  EXPECT_FALSE(do_find_input("a(", 0, false, true, std::nullopt));
  EXPECT_NE(boxes().find("-title Find"), std::string::npos) << boxes();
  EXPECT_NE(boxes().find("Regular expression error: C"), std::string::npos) << boxes();
  EXPECT_EQ(highlight(), (std::vector<std::string>{"1.1", "1.2"}));
}

TEST_F(Find, NothingFoundOnLinuxTellsOnlyWithAWindow) {
  set_cards("abc\n");
  put_cursor("1.0");
  EXPECT_FALSE(do_find_input("zzz", 0, false, false, std::nullopt));
  EXPECT_EQ(boxes(), "");
  find_dialog();
  gui::pump();
  // Passing the window's handle is what turns the silent failure above into a message; the pattern
  // and the pane are the same.
  EXPECT_FALSE(do_find_input("zzz", 0, false, false, find_dlog));
  EXPECT_NE(boxes().find("No more results found."), std::string::npos);
  EXPECT_NE(boxes().find("-title Lexmora"), std::string::npos);
  // The window has to be topmost again once the message has been answered, or it could vanish
  // behind the main window.
  EXPECT_EQ(tk::call({"wm", "attributes", *find_dlog, "-topmost"}), "1");
  // With stop and without bell nothing is said.
  tk::eval("set ::boxes {}");
  EXPECT_FALSE(do_find_input("zzz", 0, false, false, find_dlog, true, false, false));
  EXPECT_EQ(boxes(), "");
}

TEST_F(Find, FindAllMarksTheFirstMatchOfEveryLine) {
  set_cards("aa a\nb\nxa\n");
  put_cursor("2.0");
  ASSERT_TRUE(do_find_all_input("a", 0, true));
  EXPECT_EQ(highlight(), (std::vector<std::string>{"1.0", "1.1", "3.1", "3.2"}));
  // The third argument is the direction, which decides here on which side of the first hit the
  // cursor ends: its start at 1.0 backwards, its end at 1.1 forwards.
  EXPECT_EQ(cursor(), "1.0");
  ASSERT_TRUE(do_find_all_input("a", 0, false));
  EXPECT_EQ(cursor(), "1.1");
  // Finding nothing still takes the old hits away.
  EXPECT_FALSE(do_find_all_input("zzz"));
  EXPECT_TRUE(highlight().empty());
}

TEST_F(Find, FindAllEndsOnEmptyMatches) {
  set_cards("ab\n\ncd\n");
  // The pattern x* matches zero characters, even on the blank line. The search has to move on
  // after such a match or it would not end; it reports success, but an empty range leaves nothing
  // to tag.
  EXPECT_TRUE(do_find_all_input("x*", 0, false, true));
  EXPECT_TRUE(highlight().empty());
}

TEST_F(Find, GroupModeFillsTheAutomaticFindGroup) {
  std::vector<std::string> saved, added;
  find_services.save_group = [&](const std::string& name, const std::string& id, const opt_str&,
                                 bool silent) {
    EXPECT_FALSE(silent) << "a name the groups refuse must be told";
    saved.push_back(name + "|" + id);
    // Entering the group here makes it known to the next search, which then adds its card without
    // saving the group a second time. That is why one save is expected for two finds.
    groups.put(id, name);
  };
  find_services.add_to_group = [&](const std::string& index, const std::string& id, bool) {
    added.push_back(id + "@" + index);
  };
  set_cards("new york#1\nboston#2\nnew york>bronx#3\n");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("new york", 0, false, false, std::nullopt, false, true));
  ASSERT_TRUE(do_find_input("new york", 0, false, false, std::nullopt, false, true));
  EXPECT_EQ(saved, (std::vector<std::string>{"Group on \"new york\"|find_xyzzy_new_york"}));
  EXPECT_EQ(added, (std::vector<std::string>{"find_xyzzy_new_york@1.0", "find_xyzzy_new_york@3.0"}));
  // In group mode a hit is put into the group instead of being highlighted.
  EXPECT_TRUE(highlight().empty());
  added.clear();
  ASSERT_TRUE(do_find_all_input("new york", 0, false, false, true));
  EXPECT_EQ(added, (std::vector<std::string>{"find_xyzzy_new_york@1.0", "find_xyzzy_new_york@3.0"}));
  // The callbacks hold references to this test's local vectors, so they must be dropped before the
  // test returns. The group goes too, or a later test would find it already made.
  find_services = {};
  groups.clear();
}

TEST_F(Find, ReplaceAllVisitsEveryHitOnce) {
  set_cards("banana\n");
  put_cursor("1.3");
  do_replace_all("a", 0, false, false, "aa", std::nullopt);
  // Each "a" becomes "aa", and the inserted letters are not searched again, which would go on
  // without end. The hit before the cursor at 1.3 is replaced as well.
  EXPECT_EQ(gui::text(input_text), "baanaanaa\n");
  EXPECT_EQ(cursor(), "1.9");
  set_cards("banana\n");
  do_replace_all("a", 0, true, false, "aa", std::nullopt);
  EXPECT_EQ(gui::text(input_text), "baanaanaa\n");
  // Backwards the last hit visited is the first in the text, and the cursor stays at its start;
  // forwards it ended behind the last replacement, at 1.9.
  EXPECT_EQ(cursor(), "1.1");
}

// A replacement at the start of a tagged card keeps the card's tags over the new text, the
// untouched text keeps its own, and one undo gives the old text back with its tags.
TEST_F(Find, ReplaceAllKeepsTheTagsOfWhatItReplaces) {
  set_cards("apple#1\npear#2\napple pie#3\n");
  tk::call({input_text, "tag", "add", "fruit", "1.0", "1.end", "3.0", "3.end"});
  tk::call({input_text, "tag", "add", "highlight7", "3.6", "3.9"});
  do_replace_all("apple", 0, false, false, "quince", std::nullopt);
  EXPECT_EQ(gui::text(input_text), "quince#1\npear#2\nquince pie#3\n");
  EXPECT_EQ(gui::tag_ranges(input_text, "fruit"),
            (std::vector<std::string>{"1.0", "1.8", "3.0", "3.12"}));
  // The tag lies on "pie", behind the hit. "quince" is one character longer than "apple", so 3.6
  // to 3.9 moves to 3.7 to 3.10 without growing.
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight7"), (std::vector<std::string>{"3.7", "3.10"}));
  tk::call({input_text, "edit", "undo"});
  EXPECT_EQ(gui::text(input_text), "apple#1\npear#2\napple pie#3\n");
  EXPECT_EQ(gui::tag_ranges(input_text, "fruit"),
            (std::vector<std::string>{"1.0", "1.7", "3.0", "3.11"}));
  // A tag ending where a hit starts stays off its replacement; one starting there goes over it.
  set_cards("xapple#1 apple#2\n");
  tk::call({input_text, "tag", "add", "before", "1.0", "1.1"});
  // The tag covers just "ap" of the first hit and "a" of the second, yet it starts where each hit
  // starts. It must therefore span the whole of "fig" both times: 1.1 to 1.4 and 1.7 to 1.10.
  tk::call({input_text, "tag", "add", "from", "1.1", "1.3", "1.9", "1.10"});
  do_replace_all("apple", 0, false, false, "fig", std::nullopt);
  EXPECT_EQ(gui::text(input_text), "xfig#1 fig#2\n");
  EXPECT_EQ(gui::tag_ranges(input_text, "before"), (std::vector<std::string>{"1.0", "1.1"}));
  EXPECT_EQ(gui::tag_ranges(input_text, "from"), (std::vector<std::string>{"1.1", "1.4", "1.7", "1.10"}));
}

TEST_F(Find, ReplaceAllWithLineBreaksAndWithoutHits) {
  set_cards("a,b\nc,d\n");
  // The replacement is a backslash and an n, which the regular-expression mode turns into a real
  // line break, so two lines become four.
  do_replace_all(",", 0, false, true, "\\n", std::nullopt);
  EXPECT_EQ(gui::text(input_text), "a\nb\nc\nd\n");
  do_replace_all("zzz", 0, false, false, "y", std::nullopt);
  EXPECT_NE(boxes().find("No results found."), std::string::npos);
  EXPECT_EQ(cursor(), "1.0");
}

TEST_F(Find, ReplaceTheTaggedHit) {
  set_cards("Smith, John#4\n");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("(\\w+), (\\w+)", 0, false, true, std::nullopt));
  // Replacing works on the hit that the search before it has tagged, so the order of the two calls
  // matters. The pattern is given again so that \2 and \1 can be filled from its groups.
  EXPECT_EQ(do_replace("(\\w+), (\\w+)", "\\2 \\1", false, true, std::nullopt),
            ReplaceOutcome::replaced);
  EXPECT_EQ(gui::text(input_text), "John Smith#4\n");
  // Nothing tagged: nothing happens.
  EXPECT_EQ(do_replace("x", "y", false, false, std::nullopt), ReplaceOutcome::nothing_tagged);
  EXPECT_EQ(gui::text(input_text), "John Smith#4\n");
  // Without regular expressions the template goes in as written.
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("John", 0, false, false, std::nullopt));
  do_replace("John", "\\1 J", false, false, std::nullopt);
  EXPECT_EQ(gui::text(input_text), "\\1 J Smith#4\n");
}

TEST_F(Find, ReplaceWithABadTemplateWarnsAndKeepsTheText) {
  set_cards("abc\n");
  put_cursor("1.0");
  ASSERT_TRUE(do_find_input("b", 0, false, true, std::nullopt));
  // The pattern has no groups, so \3 cannot be filled. The text must stay as it was, but the hit
  // loses its tag and has to be found again before another replacement.
  EXPECT_EQ(do_replace("b", "\\3", false, true, std::nullopt), ReplaceOutcome::regex_error);
  EXPECT_EQ(gui::text(input_text), "abc\n");
  EXPECT_NE(boxes().find("-title Replace"), std::string::npos);
  EXPECT_TRUE(highlight().empty());
}

TEST_F(Find, DeleteIgnoredAndBlankCards) {
  // A card counts as ignored when "#" is its first character, so "x#2, #3" stays. Blank means
  // empty: the line of two spaces stays as well.
  set_cards("#ignored\n\ncard#1\n  \n#another\nx#2, #3\n\n\n#last");
  delete_ignored_blank();
  // The toolkit takes the line break before the last line instead of the pane's final one.
  EXPECT_EQ(gui::text(input_text), "card#1\n  \nx#2, #3");
  set_cards("#only\n\n");
  delete_ignored_blank();
  EXPECT_EQ(gui::text(input_text), "");
}

TEST_F(Find, WindowOpensOnceWithTheSelection) {
  set_cards("apple#1\npear#2\n");
  tk::call({input_text, "tag", "add", "sel", "1.0", "2.4"});
  find_dialog();
  gui::pump();
  ASSERT_TRUE(find_dlog_open());
  EXPECT_EQ(gui::title(*find_dlog), "Find & Replace");
  const std::string entry = *find_dlog + ".entry_frame.find_frame.find_entry";
  // The selection from 1.0 to 2.4 goes into the entry with its line break, so a search over two
  // lines can be started from it.
  EXPECT_EQ(tk::call({entry, "get"}), "apple#1\npear");
  EXPECT_EQ(tk::call({"wm", "attributes", *find_dlog, "-topmost"}), "1");
  EXPECT_EQ(*tk::get_var(temp_pane), "input");
  // A second opening keeps what was typed.
  tk::call({entry, "insert", "end", "!"});
  find_dialog();
  EXPECT_EQ(tk::call({entry, "get"}), "apple#1\npear!");
  // Escape closes; the handle keeps the destroyed window.
  tk::call({"event", "generate", entry, "<Escape>"});
  gui::pump();
  // Whether the window is open has to be asked with find_dlog_open(); a handle that holds a value
  // does not prove it.
  EXPECT_FALSE(find_dlog_open());
  EXPECT_TRUE(find_dlog.has_value());
}

TEST_F(Find, PreviewScopeDisablesTheReplaceControls) {
  find_dialog();
  gui::pump();
  const std::string d = *find_dlog;
  tk::call({d + ".entry_frame.pane_frame.preview_radio", "invoke"});
  EXPECT_EQ(gui::option(d + ".button_frame.replace_btn", "-state"), "disabled");
  EXPECT_EQ(gui::option(d + ".entry_frame.replace_frame.replace_entry", "-state"), "disabled");
  EXPECT_EQ(gui::option(d + ".entry_frame.check_frame.group_btn", "-state"), "disabled");
  EXPECT_EQ(gui::option(d + ".button_frame.find_btn", "-state"), "normal");
  // Typing ">" under the preview scope turns regular expressions off and resets the counters.
  preview_match_num = 3;
  const std::string entry = d + ".entry_frame.find_frame.find_entry";
  tk::call({entry, "insert", "end", "smith >"});
  // Zero is "no position" for the text search and -1 for the heading search, because the first
  // counts matches from 1 and the second counts list entries from 0.
  EXPECT_EQ(preview_match_num, 0);
  EXPECT_EQ(heading_match_num, -1);
  EXPECT_EQ(gui::option(regex_btn, "-state"), "disabled");
  // Index 6 is the ">" behind "smith ". Without it the text is no heading path any more, and the
  // regex box becomes usable again.
  tk::call({entry, "delete", "6"});
  EXPECT_NE(gui::option(regex_btn, "-state"), "disabled");
  // The scope is remembered by the next window.
  close_find(d, "preview");
  find_dialog();
  gui::pump();
  EXPECT_EQ(gui::option(*find_dlog + ".button_frame.repl_all_btn", "-state"), "disabled");
  tk::call({*find_dlog + ".entry_frame.pane_frame.input_radio", "invoke"});
}

TEST_F(Find, DirectionBoxMovesTheCountersByTwo) {
  tk::set_var(temp_pane, "input");
  preview_match_num = 4;
  do_backward_changed(true);
  EXPECT_EQ(preview_match_num, 4);
  tk::set_var(temp_pane, "preview");
  do_backward_changed(true);
  // The counter names the match to show next. At 4 the match on show is 3, so turning round must
  // lead to 2, two less.
  EXPECT_EQ(preview_match_num, 2);
  heading_match_num = -1;
  preview_match_num = 0;
  do_backward_changed(false);
  // Both counters stand at "no position" here, and a change of direction must not move them to a
  // match.
  EXPECT_EQ(heading_match_num, -1);
  EXPECT_EQ(preview_match_num, 0);
  heading_match_num = 0;
  do_backward_changed(true);
  // A counter may go below zero here; the search wraps it into the list later. With four entries
  // -2 becomes 2, the one before the last.
  EXPECT_EQ(heading_match_num, -2);
  tk::set_var(temp_pane, "input");
}

TEST_F(Find, PreviewTextSearchCyclesThroughTheMatches) {
  set_cards("apple#1\napple pie#2\npear#3\nsmith#4\n");
  do_preview();
  ASSERT_TRUE(idle());
  preview_match_num = 0;
  // Forwards: matches 1, 2, then the report, then 1 again.
  do_find_preview("apple", 0, false, false);
  // After match 1 the counter already holds 2, the number of the next match.
  EXPECT_EQ(preview_match_num, 2);
  EXPECT_EQ(text_for_jump, "apple");
  do_find_preview("apple", 0, false, false);
  EXPECT_EQ(text_for_jump, "apple pie");
  EXPECT_EQ(boxes(), "");
  do_find_preview("apple", 0, false, false);
  EXPECT_NE(boxes().find("No more results found."), std::string::npos);
  // The step past the last match just reports and sets the counter to 1, so one further search
  // starts over.
  EXPECT_EQ(preview_match_num, 1);
  // Backwards from no position: the last match first, no message at the start.
  tk::eval("set ::boxes {}");
  preview_match_num = 0;
  do_find_preview("apple", 0, true, false);
  EXPECT_EQ(text_for_jump, "apple pie");
  do_find_preview("apple", 0, true, false);
  EXPECT_EQ(text_for_jump, "apple");
  // Match 1 leaves the counter at 0, the same as no position, which is why the next backwards step
  // goes to the last match without a message.
  EXPECT_EQ(preview_match_num, 0);
  do_find_preview("apple", 0, true, false);
  EXPECT_EQ(text_for_jump, "apple pie");
  EXPECT_EQ(boxes(), "");
  // Case and regular expressions.
  preview_match_num = 0;
  do_find_preview("SMITH", 1, false, false);
  EXPECT_NE(boxes().find("No more results found."), std::string::npos);
  preview_match_num = 0;
  const std::string view_text = htmlview::text_path(html_frame);
  do_find_all_preview("p.e", 0, false, false);
  // No card contains "p.e" as plain text; with regular expressions it matches the "ple" of
  // "apple".
  EXPECT_TRUE(tk::call({view_text, "tag", "ranges", "find"}).empty());
  do_find_all_preview("p.e", 0, false, true);
  EXPECT_FALSE(tk::call({view_text, "tag", "ranges", "find"}).empty());
}

TEST_F(Find, HeadingSearchStepsThroughTheEntriesOfAPath) {
  set_cards("Apple>Pie#1\nApple>Crust#2\n>Tart#3\nBig Apple#4\nPear>Pie#5\n");
  do_preview();
  ASSERT_TRUE(idle());
  heading_match_num = -1;
  do_find_headings("Apple >", 0, false);
  // The entries come in sorted order, not in card order: Crust, Pie, Tart. The card ">Tart" counts
  // under Apple because it continues the heading above it, while "Big Apple" is left out.
  EXPECT_EQ(text_for_jump, "Apple|Crust");
  EXPECT_EQ(heading_match_num, 1);
  do_find_headings("Apple >", 0, false);
  EXPECT_EQ(text_for_jump, "Apple|Pie");
  do_find_headings("Apple >", 0, false);
  EXPECT_EQ(text_for_jump, "Apple|Tart");
  // The counter wraps to 0 after the third entry, so another search would show Crust again.
  EXPECT_EQ(heading_match_num, 0);
  // Every entry found is painted in the highlight colour.
  EXPECT_NE(backgrounds_at(index_of_id("Apple_Tart")).find("yellow"), std::string::npos);
  // Nothing found: the counter goes back to no position.
  do_find_headings("Plum >", 0, false);
  EXPECT_EQ(heading_match_num, -1);
  // The window's Find Next hands a path to the heading search whatever the regex box says.
  do_find_preview("Pear > Pie", 0, true, true);
  // The failed search left the heading counter at -1, from which a backwards search takes the last
  // entry, here the single one.
  EXPECT_EQ(text_for_jump, "Pear|Pie");
}

}  // namespace
