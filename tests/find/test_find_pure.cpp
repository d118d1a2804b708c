// The pure half of find and replace: heading-path patterns and ids, their sort key, the window's
// geometry and the automatic find group's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace {

using namespace corvane;

TEST(HeadingPatterns, ThreeLevels) {
  const std::vector<std::string> p = heading_patterns("Apple > Pie > Recipes");
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], "([_\\*%]?Apple[^>]*>[_\\*%]?Pie[^>]*>[_\\*%]?Recipes[^>]*)[#<\\+=]");
  EXPECT_EQ(p[1], "^>[_\\*%]?Pie[^>]*>[_\\*%]?Recipes[^>]*[#<\\+=]");
  EXPECT_EQ(p[2], "^>>[_\\*%]?Recipes[^>]*[#<\\+=]");
  EXPECT_EQ(p[3], "\\.[^ ].*[#<\\+=]");
  EXPECT_EQ(p[4], "([_\\*%]?Apple[^>]*>[_\\*%]?Pie[^>]*>[_\\*%]?Recipes[^>]*)>");
}

TEST(HeadingPatterns, FewerLevels) {
  const std::vector<std::string> two = heading_patterns("Apple > Pie");
  EXPECT_EQ(two[1], "^>[_\\*%]?Pie[^>]*[#<\\+=]");
  EXPECT_EQ(two[2], two[1]);
  const std::vector<std::string> one = heading_patterns("Apple");
  EXPECT_EQ(one[1], "^[_\\*%]?Apple[^>]*[#<\\+=]");
  EXPECT_EQ(one[2], one[1]);
  // Four levels: only the first two are searched.
  EXPECT_EQ(heading_patterns("a>b>c>d")[0], heading_patterns("a>b")[0]);
  // A leading ">" is dropped; ">" alone leaves one empty level.
  EXPECT_EQ(heading_patterns("> Apple")[0], one[0]);
  EXPECT_EQ(heading_patterns(">")[0], "([_\\*%]?[^>]*)[#<\\+=]");
}

TEST(HeadingPatterns, CaptureTheHeadingOfMatchingCards) {
  const re::Regex capture("^" + heading_patterns("Apple")[0], re::icase);
  struct Case {
    const char* card;
    const char* heading;  // "" for no match
  };
  const Case cases[] = {{"Apples#3", "Apples"},
                        {"*Apple* pie#4", "*Apple* pie"},
                        {"Apple>crust#4", ""},
                        {"apple=fruit", "apple"},
                        {"Big Apple#9", ""}};
  for (const Case& c : cases) {
    re::Match m = re::match(capture, c.card);
    EXPECT_EQ(m ? m.group(1) : "", c.heading) << c.card;
  }
}

TEST(HeadingIds, FromMatchedHeadingText) {
  struct Case {
    const char* heading;
    const char* id;
  };
  const Case cases[] = {{"*Apple*>Pie", "Apple_Pie"},
                        {"_Jaws_>Sequels", "Jaws_Sequels"},
                        {"1990s>Music", "xyzzy1990s_Music"},
                        {"Apple pie>Crust", "Apple-pie_Crust"},
                        {"Caf\u00e9", "Caf"}};
  for (const Case& c : cases) EXPECT_EQ(heading_id(c.heading), c.id) << c.heading;
}

TEST(HeadingIds, SortKeyFollowsArticlesAndAlphabetization) {
  const bool old_articles = ignore_articles;
  const std::string old_alpha = alpha;
  ignore_articles = true;
  alpha = "ll";
  EXPECT_EQ(do_articles_ids("The-Apple-Pie"), "applepie");
  alpha = "ww";
  EXPECT_EQ(do_articles_ids("The-Apple-Pie"), "apple-pie");
  ignore_articles = false;
  EXPECT_EQ(do_articles_ids("The-Apple-Pie"), "the-apple-pie");

  ignore_articles = true;
  alpha = "ll";
  std::vector<std::string> ids{"pear", "The-Apple", "xyzzy1990s", "banana", "Apple"};
  sort_heading_ids(ids);
  // Equal keys keep their order of discovery.
  EXPECT_EQ(ids, (std::vector<std::string>{"The-Apple", "Apple", "banana", "pear", "xyzzy1990s"}));
  ignore_articles = old_articles;
  alpha = old_alpha;
}

TEST(HeadingIds, PositionWrapsRoundTheList) {
  EXPECT_EQ(wrap_heading_position(-1, 4, false), 0);
  EXPECT_EQ(wrap_heading_position(-1, 4, true), 3);
  EXPECT_EQ(wrap_heading_position(-2, 4, false), 2);
  EXPECT_EQ(wrap_heading_position(4, 4, true), 0);
  EXPECT_EQ(wrap_heading_position(5, 4, false), 1);
  EXPECT_EQ(wrap_heading_position(7, 3, false), 1);
}

TEST(Abbreviations, ExpandedInMapOrder) {
  const auto old = abbrev_map;
  abbrev_map.reset();
  EXPECT_EQ(interpolate_abbrevs(".us#3"), ".us#3");
  abbrev_map = WordMap{};
  abbrev_map->put("us", {"United States", false});
  abbrev_map->put("usa", {"U.S.A.", false});
  // An earlier key consumes the start of a later, longer one; a key without "." stays.
  EXPECT_EQ(interpolate_abbrevs(".usa>us#3"), "United Statesa>us#3");
  abbrev_map = old;
}

TEST(FindWindow, GeometryCentredOnTheMainWindow) {
  EXPECT_EQ(find_geometry("win32", 100, 50, 1000, 700), "500x240+350+280");
  EXPECT_EQ(find_geometry("win32", 100, 50, 1001, 700), "500x240+350+280");
  EXPECT_EQ(find_geometry("win32", 0, 0, 401, 240), "500x240+-49+0");
  EXPECT_EQ(find_geometry("linux", 0, 0, 1400, 850), "700x250+350+300");
  EXPECT_EQ(find_geometry("darwin", 0, 0, 700, 225), "700x225+0+0");
  EXPECT_EQ(find_geometry("sunos", 0, 0, 700, 225), "");
}

TEST(FindGroup, IdAndName) {
  EXPECT_EQ(find_group_id("new york"), "find_xyzzy_new_york");
  EXPECT_EQ(find_group_id("a\tb\nc\u2003d"), "find_xyzzy_a_b_c_d");
  EXPECT_EQ(find_group_name("new york"), "Group on \"new york\"");
}

// What the Replace text becomes in a regular-expression replacement, and what the engine then
// makes of the hit "Smith, John" for the pattern (\w+), (\w+).
TEST(ReplaceTemplate, ALoneBackslashZeroIsTheWholeHit) {
  struct Case {
    std::string replace, tmpl, result;
  };
  const Case cases[] = {
      {"[\\0]", "[\\g<0>]", "[Smith, John]"},
      {"\\0\\0", "\\g<0>\\g<0>", "Smith, JohnSmith, John"},
      {"\\2 \\1", "\\2 \\1", "John Smith"},
      {"\\2 \\10", "\\2 \\10", ""},  // group 10 the pattern lacks: the engine refuses it
      {"a\\\\0", "a\\\\0", "a\\0"},  // an escaped backslash, then the digit
      {"\\\\\\0", "\\\\\\g<0>", "\\Smith, John"},
      {"x\\012y", "x\\012y", "x\ny"},  // octal stays octal
      {"& and \\", "& and \\", ""},    // a trailing backslash: the engine refuses it
      {"", "", ""},
  };
  const re::Regex rx("(\\w+), (\\w+)");
  for (const Case& c : cases) {
    EXPECT_EQ(replace_template(c.replace), c.tmpl) << c.replace;
    if (c.result.empty() && !c.replace.empty())
      EXPECT_THROW(re::sub(rx, replace_template(c.replace), "Smith, John"), re::error) << c.replace;
    else
      EXPECT_EQ(re::sub(rx, replace_template(c.replace), "Smith, John"), c.result) << c.replace;
  }
}


// The lines a Replace All leaves, worked out from the hits the text widget's search reports.
TEST(LinesReplaced, AsTheWidgetsEditsLeaveThem) {
  const std::string clef = "\U0001D11E";  // counted twice by the widget
  const std::vector<std::string> pane = {"Apple>apple#1", "pear#2", clef + " apple, caf\u00e9 apple#3",
                                         "apple"};
  struct Case {
    const char* what;
    std::vector<std::string> starts, counts;
    std::string text;
    bool backwards;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"two hits on a line, one at its end",
       {"1.0", "1.6", "4.0"}, {"5", "5", "5"}, "Quince", false,
       {"Quince>Quince#1", "pear#2", clef + " apple, caf\u00e9 apple#3", "Quince"}},
      {"after characters of two columns and of two bytes",
       {"3.3", "3.15"}, {"5", "5"}, "x", false,
       {"Apple>apple#1", "pear#2", clef + " x, caf\u00e9 x#3", "apple"}},
      {"backwards: the last hit first", {"4.0", "3.15", "3.3"}, {"5", "5", "5"}, "", true,
       {"Apple>apple#1", "pear#2", clef + " , caf\u00e9 #3", ""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> texts(c.starts.size(), c.text);
    EXPECT_EQ(lines_replaced(pane, c.starts, c.counts, texts, c.backwards), c.lines) << c.what;
  }
}

TEST(LinesReplaced, HitsThatCannotBeReplacedSoGiveNoLines) {
  const std::vector<std::string> pane = {"apple apple", "pear"};
  const std::vector<std::string> two = {"x", "x"};
  // Overlapping, out of order, past the line's end, on a line the pane lacks, not a position.
  EXPECT_FALSE(lines_replaced(pane, {"1.0", "1.3"}, {"5", "5"}, two, false));
  EXPECT_FALSE(lines_replaced(pane, {"1.6", "1.0"}, {"5", "5"}, two, false));
  EXPECT_FALSE(lines_replaced(pane, {"2.2"}, {"5"}, {"x"}, false));
  EXPECT_FALSE(lines_replaced(pane, {"3.0"}, {"1"}, {"x"}, false));
  EXPECT_FALSE(lines_replaced(pane, {"end"}, {"1"}, {"x"}, false));
}

}  // namespace
