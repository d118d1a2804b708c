// The Replace text as the substitution template of a regular-expression replacement.
#include "corvane/find/find.h"

namespace corvane {

std::string replace_template(const std::string& replace_str) {
  std::string out;
  out.reserve(replace_str.size());
  for (std::size_t i = 0; i < replace_str.size(); ++i) {
    const char c = replace_str[i];
    if (c != '\\' || i + 1 == replace_str.size()) {
      out += c;
      continue;
    }
    const char next = replace_str[i + 1];
    const bool octal_follows =
        i + 2 < replace_str.size() && replace_str[i + 2] >= '0' && replace_str[i + 2] <= '7';
    // The engine reads a lone \0 as the character NUL, which nobody types into a card: it is
    // meant as the whole hit, as the searches' own dialect writes it. \00 and up stay octal.
    if (next == '0' && !octal_follows) {
      out += "\\g<0>";
    } else {
      // An escaped backslash is passed on whole, so that the 0 of \\0 stays a digit.
      out += c;
      out += next;
    }
    ++i;
  }
  return out;
}

}  // namespace corvane
