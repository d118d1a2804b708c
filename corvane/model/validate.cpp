// Locator validation: which locator kinds each style accepts, and that a range ascends.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

bool check_single(const std::string& t, const std::string& c) {
  if (is_int(c) || is_rom(c) || is_annot_single(c) || is_annot_rom(c)) return true;
  re::Match m = rx_match(rx<R"(([_\*]+)?([0-9]+)-([0-9]+)(.+)?$)">(), t);
  if (!m) m = rx_match(rx<R"(^([_\*]+)?([ivxlcdm]+)-([ivxlcdm]+)(.+)?$)">(), t);
  if (!m) return false;
  // A range has two ends: what follows may annotate it, but a further "-" piece would be
  // dropped from the printed range without a word.
  if (m.has(4) && (m.group(4).starts_with("-") || m.group(4).starts_with("–"))) return false;
  const std::string a = m.group(2), b = m.group(3);
  if (is_int(a) && is_int(b)) return compare_digits(a, b) < 0;
  if (is_rom(a) && is_rom(b)) return rom2dec(a) < rom2dec(b);
  return false;  // 0 against 0: a mixed range never ascends
}

bool check_multi(const std::string& s, const std::string& t) {
  if (is_multi(t) || is_multi2(t) || is_rom(t) || is_annot_rom(t)) return true;
  if (!multi_sep.empty() && !contains(s, input_range_sep) && count_of(s, multi_sep) != 1)
    return false;
  if (!is_multirange(t) && !is_multirange2(t) && !is_annot_m(t)) return false;
  const bool section = !multi_sep.empty();
  const std::string p = section ? "[0-9A-Z]+" + lit(multi_sep) + "[0-9]+" : "[A-Z][0-9]+";
  const std::string joiner = section ? R"(\s*)" + lit(input_range_sep) + R"(\s*)" : R"(\s*-\s*)";
  re::Match m = rx_search("(" + p + ")(" + joiner + "(" + p + "))?", t);
  if (!m) return false;
  auto single = [&](const std::string& x) { return section ? is_multi(x) : is_multi2(x); };
  if (!m.has(3)) return single(m.group(1));
  if (single(m.group(1)) && single(m.group(3)))
    return normalize(m.group(1)) < normalize(m.group(3));
  return false;
}

}  // namespace

bool check_pages(std::string_view str, bool check_urls) {
  if (check_urls && locators_are_links()) return check_url(text::trim(str));
  if (locators_are_links()) return true;
  std::string s(str);
  if (compression_in && locator_style == "single") s = expand(s);
  const std::string t = trimmed(s);
  if (locator_style == "single") {
    // A plain page or a plain range of digits: the marker pattern below leaves the text as it
    // is, no locator kind matches a range, and the range rule compares the two numbers.
    if (all_digits(t)) return true;
    std::size_t dash = t.find('-');
    if (dash != std::string::npos && all_digits(std::string_view(t).substr(0, dash)) &&
        all_digits(std::string_view(t).substr(dash + 1)))
      return compare_digits(std::string_view(t).substr(0, dash),
                            std::string_view(t).substr(dash + 1)) < 0;
  }
  std::string c = t;
  if (re::Match m = rx_match(rx<R"(([_\*]+)?([^_\*\-]+?)([_\*]+)?$)">(), t)) c = text::trim(m.group(2));
  if (locator_style == "single") return check_single(t, c);
  return check_multi(s, t);
}

bool check_all_pages(std::string_view str, bool check_urls) {
  if (str.empty()) return true;
  if (str.find(',') == std::string_view::npos) return check_pages(str, check_urls);  // one part
  for (const std::string& part : text::split(str, ","))
    if (!check_pages(part, check_urls)) return false;
  return true;
}

}  // namespace corvane
