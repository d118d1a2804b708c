// Locators of the "single" style: the predicates and getters.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Pins down how a plain page or roman locator is classified and then split into page and
// annotation. Tables of text and expected answer are run through the predicates and the getters.
// Both depend on the global locator_style, which these tests leave as the fixture sets it, except
// where the passim test switches it to show the effect.
class ModelLocators : public ModelTest {};

struct Pred {
  std::string text;
  bool want;
};

// Every row shares one source line, so the message carries the function name and the text to tell
// which row failed. EXPECT lets the remaining rows run.
void check(const char* name, bool (*fn)(std::string_view), const std::vector<Pred>& cases) {
  for (const auto& c : cases) EXPECT_EQ(fn(c.text), c.want) << name << "('" << c.text << "')";
}

TEST_F(ModelLocators, Predicates) {
  // Only lower case in strict notation passes: "mmmcmxcix" (3999) is accepted, "mmmm" and "iiii"
  // are not, although rom2dec gives both a value.
  check("is_rom", is_rom,
        {{"", true}, {"xii", true}, {"mmmcmxcix", true}, {"iv", true}, {"mmmm", false},
         {"iiii", false}, {"ic", false}, {"XIV", false}, {"vx", false}});
  check("is_int", is_int,
        {{"012", true}, {"12", true}, {"", false}, {"1 2", false}, {"12a", false},
         {"\u0661\u0662", false}});
  check("is_annot", is_annot,
        {{"12", false}, {"12-15", false}, {"12-", false}, {"_12_ more", true}, {"12n-3", false},
         {"12n\u20133", false}, {"12_*Fig 3*_", true}, {"12*_n_*", true}, {"12_n", false},
         {"_12n_", false}, {"12-15n", true}, {"15-12n", true}, {"12\u201315 n.3", true},
         {"12 (fig.)", true}, {"%12%", true}, {"*12-15*", true}, {"12-18 passim", true},
         {"12 - 15n", false}});
  check("is_annot_single", is_annot_single,
        {{"12n\u20133", true}, {"12-15n", false}, {"12_*Fig 3*_", true}, {"12*_n_*", true},
         {"12_n", false}, {"12", false}, {"_12_", true}, {"12 passim", true}, {"12_n_", true},
         {"12_n\u2013o_", true}});
  check("is_annot_formatted", is_annot_formatted,
        {{"_12n_", true}, {"_12_", false}, {"*12-15 n*", true}, {"12n", false}});
  check("is_annot_rom", is_annot_rom,
        {{"iiiin", false}, {"xiin", true}, {"xii-xvn", true}, {"xii", false},
         {"xii\u2013xvn", true}, {"_xii_", true}, {"xii_n_", true}, {"_xv-xii_", true},
         {"xv-xiin", true}, {"xii-xivn", true}, {"12n", false}});
}

TEST_F(ModelLocators, PassimFollowsTheStyle) {
  // Passim needs a range, so "12ff." fails where "12-18ff." passes. The range must be joined by a
  // bare hyphen: an en dash or blanks around the hyphen are refused.
  check("is_passim", is_passim,
        {{"12-18 passim", true}, {"12\u201318 passim", false}, {"12 - 18 passim", false},
         {"12-18", false}, {"12-18ff.", true}, {"12ff.", false}});
  locator_style = "multi";
  EXPECT_FALSE(is_passim("12-18 passim"));
}

struct Getter {
  std::string text, page, annot;
};

TEST_F(ModelLocators, GetPageAndGetAnnot) {
  // The two results need not add up to the text. "12-15n" splits cleanly into "12-15" and "n", but
  // "_12-15_" gives only the first page, "12", and "12-15-" gives "12-15" with "-15-", which
  // overlap.
  const std::vector<Getter> cases = {
      // Callers apply get_annot only to annotated locators; on a bare one the last rule
      // takes whatever follows the first character.
      {"12", "12", "2"},
      {"_12-15_", "12", "_"},
      {"xii-xvn", "xii-xv", "n"},
      {"passim", "passim", ""},
      {"", "", ""},
      {"%12%", "12", "%"},
      {"12 (fig.)", "12", " (fig.)"},
      {"12-15n", "12-15", "n"},
      {"12\u201315 n.3", "12\u201315", " n.3"},
      {"12_n_", "12", "_n_"},
      {"*_12_*", "12", "*_"},
      {"_*12*_", "12", "_*"},
      {"12-", "12", "-"},
      {"12-15-", "12-15", "-15-"},
      {"_xii_", "xii", "_"},
      {"xii", "xii", "i"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_page(c.text), c.page) << c.text;
    EXPECT_EQ(get_annot(c.text), c.annot) << c.text;
  }
}

TEST_F(ModelLocators, GetAnnotRom) {
  // A mark in front wins over what follows the number, so "_*12" gives "_*". Unlike get_annot,
  // which returns "2" for a bare "12", this getter finds nothing there; a bare "xii" still yields
  // "i".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xiin", "n"}, {"xii-12 fig", " fig"}, {"%12", "%"},  {"_12", "_"}, {"*12", "*"},
      {"_*12", "_*"}, {"12_*", "_*"},       {"12%", "%"},   {"12_", "_"}, {"12*", "*"},
      {"12", ""},     {"xii", "i"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(get_annot_rom(in), want) << in;
}

}  // namespace
}  // namespace corvane::testing
