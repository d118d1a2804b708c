// Cross-reference and structure checks: the exact message lines, in record and check order.
#include "pipeline_test_util.h"

using namespace pipeline_test;

// One row of the table: cards in the order an indexer types them, and the whole text the checks
// must leave behind. The comparison is on the full string, so a missing, extra or reordered line
// fails the row, as does a changed blank.
struct CheckCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and hold
  // nothing but letters, digits and underscores, as gtest demands.
  const char* name;
  std::vector<std::string> cards;
  std::string expected;
};

// Joins the fixture to the table, so SetUp and TearDown run around each row: a row starts with
// empty messages and the fixture's settings, whatever the row before it left.
class Checks : public PipelineTest, public ::testing::WithParamInterface<CheckCase> {};

// Runs the checks twice on one set of records, first plain and then with highlighting, and holds
// both runs to the same text.
TEST_P(Checks, GiveTheirMessageLines) {
  // The helper empties corvane::messages after parsing, so the text compared below comes from
  // check_entries alone and holds no reader's lines.
  std::vector<Entry> entries = read(GetParam().cards);
  corvane::check_entries(entries);
  EXPECT_EQ(corvane::messages, GetParam().expected);
  // The records are not changed by the checks, and highlighting changes no message line.
  EXPECT_EQ(entries, read(GetParam().cards));
  // The second run starts from empty text, so the next comparison sees what this run wrote and
  // nothing of the first.
  corvane::messages.clear();
  corvane::check_entries(entries, true);
  EXPECT_EQ(corvane::messages, GetParam().expected);
}

// Lines come record by record in card order; within a record, missing or circular targets come
// first, then see/see-also clashes, then the page checks, then the heading checks. A card gives
// one record per locator, so "A#1,2,3" draws its warning three times, while "X;Y" stays in one
// record and its targets are reported in turn. In "Pears=Plums; Apples" the blank after the
// semicolon stays in the printed target " Apples": the circle is reported for Pears but not for
// Apples. Keep the order when adding a check, or many rows change.
INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    ::testing::Values(
        CheckCase{"Empty", {}, ""},
        CheckCase{"MissingTarget",
                  {"Apples=Pears"},
                  "Warning: \"See\" cross-reference of \"Apples\" to non-existent entry "
                  "\"Pears\"\n"},
        CheckCase{"TargetDiffersInCase",
                  {"Apples+pears", "Pears#1", "Apples#2"},
                  "Warning: \"See also\" cross-reference of \"Apples\" to non-existent entry "
                  "\"pears\"\n"},
        CheckCase{"TargetNamingASubheading",
                  {"Apples<Fruit, red", "Fruit>red#1", "Fruit#2"},
                  "Warning: \"See under\" cross-reference of \"Apples\" to non-existent entry "
                  "\"Fruit, red\"\n"
                  "Warning: entry for \"Fruit\" has both pages and subentries.\n"},
        CheckCase{"TwoMissingTargetsOnTwoIdenticalCards",
                  {"A>b<<X;Y", "A>b<<X;Y", "A#1"},
                  "Warning: \"See also under\" cross-reference of \"A, b\" to non-existent "
                  "entry \"X\"\n"
                  "Warning: \"See also under\" cross-reference of \"A, b\" to non-existent "
                  "entry \"Y\"\n"
                  "Warning: \"See also under\" reference for \"A, b\" without a corresponding "
                  "entry specifying specific page number(s), or sub-headings\n"
                  "Warning: \"See also under\" cross-reference of \"A, b\" to non-existent "
                  "entry \"X\"\n"
                  "Warning: \"See also under\" cross-reference of \"A, b\" to non-existent "
                  "entry \"Y\"\n"
                  "Warning: \"See also under\" reference for \"A, b\" without a corresponding "
                  "entry specifying specific page number(s), or sub-headings\n"
                  "Warning: entry for \"A\" has both pages and subentries.\n"},
        CheckCase{"SeeToItself",
                  {"Apples=Apples"},
                  "Warning: Circular \"See\" cross-reference of \"Apples\" to \"Apples\"\n"},
        CheckCase{"CircleOfTwo",
                  {"Apples=Pears", "Pears=Apples"},
                  "Warning: Circular \"See\" cross-reference of \"Apples\" to \"Pears\"\n"
                  "Warning: Circular \"See\" cross-reference of \"Pears\" to \"Apples\"\n"},
        CheckCase{"CircleHiddenByABlank",
                  {"Apples=Pears", "Pears=Plums; Apples"},
                  "Warning: \"See\" cross-reference of \"Pears\" to non-existent entry "
                  "\"Plums\"\n"
                  "Warning: Circular \"See\" cross-reference of \"Pears\" to \" Apples\"\n"},
        CheckCase{"CircleFoundAsMiddlePiece",
                  {"Apples=Pears", "Pears=Plums;Apples;Figs", "Plums#1", "Figs#2"},
                  "Warning: Circular \"See\" cross-reference of \"Apples\" to \"Pears\"\n"
                  "Warning: Circular \"See\" cross-reference of \"Pears\" to \"Apples\"\n"},
        // Blanks around the separator are no part of the target.
        CheckCase{"MissingTargetTypedWithBlanks",
                  {"Pears = Apples", "Sage +  Thyme"},
                  "Warning: \"See\" cross-reference of \"Pears\" to non-existent entry "
                  "\"Apples\"\n"
                  "Warning: \"See also\" cross-reference of \"Sage\" to non-existent entry "
                  "\"Thyme\"\n"
                  "Warning: \"See also\" reference for \"Sage\" without a corresponding entry "
                  "specifying specific page number(s), or sub-headings\n"},
        CheckCase{"CircleTypedWithBlanks",
                  {"Fig = Grape", "Grape = Fig"},
                  "Warning: Circular \"See\" cross-reference of \"Fig\" to \"Grape\"\n"
                  "Warning: Circular \"See\" cross-reference of \"Grape\" to \"Fig\"\n"},
        CheckCase{"SeeAlsoIsNeverCircular", {"Apples=Pears", "Pears+Apples", "Pears#1"}, ""},
        CheckCase{"SeeClashesWithSeeAlso",
                  {"Apples=Pears", "Apples+Pears", "Pears#2"},
                  "Warning: \"See\" reference of Apples conflicts with a \"see also (under)\" "
                  "reference in another item.\n"
                  "Warning: \"See also\" reference of Apples conflicts with a \"see (under)\" "
                  "reference in another item.\n"
                  "Warning: \"See also\" reference for \"Apples\" without a corresponding entry "
                  "specifying specific page number(s), or sub-headings\n"},
        CheckCase{"NoClashAcrossLevels",
                  {"Apples=Pears", "Apples>Red+Pears", "Pears#1", "Apples>Red#2"},
                  "Heading \"Apples\" has no pages and a single subheading.\n"
                  "Heading \"Apples\" has no pages and a single subheading.\n"},
        CheckCase{"SeeAlsoOnRomanOnlyHeading",
                  {"A#iv", "A+B", "B#1"},
                  "Warning: \"See also\" reference for \"A\" without a corresponding entry "
                  "specifying specific page number(s), or sub-headings\n"},
        CheckCase{"SeeAlsoOnSubSubheading",
                  {"A>b>c+B", "B#1", "A#2", "A>b#3"},
                  "Warning: \"See also\" reference for \"A, b, c\" without a corresponding "
                  "entry specifying specific page number(s), or sub-headings\n"
                  "Warning: entry for \"A\" has both pages and subentries.\n"
                  "Warning: entry for \"A, b\" has both pages and subentries.\n"},
        // The reference-only subheading counts as a subheading for the see-also check.
        CheckCase{"SeeAlsoWithReferenceOnlySubheading",
                  {"A+B", "A>x=B", "B#1"},
                  "Heading \"A\" has no pages and a single subheading.\n"},
        CheckCase{"SeeWithPages",
                  {"A=B", "A#3", "B#1", "A=B"},
                  "Warning: \"See\" reference for \"A\" but there is also an entry specifying "
                  "specific page number(s)\n"
                  "Warning: \"See\" reference for \"A\" but there is also an entry specifying "
                  "specific page number(s)\n"},
        CheckCase{"SeeWithRomanPagesOnly", {"A=B", "A#iv", "B#1"}, ""},
        CheckCase{"PagesAndSubentriesOncePerLocator",
                  {"A#1,2,3", "A>b#4"},
                  "Warning: entry for \"A\" has both pages and subentries.\n"
                  "Warning: entry for \"A\" has both pages and subentries.\n"
                  "Warning: entry for \"A\" has both pages and subentries.\n"},
        CheckCase{"SingleSubheadingOncePerRecord",
                  {"A>beta#1", "A>beta#2", "A>beta>c#3"},
                  "Warning: entry for \"A, beta\" has both pages and subentries.\n"
                  "Heading \"A\" has no pages and a single subheading.\n"
                  "Warning: entry for \"A, beta\" has both pages and subentries.\n"
                  "Heading \"A\" has no pages and a single subheading.\n"
                  "Heading \"A\" has no pages and a single subheading.\n"},
        CheckCase{"SubheadingsDifferingInCase", {"A>beta#1", "A>Beta#2"}, ""},
        CheckCase{"SeeIsNoPageNumber",
                  {"A=B", "A>b#1", "B#2"},
                  "Heading \"A\" has no pages and a single subheading.\n"},
        CheckCase{"SingleSubSubheading",
                  {"A#1", "A>b>c#2", "A>x#3"},
                  "Warning: entry for \"A\" has both pages and subentries.\n"
                  "Heading \"A>b\" has no pages and a single subheading.\n"},
        CheckCase{"SubheadingWithPagesHasNoSingleSubSub", {"A#1", "A>b#1", "A>b>c#2", "A>x#3"},
                  "Warning: entry for \"A\" has both pages and subentries.\n"
                  "Warning: entry for \"A, b\" has both pages and subentries.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds 20000 records that share few headings, then adds two clashing cards. There is no time
// limit in the test; a check that scans the whole list for each record would show up as a very
// slow run.
TEST_F(PipelineTest, ChecksScaleToLargeIndexes) {
  // Many records under a handful of headings: hash lookups, not scans, answer the checks.
  std::vector<std::string> cards;
  // 50 and 7 have no common factor, so the first 350 cards already pair each heading with each of
  // the seven subheadings, and later cards repeat those pairs with new pages. No heading is left
  // with a single subheading, and pages sit on subheadings alone, so neither heading check
  // applies.
  for (int i = 0; i < 20000; ++i) cards.push_back("Heading " + std::to_string(i % 50) + ">sub " +
                                                  std::to_string(i % 7) + "#" +
                                                  std::to_string(i + 1));
  // The target exists and does not refer back, and Heading 1 has no pages of its own, just
  // subheadings, so this reference is neither missing, circular nor in conflict with a page
  // number.
  cards.push_back("Heading 1=Heading 2");
  std::vector<Entry> entries = read(cards);
  corvane::check_entries(entries);
  EXPECT_EQ(corvane::messages, "");
  // One clash among them is still found.
  cards.push_back("Heading 3>sub 3+Heading 4");
  // The heading pair already has pages: i = 3 gives "Heading 3>sub 3#4". The see-also card above
  // is therefore backed by a page and has an existing target, which leaves it the clash alone.
  // This card has three faults: no such target, the clash, and the pages.
  cards.push_back("Heading 3>sub 3=Nowhere");
  corvane::messages.clear();
  // Reads the full list again, because the records made earlier do not hold the two cards just
  // added.
  corvane::check_entries(read(cards));
  // One line for the see-also record, then three for the see record, in card order. The clash is
  // reported from both sides, and the subheading path is printed with a comma.
  EXPECT_EQ(corvane::messages,
            "Warning: \"See also\" reference of Heading 3, sub 3 conflicts with a \"see (under)\" "
            "reference in another item.\n"
            "Warning: \"See\" cross-reference of \"Heading 3, sub 3\" to non-existent entry "
            "\"Nowhere\"\n"
            "Warning: \"See\" reference of Heading 3, sub 3 conflicts with a \"see also "
            "(under)\" reference in another item.\n"
            "Warning: \"See\" reference for \"Heading 3, sub 3\" but there is also an entry "
            "specifying specific page number(s)\n");
}

// ---- Error-mark forms ------------------------------------------------------------------------

TEST_F(PipelineTest, ErrorMarkForms) {
  // A card and the shorter forms expected for it, in order from longest to shortest.
  struct Case {
    std::string card;
    std::vector<std::string> forms;
  };
  // The forms empty the heading levels from the left but keep the separators and the reference.
  // "A>b>c#5" loses A, then b, then c, giving ">b>c#5", ">>c#5" and ">>#5", so the depth can still
  // be read from the signs. A card with a main heading alone has no such form, and its list is
  // empty.
  std::vector<Case> cases = {{"A>b>c#5", {">b>c#5", ">>c#5", ">>#5"}},
                             {"A>b#5", {">b#5", ">#5"}},
                             {"A>b=E", {">b=E", ">=E"}},
                             {"A>b<<C", {">b<<C", "><<C"}},
                             {"A#5", {}}};
  // Vectors compare in order, so the sequence of the forms is tested along with their text; the
  // card is printed to identify a failing row.
  for (const Case& c : cases) EXPECT_EQ(corvane::error_mark_forms(c.card), c.forms) << c.card;
}
