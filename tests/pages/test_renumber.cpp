#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/pages/pages.h"
#include "corvane/settings/settings.h"

using namespace corvane;

namespace {

struct Style {
  const char* locator_style;
  const char* multi_sep;
  bool compression_in;
  const char* input_other = "";  // the input range separator chosen in place of the hyphen
};
const Style single{"single", "", false};
const Style single_short{"single", "", true};
const Style letters{"multi", "", false};
const Style dotted{"multi", ".", false};
const Style letters_colon{"multi", "", false, ":"};

class Renumber : public ::testing::Test {
 protected:
  void TearDown() override { use(single); use_ignored = false; }
  static void use(const Style& s) {
    locator_style = s.locator_style;
    multi_sep = s.multi_sep;
    compression_in = s.compression_in;
    input_sep = *s.input_other ? "other" : "hyphen";
    input_other = s.input_other;
    set_range_seps();
  }
  // The locators of the card "x#<target>" after the rewrite; "<gone>" when its line went.
  static std::string after(const std::string& target, const std::string& start, int num) {
    const std::string card = "x#" + target;
    const RenumberResult r = renumber_lines({card}, start, num);
    if (r.changes.empty()) return target;
    if (!r.changes[0].text) return "<gone>";
    return r.changes[0].text->substr(2);
  }
};

struct Case {
  const Style* style;
  const char* start;
  int num;
  const char* target;
  const char* expected;
};

const Case cases[] = {
    // 3 pages inserted before page 10.
    {&single, "10", 3, "4", "4"},
    {&single, "10", 3, "8-9", "8-9"},
    {&single, "10", 3, "10", "13"},
    {&single, "10", 3, "12-15n", "15-18n"},
    {&single, "10", 3, "_12_", "_15_"},
    {&single, "10", 3, "_*12-20*_", "_*15-23*_"},
    {&single, "10", 3, "_*12*_", "*_15_*"},
    {&single, "10", 3, "*_12_*", "_*15*_"},
    {&single, "10", 3, "9-10", "9,13"},
    {&single, "10", 3, "9-11", "9,13-14"},
    {&single, "10", 3, "5-20", "5-9,13-23"},
    {&single, "10", 3, "5-10", "5-9,13"},
    {&single, "10", 3, "9-20 passim", "9,13-23 passim"},
    {&single, "10", 3, "5-20n", "5-9,13-23n"},
    {&single, "10", 3, "_5-20_", "_5-9_,_13-23_"},
    {&single, "10", 3, "xii", "xii"},
    {&single, "10", 3, "4, 12, 20", "4,15,23"},
    {&single, "10", 3, "12–15", "15-18"},  // an en dash separates a range too
    {&single, "20", -3, "12–15", "12–15"},  // and a range that does not move keeps it
    {&single, "v", 2, "v–ix", "vii-xi"},
    {&single, "v", 2, "v–ixn", "vii-xin"},
    {&single, "v", 2, "_v–ix_", "_vii-xi_"},
    {&single, "x", -2, "ii–iv", "ii–iv"},
    {&single, "10", 3, "12-xv", "12-xv"},  // ends of two kinds stay as typed
    // Mark-up with text inside or behind it keeps that text, and the range whose closing marker
    // stands before its end moves as the one wrapped range the index reads.
    {&single, "10", 3, "_12_n", "_15_n"},
    {&single, "10", -3, "_12_n", "_9_n"},
    {&single, "10", 3, "_12_ n", "_15_ n"},
    {&single, "10", 3, "%12%n", "%15%n"},
    {&single, "10", 3, "_*12*_n", "_*15*_n"},
    {&single, "10", 3, "_12n_", "_15n_"},
    {&single, "10", 3, "_12 passim_", "_15 passim_"},
    {&single, "10", 3, "_12-15_n", "_15-18_n"},
    {&single, "10", -3, "_12-15_ passim", "_9-12_ passim"},
    {&single, "10", 3, "_5-20_n", "_5-9_,_13-23_n"},
    {&single, "10", -3, "_9-10_n", "_7_n"},
    {&single, "10", 3, "_12_-15", "_15-18_"},
    {&single, "10", -3, "_12_–15", "_9-12_"},
    {&single, "10", 3, "_12_-_15_", "_15-18_"},
    {&single, "10", 3, "_12_15", "_12_15"},  // text from a digit on is no annotation
    {&single, "x", 3, "_xii_n", "_xv_n"},
    {&single, "x", -2, "_xiin_", "_xn_"},
    {&single, "x", 3, "_viii-xii_ passim", "_viii-ix_,_xiii-xv_ passim"},
    {&single, "x", 3, "_12_n", "_12_n"},
    // Pages of up to eighteen digits are numbers; longer ones stay as typed.
    {&single, "10", 3, "1234567890123456", "1234567890123459"},
    {&single, "10", -3, "999999999999999999", "999999999999999996"},
    {&single, "10", 3, "000999999999999999999", "1000000000000000002"},
    {&single, "10", 3, "1234567890123456789, 12", "1234567890123456789,15"},
    {&single_short, "100", 2, "123-8", "125-30"},
    {&single_short, "125", 1, "123-8", "123-4,126-9"},
    {&single_short, "50", 2, "97-9", "99-101"},
    // 2 pages inserted before page v.
    {&single, "v", 2, "iii", "iii"},
    {&single, "v", 2, "v", "vii"},
    {&single, "v", 2, "xn", "xiin"},
    {&single, "v", 2, "_x_", "_xii_"},
    {&single, "v", 2, "iv-v", "iv,vii"},
    {&single, "v", 2, "iv-vi", "iv,vii-viii"},
    {&single, "v", 2, "ii-ix", "ii-iv,vii-xi"},
    {&single, "v", 2, "ii-v", "ii-iv,vii"},
    {&single, "v", 2, "12", "12"},
    // 3 pages deleted before page 20 (17 to 19 go).
    {&single, "20", -3, "10", "10"},
    {&single, "20", -3, "10-16", "10-16"},
    {&single, "20", -3, "17", "<gone>"},
    {&single, "20", -3, "17-19, 18-19", "<gone>"},
    {&single, "20", -3, "17, 25", "22"},
    {&single, "20", -3, "15-18", "15-16"},
    {&single, "20", -3, "16-18", "16"},
    {&single, "20", -3, "18-22", "17-19"},
    {&single, "20", -3, "15-25", "15-22"},
    {&single, "20", -3, "20", "17"},
    {&single, "20", -3, "25-30n", "22-27n"},
    {&single, "20", -3, "12-25 passim", "12-22 passim"},
    {&single, "20", -3, "15-18n", "15-16"},
    {&single, "20", -3, "_15-18_", "_15-16_"},
    {&single, "20", -3, "10, 17, 20", "10,17"},
    {&single, "20", -3, "_*12*_", "*_12_*"},
    {&single_short, "100", -1, "123-8", "122-7"},
    // 2 pages deleted before page x (viii and ix go).
    {&single, "x", -2, "vii", "vii"},
    {&single, "x", -2, "viii", "<gone>"},
    {&single, "x", -2, "ix, xii", "x"},
    {&single, "x", -2, "v-ix", "v-vii"},
    {&single, "x", -2, "ix-xi", "viii-ix"},
    {&single, "x", -2, "viii-ix, 12", "12"},
    {&single, "x", -2, "12", "12"},
    // Sections of one letter, 2 pages inserted.
    {&letters, "B3", 2, "B5", "B7"},
    {&letters, "B5", 2, "B5", "B7"},
    {&letters, "B6", 2, "B5", "B5"},
    {&letters, "C1", 2, "B5", "B5"},
    {&letters, "A9", 2, "B5", "B5"},
    {&letters, "B3", 2, "B5-B9", "B7-B11"},
    {&letters, "B5", 2, "B5-B9", "B7-B11"},
    {&letters, "B7", 2, "B5-B9", "B5-B6,B9-B11"},
    {&letters, "B6", 2, "B5-B9", "B5,B8-B11"},
    {&letters, "B9", 2, "B5-B9", "B5-B8,B11"},
    {&letters, "B12", 2, "B5-B9", "B5-B9"},
    {&letters, "B6", 2, "B5-B6", "B5,B8"},
    {&letters, "B2", 2, "B5-C3", "B7-C3"},
    {&letters, "B6", 2, "B5-C3", "B5,B8-C3"},
    {&letters, "B8", 2, "B5-C3", "B5-B7,B10-C3"},
    {&letters, "C3", 2, "B5-C3", "B5-C2,C5"},
    {&letters, "A2", 2, "B5-C3", "B5-C3"},
    {&letters, "C4", 2, "B5-C3", "B5-C3"},
    {&letters, "C4", 2, "B5-D3", "B5-C3,C6-D3"},
    {&letters, "B2", 2, "A5-C3", "A5-B1,B4-C3"},
    {&letters, "C3", 2, "B5-C6", "B5-C2,C5-C8"},
    {&letters, "C6", 2, "B5-C6", "B5-C5,C8"},
    {&letters, "C1", 2, "B5-C6", "B5-C8"},  // no page C0: the range stays whole
    {&letters, "B2", 2, "*B5*", "*B7*"},
    {&letters, "B7", 2, "_B5-B9_", "_B5-B6_,_B9-B11_"},
    {&letters, "B7", 2, "_*B5-B9*_", "_*B5-B6*_,_*B9-B11*_"},
    {&letters, "B7", 2, "B5-B9 passim", "B5-B6,B9-B11 passim"},
    {&letters, "B2", 2, "B5 - B9", "B7-B11"},
    {&letters, "v", 2, "B5", "B5"},
    {&letters, "B3", 2, "xii", "xii"},
    {&letters, "v", 2, "vi", "viii"},  // front matter in roman numerals moves in this style too
    {&dotted, "3.3", 2, "1.5-4.4", "1.5-3.2,3.5-4.4"},
    {&dotted, "2.3", 2, "1.5-3.4", "1.5-3.4"},
    {&dotted, "1.2", 2, "1.05", "1.7"},
    {&dotted, "1.3", 2, "01.5", "01.5"},
    // Sections of one letter, 2 pages deleted before B10 (B8 and B9 go).
    {&letters, "B10", -2, "B12", "B10"},
    {&letters, "B10", -2, "B10", "B8"},
    {&letters, "B10", -2, "B9", "<gone>"},
    {&letters, "B10", -2, "B7, A12, C3", "B7, A12, C3"},
    {&letters, "B10", -2, "B3, B9, B12", "B3,B10"},
    {&letters, "B10", -2, "B9, B12", "B10"},
    {&letters, "B10", -2, "B8, B9", "<gone>"},
    {&letters, "B10", -2, "B12-B15", "B10-B13"},
    {&letters, "B10", -2, "B10-B12", "B8-B10"},
    {&letters, "B10", -2, "B8-B12", "B8-B10"},
    {&letters, "B10", -2, "B9-B12", "B8-B10"},
    {&letters, "B10", -2, "B9-B10", "B8"},
    {&letters, "B10", -2, "B8-B10", "B8"},
    {&letters, "B10", -2, "B8-B9", "<gone>"},
    {&letters, "B10", -2, "B7-B9", "B7"},
    {&letters, "B10", -2, "B7-B8", "B7"},
    {&letters, "B10", -2, "B5-B9", "B5-B7"},
    {&letters, "B10", -2, "B5-B8", "B5-B7"},
    {&letters, "B10", -2, "B5-B12", "B5-B10"},
    {&letters, "B10", -2, "B3-B6, B5-B7", "B3-B6, B5-B7"},
    {&letters, "B10", -1, "B8-B9", "B8"},
    {&letters, "B10", -1, "B9-B12", "B9-B11"},
    {&letters, "B10", -1, "B7-B9", "B7-B8"},
    {&letters, "B3", -2, "B1-B9", "B1-B7"},
    {&letters, "B3", -2, "B2-B9", "B1-B7"},
    {&letters, "B10", -2, "B12-C3", "B10-C3"},
    {&letters, "B10", -2, "B9-C3", "B8-C3"},
    {&letters, "B10", -2, "B8-C3", "B8-C3"},
    {&letters, "B10", -2, "B5-C3", "B5-C3"},
    {&letters, "B3", -2, "B2-C3", "B1-C3"},
    {&letters, "B10", -2, "A30-B12", "A30-B10"},
    {&letters, "B10", -2, "A30-B9", "A30-B7"},
    {&letters, "B10", -2, "A30-B8", "A30-B7"},
    {&letters, "B10", -2, "A30-B7", "A30-B7"},
    {&letters, "B10", -2, "A5-C2", "A5-C2"},
    {&letters, "B3", -2, "A30-B2", "A30-B2"},  // its new end, the end of A, has no name
    {&dotted, "3.10", -2, "3.12-10.4", "3.10-10.4"},
    {&dotted, "3.10", -2, "2.40-3.12", "2.40-3.10"},
    {&letters, "B10", -2, "%B12%", "%B10%"},
    {&letters, "B10", -2, "%B5-B9%", "%B5-B7%"},
    {&letters, "B10", -2, "B12n3", "B10n3"},
    {&letters, "B10", -2, "B5-B12 passim", "B5-B10 passim"},
    {&letters, "B10", -2, "B5-B9 passim", "B5-B7"},
    {&letters, "B10", -2, "B12 - B15", "B10-B13"},
    {&dotted, "3.10", -2, "3.012", "3.10"},
    {&dotted, "3.10", -2, "3.07", "3.07"},
    {&dotted, "3.10", -2, "03.12", "03.12"},
    {&letters, "x", -2, "B12", "B12"},
    // Sections of one letter with ":" chosen as the input range separator: the card check still
    // reads a hyphen between two locators as a range, and so both its ends move.
    {&letters_colon, "B10", -2, "B12-B15n", "B10-B13n"},
    {&letters_colon, "B10", -2, "B12-B15", "B10-B13"},
    {&letters_colon, "B10", -2, "B12 - B15", "B10-B13"},
    {&letters_colon, "B10", -2, "_B12-B15_", "_B10-B13_"},
    {&letters_colon, "B10", -2, "B5-B9n", "B5-B7"},
    {&letters_colon, "B10", -2, "B12-C3", "B10-C3"},
    {&letters_colon, "B10", -2, "B12:B15", "B10:B13"},
    {&letters_colon, "B10", -2, "B12n", "B10n"},
    {&letters_colon, "B10", 2, "B12-B15n", "B14-B17n"},
    {&letters_colon, "B10", 2, "B5-B15", "B5-B9,B12-B17"},
};

}  // namespace

TEST_F(Renumber, Locators) {
  for (const Case& c : cases) {
    use(*c.style);
    EXPECT_EQ(after(c.target, c.start, c.num), c.expected)
        << c.style->locator_style << " '" << c.style->multi_sep << "' " << c.start << " " << c.num
        << " on " << c.target;
  }
}

TEST_F(Renumber, LinesThatAreNoPageCardsStay) {
  use(single);
  const std::vector<std::string> lines = {"",       "   ",      "#a#12",   "a=b",     "a+b",
                                          "a<b",    "a<<b",     "a>b",     "just text", "#"};
  EXPECT_TRUE(renumber_lines(lines, "10", 3).changes.empty());
}

TEST_F(Renumber, IgnoredCardsWithUseIgnoredKeepTheirHashes) {
  use(single);
  use_ignored = true;
  const RenumberResult r = renumber_lines({"##a>b#12"}, "10", 3);
  ASSERT_EQ(r.changes.size(), 1u);
  EXPECT_EQ(*r.changes[0].text, "##a>b#15");
}

TEST_F(Renumber, RewrittenCardsAreWrittenCompact) {
  use(single);
  const std::vector<std::string> lines = {"  Smith,  John > early   life #4, 12 ", "a#4, 8"};
  const RenumberResult r = renumber_lines(lines, "10", 3);
  ASSERT_EQ(r.changes.size(), 1u);  // the second card moves nothing and keeps its blanks
  EXPECT_EQ(r.changes[0].line, 1);
  EXPECT_EQ(*r.changes[0].text, "Smith, John>early life#4,15");
}

TEST_F(Renumber, EmptiedCardsGoAndTheNextIsStillRenumbered) {
  use(single);
  const RenumberResult r = renumber_lines({"a#18", "b#17-19", "c#25"}, "20", -3);
  ASSERT_EQ(r.changes.size(), 3u);
  EXPECT_FALSE(r.changes[0].text);
  EXPECT_FALSE(r.changes[1].text);
  EXPECT_EQ(*r.changes[2].text, "c#22");
}

TEST_F(Renumber, UnsureRangesAreReported) {
  use(letters);
  const RenumberResult r = renumber_lines({"a#B5", "b#B5-C6"}, "C1", 2);
  EXPECT_EQ(r.unsure, std::vector<int>{2});
}

// Pages the rewrite cannot work on as typed stay so, and their cards are named to be looked at,
// but only where the run moves pages of their kind.
TEST_F(Renumber, PagesThatCannotBeReadAsTypedAreReported) {
  use(single);
  const std::vector<std::string> lines = {"a#_12_15", "b#1234567890123456789, 12", "c#_15-12_n",
                                          "d#_12_n", "e#_xii_15"};
  const RenumberResult inserted = renumber_lines(lines, "10", 3);
  EXPECT_EQ(inserted.unsure, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(inserted.changes.size(), 2u);
  EXPECT_EQ(*inserted.changes[0].text, "b#1234567890123456789,15");
  EXPECT_EQ(*inserted.changes[1].text, "d#_15_n");
  EXPECT_EQ(renumber_lines(lines, "v", 2).unsure, std::vector<int>{5});
  use(letters);
  const RenumberResult sections =
      renumber_lines({"f#B1234567890123456789, B12", "g#B5-B1234567890123456789"}, "B10", 2);
  EXPECT_EQ(sections.unsure, (std::vector<int>{1, 2}));
  ASSERT_EQ(sections.changes.size(), 1u);
  EXPECT_EQ(*sections.changes[0].text, "f#B1234567890123456789,B14");
}

TEST_F(Renumber, BadSectionsChangeNothing) {
  use(dotted);
  const std::vector<std::string> lines = {"a#3.5", "b#2A.4", "c#3.9"};
  EXPECT_THROW(renumber_lines(lines, "3.3", 2), renumber_error);
  try {
    renumber_lines(lines, "3.3", 2);
  } catch (const renumber_error& e) {
    EXPECT_NE(std::string(e.what()).find("Section numbers must be integers or uppercase letters."),
              std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Line 2"), std::string::npos);
  }
  // A bad insertion point is refused even before any card is read.
  EXPECT_THROW(renumber_lines({}, "AB.3", 2), renumber_error);
}

TEST_F(Renumber, NoMorePagesDeletedThanComeBefore) {
  use(single);
  EXPECT_THROW(renumber_lines({"a#12"}, "3", -3), renumber_error);
  EXPECT_NO_THROW(renumber_lines({"a#12"}, "3", -2));
  EXPECT_THROW(renumber_lines({"a#xii"}, "iii", -3), renumber_error);
  use(letters);
  EXPECT_THROW(renumber_lines({"a#B2-B9"}, "B3", -5), renumber_error);
}

// A heading named "xii" or "A1" and a web address ending in a roman numeral are links, not
// pages: no insertion or deletion point moves them.
TEST_F(Renumber, LinkLocatorsAreNeverRenumbered) {
  const std::vector<std::string> lines = {"a#xii", "b#A1", "c#https://example.org/ch,iv"};
  for (const char* style : {"heading", "url"}) {
    locator_style = style;
    for (const char* start : {"x", "A1", "ii"})
      for (int num : {2, -1})
        EXPECT_THROW(renumber_lines(lines, start, num), renumber_error)
            << style << " " << start << " " << num;
  }
}

// An empty heading level stands for the heading of the card above at that level: a rewritten
// card keeps every level it had, and a card of empty levels alone is renumbered like any other.
TEST_F(Renumber, EmptyHeadingLevelsAreKept) {
  use(single);
  const std::vector<std::string> lines = {"Apples>red>dark#5", ">green#12",     ">>pale#14",
                                          "Apples>>light#16",  "Apples>red>#18", ">#20",
                                          "Apples>#22",        " > red > #24",   ">>#26"};
  const RenumberResult r = renumber_lines(lines, "10", 3);
  std::vector<std::string> got;
  for (const RenumberedLine& c : r.changes) got.push_back(c.text.value_or("<gone>"));
  const std::vector<std::string> expected = {">green#15",       ">>pale#17", "Apples>>light#19",
                                             "Apples>red>#21", ">#23",      "Apples>#25",
                                             ">red>#27",       ">>#29"};
  EXPECT_EQ(got, expected);
  // Comments, whose first character other than blanks is "#", stay untouched.
  EXPECT_TRUE(renumber_lines({"  #12", " # see 12-15"}, "10", 3).changes.empty());
}

// A card whose locators the card check refuses as typed is not rewritten from the part of them
// that could be read: it stays as typed and is reported, whether its pages would move or go.
TEST_F(Renumber, CardsWithUnreadableLocatorsStayAsTyped) {
  use(single);
  const std::vector<std::string> lines = {"a#12-15-18", "b#5, 12-15-18, 20", "c#12a-15",
                                          "d#19-19-25", "e#12, 15"};
  const RenumberResult inserted = renumber_lines(lines, "10", 3);
  ASSERT_EQ(inserted.changes.size(), 1u);
  EXPECT_EQ(inserted.changes[0].line, 5);
  EXPECT_EQ(*inserted.changes[0].text, "e#15,18");
  EXPECT_EQ(inserted.unsure, (std::vector<int>{1, 2, 3, 4}));
  const RenumberResult deleted = renumber_lines({"d#18-19-19"}, "20", -3);
  EXPECT_TRUE(deleted.changes.empty()) << "the card is not taken out either";
  EXPECT_EQ(deleted.unsure, std::vector<int>{1});
}
