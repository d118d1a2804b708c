// Mark-up to plain text, and section elision in section-and-page ranges.
#include "export_test_util.h"

namespace corvane::testing {
namespace {

using Decorate = ExportTest;

TEST_F(Decorate, AbsentGivesEmpty) { EXPECT_EQ(text_decorate(std::optional<std::string>()), ""); }

// A paired code goes only when it encloses something, so 5*, ** and @@ stay. The two underscores
// of snake_case_name pair up and vanish, while the single one in a_b is kept. Text between carets
// is dropped along with them. The prefixes count only at the start, !n: before $:, so "$:!1:"
// loses just its "$:".
TEST_F(Decorate, CodesReduceToTheirText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"*Smith*, _John_", "Smith, John"},
      {"_*Jazz*_", "Jazz"},
      {"*_Jazz_*", "Jazz"},
      {"%unesco%", "unesco"},
      {"{The} Hague", "The Hague"},
      {"St^aint^ Louis", "St Louis"},
      {"!2:Preface", "Preface"},
      {"$:Other topics", "Other topics"},
      {"Costs $:total", "Costs $:total"},
      {"!1:$:Both", "Both"},
      {"$:!1:Only sort-last", "!1:Only sort-last"},
      {"@abc@", "\u200f" "abc" "\u200e"},
      {"5*", "5*"},
      {"**", "**"},
      {"a_b", "a_b"},
      {"@@", "@@"},
      {"snake_case_name", "snakecasename"},
      {"{^x^}", "{}"},
      {"plain words", "plain words"},
      {"a _b_ c", "a b c"},
      {"caf\u00e9 _na\u00efve_", "caf\u00e9 na\u00efve"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_decorate(c.in), c.out) << c.in;
}

struct ElideCase {
  const char* in;
  const char* out;
  // From here on the members may be left out of a case, but they are positional: a case that sets
  // range_sep has to spell out multi_sep first.
  const char* multi_sep = ".";
  const char* range_sep = "endash";
  bool elide_sec = true;
  const char* locator_style = "multi";
};

class Elide : public ExportTest {
 protected:
  void run(const std::vector<ElideCase>& cases) {
    for (const ElideCase& c : cases) {
      reset();
      locator_style = c.locator_style;
      multi_sep = c.multi_sep;
      range_sep = c.range_sep;
      elide_sec = c.elide_sec;
      // Has to stay between the assignment of range_sep and the call of elide.
      set_range_seps();
      EXPECT_EQ(elide(c.in), c.out) << c.in << " sep=" << c.multi_sep;
    }
  }
};

// The section ends at the first separator, so 12.3.1–12.3.9 loses only "12." and ends in 3.9. In a
// chain of three pages only the last is shortened. A comma comes out with one blank after it, even
// at the end of the text.
TEST_F(Elide, RangesWithinOneSection) {
  run({
      {"3.12\u20133.15, 4.2", "3.12\u201315, 4.2"},
      {"3.12\u20134.15", "3.12\u20134.15"},
      {"12,  3.1\u20133.4", "12, 3.1\u20134"},
      {"3.12,3.15", "3.12, 3.15"},
      {"12.3.1\u201312.3.9", "12.3.1\u20133.9"},
      {"3.12n\u20133.15n", "3.12n\u201315n"},
      {"*3.12\u20133.15*", "*3.12\u201315*"},
      {"3.12\u20133.15\u20133.18", "3.12\u20133.15\u201318"},
      {"xii\u2013xv", "xii\u2013xv"},
      {"12\u201315", "12\u201315"},
      {"", ""},
      {"12,", "12, "},
  });
}

// With an empty multi_sep the letter before the number acts as the section. Under "hyphen" an en
// dash joins no range, so A12–A15 stays whole.
TEST_F(Elide, OtherSeparators) {
  run({
      {"A12\u2013A15", "A12\u201315", ""},
      {"A12\u2013B3", "A12\u2013B3", ""},
      {"AB12\u2013CB15", "AB12\u201315", ""},
      {"12\u201315", "12\u201315", ""},
      {"3-12\u20133-15", "3-12\u201315", "-"},
      {"3.12 to 3.15", "3.12 to 15", ".", "to"},
      {"A12\u2013A15", "A12\u2013A15", "", "hyphen"},
      {"A12-A15", "A12-15", "", "hyphen"},
  });
}

// Without elide_sec or the multi style the text comes back untouched, down to the two blanks after
// its comma.
TEST_F(Elide, InactiveLeavesTextAlone) {
  run({
      {"3.12\u20133.15,  4.2", "3.12\u20133.15,  4.2", ".", "endash", false},
      {"3.12\u20133.15,  4.2", "3.12\u20133.15,  4.2", ".", "endash", true, "single"},
      {"A12\u2013A15", "A12\u2013A15", "", "endash", true, "url"},
  });
}

}  // namespace
}  // namespace corvane::testing
