// Link targets, emphasis-marker pairs and the highest page.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

bool check_url(std::string_view url) {
  if (rx_match(rx<R"(%[^0-9a-f]|%.[^0-9a-f])", re::icase>(), url)) return false;
  // The link patterns nest repetitions; the match limits of the pattern layer keep a long
  // hostile text from running away, and such a text is then judged no link.
  static const std::string scheme_host =
      R"(^((https?|ftp):\/\/|file:\/\/\/?\/?)(?:(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?\.)+)"
      R"((?:[a-zA-Z]{2,6}\.?|[a-zA-Z0-9-]{2,}\.?)|localhost|\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})(?::\d+)?)";
  static const std::string path_query_fragment =
      R"((\/?[^ #\?&=]+(\/[^ #\?&=]+)*)?(\?[^\s\?=#&/]+(=[^ =#&/\?]+)?(&[^ =\?%#&/]+(=[^ =\?#&/]+))*)?)"
      R"((#([^#\s=&/\?])*)?$)";
  static const std::string host_only = scheme_host + R"(\/?$)";
  static const std::string full = scheme_host + path_query_fragment;
  static const re::Regex host_rx(host_only, re::icase);
  static const re::Regex full_rx(full, re::icase);
  static const re::Regex relative_rx(path_query_fragment, re::icase);
  return rx_match(host_rx, url) || rx_match(full_rx, url) || rx_match(relative_rx, url);
}

bool check_formatting(std::string_view pages) {
  if (pages.find_first_of("_*") == std::string_view::npos) return true;  // no marker runs
  const std::string t = text::trim(pages);
  re::Match m = rx_match(rx<R"(([_\*]+)?[^_\*]+?([_\*]+)?$)">(), t);
  if (!m) return true;
  const bool lead = m.has(1), trail = m.has(2);
  if (!lead && !trail) return true;
  if (!lead || !trail) return false;
  const std::string a = m.group(1), b = m.group(2);
  return (a == "*" && b == "*") || (a == "_" && b == "_") || (a == "_*" && b == "*_") ||
         (a == "*_" && b == "_*");
}

bool check_all_formatting(std::string_view str) {
  if (str.empty()) return true;
  if (str.find(',') == std::string_view::npos) return check_formatting(str);  // one part
  for (const std::string& part : text::split(str, ","))
    if (!check_formatting(part)) return false;
  return true;
}

bool check_max(std::string_view str) {
  if (locator_style != "single") return true;
  // A highest page that is no whole number sets no limit. The limit is read once per value of
  // the setting, not once per locator.
  // Per thread, as the threads that write a large page check locators too.
  thread_local std::string for_max, limit;
  thread_local bool ready = false, limited = false;
  if (!ready || for_max != max_page) {
    ready = true;
    for_max = max_page;
    limit = text::trim(max_page);
    limited = all_digits(limit);
  }
  if (!limited) return true;
  auto within = [&](std::string_view n) { return compare_digits(n, limit) <= 0; };
  const std::string t = trimmed(str);
  // The first run of digits followed by "-" and a digit is a range, both of whose numbers
  // count; otherwise a leading number does.
  auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  auto run_end = [&](std::size_t i) {
    while (digit(i)) ++i;
    return i;
  };
  for (std::size_t i = 0; i < t.size();) {
    if (!digit(i)) {
      ++i;
      continue;
    }
    const std::size_t j = run_end(i);
    if (j < t.size() && t[j] == '-' && digit(j + 1)) {
      const std::size_t k = run_end(j + 1);
      const std::string_view v(t);
      return within(v.substr(i, j - i)) && within(v.substr(j + 1, k - j - 1));
    }
    i = j;
  }
  if (digit(0)) return within(std::string_view(t).substr(0, run_end(0)));
  return true;
}

}  // namespace corvane
