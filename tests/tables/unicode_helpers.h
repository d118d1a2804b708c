// Unicode facts for the table tests, taken from ICU so that the tables are checked against a
// source other than the one they were written from.
#pragma once

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace tables_test {

// Converts between UTF-8 text, code points and Unicode names, and splits and rejoins those names.
// A table test typically takes a key through code_points, unicode_name and words, then joins the
// part it needs.
inline std::vector<UChar32> code_points(const std::string& text) {
  std::vector<UChar32> points;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    UChar32 c;
    // Moves i past the whole sequence it reads, which also ends the loop.
    U8_NEXT(text.data(), i, length, c);
    points.push_back(c);  // a malformed sequence shows as a negative value
  }
  return points;
}

// Four bytes hold the longest UTF-8 sequence. The buffer has no terminator, so the length is
// passed on; a value that cannot be encoded gives an empty string.
inline std::string utf8(UChar32 c) {
  char buffer[4];
  int32_t length = 0;
  UBool error = false;
  U8_APPEND(buffer, length, 4, c, error);
  return error ? std::string() : std::string(buffer, length);
}

// Empty when ICU reports a failure or the code point has no name.
inline std::string unicode_name(UChar32 c) {
  char buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, buffer, sizeof buffer, &status);
  return U_SUCCESS(status) ? std::string(buffer, length) : std::string();
}

// Four digits is a minimum: 0xE9 gives "00E9", but 0x1F600 gives "1F600".
inline std::string hex4(UChar32 c, bool upper) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, upper ? "%04X" : "%04x", static_cast<unsigned>(c));
  return buffer;
}

// Never returns an empty vector: an empty name gives one empty word, so callers may read element
// 0.
inline std::vector<std::string> words(const std::string& name) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : name) {
    if (ch == ' ') {
      out.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  out.push_back(word);
  return out;
}

inline std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " ") + part;
  return out;
}

// The cast matters because std::tolower is undefined for negative char values other than EOF.
inline std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

inline std::string capitalized(const std::string& word) {
  std::string out = lower(word);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// True for empty text.
inline bool is_ascii_printable(const std::string& text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E) return false;
  return true;
}

}  // namespace tables_test
