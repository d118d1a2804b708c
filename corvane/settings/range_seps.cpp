// The range separators in the forms that card reading and each output need.
#include "corvane/settings/settings.h"

namespace corvane {

namespace {

struct OutputSeps {
  const char* keyword;
  const char* str;
  const char* html;
  const char* rtf;
  const char* text;
};

// range_sep_rtf is used as a substitution template, so "\\\\endash " there writes "\endash ".
constexpr OutputSeps output_seps[] = {
    {"endash", "\u2013", "&#8211;", "\\\\endash ", "\u2013"},
    {"hyphen", "-", "-", "-", "-"},
    {"to", " to ", " to ", " to ", " to "},
};

}  // namespace

void set_range_seps() {
  // The typed separator may differ from "-" only for section-and-page locators; an empty
  // "other" separator would make every locator split wrongly, so it falls back to "-".
  bool other = locator_style == "multi" && input_sep != "hyphen" && !input_other.empty();
  input_range_sep = other ? input_other : std::string(1, '-');

  // range_sep only ever holds one of the keywords; anything else keeps the en dash forms.
  const OutputSeps* chosen = &output_seps[0];
  for (const auto& row : output_seps)
    if (range_sep == row.keyword) chosen = &row;
  range_sep_str = chosen->str;
  range_sep_html = chosen->html;
  range_sep_rtf = chosen->rtf;
  range_sep_text = chosen->text;
}

}  // namespace corvane
