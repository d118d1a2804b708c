// Card lines: parsing, syntax rules and white-space normalisation.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

using O = opt_text;
// Stands for an absent level, which the tests keep apart from an empty one, written as an empty
// string.
const O none = std::nullopt;

class ModelCards : public ModelTest {};

// One row is a locator style, a card line and the Card wanted from it. A default Card, written {},
// is the answer for a line that is refused.
struct ParseCase {
  const char* style;
  std::string line;
  Card want;
};

TEST_F(ModelCards, ParseCardSplitsHeadingsSeparatorAndTarget) {
  // The wanted fields run main, sub, sub-sub, separator, target. In "apple>>#3" the empty middle
  // level comes back absent, but the empty last level comes back as an empty string, so the two
  // must not be merged. Blanks around a heading go and inner runs shrink to one, as in "red
  // fruit". Under the url and heading styles the target may hold further separator characters:
  // "A>b=c#d" splits at the "=" and keeps "c#d" whole.
  const std::vector<ParseCase> cases = {
      {"single", "apple#12", {"apple", none, none, "#", "12"}},
      {"single", "  apple  >  red   fruit =  pear", {"apple", "red fruit", none, "=", "pear"}},
      {"single", ">red#12", {none, "red", none, "#", "12"}},
      {"single", "apple>red>#3", {"apple", "red", "", "#", "3"}},
      {"single", "apple>>#3", {"apple", none, "", "#", "3"}},
      {"single", "apple>red>tart>x#3", {}},
      {"single", "apple#", {}},
      {"single", "apple", {}},
      {"single", "apple=pear#12", {}},
      {"single", "salt + pepper#4", {}},
      {"single", "apple<<pear", {"apple", none, none, "<<", "pear"}},
      {"single", "apple<pear", {"apple", none, none, "<", "pear"}},
      // "<<" needs a character after it, so the first "<" is the separator.
      {"single", "apple<<", {"apple", none, none, "<", "<"}},
      {"single", "apple<", {}},
      {"single", "#a#b", {"#a", none, none, "#", "b"}},
      {"single", " =x", {none, none, none, "=", "x"}},
      {"single", "apple#12-b", {}},
      {"single", "apple+pear", {"apple", none, none, "+", "pear"}},
      {"url", "Topic#page.html?a=b#part", {"Topic", none, none, "#", "page.html?a=b#part"}},
      {"url", "Topic>one>two>three#x", {}},
      {"heading", "A>b=c#d", {"A", "b", none, "=", "c#d"}},
  };
  for (const auto& c : cases) {
    // The style is a global that the parser reads, so it has to be set before each call.
    locator_style = c.style;
    EXPECT_EQ(parse_card(c.line), c.want) << c.style << " [" << c.line << "]";
  }
}

// The same line is judged twice with only multi_sep changed. An empty section separator lets
// "12-b" through, while "." brings back the rule that the second end must be a number.
TEST_F(ModelCards, MultiStyleWithoutSectionSeparatorAllowsLetterRanges) {
  locator_style = "multi";
  multi_sep = "";
  EXPECT_TRUE(check_syntax("apple#12-b"));
  multi_sep = ".";
  EXPECT_FALSE(check_syntax("apple#12-b"));
}

// The field complete is the answer wanted when the second argument of check_syntax is true, and
// typing the one wanted when it is false, for a line still being entered.
struct SectionRangeCase {
  std::string sep, range, line;
  bool complete, typing;
};

// In the section notation a range may end in a section of capital letters, which the rule
// against a second end that is no number must leave alone; every other such hyphen stays a fault.
TEST_F(ModelCards, SectionRangesEndingInACapitalLetterSectionPass) {
  // Both ends need a section. "A.12-B.3" passes, but "12-B.3" fails because its first end has
  // none. "A.12-B" fails as a complete line yet passes while typing, since ".3" may still follow.
  // One good range does not excuse a later fault, as "A.12-A.15, 4-x" shows.
  const std::vector<SectionRangeCase> cases = {
      {".", "-", "Battles#A.12-A.15", true, true},
      {".", "-", "Fights#A.12-B.3", true, true},
      {".", "-", "Fights#A.12- B.3", true, true},
      {".", "-", "Sieges#IV.3-V.1", true, true},
      {".", "-", "Battles#3.10, A.12-A.15", true, true},
      {".", "-", "Battles#A.12-A.15n", true, true},
      {".", "-", "Battles#*A.12-A.15*", true, true},
      {".", "-", "Battles#A.12-A.15 passim", true, true},
      {"::", "-", "Battles#A::12-B::3", true, true},
      // The second end being typed, section first.
      {".", "-", "Fights#A.12-B", false, true},
      {".", "-", "Fights#A.12-B.", false, true},
      {"::", "-", "Fights#A::12-B:", false, true},
      {".", "-", "apple#12-b", false, false},
      {".", "-", "apple#3.12-b", false, false},
      {".", "-", "apple#A.12-b.3", false, false},
      {".", "-", "apple#12-B.3", false, false},
      {".", "-", "apple#A.12-A.15-B", false, false},
      {".", "-", "apple#A.12-A.15, 4-x", false, false},
      {".", "-", "apple#A.12-B.x", false, false},
      // With another input range separator the hyphen joins nothing.
      {".", ":", "Battles#A.12-A.15", false, false},
      {".", ":", "Battles#A.12:A.15", true, true},
  };
  for (const auto& c : cases) {
    // The reset keeps the rows independent of their order. For a range of "-" use_multi leaves
    // input_sep and input_other alone, so a ":" set by an earlier row would otherwise carry over.
    reset_model_state();
    use_multi(c.sep, c.range);
    EXPECT_EQ(check_syntax(c.line, true), c.complete) << "[" << c.line << "] sep " << c.sep;
    EXPECT_EQ(check_syntax(c.line, false), c.typing) << "[" << c.line << "] sep " << c.sep << " typing";
  }
  locator_style = "single";
  EXPECT_FALSE(check_syntax("Battles#A.12-A.15"));
}

// While typing, the check is the looser of the two: no row passes as complete and fails as typing.
struct SyntaxCase {
  std::string line;
  bool complete, typing;
};

TEST_F(ModelCards, CheckSyntaxCompleteAndWhileTyping) {
  // Passing here does not mean that parse_card returns a card: "apple<" passes both checks, but
  // the parser gives an empty Card for it. A "=" in the first column is refused, while the same
  // sign after a blank, as in " =x", is accepted.
  const std::vector<SyntaxCase> cases = {
      {"apple#12", true, true},
      {"apple#", false, true},
      {"apple", false, true},
      {"apple=", false, true},
      {"apple+", false, true},
      {"apple<<", true, true},
      {"apple<", true, true},
      {"#apple#12", true, true},
      {"   # note", true, true},
      {"apple>red>tart>x#3", false, false},
      {"apple=pear#12", false, false},
      {"apple#12=3", false, false},
      {"apple<x>y", false, false},
      {"apple<<x<y", false, false},
      {"apple<x<y", false, false},
      {"=apple", false, false},
      {"+apple", false, false},
      {"<apple", false, false},
      {" =x", true, true},
      {"apple#12-b", false, false},
      {"apple#12-15", true, true},
      {"", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_syntax(c.line, true), c.complete) << "[" << c.line << "]";
    EXPECT_EQ(check_syntax(c.line, false), c.typing) << "[" << c.line << "] typing";
  }
}

TEST_F(ModelCards, UrlStyleChecksOnlyTheHeadingPart) {
  locator_style = "url";
  // The "=" and the second "#" belong to the target and are not checked, whereas the default style
  // refuses "apple#12=3". The limit of three heading levels still holds, as the next line shows.
  EXPECT_TRUE(check_syntax("Topic#page.html?a=b#part"));
  EXPECT_FALSE(check_syntax("Topic>one>two>three#x"));
  // No separator at all: the whole line goes through the complete rules.
  EXPECT_FALSE(check_syntax("Topic"));
  // Passing false accepts the bare heading, because a separator can still be typed. Leaving the
  // argument out means the complete check.
  EXPECT_TRUE(check_syntax("Topic", false));
}

TEST_F(ModelCards, NsNormalisesWhiteSpace) {
  EXPECT_EQ(ns("  a \t b  "), "a b");
  EXPECT_EQ(ns(""), "");
  // No-break spaces count as white space too: two of them become one ordinary space, and the blank
  // at the end is dropped. The optional form also keeps an absent value absent and an empty one
  // empty.
  EXPECT_EQ(ns(O("x\u00a0\u00a0y ")), O("x y"));
  EXPECT_EQ(ns(O()), O());
  EXPECT_EQ(ns(O("")), O(""));
}

TEST_F(ModelCards, GetHeadingsExpandsAbbreviationsUnlessAskedNot) {
  // The key is stored without the dot that marks the abbreviation in a heading, so ".ab" looks up
  // "ab".
  abbrev_map = word_map({{"ab", "alpha beta"}});
  Headings h = get_headings("see .ab> .ab x");
  EXPECT_EQ(h.main, O("see alpha beta"));
  EXPECT_EQ(h.sub, O("alpha beta x"));
  EXPECT_EQ(h.subsub, none);
  // A false second argument keeps ".ab" as typed, which callers need when they want the text of
  // the card itself.
  EXPECT_EQ(get_headings("see .ab", false).main, O("see .ab"));
  EXPECT_EQ(parse_card("x#12", false).main, O("x"));
  // Four or more parts give no sub-sub-heading.
  EXPECT_EQ(get_headings("a>b>c>d").subsub, none);
}

}  // namespace
}  // namespace corvane::testing
