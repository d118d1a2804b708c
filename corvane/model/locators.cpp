// Locators of the "single" style: pages, roman pages, ranges, annotations and emphasis markers.
// None of these strip white space; callers pass one locator already cut from the list.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"

namespace corvane {
using namespace model_detail;

// "^[0-9]+$": digits, where "$" also matches before one final line break.
bool is_int(std::string_view str) {
  if (!str.empty() && str.back() == '\n') str.remove_suffix(1);
  return all_digits(str);
}

namespace {

// Every form of an annotated locator opens with its number or with a marker.
bool opens_locator(std::string_view str, std::string_view number_chars) {
  return !str.empty() && (number_chars.find(str[0]) != std::string_view::npos || str[0] == '_' ||
                          str[0] == '*' || str[0] == '%');
}
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kRomanLetters = "ivxlcdm";

}  // namespace

bool is_rom(std::string_view str) {
  // The numeral pattern holds only these letters, and its "$" also matches before one final
  // line break: in a text that does not end in one, any other character rules it out.
  if (!str.empty() && str.back() != '\n' && str.find_first_not_of("mdclxvi") != std::string_view::npos)
    return false;
  return bool(rx_match(rx<R"(^m{0,3}(cm|cd|d?c{0,3})?(xc|xl|l?x{0,3})?(ix|iv|v?i{0,3})?$)">(), str));
}

bool is_annot(std::string_view str) {
  // An annotated page or range, a page or range wrapped in one marker pair, or a page followed
  // by a wrapped annotation. Each form needs a marker or a character after the number, so a
  // plain number is none.
  if (all_digits(str) || !opens_locator(str, kDigits)) return false;
  static const std::string pat =
      R"(^[0-9]+([\-–][0-9]+)?[^0-9\-–_%\*][^\-–_%\*]*$)"
      R"(|_[0-9]+([\-–][0-9]+)?_|\*[0-9]+([\-–][0-9]+)?\*|\*_[0-9]+([\-–][0-9]+)?_\*)"
      R"(|_\*[0-9]+([\-–][0-9]+)?\*_|%[0-9]+([\-–][0-9]+)?%)"
      R"(|[0-9]+_[^\-–_%\*]+_|[0-9]+\*[^\-–_%\*]+\*|[0-9]+\*_[^\-–_%\*]+_\*)"
      R"(|[0-9]+_\*[^\-–_%\*]+\*_|[0-9]+%[^\-–_%\*]+%)";
  static const re::Regex r(pat);
  return bool(rx_match(r, str));
}

bool is_annot_single(std::string_view str) {
  if (!opens_locator(str, kDigits)) return false;
  static const std::string pat =
      R"(^[0-9]+[^0-9\-–_%\*][^\-_%\*]*$)"
      R"(|_[0-9]+_|\*[0-9]+\*|\*_[0-9]+_\*|_\*[0-9]+\*_|%[0-9]+%)"
      R"(|[0-9]+_[^\-_%\*]+_|[0-9]+\*[^\-_%\*]+\*|[0-9]+\*_[^\-_%\*]+_\*)"
      R"(|[0-9]+_\*[^\-_%\*]+\*_|[0-9]+%[^\-_%\*]+%)";
  static const re::Regex r(pat);
  return bool(rx_match(r, str));
}

bool is_annot_formatted(std::string_view str) {
  re::Match m = rx_match(rx<R"([_\*]{1,2}([^\*_]+)[_\*]{1,2})">(), str);
  return m && is_annot(m.group(1));
}

bool is_annot_rom(std::string_view str) {
  if (!opens_locator(str, kRomanLetters)) return false;
  static const std::string pat =
      R"(^[ivxlcdm]+(-[ivxlcdm]+)?[^0-9ivxlcdm_%\*\-][^ivxlcdm_%\*\-]?[^\-_%\*]*$)"
      R"(|_[ivxlcdm]+(-[ivxlcdm]+)?_|\*[ivxlcdm]+(-[ivxlcdm]+)?\*)"
      R"(|\*_[ivxlcdm]+(-[ivxlcdm]+)?_\*|_\*[ivxlcdm]+(-[ivxlcdm]+)?\*_|%[ivxlcdm]+(-[ivxlcdm]+)?%)"
      R"(|[ivxlcdm]+_[^\-_%\*]+_|[ivxlcdm]+\*[^\-_%\*]+\*|[ivxlcdm]+\*_[^\-_%\*]+_\*)"
      R"(|[ivxlcdm]+_\*[^\-_%\*]+\*_|[ivxlcdm]+%[^\-_%\*]+%)";
  static const re::Regex r(pat);
  if (!rx_match(r, str)) return false;
  // Only the first run of roman letters must be a valid numeral.
  re::Match m = rx_match(rx<R"(([^ivxlcdm]+)?([ivxlcdm]+)[^ivxlcdm])">(), str);
  return m && is_rom(m.group(2));
}

bool is_passim(std::string_view str) {
  if (locator_style == "multi") return false;
  // A range of digits comes first.
  if (str.empty() || str[0] < '0' || str[0] > '9' || str.find('-') == std::string_view::npos)
    return false;
  return bool(rx_match(rx<R"(^[0-9]+-[0-9]+\s*([^\-0-9].*)\s*$)">(), str));
}

namespace {

// The patterns of get_page and get_annot for one character class; digits are tried first, then
// roman letters.
struct ClassPatterns {
  re::Regex page_or_range, marked_page, annotation, leading_marker, rest;
};

const ClassPatterns& class_patterns(int which) {
  auto make = [](const std::string& c) {
    return ClassPatterns{re::Regex("[" + c + "]+([\\-–][" + c + "]+)?"),
                         re::Regex(R"((%|_|\*|\*_|_\*)([)" + c + "]+)"),
                         re::Regex("^[" + c + "]+([\\-–][" + c + "]+)?([^\\-–" + c + "].*)"),
                         re::Regex(R"(^(%|_|\*|\*_|_\*)[)" + c + "]+"),
                         re::Regex("[" + c + "]+(.+)")};
  };
  static const ClassPatterns classes[] = {make("0-9"), make("ivxlcdm")};
  return classes[which];
}

}  // namespace

std::string get_page(std::string_view str) {
  for (int which : {0, 1}) {
    const ClassPatterns& p = class_patterns(which);
    if (re::Match m = rx_match(p.page_or_range, str)) return m.group(0);
    if (re::Match m = rx_match(p.marked_page, str)) return m.group(2);
  }
  return std::string(str);
}

std::string get_annot(std::string_view str) {
  for (int which : {0, 1}) {
    const ClassPatterns& p = class_patterns(which);
    if (re::Match m = rx_match(p.annotation, str)) return m.group(2);
    if (re::Match m = rx_match(p.leading_marker, str)) return m.group(1);
    if (re::Match m = rx_match(p.rest, str)) return m.group(1);
  }
  return std::string();
}

std::string get_annot_rom(std::string_view str) {
  if (re::Match m = rx_match(rx<R"(^[ivxlcdm]+(-[0-9]+)?([^\-0-9].*))">(), str)) return m.group(2);
  if (rx_match(rx<R"(^%[0-9]+)">(), str)) return "%";
  if (rx_match(rx<R"(^_[0-9]+)">(), str)) return "_";
  if (rx_match(rx<R"(^\*[0-9]+)">(), str)) return "*";
  // A page opened or closed by "_*" has that marker as its annotation.
  if (rx_match(rx<R"(^_\*[0-9]+)">(), str)) return "_*";
  if (rx_match(rx<R"(([0-9]+)(_\*$|_\*)$)">(), str)) return "_*";
  if (rx_match(rx<R"(([0-9]+)%$)">(), str)) return "%";
  if (rx_match(rx<R"(([0-9]+)_$)">(), str)) return "_";
  if (rx_match(rx<R"(([0-9]+)\*$)">(), str)) return "*";
  return std::string();
}

}  // namespace corvane
