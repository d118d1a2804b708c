// Page ranges: shortening for the built index, and lengthening of ranges typed short.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

// m() and n() serve as digit counts and as string positions, so both ends must hold only ASCII
// digits, which the patterns that fill them ensure.
struct Range {
  std::string first, second, annot;
  std::size_t m() const { return first.size(); }
  std::size_t n() const { return second.size(); }
  // Shortened at digit position k (counted from 1).
  std::string cut(std::size_t k, std::string_view joiner, bool with_annot = true) const {
    // With first "1234", second "1238" and k = 3, substr(2) leaves "38", giving 1234, the joiner,
    // then 38. Callers keep k within 1 to n().
    return first + std::string(joiner) + second.substr(k - 1) + (with_annot ? annot : "");
  }
};

// What the Chicago and Oxford rules share: a plain or annotated range of arabic pages.
std::optional<Range> prepare(std::string_view pages) {
  const std::string t = text::trim(pages);
  if (is_int(t) || is_annot_single(t)) return std::nullopt;
  std::string part = t, annot;
  // The annotation is split off first because the pattern below needs the second number to end the
  // text. cut() puts it back.
  if (is_annot(pages)) {
    part = get_page(pages);
    annot = get_annot(pages);
  }
  re::Match m = rx_match(rx<R"(([0-9]+)[\-–]([0-9]+)$)">(), part);
  if (!m) return std::nullopt;
  return Range{m.group(1), m.group(2), annot};
}

int two(std::string_view digits) { return (digits[0] - '0') * 10 + (digits[1] - '0'); }

}  // namespace

// Compares page numbers as text, so no length can overflow. Without leading zeros the longer
// number is the larger ("99" < "100"), and at equal length character order is numeric order. "007"
// equals "7", and "0" equals the empty text.
int compare_digits(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view s) {
    std::size_t p = s.find_first_not_of('0');
    return p == std::string_view::npos ? std::string_view() : s.substr(p);
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string compress_pages(std::string_view pages) {
  if (locator_style != "single") return std::string(pages);
  if (compression_style == "cms") return compress_pages_cms(pages);
  if (compression_style == "oxford") return compress_pages_oxford(pages);
  return std::string(pages);
}

std::string compress_pages_cms(std::string_view pages) {
  const std::string same(pages);
  std::optional<Range> r = prepare(pages);
  if (!r) return same;
  const std::string& a = r->first;
  const std::string& b = r->second;
  const std::size_t m = r->m(), n = r->n();
  // Besides applying the rule for low pages, this ensures that the first number has at least three
  // digits, which the m - 2 positions below rely on.
  if (compare_digits(a, "100") < 0) return same;
  if (a.substr(m - 2) == "00") return same;
  if (n > m) return same;
  // A change in the first two digits keeps the range whole: 1496-1504 stays as typed because 15 >
  // 14.
  if (((m == 4 && n == 4) || (m == 5 && n == 5)) && two(b) > two(a)) return same;
  if (a[m - 2] == '0') {  // 101 to 109, 201 to 209, ...
    // 101-108 first differs at k = 3 and keeps only "8"; 808-833 differs at k = 2 and keeps "33".
    for (std::size_t k = 1; k <= n; ++k)
      if (b[k - 1] > a[k - 1]) return r->cut(k, range_sep_str);
  }
  // A shortened second number keeps at least two digits.
  for (std::size_t k = 1; k + 1 <= n; ++k)
    if (b[k - 1] > a[k - 1] || k == n - 1) return r->cut(k, range_sep_str);
  // Reached only with a one-digit second number; with two or more digits the loop returns at k ==
  // n - 1 at the latest.
  return same;
}

std::string compress_pages_oxford(std::string_view pages) {
  const std::string same(pages);
  if (locator_style == "multi") return same;
  std::optional<Range> r = prepare(pages);
  if (!r) return same;
  const std::string& a = r->first;
  const std::string& b = r->second;
  const std::size_t m = r->m(), n = r->n();
  if (n > m) return same;
  if (m == 5 && n == 5 && two(b) > two(a)) return same;
  for (std::size_t k = 1; k <= n; ++k) {
    // A second number ending in 10 to 19 keeps its last two digits.
    if (n >= 2 && k == n - 1) {
      // For 114-118 this cuts at k = 2 and keeps "18", where the digit test below would keep only
      // "8".
      int last = two(b.substr(n - 2));
      if (last >= 10 && last <= 19) return r->cut(k, range_sep_str);
    }
    if (b[k - 1] > a[k - 1]) return r->cut(k, range_sep_str);
  }
  return same;
}

// Joins with a plain hyphen and has no rule for 10 to 19, so 114-118 becomes 114-8. A range with
// text after its last digit fails the pattern and comes back as typed.
std::string compress_pages_lexmora(std::string_view pages) {
  const std::string same(pages);
  if (locator_style == "multi") return same;
  const std::string t = text::trim(pages);
  if (is_int(t) || is_annot_single(t)) return same;
  re::Match mt = rx_match(rx<R"(([0-9]+)[\-–]([0-9]+)$)">(), t);
  if (!mt) return same;
  Range r{mt.group(1), mt.group(2), ""};
  if (r.n() > r.m()) return same;
  for (std::size_t k = 1; k <= r.n(); ++k)
    if (r.second[k - 1] > r.first[k - 1]) return r.cut(k, "-", false);
  return same;
}

std::string expand(std::string_view pages) {
  const std::string t = text::trim(pages);
  if (rx_match(rx<R"(^([_%\*]+)?[0-9]+([^\-0-9].*)?$)">(), t)) return std::string(pages);
  re::Match m = rx_match(rx<R"(^([_%\*]+)?([0-9]+)-([0-9]+)([^\-0-9].*)?$)">(), t);
  if (!m) return std::string(pages);
  const std::string prefix = m.group(1), first = m.group(2), tail = m.group(4);
  std::string second = m.group(3);
  // The missing leading digits are borrowed from the first number: in 123-28, "1" + "28" gives
  // 123-128.
  if (compression_in && second.size() < first.size())
    second = first.substr(0, first.size() - second.size()) + second;
  return prefix + first + "-" + second + tail;
}

}  // namespace corvane
