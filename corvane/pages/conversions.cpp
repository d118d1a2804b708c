// The two conversions of the locator rewrite: a kept page written back, and a section read as a
// number so that sections can be ordered.
#include <cctype>
#include <string>

#include "corvane/model/model.h"
#include "corvane/pages/pages.h"
#include "support/text/text.h"

namespace corvane {

std::string decrom(long long value, bool rom) {
  if (rom) return dec2rom(value);
  return std::to_string(value);
}

long long myint(const std::string& str) {
  // A whole number as the plain conversion reads it: white space around, an optional sign.
  const std::string t = text::trim(str);
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  bool digits = i < t.size();
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) digits = false;
  // Eighteen digits still fit; a longer section number is no section a book has.
  if (digits && t.size() - i <= 18) return std::stoll(t);
  if (str.size() == 1 && str[0] >= 'A' && str[0] <= 'Z') return (str[0] - 64) * 1000LL;
  throw renumber_error("Section numbers must be integers or uppercase letters.");
}

}  // namespace corvane
