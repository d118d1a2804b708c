// Section-and-page locators.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Checks locators made of a section and a page in both notations, a letter joined to the number
// (A12) and a section set off by a separator (3.12). Each test first calls use_multi to choose the
// notation and, where given, the range separator; the predicates and getters then read those
// globals. The same text therefore changes its meaning from one test to the next.
class ModelMulti : public ModelTest {};

struct Pred {
  std::string text;
  bool want;
};

void check(const char* name, bool (*fn)(std::string_view), const std::vector<Pred>& cases) {
  for (const auto& c : cases) EXPECT_EQ(fn(c.text), c.want) << name << "('" << c.text << "')";
}

TEST_F(ModelMulti, LetterNotation) {
  use_multi("");
  check("is_multi", is_multi, {{"3.12", false}, {"A12", false}});
  check("is_multirange", is_multirange, {{"3.12-3.15", false}});
  check("is_multi2", is_multi2, {{"A12", true}, {"A12 ", true}, {"AB12", false}, {"a12", false}});
  // Both ends must name their section, so "A12-15" is no range; blanks around the hyphen are
  // allowed.
  check("is_multirange2", is_multirange2,
        {{"A12-A15", true}, {"A12 - A15", true}, {"A12-15", false}});
  check("is_annot_m", is_annot_m,
        {{"A12n", true}, {"A12-A15n", true}, {"_A12_", true}, {"*A12-A15*", true},
         {"A12_n_", true}, {"A12", false}});
  // Sections of two letters pass here, although is_multi2 refuses "AB12".
  check("is_passim_m", is_passim_m, {{"A12-A15 passim", true}, {"AB12-AB15 passim", true}});
  EXPECT_EQ(get_annot_m("A12n"), "n");
  EXPECT_EQ(get_annot_m("_A12_"), "_");
}

TEST_F(ModelMulti, SectionNotation) {
  use_multi(".");
  // These texts were valid in letter notation; choosing a dot as separator makes the letter
  // patterns refuse them.
  check("is_multi2", is_multi2, {{"A12", false}});
  check("is_multirange2", is_multirange2, {{"A12-A15", false}});
  check("is_multi", is_multi,
        {{"3.12", true}, {"IV.3", true}, {"3.12 ", true}, {"3.12.4", false}, {"iv.3", false},
         {"3.12-3.15", false}});
  check("is_multirange", is_multirange,
        {{"3.12 - 3.15", true}, {"3.12-3.15", true}, {"3.12-15", false}});
  check("is_annot_m", is_annot_m,
        {{"3.12 - 3.15", false}, {" 3.12n ", true}, {"3.12_", false}, {"3.12.4", true},
         {"3.12n", true}, {"3.12-3.15n", true}, {"_3.12_", true}, {"*3.12-3.15*", true},
         {"_*3.12*_", true}, {"3.12_n_", true}, {"3.12-3.15 passim", true}});
  check("is_passim_m", is_passim_m, {{"3.12-3.15 passim", true}, {"3.12-3.15", false}});
  // A range with blanks round its hyphen gives no page at all, so callers must test the result
  // before using it.
  EXPECT_EQ(get_page_m("3.12 - 3.15"), std::nullopt);
  EXPECT_EQ(get_page_m("_3.12-3.15_"), opt_text("3.12-3.15"));
  EXPECT_EQ(get_page_m("3.12n"), opt_text("3.12"));

  // What comes back is the closing marks, not the opening ones: "_*3.12*_" gives "*_".
  const std::vector<std::pair<std::string, std::string>> annots = {
      {" 3.12n ", ""},         {"_3.12*", ""},   {"_*3.12*_", "*_"}, {"*_3.12_*", "_*"},
      {"%3.12%", "%"},         {"3.12.4", ""},   {"3.12n", "n"},     {"3.12_n_", "_n_"},
      {"3.12-3.15 passim", " passim"},           {"3.12", ""},
  };
  for (const auto& [in, want] : annots) EXPECT_EQ(get_annot_m(in), want) << in;
}

TEST_F(ModelMulti, ChosenRangeSeparator) {
  use_multi(".", ":");
  // The checks below mean nothing unless the chosen separator took effect, hence a stop here.
  ASSERT_EQ(input_range_sep, ":");
  check("is_multirange", is_multirange, {{"3.12:3.15", true}, {"3.12 : 3.15", true}});
  check("is_passim_m", is_passim_m, {{"3.12:3.15 passim", true}});
  // The annotation's first character excludes the hyphen, not R.
  check("is_annot_m", is_annot_m, {{"3.12:3.15", true}});
}

TEST_F(ModelMulti, SeparatorsWithPatternMeaningAreLiteral) {
  // In a pattern "*" means repetition and "(" opens a group. "3*12" must match while "3x12" and
  // "3.12" fail, which shows the separator is compared as a plain character.
  use_multi("*", "(");
  ASSERT_EQ(input_range_sep, "(");
  check("is_multi", is_multi, {{"3*12", true}, {"3x12", false}, {"3.12", false}});
  check("is_multirange", is_multirange, {{"3*12(3*15", true}, {"3*12-3*15", false}});
  EXPECT_EQ(get_annot_m("3*12n"), "n");
  EXPECT_EQ(get_annot_m("3*12]"), "]");
  // Set directly, without use_multi: is_multi has to follow the current value. "]" would close a
  // bracket expression early if it were put into one unescaped.
  multi_sep = "]";
  check("is_multi", is_multi, {{"3]12", true}});
  EXPECT_EQ(get_annot_m("3]12x"), "x");
}

}  // namespace
}  // namespace corvane::testing
