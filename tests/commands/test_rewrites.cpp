/*
 * Runs card-rewriting commands on plain strings and compares the text they return, or checks that
 * they refuse. Most tests walk a table of cases and add the card to the failure message, so a
 * failing row can be found. Some results feed a second call: the flip result drives flipped_runs,
 * and the passes for a format name are applied one by one. The settings abbrev_map, max_undiff and
 * heading_sep are globals read by the code under test, so a test that changes one must set it
 * first and put it back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

using namespace corvane;

// The column picks which neighbouring headings swap. In "fish>salmon#12" the "#" is column 11,
// which still flips, while column 12 lies in the locator and is refused. With three levels, column
// 2 swaps the first two headings and columns 7, 14 and 19 swap the last two.
TEST(FlipLine, ByCursorColumn) {
  struct Case {
    const char* line;
    int x;
    const char* out;  // nullptr: refused
  };
  const Case cases[] = {
      {"fish>salmon#12", 0, "salmon>fish#12"},
      {"fish>salmon#12", 4, "salmon>fish#12"},
      {"fish>salmon#12", 5, "salmon>fish#12"},
      {"fish>salmon#12", 11, "salmon>fish#12"},
      {"fish>salmon#12", 12, nullptr},
      {"fish>salmon>smoked#3", 2, "salmon>fish>smoked#3"},
      {"fish>salmon>smoked#3", 7, "fish>smoked>salmon#3"},
      {"fish>salmon>smoked#3", 14, "fish>smoked>salmon#3"},
      {"fish>salmon>smoked#3", 19, "fish>smoked>salmon#3"},
      {"fish>salmon<<food", 0, "salmon>fish<<food"},
      {"fish>salmon=trout", 0, "salmon>fish=trout"},
      {"fish>salmon=trout>smoked", 0, "salmon>fish=trout>smoked"},
      {"#fish>salmon#12", 1, "#salmon>fish#12"},  // an ignored card stays ignored
      {"\xC3\xA9t\xC3\xA9>b#1", 3, "b>\xC3\xA9t\xC3\xA9#1"},
  };
  for (const Case& c : cases) {
    const FlipResult r = flip_line(c.line, c.x);
    if (c.out) {
      // ASSERT ends the test here, because the next line dereferences the optional.
      ASSERT_TRUE(r.line) << c.line << " at " << c.x;
      EXPECT_EQ(*r.line, c.out) << c.line << " at " << c.x;
    } else {
      EXPECT_FALSE(r.line) << c.line << " at " << c.x;
      EXPECT_EQ(r.refusal.value_or(""), "Cannot flip the current heading.");
    }
  }
  // These cards have no pair of headings to swap or no locator or target after them, so the
  // refusal concerns the item and differs from the one for a badly placed cursor.
  for (const char* bad : {"fish#12", "fish=trout", "fish>>smoked#3", ">salmon#3", "fish>salmon#",
                          "fish>salmon", ""}) {
    const FlipResult r = flip_line(bad, 0);
    EXPECT_FALSE(r.line) << bad;
    EXPECT_EQ(r.refusal.value_or(""), "Cannot flip headings for this item.") << bad;
  }
}

// Marks on the words of one heading go with those words; the ">" stays between the two.
TEST(FlipLine, RunsOfColumnsGoWithTheirHeading) {
  using Runs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* line;
    int x;
    // Runs are half-open column ranges: {7, 10} covers "red" in "apples>red#12".
    Runs runs;
    Runs out;
  };
  // A run that crosses the ">" is split and its pieces come back in column order. For {5, 8}, the
  // text becomes "red>apples#12": the "s" moves from 5 to 9, the ">" from 6 to 3 and the "r" from
  // 7 to 0, giving {0, 1}, {3, 4}, {9, 10}. Pieces that touch after the move are joined, so {0,
  // 10} stays one run.
  const Case cases[] = {
      {"apples>red#12", 0, {{7, 10}}, {{0, 3}}},
      {"apples>red#12", 8, {{0, 6}}, {{4, 10}}},
      {"apples>red#12", 0, {{0, 10}}, {{0, 10}}},
      {"apples>red#12", 0, {{0, 13}}, {{0, 13}}},
      {"apples>red#12", 0, {{10, 13}}, {{10, 13}}},
      {"apples>red#12", 0, {{5, 8}}, {{0, 1}, {3, 4}, {9, 10}}},
      {"apples>red#12", 0, {{0, 2}, {8, 10}}, {{1, 3}, {4, 6}}},
      {"fish>salmon>smoked#3", 2, {{0, 4}}, {{7, 11}}},
      {"fish>salmon>smoked#3", 2, {{12, 18}}, {{12, 18}}},
      {"fish>salmon>smoked#3", 7, {{12, 18}}, {{5, 11}}},
      {"fish>salmon>smoked#3", 7, {{0, 4}, {5, 11}}, {{0, 4}, {12, 18}}},
      {"#fish>salmon#12", 1, {{1, 5}}, {{8, 12}}},
      {"#fish>salmon#12", 1, {{0, 1}}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    const FlipResult r = flip_line(c.line, c.x);
    ASSERT_TRUE(r.line) << c.line;
    EXPECT_EQ(flipped_runs(c.runs, r), c.out) << c.line << " at " << c.x;
  }
}

TEST(FlipParens, Twins) {
  struct Case {
    const char* line;
    // With names set, the outer name is inverted and the one in parentheses is in direct order, so
    // both are turned round: "Tull, Ada (Bram Oak)" gives "Oak, Bram (Ada Tull)". An outer name
    // without a comma is refused.
    bool names;
    const char* out;  // nullptr: a beep
  };
  // Each heading, target or locator with one pair of parentheses is flipped on its own. Nested
  // pairs, or two pairs in one heading, are refused because there is no single twin to swap.
  const Case cases[] = {
      {"Mercury (planet)#5", false, "planet (Mercury)#5"},
      {"Mercury (planet)>Mercury (god)#5", false, "planet (Mercury)>god (Mercury)#5"},
      {"moons#12 (table)", false, "moons#table (12)"},
      {"gods=Mercury (god)", false, "gods=god (Mercury)"},
      {"A (B)>C (D)#1", false, "B (A)>D (C)#1"},
      {"#Mercury (planet)#5", false, "#planet (Mercury)#5"},
      {"Tull, Ada (Bram Oak)#7", true, "Oak, Bram (Ada Tull)#7"},
      {"Brook, Anne Mary (Tom Lee Brook)#2", true, "Brook, Tom Lee (Anne Mary Brook)#2"},
      {"Mercury (planet)#5", true, nullptr},
      {"Mercury (planet (inner))#5", false, nullptr},
      {"A (B) and C (D)#1", false, nullptr},
      {"Mercury#5", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    const opt_str r = flip_parens_line(c.line, c.names);
    if (c.out) EXPECT_EQ(r.value_or("<none>"), c.out) << c.line;
    else EXPECT_FALSE(r) << c.line;
  }
}

TEST(DoublePostLines, CopiesTheCardsUnderTheTarget) {
  // ">feeding#20" is copied because it is completed from the card above it to "cats>feeding#20".
  // "Cats#5" is left out since headings compare case-sensitively.
  const std::vector<std::string> lines = {"felines=cats", "cats#12", "cats>care#5-9",
                                          ">feeding#20", "catsup#3", "dogs#4", "Cats#5"};
  // The second argument is the line number of the cross-reference, counted from 1.
  const DoublePost d = double_post_lines(lines, 1);
  EXPECT_FALSE(d.refused);
  EXPECT_EQ(d.posts, (std::vector<std::string>{"felines#12", "felines>care#5-9",
                                               "felines>feeding#20"}));
}

TEST(DoublePostLines, MatchesWholeHeadingsOnly) {
  const std::vector<std::string> lines = {
      "felines=cats",   "catsup#3", "cats (wild)#4", "catalogue#5", "cats #6",
      "cats=kittens",   "cats+pets", "cats<<care",   "cats>care>old#7"};
  // A blank before the separator still matches and is kept in the copy, as in "felines #6", but
  // further words such as "(wild)" make another heading.
  EXPECT_EQ(double_post_lines(lines, 1).posts,
            (std::vector<std::string>{"felines #6", "felines=kittens", "felines+pets",
                                      "felines<<care", "felines>care>old#7"}));

}

TEST(DoublePostLines, DropsCopiesDeeperThanThreeLevels) {
  const DoublePost d =
      double_post_lines({"pets>felines=cats", "cats>care#5", "cats>care>grooming#7"}, 1);
  // The grooming card would become "pets>felines>care>grooming#7", a fourth level, so only the
  // care card is posted.
  EXPECT_EQ(d.posts, std::vector<std::string>{"pets>felines>care#5"});
  EXPECT_EQ(double_post_lines({"pets>cats>wild=felines", "felines#4"}, 1).posts,
            std::vector<std::string>{"pets>cats>wild#4"});
}

TEST(DoublePostLines, RefusalsAndTargets) {
  for (const char* card : {"a#12", "a+b", "a<b", "a<<b", "", ">sub=cats"})
    EXPECT_TRUE(double_post_lines({card, "cats#1"}, 1).refused) << card;
  // The blanks around the separator are no part of the target.
  const DoublePost blank = double_post_lines({"felines = cats", "cats#1"}, 1);
  // The blank before the "=" is dropped from the heading as well, so the copy starts with
  // "felines" directly.
  EXPECT_EQ(blank.posts, std::vector<std::string>{"felines#1"});
  EXPECT_EQ(blank.target, "cats");
}

TEST(DoublePostLines, TargetIsExpandedFirst) {
  WordMap m;
  m.put("ct", {"cats", false});
  abbrev_map = m;
  // No card stands under "cats" here, yet the expanded target is still reported: an empty list of
  // posts is a result of its own.
  const DoublePost d = double_post_lines({"felines=.ct", "dogs#1"}, 1);
  EXPECT_EQ(d.target, "cats");
  EXPECT_TRUE(d.posts.empty());
  EXPECT_EQ(double_post_lines({"felines=.ct", "cats#1"}, 1).posts,
            std::vector<std::string>{"felines#1"});
  // Without this reset, later tests in the same process would run with the abbreviation still
  // defined.
  abbrev_map.reset();
}

TEST(CaseChange, MainsAndRefs) {
  struct Case {
    const char* line;
    // refs chooses the first letter after the cross-reference separator instead of the first
    // letter of the main heading; upper gives the wanted case.
    bool refs, upper;
    int column;         // -1: nothing to change
    const char* letter;
  };
  // A letter already in the wanted case, or a first character that is a blank, a mark or the
  // non-ASCII "\xC3\xA9", gives no change. In "felines=cats+dogs" the first separator decides, so
  // the letter is the "c" at column 8.
  const Case cases[] = {
      {"cats#5", false, true, 0, "C"},
      {">care#7", false, true, -1, ""},
      {"*dogs*#9", false, true, -1, ""},
      {"#ignored#3", false, true, -1, ""},
      {"\xC3\xA9" "clair#2", false, true, -1, ""},
      {"Cats#5", false, true, -1, ""},
      {"felines=Cats", true, false, 8, "c"},
      {"pets<<Dogs>Care", true, false, 6, "d"},
      {"felines= Cats", true, false, -1, ""},
      {"cats#5", true, false, -1, ""},
      {"a+b#5", true, true, 2, "B"},
      {"\xC3\xA9t\xC3\xA9=cats", true, true, 4, "C"},  // columns count characters
      // The card's own separator decides: locators are never recased, whatever they hold.
      {"site>page#http://a.com/?id=abc", true, true, -1, ""},
      {"site#http://a.com/?q=1+2<b", true, true, -1, ""},
      {"a#5+b", true, true, -1, ""},
      {"felines=cats+dogs", true, true, 8, "C"},
      {"#felines=cats", true, true, 9, "C"},  // an ignored card's reference is its own
  };
  for (const Case& c : cases) {
    const auto r = case_change(c.line, c.refs, c.upper);
    if (c.column < 0) {
      EXPECT_FALSE(r) << c.line;
      continue;
    }
    ASSERT_TRUE(r) << c.line;
    EXPECT_EQ(r->column, c.column) << c.line;
    EXPECT_EQ(r->letter, c.letter) << c.line;
  }
}

TEST(HeadingFormat, Passes) {
  struct Case {
    const char* format;
    const char* line;
    const char* out;
  };
  // Only the main heading is formatted, and a format it already has is not added twice. Plain
  // removes both marks in either nesting, but only where they enclose the whole heading, so
  // "*cats* and dogs" keeps its marks.
  const Case cases[] = {
      {"bold", "cats>care#5", "*cats*>care#5"},
      {"bold", "_cats_#5", "*_cats_*#5"},
      {"bold", "*cats*#5", "*cats*#5"},
      {"bold", ">care#5", ">care#5"},
      {"bold", "#ignored#3", "#ignored#3"},
      {"bold", "no separator", "no separator"},
      {"italic", "cats#5", "_cats_#5"},
      {"italic", "*cats*#5", "_*cats*_#5"},
      {"plain", "*_cats_*#5", "cats#5"},
      {"plain", "_*cats*_#5", "cats#5"},
      {"plain", "*cats* and dogs#5", "*cats* and dogs#5"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {c.line};
    // Each pass works on the text the one before it left, so the order in which the passes are
    // returned matters.
    for (const FormatPass& p : heading_format_passes(c.format)) apply_format_pass(lines, p);
    EXPECT_EQ(lines[0], c.out) << c.format << " " << c.line;
  }
}

TEST(Undifferentiated, PatternCountsTheRun) {
  // The checks below are EXPECTs, which carry on after a failure, so the old values are still
  // restored at the end.
  const std::string old_max = max_undiff, old_sep = heading_sep;
  max_undiff = "6";
  heading_sep = "comma";
  const re::Regex comma(undifferentiated_pattern());
  // Seven locators exceed the maximum of 6 and match; the six on the next line do not. In the
  // third string the "n" after 5 breaks the run, so its seven numbers do not count together.
  EXPECT_TRUE(re::search(comma, "x\ncats, 1, 3, 5, 7, 9, 11, 13\n"));
  EXPECT_FALSE(re::search(comma, "x\ncats, 1, 3, 5, 7, 9, 11\n"));
  EXPECT_FALSE(re::search(comma, "cats, 1, 3, 5 n, 7, 9, 11, 13\n"));
  heading_sep = "tab";
  // The pattern is built from the settings at the moment of the call, so it has to be fetched
  // again after heading_sep changes.
  const re::Regex tab(undifferentiated_pattern());
  EXPECT_TRUE(re::search(tab, "cats\t1, 3, 5, 7, 9, 11, 13\n"));
  EXPECT_FALSE(re::search(tab, "cats\t1, 3, 5, 7, 9, 11\n"));
  max_undiff = "60";  // above the bound of 50 the pattern still compiles
  EXPECT_NO_THROW(re::Regex(undifferentiated_pattern()));
  max_undiff = old_max;
  heading_sep = old_sep;
}

TEST(UnicodeFromHex, FourDigits) {
  EXPECT_EQ(unicode_from_hex("00e9").value_or(""), "\xC3\xA9");
  EXPECT_EQ(unicode_from_hex("00E9").value_or(""), "\xC3\xA9");
  // Exactly four hex digits are required. "\n0e9" has the right length but starts with a line
  // break, which a lenient number parser would skip; D800 is a surrogate, not a character, and
  // 0000 is refused too.
  for (const char* bad : {"12g4", "e9", "00e9a", "\n0e9", "D800", "0000"})
    EXPECT_FALSE(unicode_from_hex(bad)) << bad;
}
