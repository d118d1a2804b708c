// Section-and-page locators of the "multi" style. The patterns take multi_sep (S) and
// input_range_sep (R) literally; each is compiled once per distinct pattern text, so a changed
// setting gives a new pattern and the old one is never used for it.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

bool section_notation() { return !multi_sep.empty(); }
std::string S() { return lit(multi_sep); }
std::string R() { return lit(input_range_sep); }
// One locator: a section, S and a page, or one capital letter glued to its page.
std::string P() { return section_notation() ? "[0-9A-Z]+" + S() + "[0-9]+" : "[A-Z][0-9]+"; }

// The range form of is_annot_m: no white space around the joiner.
std::string Q() {
  return section_notation() ? P() + "(" + R() + P() + ")?" : P() + "(-" + P() + ")?";
}

// Bracket expressions of get_annot_m. An empty R excludes nothing.
std::string annot_first_class() {
  std::string chars = "0-9" + R() + (section_notation() ? S() : "");
  return "[^" + chars + "]";
}
std::string annot_rest_class() { return input_range_sep.empty() ? "." : "[^" + R() + "]"; }

const std::string markers = R"((_|\*|%|\*_|_\*))";

}  // namespace

bool is_multi(std::string_view str) {
  if (!section_notation()) return false;
  if (!contains(str, input_range_sep) && count_of(str, multi_sep) != 1) return false;
  return bool(rx_match("^[0-9A-Z]+" + S() + R"([0-9]+\s*$)", str));
}

bool is_multi2(std::string_view str) {
  if (section_notation()) return false;
  return bool(rx_match(rx<R"(^[A-Z][0-9]+\s*$)">(), str));
}

bool is_multirange(std::string_view str) {
  if (!section_notation()) return false;
  return bool(rx_match(std::string("^") + P() + R"(\s*)" + R() + R"(\s*)" + P() + R"(\s*$)", str));
}

bool is_multirange2(std::string_view str) {
  if (section_notation()) return false;
  return bool(rx_match(std::string("^") + P() + R"(\s*-\s*)" + P() + R"(\s*$)", str));
}

bool is_annot_m(std::string_view str) {
  std::string t = text::trim(str);
  const std::string q = Q();
  // A lone marker after the locator is not an annotation.
  if (re::Match m = rx_match(std::string("^") + q + R"(([^\-0-9][^\-]*)$)", t); m && !is_format(m.group(2)))
    return true;
  static constexpr std::pair<std::string_view, std::string_view> pairs[] = {
      {"_", "_"}, {"\\*", "\\*"}, {"\\*_", "_\\*"}, {"_\\*", "\\*_"}, {"%", "%"}};
  for (const auto& [open, close] : pairs)
    if (rx_match(std::string("^") + std::string(open) + q + std::string(close) + "$", t)) return true;
  return false;
}

bool is_passim_m(std::string_view str) {
  const std::string tail = R"([0-9]+\s*([^\-0-9].*)\s*$)";
  if (section_notation())
    return bool(rx_match("^[0-9A-Z]+" + S() + "[0-9]+" + R() + "[0-9A-Z]+" + S() + tail, str));
  return bool(rx_match("^[A-Z]+[0-9]+" + R() + "[A-Z]+" + tail, str));
}

opt_text get_page_m(std::string_view str) {
  re::Match m = rx_match(std::string("^") + markers + "?(" + P() + "(" + R() + P() + R"()?)([^\-0-9][^\-]*)?$)",
                         str);
  if (!m) return std::nullopt;
  return m.group(2);
}

std::string get_annot_m(std::string_view str) {
  const std::string p = P();
  const std::string range = R"((\s*)" + R() + R"(\s*)" + p + ")?";
  if (re::Match m = rx_match(std::string("^") + p + range + "(" + annot_first_class() + annot_rest_class() +
                                 "*)$",
                             str))
    return m.group(2);
  if (re::Match m = rx_match(std::string("^") + markers + p + range + markers + "$", str)) {
    const std::string open = m.group(1), close = m.group(3);
    if ((open == "*" || open == "_" || open == "%") && close == open) return open;
    if (open == "_*" && close == "*_") return "*_";
    if (open == "*_" && close == "_*") return "_*";
  }
  return std::string();
}

}  // namespace corvane
