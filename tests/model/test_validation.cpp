// Locator validation under each style.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// The defaults describe plain single page numbers. sep and range are passed on for "multi" alone;
// apply ignores them for the other styles.
struct Style {
  std::string style = "single";
  std::string sep = "";
  std::string range = "-";
  bool compression = false;
};

// Several locators that share one setup and one expected verdict.
struct ValCase {
  Style setup;
  std::vector<std::string> texts;
  bool want;
};

class ModelValidation : public ModelTest {
 protected:
  // Resets the model first, so that no row inherits separators or compression from the row before.
  // The compression flag is written last, since the reset would otherwise come after it.
  void apply(const Style& s) {
    reset_model_state();
    if (s.style == "multi") {
      use_multi(s.sep, s.range);
    } else {
      locator_style = s.style;
      set_range_seps();
    }
    compression_in = s.compression;
  }
};

// Each locator is checked alone, without splitting at commas.
TEST_F(ModelValidation, CheckPagesTable) {
  const Style single;
  const Style single_c{"single", "", "-", true};
  const Style dot{"multi", ".", "-", false};
  const Style colon{"multi", ".", ":", false};
  // An empty separator means the section letter stands directly before the number, as in A12.
  const Style letter{"multi", "", "-", false};
  // A range has to rise, so equal ends fail as well as falling ones, and both ends must be of one
  // kind: "x-12" is refused. With compression a short second end borrows the leading digits of the
  // first: 123-8 is read as 123-128 and 12-5 as 12-15, while 19-5 would be 19-15 and falls. Under
  // "multi" each end needs its section, so "3.12-15" fails, but lone roman numerals and empty text
  // still pass.
  const std::vector<ValCase> cases = {
      {single, {"12", "0", " 12 "}, true},
      {single, {"xii"}, true},
      {single, {"XII", "iiii"}, false},
      {single, {"_12_", "*12*", "_*12*_", "_12*"}, true},
      {single, {"%12%", "12n", "12 passim", "12_n_"}, true},
      {single, {"xiin"}, true},
      {single, {"12-15", "12-15n", "_12-15_"}, true},
      // A range has two ends; a third piece would vanish from the printed range.
      {single, {"12-15-18", "12-15-", "ii-iv-vi", "_12-15-18_", "12-15–18"}, false},
      {single, {"15-12", "12-12"}, false},
      {single, {"12 - 15", "12\u201315", "%12-15%"}, false},
      {single, {"xii-xv"}, true},
      {single, {"xv-xii"}, false},
      {single, {"x-12", "12-x"}, false},
      {single, {"iiii-v"}, false},
      {single, {"_xv-xii_", "xv-xiin"}, true},
      {single, {"123-8"}, false},
      {single_c, {"123-8", "12-5"}, true},
      {single_c, {"19-5"}, false},
      {single, {"", "   "}, true},
      {single, {"abc", "12a-15"}, false},
      // Numbers of any length compare by value.
      {single, {"99999999999999999999998-99999999999999999999999", "007-8"}, true},
      {single, {"99999999999999999999999-99999999999999999999998"}, false},
      {dot, {"3.12", "A.12"}, true},
      {dot, {"xii", "xiin", ""}, true},
      {dot, {"12"}, false},
      {dot, {"3.12.5", "3.12.5n"}, false},
      {dot, {"3.12-3.15", " 3.12-3.15", "3.12 - 3.15", "3.12-4.2"}, true},
      {dot, {"3.15-3.12", "3.12-3.12"}, false},
      {dot, {"3.12-15"}, false},
      {dot, {"xii-xv"}, false},
      {dot, {"3.12n", "_3.12_", "3.12-3.15n"}, true},
      {dot, {"3.15-3.12n"}, false},
      // Sections of several letters order among themselves and never break the check.
      {dot, {"IV.3-IV.5", "A.3-AB.1", "Z.9-AA.1"}, true},
      {dot, {"IV.5-IV.3", "AB.1-A.3"}, false},
      {colon, {"3.12:3.15", "3.12 : 3.15"}, true},
      {colon, {"3.12-3.15"}, false},
      {colon, {"3.15:3.12"}, false},
      {letter, {"A12"}, true},
      {letter, {"A12n"}, true},
      {letter, {"A12-A15", "A12 - A15", "A12-B3"}, true},
      {letter, {"A15-A12"}, false},
      {letter, {"12", "AB12"}, false},
      {letter, {"xii", ""}, true},
      {Style{"url"}, {"anything at all", "", "a b#c"}, true},
      {Style{"heading"}, {"%zz"}, true},
  };
  // The setup is applied once per row, and the calls to check_pages for its texts share that
  // state.
  for (const auto& c : cases) {
    apply(c.setup);
    for (const auto& t : c.texts)
      EXPECT_EQ(check_pages(t), c.want)
          << c.setup.style << " sep '" << c.setup.sep << "' range '" << c.setup.range
          << "' compression " << c.setup.compression << ": '" << t << "'";
  }
}

// The second argument asks for the link check. Blanks around a link are ignored, but one inside it
// fails; without the check the same text passes.
TEST_F(ModelValidation, LinkStylesCheckLinksWhenAsked) {
  for (const char* style : {"url", "heading"}) {
    locator_style = style;
    EXPECT_TRUE(check_pages(" http://localhost ", true)) << style;
    EXPECT_FALSE(check_pages("http://local host", true)) << style;
    EXPECT_TRUE(check_pages("http://local host", false)) << style;
    // A link with a comma is checked as two parts, each stripped.
    EXPECT_TRUE(check_all_pages("a.html, b.html", true)) << style;
    EXPECT_FALSE(check_all_pages("a.html, b c", true)) << style;
  }
}

// One bad piece fails the whole list. Empty pieces count as valid, so a trailing or doubled comma
// is accepted.
TEST_F(ModelValidation, CheckAllPages) {
  EXPECT_TRUE(check_all_pages(""));
  EXPECT_TRUE(check_all_pages("12, 14-15, xii"));
  EXPECT_FALSE(check_all_pages("12, 15-14"));
  EXPECT_TRUE(check_all_pages("12,"));
  EXPECT_TRUE(check_all_pages("12,,13"));
  // No range separator is given here, and the hyphen in "3.12-3.15" is accepted as one.
  use_multi(".");
  EXPECT_TRUE(check_all_pages("3.10, 3.12-3.15"));
  EXPECT_TRUE(check_all_pages(""));
  // Empty text passes even when links are to be checked.
  locator_style = "url";
  EXPECT_TRUE(check_all_pages("", true));
}

}  // namespace
}  // namespace corvane::testing
