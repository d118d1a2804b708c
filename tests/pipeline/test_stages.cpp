// The stages between reading and nesting: entry sort order, missing headings, combining, link
// normalization, locator parsing, ordering and rebuild.
#include "pipeline_test_util.h"

using namespace pipeline_test;
using corvane::PRange;

using Lines = std::vector<std::string>;

// ---- Entry sort order --------------------------------------------------------------------------

class SortOrder : public PipelineTest {};

// The expected order fixes the rank of the kinds for one heading: "<", then "=", then "#", then
// "<<", then "+". Within a kind the comparison differs. Targets after "=" go capitals first, so
// Zoo precedes apple, while targets after "+" ignore case, so apple precedes Zoo. Locators compare
// as text, which puts 10 before 9, and roman ones follow the arabic ones.
TEST_F(SortOrder, RecordsOfOneHeadingComeInKindOrder) {
  // The cards are shuffled within each kind as well as across kinds, so input order alone cannot
  // produce the expected result.
  Lines cards = {"A#10", "A+Zoo", "A#9", "A<<V", "A#x", "A=apple", "A#ix", "A=Zoo",
                 "A+apple", "A<U"};
  EXPECT_EQ(show_all(corvane::sort_entries(read(cards))),
            (Lines{"A<U", "A=Zoo", "A=apple", "A#10", "A#9", "A#ix", "A#x", "A<<V", "A+apple",
                   "A+Zoo"}));
}

// The heading outranks the locator at every level: B>c#1 has the smallest locator yet comes last,
// and A>b>c#2 follows A>b#3 because a heading precedes its own subheadings.
TEST_F(SortOrder, MainBeforeItsSubheadingsAndStableForEqualKeys) {
  std::vector<Entry> in = read({"B>c#1", "A>b>c#2", "A>b#3", "A#4", "A#4"});
  std::vector<Entry> sorted = corvane::sort_entries(in);
  EXPECT_EQ(show_all(sorted), (Lines{"A#4", "A#4", "A>b#3", "A>b>c#2", "B>c#1"}));
  // Equal records: card order decides.
  EXPECT_EQ(show_all(corvane::sort_entries(read({"A#4", "B#1", "A#4"}))),
            (Lines{"A#4", "A#4", "B#1"}));
}

// Headings whose keys are equal but whose texts differ (mark-up, text printed but not sorted,
// case) keep their records together, the text deciding between them: mixed by locator, each would
// be printed more than once with the other between.
TEST_F(SortOrder, HeadingsWithEqualKeysKeepTheirRecordsTogether) {
  // Where the keys tie, the raw text decides by character code: "*" comes before "a", "O" before
  // "{", and "A" before "a". The tie is settled level by level, so Apple>green precedes apple>blue
  // although blue would sort before green. Only when the whole heading text is the same does the
  // locator order the records.
  const struct {
    Lines cards, sorted;
  } cases[] = {
      {{"apple#3", "*apple*#2", "apple#1"}, {"*apple*#2", "apple#1", "apple#3"}},
      {{"A#4", "*A*#4"}, {"*A*#4", "A#4"}},
      {{"*A*#4", "A#4"}, {"*A*#4", "A#4"}},
      {{"Birds>{The }owls#40", "Birds>Owls#20", "Birds>{The }owls#12"},
       {"Birds>Owls#20", "Birds>{The }owls#12", "Birds>{The }owls#40"}},
      {{"apple>red#1", "Apple>green#2", "apple>blue#3"},
       {"Apple>green#2", "apple>blue#3", "apple>red#1"}},
      // Keys that differ keep their order: a shorter key still comes before a longer one.
      {{"owls#1", "owl#2", "owl bird#3"}, {"owl#2", "owl bird#3", "owls#1"}},
  };
  // The first card is printed on failure because the loop gives the cases no names of their own.
  for (const auto& c : cases)
    EXPECT_EQ(show_all(corvane::sort_entries(read(c.cards))), c.sorted) << c.cards.front();
}

// A record without a roman locator gets 0 in its key, and "i" converts to 1. Since no numeral
// gives a value below 1, 0 cannot collide with a real roman page, and the plain page stays in
// front.
TEST_F(SortOrder, MissingRomanSortsAsZero) {
  Entry page, rom;
  page.main = rom.main = "A";
  page.pages = "5";
  rom.rom = "i";
  EXPECT_EQ(corvane::entry_sort_key(page).rom, 0);
  EXPECT_EQ(corvane::entry_sort_key(rom).rom, 1);
  EXPECT_LT(corvane::entry_sort_key(page), corvane::entry_sort_key(rom));
}

// ---- Adding missing headings -------------------------------------------------------------------

struct HeadsCase {
  // Written in the card notation that read() takes, with ">" between heading levels and "#" before
  // a locator. The expected side uses the same notation as show_all() prints it.
  Lines cards;
  Lines expected;
};

class AddHeads : public PipelineTest, public ::testing::WithParamInterface<HeadsCase> {};

// A parent is added when the record just before does not already supply it, so the input has to be
// sorted first. The last case shows this: with C#6 between A>b#5 and A>d#7, a second bare A
// appears.
TEST_P(AddHeads, InsertsParentsWhereMissing) {
  EXPECT_EQ(show_all(corvane::add_heads(read(GetParam().cards))), GetParam().expected);
}

// Comparison is exact and goes from the top level down. After A#1, the card a>b#2 still needs its
// own "a", and after A>x>y#5 the card B>x>z#6 gets both B and B>x, because an equal "x" under
// another main heading is not the same parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddHeads,
    ::testing::Values(
        HeadsCase{{}, {}}, HeadsCase{{"A>b#1"}, {"A", "A>b#1"}},
        HeadsCase{{"A>b>c#1"}, {"A", "A>b", "A>b>c#1"}},
        HeadsCase{{"A#1", "A>b#2"}, {"A#1", "A>b#2"}},
        HeadsCase{{"A>b#1", "A>c#2"}, {"A", "A>b#1", "A>c#2"}},
        HeadsCase{{"A>b>c#1", "A>b>d#2"}, {"A", "A>b", "A>b>c#1", "A>b>d#2"}},
        HeadsCase{{"A>x>y#5", "B>x>z#6"}, {"A", "A>x", "A>x>y#5", "B", "B>x", "B>x>z#6"}},
        HeadsCase{{"A#1", "a>b#2"}, {"A#1", "a", "a>b#2"}},
        HeadsCase{{"A>b#5", "C#6", "A>d#7"}, {"A", "A>b#5", "C#6", "A", "A>d#7"}}));

// ---- Combining entries -------------------------------------------------------------------------

struct CombineCase {
  Lines cards;
  Lines expected;
};

class Combine : public PipelineTest, public ::testing::WithParamInterface<CombineCase> {};

// Only neighbours with the same heading text merge, so A#1, B#2, A#3 stays as three records, and A
// and a stay apart. Callers that want one record per heading must sort before combining.
TEST_P(Combine, MergesAdjacentRecordsOfOneHeading) {
  EXPECT_EQ(show_all(corvane::combine_entries(read(GetParam().cards))), GetParam().expected);
}

// Locators are joined as they come, and a repeat such as 5,5 is kept, since removing it belongs to
// the locator step. Targets are different: one already present is not added again, even when it
// stands inside a list, so B followed by "C; B; D" gives "B; C; D". A "+" target displaces an
// earlier "=" one, and "<<" displaces "<", while "=" can stand beside locators, as in A#5=B.
INSTANTIATE_TEST_SUITE_P(
    Cases, Combine,
    ::testing::Values(CombineCase{{}, {}}, CombineCase{{"A#3", "A#5", "A#iv"}, {"A#3,5,iv"}},
                      CombineCase{{"A#5", "A#5"}, {"A#5,5"}},
                      CombineCase{{"A+B", "A+B", "A+C"}, {"A+B; C"}},
                      CombineCase{{"A=B", "A+C"}, {"A+C"}},
                      CombineCase{{"A<B", "A<<C"}, {"A<<C"}},
                      CombineCase{{"A#5", "A=B"}, {"A#5=B"}},
                      CombineCase{{"A=B", "A=C", "A=B"}, {"A=B; C"}},
                      CombineCase{{"A=B; C", "A=C"}, {"A=B; C"}},
                      CombineCase{{"A=B", "A=B; C"}, {"A=B; C"}},
                      CombineCase{{"A+B;C", "A+C"}, {"A+B;C"}},
                      CombineCase{{"A+B", "A+C; B; D"}, {"A+B; C; D"}},
                      CombineCase{{"A<B", "A<C;D"}, {"A<B; C;D"}},
                      CombineCase{{"A#1", "a#2"}, {"A#1", "a#2"}},
                      CombineCase{{"A>b#1", "A>B#2"}, {"A>b#1", "A>B#2"}},
                      CombineCase{{"A#1", "B#2", "A#3"}, {"A#1", "B#2", "A#3"}}));

// The targets hold "+" and parentheses, which would carry a special meaning in a regular
// expression. The third target equals the first and is dropped; the second differs by one "+" and
// has to stay.
TEST_F(PipelineTest, CombineComparesTargetsLiterally) {
  // The records are filled in directly instead of through read(), so the targets reach
  // combine_entries exactly as written here.
  std::vector<Entry> in(3);
  for (Entry& e : in) e.main = "A";
  in[0].see = "C++ (language)";
  in[1].see = "C+ (language)";
  in[2].see = "C++ (language)";
  EXPECT_EQ(show_all(corvane::combine_entries(in)),
            (Lines{"A=C++ (language); C+ (language)"}));
}

// With the second argument true, combining works the other way round: each locator gets a record
// of its own, so "A#3,5" becomes A#3 and A#5.
TEST_F(PipelineTest, CombineKeepsEveryRecordApartByLocator) {
  std::vector<Entry> merged = corvane::combine_entries(read({"A#3,5", "A#iv"}), true);
  EXPECT_EQ(show_all(merged), (Lines{"A#3", "A#5", "A#iv"}));
  // The record still shows as A#iv although rom is empty, so after combining the numeral is no
  // longer held in that field.
  EXPECT_FALSE(merged[2].rom.has_value());
}

// add_heads supplies the bare A in front of A>b#1, which makes two records. Combining must leave
// the unused fields of the bare one unset.
TEST_F(PipelineTest, HeadingOnlyRecordMergesToHeadingsOnly) {
  std::vector<Entry> merged = corvane::combine_entries(corvane::add_heads(read({"A>b#1"})));
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(show(merged[0]), "A");
  // These are optionals, so the test is for presence. A field holding an empty string would count
  // as set and fail here.
  EXPECT_FALSE(merged[0].pages || merged[0].see || merged[0].also || merged[0].under ||
               merged[0].alsounder);
}

// ---- Link locators -----------------------------------------------------------------------------

TEST_F(PipelineTest, NormalizeLinksDropsRepeatedTargets) {
  // Both sides are optional, so a record without pages can be told apart from one whose pages are
  // empty.
  struct Case {
    std::optional<std::string> in, out;
  };
  // Targets are compared exactly as they stand between commas. In "a, a" the second piece is " a"
  // with its blank, so both stay, and "a,A" differs by case. Empty pieces count as targets too:
  // "a,,b," splits into a, empty, b, empty, and only the second empty one goes, leaving "a,,b".
  // The first appearance fixes the order, so "b,a,b,a" gives "b,a".
  std::vector<Case> cases = {{"a,b,a", "a,b"}, {"b,a,b,a", "b,a"}, {"a, a", "a, a"},
                             {"a,,b,", "a,,b"}, {"a,A", "a,A"},    {std::nullopt, std::nullopt},
                             {"x,y", "x,y"}};
  for (const Case& c : cases) {
    std::vector<Entry> v(1);
    v[0].main = "A";
    v[0].pages = c.in;
    corvane::normalize_links(v);
    EXPECT_EQ(v[0].pages, c.out) << c.in.value_or("<none>");
  }
}

// ---- Locator parsing and ordering --------------------------------------------------------------

struct ParseCase {
  std::string style, pages;
  // Each tuple holds type, start text, end text and annotation. Type 0 marks a roman locator and 1
  // any other; a single page has the same start and end.
  std::vector<std::tuple<int, std::string, std::string, std::optional<std::string>>> expected;
};

class ParseLocators : public PipelineTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseLocators, GivesKindBoundsAndAnnotation) {
  // The style and separator are settings of the library and not arguments, so they must be in
  // place before parse_pranges is called.
  corvane::locator_style = GetParam().style;
  if (GetParam().style == "multi") corvane::multi_sep = ".";
  std::vector<PRange> got = corvane::parse_pranges(GetParam().pages);
  // A hard assertion, because the loop below indexes the expected list by the positions of the
  // parsed one and would run past its end if more ranges came back.
  ASSERT_EQ(got.size(), GetParam().expected.size()) << GetParam().pages;
  for (std::size_t i = 0; i < got.size(); ++i) {
    auto [type, start, end, annot] = GetParam().expected[i];
    EXPECT_EQ(got[i].type, type) << GetParam().pages;
    EXPECT_EQ(got[i].start_text, start) << GetParam().pages;
    EXPECT_EQ(got[i].end_text, end) << GetParam().pages;
    EXPECT_EQ(got[i].annot, annot) << GetParam().pages;
  }
}

// Stands for a locator without any annotation, which is not equal to one holding an empty string.
const std::optional<std::string> none;

// Roman numerals come back as arabic digits here, so xii gives "12" with type 0. A marker pair
// without a note is reported as the annotation itself ("_" or "*_"), but when there is a note only
// the note is reported: "_12n_" gives "n". Leading zeros are dropped, while "0" and empty pieces
// give nothing. The result is sorted, roman first, then by start, then by end, so the last case
// yields iv, xii-xv, 12, 12-15. A descending range such as xv-xii keeps its bounds as typed.
INSTANTIATE_TEST_SUITE_P(
    Single, ParseLocators,
    ::testing::Values(
        ParseCase{"single", "12", {{1, "12", "12", none}}},
        ParseCase{"single", "12-15", {{1, "12", "15", none}}},
        ParseCase{"single", "12-15 passim", {{1, "12", "15", " passim"}}},
        ParseCase{"single", "12-15n", {{1, "12", "15", "n"}}},
        ParseCase{"single", "12n", {{1, "12", "12", "n"}}},
        ParseCase{"single", "_12_", {{1, "12", "12", "_"}}},
        ParseCase{"single", "_12-15_", {{1, "12", "15", "_"}}},
        ParseCase{"single", "*_12_*", {{1, "12", "12", "*_"}}},
        ParseCase{"single", "_12n_", {{1, "12", "12", "n"}}},
        ParseCase{"single", "_12-15n_", {{1, "12", "15", "n"}}},
        ParseCase{"single", "xii", {{0, "12", "12", none}}},
        ParseCase{"single", "xii-xv", {{0, "12", "15", none}}},
        ParseCase{"single", "xiin", {{0, "12", "12", "n"}}},
        // A roman range's annotation follows its last page; a marker wraps the whole range.
        ParseCase{"single", "xii-xvn", {{0, "12", "15", "n"}}},
        ParseCase{"single", "ix-xi (fig.)", {{0, "9", "11", " (fig.)"}}},
        ParseCase{"single", "ii-iv passim", {{0, "2", "4", " passim"}}},
        ParseCase{"single", "_xv-xii_", {{0, "15", "12", "_"}}},
        ParseCase{"single", "*_xii-xv_*", {{0, "12", "15", "*_"}}},
        // No roman range takes the en dash: it opens the note of the page before it.
        ParseCase{"single", "iv\u2013vin", {{0, "4", "4", "\u2013vin"}}},
        ParseCase{"single", "*iv\u2013vi*", {{0, "4", "4", "\u2013vi"}}},
        ParseCase{"single", "0", {}}, ParseCase{"single", "5,,", {{1, "5", "5", none}}},
        ParseCase{"single", "0123456789012345678901-123456789012345678902n",
                  {{1, "123456789012345678901", "123456789012345678902", "n"}}},
        ParseCase{"single",
                  "12-15,12,xii-xv,iv",
                  {{0, "4", "4", none}, {0, "12", "15", none}, {1, "12", "12", none},
                   {1, "12", "15", none}}}));

// The parts of a locator are compared as numbers, so 2.5 comes before 10.1 although "10.1" is
// smaller as text.
INSTANTIATE_TEST_SUITE_P(
    Multi, ParseLocators,
    ::testing::Values(ParseCase{"multi", "2.5-2.9", {{1, "2.5", "2.9", none}}},
                      ParseCase{"multi", "2.5n", {{1, "2.5", "2.5", "n"}}},
                      ParseCase{"multi", "_2.5_", {{1, "2.5", "2.5", "_"}}},
                      ParseCase{"multi", "2.5-2.9 passim", {{1, "2.5", "2.9", " passim"}}},
                      ParseCase{"multi", "10.1,2.5", {{1, "2.5", "2.5", none},
                                                      {1, "10.1", "10.1", none}}},
                      // A roman front-matter page is carried as its own text and sorts first.
                      ParseCase{"multi", "2.5,iv", {{0, "iv", "iv", none},
                                                    {1, "2.5", "2.5", none}}}));

// No separator is set in this test, so a leading letter marks the section.
TEST_F(PipelineTest, LetterSectionsWhenNoSeparator) {
  corvane::locator_style = "multi";
  std::vector<PRange> got = corvane::parse_pranges("A12-A15");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].start_text, "A12");
  EXPECT_EQ(got[0].end_text, "A15");
  // The letter and the page are folded into one number, to which A contributes 10000000 and the
  // page 12. Locators therefore order by section first and by page within it.
  EXPECT_EQ(got[0].start, 10000012);
}

TEST_F(PipelineTest, SeparatorOfPatternCharactersIsTakenLiterally) {
  // "]" and "^" would change the bracket expression if they entered it raw.
  for (std::string sep : {"]", "^", "\\", "|"}) {
    // Each pass replaces the separator, so the four characters are tried independently.
    corvane::locator_style = "multi";
    corvane::multi_sep = sep;
    // For "^" the text is "2^5n", which must come back as one locator "2^5" with the note "n".
    // Were the separator misread, the text could split in the wrong place or not match at all.
    std::vector<PRange> got = corvane::parse_pranges("2" + sep + "5n");
    ASSERT_EQ(got.size(), 1u) << sep;
    EXPECT_EQ(got[0].start_text, "2" + sep + "5") << sep;
    EXPECT_EQ(got[0].annot, std::optional<std::string>("n")) << sep;
  }
}

// ---- Rebuild -----------------------------------------------------------------------------------

struct RebuildCase {
  std::string pages;
  bool conflate;
  std::string expected;
  std::string range_sep = "\u2013";
  // Both defaulted members stand last, so most cases can leave them out. They are filled by
  // position, and a case that sets the compression has to spell out the range separator as well,
  // even when it is the default one.
  std::string compression = "off";
};

class RebuildSingle : public PipelineTest, public ::testing::WithParamInterface<RebuildCase> {};

std::string normalized(const std::string& pages) {
  std::vector<Entry> v(1);
  v[0].main = "A";
  v[0].pages = pages;
  corvane::normalize_entries(v);
  return v[0].pages.value_or("<none>");
}

TEST_P(RebuildSingle, MergesAndWritesBack) {
  // All three settings are assigned for every case, defaults included, so no case depends on what
  // the one before it used.
  corvane::conflate = GetParam().conflate;
  corvane::range_sep_str = GetParam().range_sep;
  corvane::compression_style = GetParam().compression;
  EXPECT_EQ(normalized(GetParam().pages), GetParam().expected)
      << GetParam().pages << " conflate " << GetParam().conflate;
}

// The preview normalizes the same pages again at every edit: each time under the settings then
// in force, never as an earlier run under other ones wrote them.
TEST_F(PipelineTest, TheSamePagesNormalizeAgainUnderEachChangeOfTheSettings) {
  // Needs sorting, dropping of the repeated 12 and a range of three-digit pages, so every setting
  // changed below leaves a visible trace in the output.
  const std::string pages = "112-118,12,12";
  corvane::conflate = false;
  corvane::compression_style = "off";
  corvane::range_sep_str = "\u2013";
  EXPECT_EQ(normalized(pages), "12,112\u2013118");
  // The same call again under unchanged settings: the repeat must give the same text as the first
  // run.
  EXPECT_EQ(normalized(pages), "12,112\u2013118");
  // Only the compression changes here, shortening 118 to 18 after 112. The steps below alter one
  // setting at a time, so a result kept under the wrong settings shows at the step that caused it.
  corvane::compression_style = "cms";
  EXPECT_EQ(normalized(pages), "12,112\u201318");
  corvane::range_sep_str = "-";
  EXPECT_EQ(normalized(pages), "12,112-18");
  corvane::compression_style = "off";
  EXPECT_EQ(normalized(pages), "12,112-118");
}

// Thousands of new pages texts at once (an index opened) are read on several threads; each must
// come out as it does read alone, whatever the settings, and so must texts met again.
TEST_F(PipelineTest, ManyPagesTextsNormalizeAsEachAlone) {
  // A mixture of plain pages, ranges, notes, roman numerals, mark-up, a zero, a padded number and
  // a word that is no page. What each one should become is not stated here, because the expected
  // texts come from reading each alone.
  const std::vector<std::string> pieces = {"12", "12-15", "13n", "iii", "ii-iv", "*13*", "_9_",
                                           "%4%", "12@", "012", "0", "12-15 passim", "xiv",
                                           "123-128", "7", "300-302", "bogus"};
  std::vector<std::string> texts;
  // Each text is a number from 1 to 997 followed by none to three of the pieces. For i = 5 that is
  // "6" and one piece at index 35 % 17 = 1, giving "6,12-15". Every fourth text is a bare number;
  // there are 3000 of those over 997 values, so the batch also holds repeats within itself.
  for (std::size_t i = 0; i < 12000; ++i) {
    std::string t = std::to_string(i % 997 + 1);
    for (std::size_t k = 0; k < i % 4; ++k) t += "," + pieces[(i * 7 + k * 3) % pieces.size()];
    texts.push_back(t);
  }
  for (bool conflate : {false, true}) {
    corvane::conflate = conflate;
    corvane::compression_style = conflate ? "cms" : "off";
    // Collected inside the loop because the expected forms depend on the settings just chosen. The
    // comparison is between batch and single reading; whether a form is right in itself is for the
    // tables to show.
    std::vector<std::string> alone;
    for (const std::string& t : texts) alone.push_back(normalized(t));
    // The forms kept from those readings go with a change of the settings and back.
    const std::string style = corvane::compression_style;
    corvane::compression_style = "oxford";
    // A run has to take place while the other style is in force; setting the style and putting it
    // back without a call would leave nothing to react to the change. The result is not needed.
    normalized("1");
    corvane::compression_style = style;
    for (int round = 0; round < 2; ++round) {  // the second meets every text again
      // Built anew for each round, since normalize_entries writes its result into the records and
      // a second round over them would start from texts already normalized.
      std::vector<Entry> all(texts.size());
      for (std::size_t i = 0; i < texts.size(); ++i) {
        all[i].main = "A" + std::to_string(i);
        all[i].pages = texts[i];
      }
      corvane::normalize_entries(all);
      // The results are matched by position, so the batch must also leave the records in their
      // order. The assertion stops at the first difference instead of reporting thousands.
      for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(all[i].pages.value_or("<none>"), alone[i])
            << texts[i] << " conflate " << conflate << " round " << round;
    }
  }
}

// Without conflate, only locators that share a page merge: 10-12 and 12-14 become 10–14, but 3,4,5
// stays. With it, consecutive pages join as well. A note may only end up at the end of a range, so
// 12,13n gives 12–13n while 12n,13 stays, and marked pages are not joined. The "@" is not printed,
// and 12@ joins like a plain 12. Bold italic is written back with its two markers in the other
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildSingle,
    ::testing::Values(
        RebuildCase{"12,12", false, "12"}, RebuildCase{"12-15,13", false, "12–15"},
        RebuildCase{"10-12,12-14", false, "10–14"}, RebuildCase{"13,5", false, "5,13"},
        RebuildCase{"7,iii", false, "iii,7"}, RebuildCase{"012", false, "12"},
        RebuildCase{"3,4,5", false, "3,4,5"}, RebuildCase{"10-12,13-14", false, "10–12,13–14"},
        RebuildCase{"3,4,5", true, "3–5"}, RebuildCase{"10-12,13-14", true, "10–14"},
        RebuildCase{"ii,iii,iv", true, "ii–iv"}, RebuildCase{"18-20,19", true, "18–20"},
        RebuildCase{"12,13n", true, "12–13n"}, RebuildCase{"12n,13", true, "12n,13"},
        RebuildCase{"12,*13*", true, "12,*13*"}, RebuildCase{"*12*,*13*", true, "*12*,*13*"},
        RebuildCase{"12,12n", true, "12n"}, RebuildCase{"12,13n", false, "12,13n"},
        RebuildCase{"12,12n", false, "12,12n"}, RebuildCase{"_*12*_", false, "*_12_*"},
        RebuildCase{"*_12_*", false, "_*12*_"}, RebuildCase{"_12_", false, "_12_"},
        RebuildCase{"%12%", false, "%12%"}, RebuildCase{"12@", false, "12"},
        RebuildCase{"11,12@", false, "11,12"}, RebuildCase{"11,12@", true, "11–12"},
        RebuildCase{"12-15 passim", false, "12–15 passim"},
        RebuildCase{"12-15", false, "12 to 15", " to "}, RebuildCase{"0", false, ""},
        // A page number too long for a machine integer still prints as typed.
        RebuildCase{"5,123456789012345678901234", false, "5,123456789012345678901234"},
        RebuildCase{"12-14,13-15 passim", true, "12–15 passim"},
        RebuildCase{"iv-vii", false, "iv–vii", "\u2013", "cms"}));

// Page numbers too long for a machine integer keep their own digits, in page order, and two of
// them stay apart unless they are the same page.
INSTANTIATE_TEST_SUITE_P(
    LongPageNumbers, RebuildSingle,
    ::testing::Values(
        RebuildCase{"99999999999999999998,99999999999999999999", false,
                    "99999999999999999998,99999999999999999999"},
        RebuildCase{"99999999999999999998,99999999999999999999", true,
                    "99999999999999999998,99999999999999999999"},
        RebuildCase{"123456789012345678901,99999999999999999999,5", false,
                    "5,99999999999999999999,123456789012345678901"},
        RebuildCase{"099999999999999999999,99999999999999999999", false, "99999999999999999999"},
        RebuildCase{"12345678901234567890123-12345678901234567890124", false,
                    "12345678901234567890123\u201312345678901234567890124"},
        RebuildCase{"5-99999999999999999999,7", false, "5\u201399999999999999999999"},
        RebuildCase{"5-99999999999999999999,8-99999999999999999998", false,
                    "5\u201399999999999999999999,8\u201399999999999999999998"},
        RebuildCase{"123456789012345678901n,7", false, "7,123456789012345678901n"},
        RebuildCase{"_123456789012345678901_", false, "_123456789012345678901_"},
        RebuildCase{"100-123456789012345678901 passim", false,
                    "100\u2013123456789012345678901 passim"},
        RebuildCase{"100000000000000000001-100000000000000000008", false,
                    "100000000000000000001\u20138", "\u2013", "cms"}));

// Notes that hold an en dash, as the card check takes them: the page keeps its note, and an en
// dash between blanks is such a note, not a range.
INSTANTIATE_TEST_SUITE_P(
    NotesWithEnDashes, RebuildSingle,
    ::testing::Values(RebuildCase{"45 (figs. 3\u20134),50", false, "45 (figs. 3\u20134),50"},
                      RebuildCase{"7 (1914\u201318)", false, "7 (1914\u201318)"},
                      RebuildCase{"12 \u2013 13", false, "12 \u2013 13"},
                      RebuildCase{"12n\u20133,5", false, "5,12n\u20133"},
                      RebuildCase{"112 (1914\u201318)", false, "112 (1914\u201318)", "\u2013",
                                  "cms"}));

// A note that holds a hyphen, as the card check takes it, stays whole with its page or range;
// only the hyphen right after the first page joins a range.
INSTANTIATE_TEST_SUITE_P(
    NotesWithHyphens, RebuildSingle,
    ::testing::Values(RebuildCase{"112-118 (1914-18)", false, "112\u2013118 (1914-18)"},
                      RebuildCase{"12-15 (fig. 2-3),5", false, "5,12\u201315 (fig. 2-3)"},
                      RebuildCase{"12-15n-2", false, "12\u201315n-2"},
                      RebuildCase{"_12-15_ (2-3)", false, "_12\u201315_ (2-3)"},
                      RebuildCase{"*12-15* (figs. 2-3)", false, "*12\u201315* (figs. 2-3)"},
                      RebuildCase{"_12_ (see 3-4)", false, "_12_ (see 3-4)"},
                      RebuildCase{"_12_ more-x", false, "_12_ more-x"},
                      RebuildCase{"12_n_ 2-3", false, "12_n_ 2-3"},
                      RebuildCase{"xii-xv (2-3)", false, "xii\u2013xv (2-3)"},
                      RebuildCase{"_xii_ (2-3)", false, "_xii_ (2-3)"},
                      RebuildCase{"*12*-15", false, "*12\u201315*"},
                      RebuildCase{"_12_-x", false, "_12_-x"},
                      RebuildCase{"*12*-15-18", false, "*12*-15-18"},
                      RebuildCase{"_12_-_15_", false, "_12\u201315_"},
                      RebuildCase{"_ii-v_ (2-3)", false, "_ii\u2013v_ (2-3)"},
                      RebuildCase{"112-118 (1914-18)", false, "112\u2013118 (1914-18)",
                                  "\u2013", "cms"}));

// Bold italic around an annotated page: the pair goes whole, the note stays, and the locator
// is written in bold italic as a pair without a note is.
INSTANTIATE_TEST_SUITE_P(
    BoldItalicNotes, RebuildSingle,
    ::testing::Values(RebuildCase{"*_12n_*", false, "_*12n*_"},
                      RebuildCase{"_*12n*_", false, "*_12n_*"},
                      RebuildCase{"*_12-15n_*", false, "_*12\u201315n*_"},
                      RebuildCase{"*_115-118n_*", false, "_*115\u201318n*_", "\u2013", "cms"},
                      RebuildCase{"*_12n_*,12n", false, "12n,_*12n*_"}));

// A page in two kinds of mark-up keeps both.
INSTANTIATE_TEST_SUITE_P(
    NestedMarkers, RebuildSingle,
    ::testing::Values(RebuildCase{"*%12%*", false, "*%12%*"},
                      RebuildCase{"_%12%_,5", false, "5,_%12%_"},
                      RebuildCase{"*%12%*,*%12%*", false, "*%12%*"}));

// A locator repeated exactly prints once; one that differs in note or mark-up stays.
INSTANTIATE_TEST_SUITE_P(
    Repeats, RebuildSingle,
    ::testing::Values(RebuildCase{"_12_,_12_", false, "_12_"},
                      RebuildCase{"45n,45n,46", false, "45n,46"},
                      RebuildCase{"*7*,*7*", false, "*7*"},
                      RebuildCase{"30-35 passim,30-35 passim", false, "30\u201335 passim"},
                      RebuildCase{"*_12n_*,*_12n_*", false, "_*12n*_"},
                      RebuildCase{"11,12n,12n", true, "11\u201312n"},
                      RebuildCase{"12n,12m,12", false, "12,12m,12n"},
                      RebuildCase{"_12_,*12*", false, "*12*,_12_"},
                      RebuildCase{"12-15n,12n", false, "12n,12\u201315n"}));

// The expected text is built with compress_pages itself, so this test checks that ranges are
// handed to it and not how it shortens them. It is given the range already written with an en
// dash, together with any note, while the single page 5 stays outside the call.
TEST_F(PipelineTest, ArabicRangesGoThroughTheCompressor) {
  for (std::string style : {"cms", "oxford"}) {
    corvane::compression_style = style;
    EXPECT_EQ(normalized("123-128,5"), "5," + corvane::compress_pages("123–128")) << style;
    EXPECT_EQ(normalized("12-15 passim"), corvane::compress_pages("12–15 passim")) << style;
  }
}

class RebuildMulti : public PipelineTest, public ::testing::WithParamInterface<RebuildCase> {};

// The compression of a case is not applied here, so giving one in this table would have no effect.
TEST_P(RebuildMulti, MergesAndWritesBack) {
  corvane::locator_style = "multi";
  corvane::multi_sep = ".";
  corvane::conflate = GetParam().conflate;
  corvane::range_sep_str = GetParam().range_sep;
  EXPECT_EQ(normalized(GetParam().pages), GetParam().expected)
      << GetParam().pages << " conflate " << GetParam().conflate;
}

// Locators are joined with a comma and a blank, unlike the single style. Pages count as
// consecutive only within a section, so 2.9 and 3.1 stay apart even with conflate. The last part
// is a whole number: 2.7-2.12 runs upward, and joined to 2.5-2.7 it gives 2.5–2.12. The zero in
// 2.20 must therefore survive. Bold italic keeps its marker order here, where the single style
// swaps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RebuildMulti,
    ::testing::Values(
        RebuildCase{"2.5,2.5", false, "2.5"}, RebuildCase{"2.5-2.9,2.7", false, "2.5–2.9"},
        RebuildCase{"2.5-2.7,2.7-2.12", false, "2.5–2.12"},
        RebuildCase{"2.5-2.9,2.7-2.12", false, "2.5–2.12"},
        RebuildCase{"10.1,2.5", false, "2.5, 10.1"},
        RebuildCase{"2.5,2.6,2.7", false, "2.5, 2.6, 2.7"},
        RebuildCase{"2.5,2.6,2.7", true, "2.5–2.7"}, RebuildCase{"2.9,3.1", true, "2.9, 3.1"},
        RebuildCase{"2.9,3.1", false, "2.9, 3.1"}, RebuildCase{"2.5,2.7", true, "2.5, 2.7"},
        RebuildCase{"2.18-2.20,2.19", true, "2.18–2.20"},
        RebuildCase{"2.12,2.13n", true, "2.12–2.13n"},
        RebuildCase{"2.12n,2.13", true, "2.12n, 2.13"},
        RebuildCase{"2.12,*2.13*", true, "2.12, *2.13*"},
        RebuildCase{"2.12,2.13n", false, "2.12, 2.13n"}, RebuildCase{"2.5,2.5n", true, "2.5n"},
        RebuildCase{"2.5,2.5n", false, "2.5, 2.5n"}, RebuildCase{"_*2.5*_", false, "_*2.5*_"},
        RebuildCase{"%2.5%", false, "%2.5%"}, RebuildCase{"2.4,2.5@", false, "2.4, 2.5"},
        RebuildCase{"2.4,2.5@", true, "2.4–2.5"},
        RebuildCase{"2.5-2.9", false, "2.5 to 2.9", " to "},
        RebuildCase{"2.5n,2.5n,_2.6_,_2.6_", false, "2.5n, _2.6_"}));

// In these styles the pieces are names and not pages, so they must pass through without being
// parsed as numbers. Only the repeated target goes, as in normalize_links, and the comma is
// written without a blank.
TEST_F(PipelineTest, LinkStylesKeepTheirTargetsInTheLocatorStep) {
  for (std::string style : {"url", "heading"}) {
    corvane::locator_style = style;
    EXPECT_EQ(normalized("Chapter two,Index,Chapter two"), "Chapter two,Index") << style;
  }
}

TEST_F(PipelineTest, RecordWithoutPagesIsLeftAlone) {
  std::vector<Entry> v(1);
  v[0].main = "A";
  v[0].see = "B";
  corvane::normalize_entries(v);
  // The field must stay unset and not become an empty string, or a record with only a reference
  // would seem to have locators.
  EXPECT_FALSE(v[0].pages.has_value());
  EXPECT_EQ(v[0].see, std::optional<std::string>("B"));
}
