/*
 * Checks how set_range_seps derives the input and output separators from other settings. These are
 * globals and no fixture resets them, so each test sets the values it depends on before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {
namespace {

struct InputCase {
  std::string locator_style, input_sep, input_other, expected;
};

TEST(SetRangeSeps, InputSeparatorFollowsMultiStyleOnly) {
  const std::vector<InputCase> cases = {
      {"single", "hyphen", "", "-"},
      {"single", "other", ";", "-"},
      {"url", "other", ":", "-"},
      {"heading", "other", ":", "-"},
      {"multi", "hyphen", ":", "-"},
      {"multi", "other", ":", ":"},
      {"multi", "other", "\u2013", "\u2013"},
      // An empty "other" separator would leave nothing to split locators on.
      {"multi", "other", "", "-"},
  };
  for (const auto& c : cases) {
    // range_sep stays endash in every row, yet most rows expect a hyphen: the separator for typed
    // ranges does not follow the one for output.
    locator_style = c.locator_style;
    input_sep = c.input_sep;
    input_other = c.input_other;
    range_sep = "endash";
    set_range_seps();
    EXPECT_EQ(input_range_sep, c.expected)
        << c.locator_style << " " << c.input_sep << " '" << c.input_other << "'";
  }
}

struct OutputCase {
  std::string range_sep, str, html, rtf, text;
};

TEST(SetRangeSeps, OutputFormsForEachChoice) {
  const std::vector<OutputCase> cases = {
      {"endash", "\u2013", "&#8211;", "\\\\endash ", "\u2013"},
      {"hyphen", "-", "-", "-", "-"},
      {"to", " to ", " to ", " to ", " to "},
  };
  locator_style = "single";
  for (const auto& c : cases) {
    range_sep = c.range_sep;
    set_range_seps();
    EXPECT_EQ(range_sep_str, c.str) << c.range_sep;
    EXPECT_EQ(range_sep_html, c.html) << c.range_sep;
    EXPECT_EQ(range_sep_rtf, c.rtf) << c.range_sep;
    EXPECT_EQ(range_sep_text, c.text) << c.range_sep;
    // Twice in a row gives the same values.
    set_range_seps();
    // The forms must be replaced on each call, not added to.
    EXPECT_EQ(range_sep_str, c.str);
    EXPECT_EQ(range_sep_rtf, c.rtf);
  }
}

TEST(SetRangeSeps, EndashRtfTemplateHoldsNineCharacters) {
  range_sep = "endash";
  set_range_seps();
  // Two backslashes, six letters and a space make 2 + 6 + 1 = 9. The space ends the RTF control
  // word, so a page number after it is not taken for its parameter.
  EXPECT_EQ(range_sep_rtf.size(), 9u);
  EXPECT_EQ(range_sep_rtf.substr(0, 2), "\\\\");
  EXPECT_EQ(range_sep_html.size(), 7u);
  EXPECT_EQ(range_sep_str, "\xE2\x80\x93");
}

}  // namespace
}  // namespace corvane
