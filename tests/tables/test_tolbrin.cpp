// The TOLBRIN code table: both maps, their sizes, the listed codes and the rules behind them,
// checked against ICU's character names.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables/tables.h"
#include "tests/tables/unicode_helpers.h"

using namespace tables_test;

namespace {

// Tests two lookup tables, one from a UTF-8 character to the code written for it and one from a
// code to the character it reads as. Some tests compare rows listed by hand, others walk the whole
// character map and rebuild codes from Unicode names. The counts add up across tests: 272
// characters are 203 Latin plus 69 Greek, and 286 codes are the 272 written ones plus 14 that are
// only read. A new table entry therefore has to be carried into these counts, and into the lists
// where it breaks a rule.
const auto& chars() { return corvane::tolbrin_chars(); }
const auto& codes() { return corvane::tolbrin_codes(); }

std::string char_code(const std::string& c) {
  auto it = chars().find(c);
  return it == chars().end() ? "<none>" : it->second;
}

std::string code_char(const std::string& code) {
  auto it = codes().find(code);
  return it == codes().end() ? "<none>" : it->second;
}

TEST(Tolbrin, Sizes) {
  EXPECT_EQ(chars().size(), 272u);
  EXPECT_EQ(codes().size(), 286u);
  // Counts code points, not bytes: "é" is two bytes but one character. The name tests below rely
  // on this when they take element 0 of code_points(c).
  for (const auto& [c, code] : chars()) EXPECT_EQ(code_points(c).size(), 1u) << code;
  for (const auto& [code, c] : codes()) EXPECT_EQ(code_points(c).size(), 1u) << code;
}

// One row of a listed test. The pointers are compared with std::string results, so EXPECT_EQ
// compares the text and not the addresses.
struct Both {
  const char* character;
  const char* code;
};

TEST(Tolbrin, CodesBothWays) {
  for (Both b : std::vector<Both>{{"é", "e{[']}"},
                                  {"Ł", "L{[/]}"},
                                  {"Æ", "AE{[ae]}"},
                                  {"ß", "[eszett]"},
                                  {"õ", "o{[#]}"},
                                  {"Õ", "O{[#]}"},
                                  {"Đ", "D{[/]}"},
                                  {"Ð", "D{[TH]}"},
                                  {"ő", "o{['']}"},
                                  {"ģ", "G{[,]}"},
                                  {"Ģ", "g{[,]}"},
                                  {"ą", "a{[,,]}"},
                                  {"ę", "e{[,]}"},
                                  {"ă", "a{[v]}"},
                                  {"ĕ", "e{[f]}"},
                                  {"à", "a{[`]}"},
                                  {"ä", "a{[\"]}"},
                                  {"ŀ", "l{[.]}"},
                                  {"α", "[alpha]"},
                                  {"Ω", "[OMEGA]"},
                                  {"ο", "[omikron]"},
                                  {"ό", "[omicronton]"},
                                  {"ς", "[stigma]"},
                                  {"ΰ", "[upsilonditon]"}}) {
    EXPECT_EQ(char_code(b.character), b.code) << b.character;
    EXPECT_EQ(code_char(b.code), b.character) << b.code;
  }
}

// Checks the reading direction for every row. The codes of ɉ and ɍ are also written, which is why
// those two are not among the extras in WrittenCodesReadBack.
TEST(Tolbrin, CodesOnlyRead) {
  for (Both b : std::vector<Both>{{"ɉ", "j{[/]}"},
                                  {"ɍ", "r{[/]}"},
                                  {"õ", "o{[=]}"},
                                  {"Õ", "O{[=]}"},
                                  {"ð", "d{[-]}"},
                                  {"Đ", "D{[-]}"},
                                  {"þ", "T{[th]}}"},
                                  {"Þ", "TH{[th]}"},
                                  {"—", "--"},
                                  {"\\", "{[\\]}"},
                                  {"^", "{[^^]}"},
                                  {"~", "{[!!]}"},
                                  {"\u201C", "{[;;]}"},
                                  {"\u201D", "{[::]}"},
                                  {"{", "{[(]}"},
                                  {"}", "{[)]}"}})
    EXPECT_EQ(code_char(b.code), b.character) << b.code;
  // These eight characters can be read from a code but have no entry of their own in the character
  // map.
  for (const char* c : {"—", "\u201C", "\u201D", "\\", "^", "~", "{", "}"})
    EXPECT_EQ(chars().count(c), 0u) << c;
  // These letters do have a written code, but a different one from the code read above: ð also
  // reads from "d{[-]}" yet is written "d{[th]}".
  EXPECT_EQ(char_code("ð"), "d{[th]}");
  EXPECT_EQ(char_code("þ"), "th{[th]}");
  EXPECT_EQ(char_code("Þ"), "TH{[TH]}");
}

// Every written code reads back to its character, and what is left are the 14 read-only codes.
TEST(Tolbrin, WrittenCodesReadBack) {
  std::set<std::string> written;
  for (const auto& [c, code] : chars()) {
    EXPECT_EQ(code_char(code), c) << code;
    written.insert(code);
  }
  // A set drops duplicates, so equal sizes mean that no two characters share a written code.
  EXPECT_EQ(written.size(), chars().size());
  std::set<std::string> extra;
  for (const auto& [code, c] : codes())
    if (!written.count(code)) extra.insert(code);
  EXPECT_EQ(extra, (std::set<std::string>{"d{[-]}", "D{[-]}", "o{[=]}", "O{[=]}", "T{[th]}}",
                                          "TH{[th]}", "--", "{[\\]}", "{[^^]}", "{[!!]}",
                                          "{[;;]}", "{[::]}", "{[(]}", "{[)]}"}));
}

TEST(Tolbrin, KeysAreExact) {
  EXPECT_EQ(codes().count("[Alpha]"), 0u);
  EXPECT_EQ(codes().count("[ALPHA] "), 0u);
  EXPECT_EQ(codes().count("E{[']}"), 1u);
  EXPECT_NE(code_char("E{[']}"), code_char("e{[']}"));
  EXPECT_EQ(chars().count("e"), 0u);
  EXPECT_EQ(chars().count("e\u0301"), 0u);  // decomposed é is no key
}

// The accent codes, worked out from each letter's Unicode name.
std::string accent_code(UChar32 c, const std::string& base, const std::string& mark) {
  // Keys are the words after WITH in a Unicode name, joined by spaces. Several marks share an
  // accent, so the letter exceptions below must come after the lookup.
  static const std::map<std::string, std::string> marks = {
      {"ACUTE", "'"},       {"GRAVE", "`"},     {"CIRCUMFLEX", "@"}, {"DIAERESIS", "\""},
      {"TILDE", "="},       {"RING ABOVE", "o"}, {"STROKE", "/"},    {"CEDILLA", ","},
      {"COMMA BELOW", ","}, {"OGONEK", ","},    {"MACRON", "-"},     {"CARON", "v"},
      {"BREVE", "v"},       {"DOT ABOVE", "."}, {"MIDDLE DOT", "."}, {"DOUBLE ACUTE", "''"}};
  auto it = marks.find(mark);
  // An empty result means the mark has no rule, and the caller stops on it instead of comparing a
  // half-built code.
  if (it == marks.end()) return "";
  std::string accent = it->second;
  std::string letter = lower(base);
  if (mark == "TILDE" && letter == "o") accent = "#";
  if (mark == "OGONEK" && letter == "a") accent = ",,";
  // Caron and breve both give "v" by default. With "f" for the breve, ĕ becomes "e{[f]}" and stays
  // apart from an e with caron, "e{[v]}".
  if (mark == "BREVE" && (letter == "e" || letter == "g")) accent = "f";
  // Unicode names spell the letter in capitals for both cases, so the case comes from the
  // character itself: õ arrives with base "O" and gives "o{[#]}".
  std::string code_letter = u_isupper(c) ? base : letter;
  return code_letter + "{[" + accent + "]}";
}

TEST(Tolbrin, AccentCodesFollowTheLetters) {
  std::size_t latin = 0, by_rule = 0;
  for (const auto& [c, code] : chars()) {
    UChar32 point = code_points(c)[0];
    std::vector<std::string> w = words(unicode_name(point));
    if (w[0] != "LATIN") continue;
    ++latin;
    auto with = std::find(w.begin(), w.end(), "WITH");
    // Keeps names of the form LATIN, case, LETTER, one word, WITH, mark. Æ has no WITH and is
    // skipped. The end check must come first, as it guards the read of w[2].
    if (with == w.end() || w[2] != "LETTER" || with != w.begin() + 4) continue;
    std::string mark = join(std::vector<std::string>(with + 1, w.end()));
    std::string expected = accent_code(point, w[3], mark);
    if (c == "ģ" || c == "Ģ") {
      EXPECT_EQ(code, (c == "ģ") ? "G{[,]}" : "g{[,]}");
      continue;
    }
    ASSERT_FALSE(expected.empty()) << c << " " << mark;
    EXPECT_EQ(code, expected) << c;
    ++by_rule;
  }
  EXPECT_EQ(latin, 203u);
  // Guards against a loop that passes because it skipped too much. The 15 other Latin characters
  // are the two handled by name above and 13 whose names lack the expected form.
  EXPECT_EQ(by_rule, 188u);
}

// Greek codes are the letter's name, in the letter's case, with "ton", "di" or "diton" for
// its accents; the plain letters spell a few names their own way.
TEST(Tolbrin, GreekCodesFollowTheNames) {
  std::size_t greek = 0;
  for (const auto& [c, code] : chars()) {
    UChar32 point = code_points(c)[0];
    std::vector<std::string> w = words(unicode_name(point));
    if (w[0] != "GREEK") continue;
    ++greek;
    auto with = std::find(w.begin(), w.end(), "WITH");
    std::string name = join(std::vector<std::string>(w.begin() + 3, with));
    // Without WITH the range is empty and so is the accent text; stepping past the end iterator
    // would be undefined.
    std::string accents = join(std::vector<std::string>(with == w.end() ? with : with + 1, w.end()));
    std::string suffix = accents == "TONOS"                ? "ton"
                         : accents == "DIALYTIKA"           ? "di"
                         : accents == "DIALYTIKA AND TONOS" ? "diton"
                                                            : "";
    // An accent with no suffix must stop here, or the letter would be treated as plain below.
    ASSERT_TRUE(accents.empty() || !suffix.empty()) << accents;
    // The special spellings apply to unaccented letters only: ο is "[omikron]", while ό keeps the
    // Unicode spelling and becomes "[omicronton]".
    if (suffix.empty()) {
      static const std::map<std::string, std::string> plain = {
          {"LAMDA", "LAMBDA"}, {"OMICRON", "OMIKRON"}, {"UPSILON", "IPSILON"},
          {"FINAL SIGMA", "STIGMA"}};
      if (auto it = plain.find(name); it != plain.end()) name = it->second;
    }
    std::string expected = name + lower(suffix);
    expected = w[1] == "SMALL" ? lower(expected) : expected;
    // The name is already in capitals, so this raises the suffix: OMICRON with "ton" becomes
    // "OMICRONTON".
    if (w[1] == "CAPITAL")
      for (char& x : expected) x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
    EXPECT_EQ(code, "[" + expected + "]") << c;
  }
  EXPECT_EQ(greek, 69u);
}

TEST(Tolbrin, SameMapsOnEveryCall) {
  EXPECT_EQ(&chars(), &corvane::tolbrin_chars());
  EXPECT_EQ(&codes(), &corvane::tolbrin_codes());
}

}  // namespace
