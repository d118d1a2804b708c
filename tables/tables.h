// The character tables of the character map and the TOLBRIN code table. Each table lives in a
// shared library of its own and is built on its first use, so loading a library runs nothing;
// afterwards a table is read-only until the program ends.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

// One cell of the character map: `char_` is exactly one code point, never normalised, and
// `desc` the whole tooltip text of the cell.
struct CharRow {
  std::string char_;
  std::string desc;
};

// Each list in display order (library latin1, latin2, cyrillic, greek_coptic, hebrew, arabic,
// devanagari; the Greek and Coptic list is named `greek`).
const std::vector<CharRow>& latin1();
const std::vector<CharRow>& latin2();
const std::vector<CharRow>& cyrillic();
const std::vector<CharRow>& greek();
const std::vector<CharRow>& hebrew();
const std::vector<CharRow>& arabic();
const std::vector<CharRow>& devanagari();

// Library tolbrin: one character (UTF-8) to the code that the .mbk writer puts for it, and a
// code back to its character. Keys compare exactly, case included. A few characters have two
// codes that read back to them, of which `tolbrin_chars` gives the one to write.
const std::unordered_map<std::string, std::string>& tolbrin_chars();
const std::unordered_map<std::string, std::string>& tolbrin_codes();

}  // namespace corvane
