// Page order and roman numerals.
#include <climits>

#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

// Caps that keep section part + page inside a long long, whatever the digits.
constexpr long long page_cap = 900'000'000'000'000LL;      // 9e14
constexpr long long section_cap = 9'000'000'000'000LL;     // 9e12, times 100000
constexpr long long letters_cap = 90'000'000'000LL;        // 9e10, times 10000000

// A section of capital letters, or of letters and digits, that is not one letter: bijective
// base 26 (letters only) or base 36 (digits 1-10, letters 11-36) keeps "A" to "Z" at 1 to 26,
// places "AA" after "Z", and orders sections of one length by their characters.
long long section_letters_value(std::string_view sec) {
  bool letters_only = true;
  for (char c : sec) letters_only &= (c >= 'A' && c <= 'Z');
  const long long base = letters_only ? 26 : 36;
  long long v = 0;
  for (char c : sec) {
    long long d = (c >= 'A' && c <= 'Z') ? (letters_only ? c - 'A' + 1 : c - 'A' + 11)
                                         : (c - '0' + 1);
    if (v > (letters_cap - d) / base) return letters_cap;
    v = v * base + d;
  }
  return v;
}

struct RomanPart {
  std::string_view text;
  long long value;
};
// Each two-letter subtractive part comes before the letter that it ends with.
constexpr RomanPart roman_parts[] = {{"cm", 900}, {"m", 1000}, {"cd", 400}, {"d", 500},
                                     {"xc", 90},  {"c", 100},  {"xl", 40},  {"l", 50},
                                     {"ix", 9},   {"x", 10},   {"iv", 4},   {"v", 5},
                                     {"i", 1}};
constexpr RomanPart roman_desc[] = {{"m", 1000}, {"cm", 900}, {"d", 500}, {"cd", 400},
                                    {"c", 100},  {"xc", 90},  {"l", 50},  {"xl", 40},
                                    {"x", 10},   {"ix", 9},   {"v", 5},   {"iv", 4},
                                    {"i", 1}};

// Above the value of every roman numeral that is_rom accepts (at most 3999, and 4000 for the
// empty text).
constexpr long long roman_floor = 10000;

}  // namespace

long long normalize(std::string_view str) {
  if (is_int(str)) return digits_value(str, LLONG_MAX);
  // Roman front matter comes before every section page and, among itself, in ascending order:
  // the numeral's value is moved below zero, not negated.
  if (is_rom(str) && locator_style == "multi") return rom2dec(str) - roman_floor;
  if (!is_multi(str) && !is_multi2(str)) return 0;
  re::Match m = multi_sep.empty()
                    ? rx_match(rx<R"(^([A-Z])([0-9]+)$)">(), str)
                    : rx_match("^([0-9A-Z]+)" + lit(multi_sep) + "([0-9]+)$", str);
  if (!m) return 0;
  const std::string sec = m.group(1), page = m.group(2);
  long long part;
  if (is_int(sec))
    part = digits_value(sec, section_cap) * 100000;
  else if (sec.size() == 1)
    part = (sec[0] - 64) * 10000000LL;
  else
    part = section_letters_value(sec) * 10000000LL;
  return part + digits_value(page, page_cap);
}

long long rom2dec(std::string_view str) {
  if (str.empty()) return 4000;
  re::Match m = rx_match(rx<R"((_|\*|\*_|_\*|%)?([ivxlcdm]+))">(), str);
  if (!m) {
    lg::error("rom2dec: Invalid argument \"" + std::string(str) + "\" passed to rom2dec.");
    return 0;
  }
  std::string numeral = m.group(2);
  long long total = 0;
  for (const RomanPart& part : roman_parts) {
    std::size_t n = count_of(numeral, part.text);
    if (n == 0) continue;
    total += static_cast<long long>(n) * part.value;
    numeral = text::replace_all(numeral, part.text, "");
    if (numeral.empty()) break;
  }
  return total;
}

std::string dec2rom(long long num) {
  std::string out;
  for (const RomanPart& part : roman_desc) {
    if (num < part.value) continue;
    long long n = num / part.value;
    for (long long i = 0; i < n; ++i) out += part.text;
    num -= n * part.value;
  }
  return out;
}

}  // namespace corvane
