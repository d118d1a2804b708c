// The seven character tables: rows, order, and every tooltip against the Unicode names.
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <ostream>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tables/tables.h"
#include "tests/tables/unicode_helpers.h"

using corvane::CharRow;
using namespace tables_test;

namespace {

using Table = const std::vector<CharRow>& (*)();
using Runs = std::vector<std::pair<UChar32, UChar32>>;

// Expands runs that include both ends, keeping the order given. Runs are neither sorted nor
// merged, because a position in the result stands for a table row: the Cyrillic case puts 0x410 to
// 0x44F first, so 0x400 lands at index 64, row 65.
std::vector<UChar32> from_runs(const Runs& runs) {
  std::vector<UChar32> points;
  for (auto [first, last] : runs)
    for (UChar32 c = first; c <= last; ++c) points.push_back(c);
  return points;
}

// The code points that ISO/IEC 8859-2 gives the bytes 0xA0 to 0xFF, by ICU's own mapping.
std::vector<UChar32> latin2_points() {
  std::string bytes;
  // The counter is an int because a signed char could never reach 0xFF. The loop yields 96 bytes,
  // one for each row of the table.
  for (int b = 0xA0; b <= 0xFF; ++b) bytes += static_cast<char>(b);
  // ICU calls do nothing once the status holds a failure, so the open and the conversion can share
  // it and be checked once, after the converter is closed.
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("ISO-8859-2", &status);
  // Each of the 96 bytes becomes a single UTF-16 unit, so 256 units leave ample room.
  UChar buffer[256];
  int32_t length = ucnv_toUChars(converter, buffer, 256, bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
  ucnv_close(converter);
  std::vector<UChar32> points;
  // A failed conversion gives an empty list, which the size assertions in the EveryTable tests
  // then report as a mismatch with the table's rows.
  if (U_FAILURE(status)) return points;
  for (int32_t i = 0; i < length; ++i) points.push_back(buffer[i]);  // all in the BMP
  return points;
}

std::string ch(UChar32 c) { return utf8(c); }

// The tooltips as each table words them, built from ICU's character names.

std::string apostrophe_desc(std::size_t, UChar32 c) {
  // The row number is unused here and present only to fit the signature that TableCase::desc
  // needs. U+060C becomes "U+060C - ', then the character, then ' ARABIC COMMA", with the name
  // left in capitals.
  return "U+" + hex4(c, true) + " - '" + ch(c) + "' " + unicode_name(c);
}

// Rewrites the Unicode name word by word: the script is capitalized, a few generic words go to
// lower case, and the rest stays in capitals. "GREEK SMALL LETTER FINAL SIGMA" becomes "Greek
// small letter FINAL SIGMA".
std::string greek_desc(std::size_t, UChar32 c) {
  std::vector<std::string> w = words(unicode_name(c));
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (i == 0)
      w[i] = capitalized(w[i]);
    else if (w[i] == "CAPITAL" || w[i] == "LETTER" || w[i] == "WITH" || w[i] == "SYMBOL")
      w[i] = lower(w[i]);
    else if (w[i] == "SMALL" && i + 1 < w.size() && w[i + 1] == "LETTER")
      w[i] = "small";
  }
  std::string desc = join(w) + " (U+" + hex4(c, true) + ") - " + ch(c);
  // This row alone carries a suffix, so it is the one Greek tooltip that does not end with its own
  // character.
  if (c == 0x037F) desc += " - symbola";
  return desc;
}

// Gives the name part of a Latin-1 tooltip. Rows count from 1 at U+00A0, so row equals c minus
// 0x9F: U+00AA is row 11 and U+00BB is row 28. The switch holds the rows whose wording does not
// come from the rules below it.
std::string latin1_name(std::size_t row, UChar32 c) {
  switch (row) {
    case 11: return "Feminine Ordinal Indicator";
    case 17: return "Degree symbol";
    case 28: return "Right-pointing double-angle quotation mark";
  }
  std::string name = unicode_name(c);
  std::vector<std::string> w = words(name);
  // Names that do not start with LATIN are put in sentence case as a whole, so "MASCULINE ORDINAL
  // INDICATOR" becomes "Masculine ordinal indicator".
  if (w[0] != "LATIN") {
    std::string out = lower(name);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
  }
  // The table is not uniform in how it writes "letter" after "Capital", and the expected text
  // follows it row by row. Row 33 (U+00C0) and rows 60 to 63 (U+00DB to U+00DE) take "Letter",
  // while row 34 takes "letter".
  std::string prefix = w[1] == "SMALL"                               ? "Latin Small Letter"
                       : (row == 33 || (row >= 60 && row <= 63))     ? "Latin Capital Letter"
                                                                     : "Latin Capital letter";
  // Skips the three words LATIN, CAPITAL or SMALL, and LETTER, so a name reaching this point must
  // have at least three words. What remains is split at WITH: "A WITH GRAVE" gives the letter "A"
  // and the mark "GRAVE".
  std::vector<std::string> letter(w.begin() + 3, w.end()), mark;
  auto with = std::find(letter.begin(), letter.end(), "WITH");
  if (with != letter.end()) {
    // The mark is copied before the erase, which removes those words and invalidates the iterator.
    mark.assign(with + 1, letter.end());
    letter.erase(with, letter.end());
  }
  std::string letter_text = join(letter);
  // Single letters and AE keep their capitals even for small letters, so U+00FF reads "Latin Small
  // Letter Y with diaeresis". Only ETH, THORN and SHARP S are reworded.
  if (letter_text == "ETH" || letter_text == "THORN") letter_text = capitalized(letter_text);
  if (letter_text == "SHARP S") letter_text = "sharp S";
  std::string out = prefix + " " + letter_text;
  if (!mark.empty()) out += " with " + lower(join(mark));
  return out;
}

std::string latin1_desc(std::size_t row, UChar32 c) {
  // The no-break space and the soft hyphen get fixed texts that leave the character itself out,
  // and their runs of spaces differ: three after U+00A0, two after U+00AD.
  if (row == 1) return "U+00A0   - Non-breaking space - NBSP";
  if (row == 14) return "U+00AD  - Soft hyphen - SHY";
  return "U+" + hex4(c, true) + " " + ch(c) + " - " + latin1_name(row, c);
}

std::string latin2_desc(std::size_t row, UChar32 c) {
  // Only the no-break space is left out of its tooltip here. The soft hyphen in row 14 goes
  // through the general path and does appear in its text, unlike in Latin-1.
  if (row == 1) return "U+00a0   no-break space";
  std::vector<std::string> w = words(unicode_name(c));
  // For a capital letter the fourth word is the letter itself and keeps its case, giving "Latin
  // capital letter A with ogonek" beside "Latin small letter a with ogonek". The size test comes
  // first so that the word lookups stay in range.
  bool capital = w.size() > 3 && w[0] == "LATIN" && w[1] == "CAPITAL" && w[2] == "LETTER";
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (i == 0 && w[i] == "LATIN")
      w[i] = "Latin";
    else if (!(capital && i == 3))
      w[i] = lower(w[i]);
  }
  return "U+" + hex4(c, false) + " " + ch(c) + " " + join(w);
}

// Relies on names of the form CYRILLIC, CAPITAL or SMALL, LETTER, then the rest. The first three
// words are rewritten and the rest stays in capitals, as in "Cyrillic capital letter IE WITH
// GRAVE".
std::string cyrillic_desc(std::size_t, UChar32 c) {
  std::vector<std::string> w = words(unicode_name(c));
  std::vector<std::string> rest(w.begin() + 3, w.end());
  return "U+" + hex4(c, true) + " " + ch(c) + " - Cyrillic " + lower(w[1]) + " letter " +
         join(rest);
}

std::string hebrew_desc(std::size_t, UChar32 c) {
  std::vector<std::string> w = words(unicode_name(c));
  // Each word is capitalized separately, so a final form reads "Hebrew Letter Final Kaf";
  // HebrewTable searches for " Final " in that case.
  for (std::string& word : w) word = capitalized(word);
  return "U+" + hex4(c, true) + " " + ch(c) + " - " + join(w);
}

// One table under test together with what it is expected to hold. The EveryTable tests read
// nothing else, so a new table joins them by gaining an entry in table_cases.
struct TableCase {
  const char* name;
  // The accessor rather than the rows, which lets SameRowsOnEveryCall call it twice and compare
  // the results.
  Table rows;
  // Expected characters in row order: index 0 is row 1.
  std::vector<UChar32> points;
  // Builds the expected tooltip. The row is counted from 1, and only the two Latin builders look
  // at it.
  std::string (*desc)(std::size_t row, UChar32 c);
};

// The run lengths add up to the sizes that the per-table tests assert. For Devanagari they are 3,
// 53, 18, 5 and 25, which makes 104; for Hebrew four single points, 27 and 5 make 36. A change to
// a run therefore also changes a size and the row numbers after it.
std::vector<TableCase> table_cases() {
  return {
      {"latin1", corvane::latin1, from_runs({{0xA0, 0xFF}}), latin1_desc},
      {"latin2", corvane::latin2, latin2_points(), latin2_desc},
      {"cyrillic", corvane::cyrillic, from_runs({{0x410, 0x44F}, {0x400, 0x40F}, {0x450, 0x45F}}),
       cyrillic_desc},
      {"greek", corvane::greek,
       from_runs({{0x370, 0x377}, {0x37A, 0x37F}, {0x384, 0x38A}, {0x38C, 0x38C},
                  {0x38E, 0x3A1}, {0x3A3, 0x3FF}}),
       greek_desc},
      {"hebrew", corvane::hebrew,
       from_runs({{0x5BE, 0x5BE}, {0x5C0, 0x5C0}, {0x5C3, 0x5C3}, {0x5C6, 0x5C6},
                  {0x5D0, 0x5EA}, {0x5F0, 0x5F4}}),
       hebrew_desc},
      {"arabic", corvane::arabic,
       from_runs({{0x60C, 0x60C}, {0x61B, 0x61B}, {0x61F, 0x61F}, {0x621, 0x63A},
                  {0x640, 0x655}, {0x660, 0x66D}, {0x670, 0x6ED}, {0x6F0, 0x6FE}}),
       apostrophe_desc},
      {"devanagari", corvane::devanagari,
       from_runs({{0x901, 0x903}, {0x905, 0x939}, {0x93C, 0x94D}, {0x950, 0x954},
                  {0x958, 0x970}}),
       apostrophe_desc},
  };
}

// Failures name the table rather than dumping the case's bytes.
void PrintTo(const TableCase& t, std::ostream* os) { *os << t.name; }

// Empty fixture whose only job is to hand each TEST_P its TableCase.
class EveryTable : public testing::TestWithParam<TableCase> {};

TEST_P(EveryTable, RowsHoldTheirCodePointsInOrder) {
  const TableCase& t = GetParam();
  const std::vector<CharRow>& rows = t.rows();
  // A fatal assertion, because the loop indexes the expected points by the table's own size and
  // would read past their end if the table were longer.
  ASSERT_EQ(rows.size(), t.points.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<UChar32> points = code_points(rows[i].char_);
    // A row must hold a single code point, so a base letter followed by a combining mark fails
    // here. Being fatal, the check also protects the access to points[0].
    ASSERT_EQ(points.size(), 1u) << "row " << i + 1;
    EXPECT_EQ(points[0], t.points[i]) << "row " << i + 1;
  }
}

TEST_P(EveryTable, EveryDescFollowsTheTablesWording) {
  const TableCase& t = GetParam();
  const std::vector<CharRow>& rows = t.rows();
  ASSERT_EQ(rows.size(), t.points.size());
  // The index is raised by one for the builders, whose special cases are keyed to rows counted
  // from 1.
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].desc, t.desc(i + 1, t.points[i])) << "row " << i + 1;
}

TEST_P(EveryTable, CharsAndDescsAreDistinct) {
  const std::vector<CharRow>& rows = GetParam().rows();
  // Sets drop duplicates, so a repeated character or tooltip leaves its set smaller than the
  // table.
  std::set<std::string> chars, descs;
  for (const CharRow& row : rows) {
    chars.insert(row.char_);
    descs.insert(row.desc);
  }
  EXPECT_EQ(chars.size(), rows.size());
  EXPECT_EQ(descs.size(), rows.size());
}

// Apart from the row's own character a tooltip is printable ASCII with no blank at either end.
TEST_P(EveryTable, DescIsAsciiBesideItsCharacter) {
  for (const CharRow& row : GetParam().rows()) {
    std::string rest;
    // Drops the row's character wherever it occurs in the tooltip. Text that never shows its
    // character, such as row 1 of Latin-1, passes through whole and must be ASCII already.
    for (UChar32 c : code_points(row.desc))
      if (ch(c) != row.char_) rest += ch(c);
    EXPECT_TRUE(is_ascii_printable(rest)) << row.desc;
    EXPECT_NE(row.desc.front(), ' ');
    EXPECT_NE(row.desc.back(), ' ');
  }
}

TEST_P(EveryTable, SameRowsOnEveryCall) {
  const TableCase& t = GetParam();
  // Compares addresses, not contents. Helpers such as count_of_type take begin and end from
  // separate calls, which is valid only if both calls refer to the same vector.
  EXPECT_EQ(&t.rows(), &t.rows());
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryTable, testing::ValuesIn(table_cases()),
                         [](const testing::TestParamInfo<TableCase>& info) {
                           // GoogleTest builds test names from this text, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// Rows count from 1. A row of 0 wraps to a huge index, and at() throws for that as for a row past
// the end. The reference points into the table itself.
const CharRow& row(Table table, std::size_t n) { return table().at(n - 1); }
UChar32 point(Table table, std::size_t n) { return code_points(row(table, n).char_).at(0); }

// Counts code points rather than bytes, so a Devanagari character adds one to a tooltip's length
// although UTF-8 spends three bytes on it.
std::size_t length(const std::string& text) { return code_points(text).size(); }

// Compares the whole string of a row, so a character that is merely part of a longer row does not
// count as held.
bool holds(Table table, UChar32 c) {
  for (const CharRow& r : table())
    if (r.char_ == ch(c)) return true;
  return false;
}

bool contains_point(const std::string& text, UChar32 c) {
  std::vector<UChar32> points = code_points(text);
  return std::find(points.begin(), points.end(), c) != points.end();
}

struct RowText {
  std::size_t row;
  std::string desc;
};

// Uses a non-fatal check so that one run reports all the rows that differ. The expected texts are
// written out in full and do not pass through the description builders.
void expect_rows(Table table, const std::vector<RowText>& expected) {
  for (const RowText& e : expected) EXPECT_EQ(row(table, e.row).desc, e.desc) << "row " << e.row;
}

// Counts rows by the Unicode general category of their first code point, as given by the ICU data
// in use.
std::size_t count_of_type(Table table, int8_t type) {
  return std::count_if(table().begin(), table().end(), [&](const CharRow& r) {
    return u_charType(code_points(r.char_)[0]) == type;
  });
}

TEST(ArabicTable, FirstLastAndMarks) {
  EXPECT_EQ(corvane::arabic().size(), 206u);
  // The row numbers follow from the runs: 3 single points and 26 letters come before U+0640, which
  // makes it row 30.
  expect_rows(corvane::arabic, {
      {1, "U+060C - '\u060C' ARABIC COMMA"},
      {30, "U+0640 - '\u0640' ARABIC TATWEEL"},
      {192, "U+06F0 - '\u06F0' EXTENDED ARABIC-INDIC DIGIT ZERO"},
      {206, "U+06FE - '\u06FE' ARABIC SIGN SINDHI POSTPOSITION MEN"},
  });
  const CharRow* fathatan = nullptr;
  const CharRow* end_of_ayah = nullptr;
  for (const CharRow& r : corvane::arabic()) {
    if (r.char_ == "\u064B") fathatan = &r;
    if (r.char_ == "\u06DD") end_of_ayah = &r;
  }
  // Both searches must have succeeded before the pointers are dereferenced.
  ASSERT_TRUE(fathatan && end_of_ayah);
  EXPECT_EQ(fathatan->desc, "U+064B - '\u064B' ARABIC FATHATAN");
  EXPECT_EQ(end_of_ayah->desc, "U+06DD - '\u06DD' ARABIC END OF AYAH");
  EXPECT_EQ(count_of_type(corvane::arabic, U_NON_SPACING_MARK), 31u);
  EXPECT_EQ(count_of_type(corvane::arabic, U_FORMAT_CHAR), 1u);
  // These points lie in the gaps between the table's runs or just beyond their ends, such as
  // U+063B after the run ending at U+063A, so a run that is too long shows up here.
  for (UChar32 c : {0x0600, 0x060B, 0x060D, 0x061A, 0x061C, 0x061E, 0x0620, 0x063B, 0x063F,
                    0x0656, 0x065F, 0x066E, 0x066F, 0x06EE, 0x06EF, 0x06FF})
    EXPECT_FALSE(holds(corvane::arabic, c)) << std::hex << c;
}

TEST(GreekTable, ListedRows) {
  EXPECT_EQ(corvane::greek().size(), 135u);
  expect_rows(corvane::greek, {
      {1, "Greek capital letter HETA (U+0370) - \u0370"},
      {5, "Greek NUMERAL SIGN (U+0374) - \u0374"},
      {6, "Greek LOWER NUMERAL SIGN (U+0375) - \u0375"},
      {9, "Greek YPOGEGRAMMENI (U+037A) - \u037A"},
      {10, "Greek SMALL REVERSED LUNATE SIGMA symbol (U+037B) - \u037B"},
      {13, "Greek QUESTION MARK (U+037E) - \u037E"},
      {14, "Greek capital letter YOT (U+037F) - \u037F - symbola"},
      {15, "Greek TONOS (U+0384) - \u0384"},
      {16, "Greek DIALYTIKA TONOS (U+0385) - \u0385"},
      {18, "Greek ANO TELEIA (U+0387) - \u0387"},
      {25, "Greek small letter IOTA with DIALYTIKA AND TONOS (U+0390) - \u0390"},
      {36, "Greek capital letter LAMDA (U+039B) - \u039B"},
      {74, "Greek small letter FINAL SIGMA (U+03C2) - \u03C2"},
      {87, "Greek capital KAI symbol (U+03CF) - \u03CF"},
      {91, "Greek UPSILON with ACUTE AND HOOK symbol (U+03D3) - \u03D3"},
      {96, "Greek letter ARCHAIC KOPPA (U+03D8) - \u03D8"},
      {97, "Greek small letter ARCHAIC KOPPA (U+03D9) - \u03D9"},
      {106, "Coptic capital letter SHEI (U+03E2) - \u03E2"},
      {119, "Coptic small letter DEI (U+03EF) - \u03EF"},
      {123, "Greek letter YOT (U+03F3) - \u03F3"},
      {124, "Greek capital THETA symbol (U+03F4) - \u03F4"},
      {126, "Greek REVERSED LUNATE EPSILON symbol (U+03F6) - \u03F6"},
      {132, "Greek RHO with STROKE symbol (U+03FC) - \u03FC"},
      {135, "Greek capital REVERSED DOTTED LUNATE SIGMA symbol (U+03FF) - \u03FF"},
  });
}

// The rows are exactly the assigned code points of the block, none replaced by its
// normalised look-alike.
TEST(GreekTable, AssignedCodePointsUnnormalised) {
  std::vector<UChar32> assigned;
  for (UChar32 c = 0x370; c <= 0x3FF; ++c)
    if (u_charType(c) != U_UNASSIGNED) assigned.push_back(c);
  std::vector<UChar32> held;
  for (const CharRow& r : corvane::greek()) held.push_back(code_points(r.char_)[0]);
  // Vector equality checks content and order together: the rows must ascend through the block and
  // skip exactly what ICU reports as unassigned.
  EXPECT_EQ(held, assigned);
  // Canonical normalization turns U+037E into U+003B, U+0387 into U+00B7 and U+0374 into U+02B9.
  // Finding any of these in a character or a tooltip would mean that the table's text had been
  // normalized.
  for (UChar32 c : {0x003B, 0x00B7, 0x02B9}) {
    EXPECT_FALSE(holds(corvane::greek, c));
    for (const CharRow& r : corvane::greek()) EXPECT_FALSE(contains_point(r.desc, c)) << r.desc;
  }
  EXPECT_EQ(code_points(row(corvane::greek, 13).desc).back(), 0x037E);
  EXPECT_EQ(code_points(row(corvane::greek, 18).desc).back(), 0x0387);
}

TEST(GreekTable, CategoriesOfTheCharacters) {
  struct Expect {
    int8_t type;
    std::size_t count;
  };
  // The six counts add up to 135, the size of the table, so no row falls into another category.
  for (Expect e : {Expect{U_UPPERCASE_LETTER, 60}, Expect{U_LOWERCASE_LETTER, 67},
                   Expect{U_MODIFIER_LETTER, 2}, Expect{U_MODIFIER_SYMBOL, 3},
                   Expect{U_OTHER_PUNCTUATION, 2}, Expect{U_MATH_SYMBOL, 1}})
    EXPECT_EQ(count_of_type(corvane::greek, e.type), e.count) << int(e.type);
  // These are spacing characters, not combining marks: U+037A, U+0384 and U+0385.
  for (std::size_t n : {9, 15, 16}) EXPECT_EQ(u_getCombiningClass(point(corvane::greek, n)), 0);
}

// Sorts the tooltips by wording and pins the row numbers of the exceptions, which checks the text
// without using greek_desc. The searches are case-sensitive, since case is what separates generic
// words from name words.
TEST(GreekTable, WordingOfTheNames) {
  std::size_t small_letter = 0;
  std::vector<std::size_t> capital_alone, letter_alone, small_upper, coptic, not_ending;
  for (std::size_t n = 1; n <= corvane::greek().size(); ++n) {
    const CharRow& r = row(corvane::greek, n);
    const std::string& d = r.desc;
    bool has_letter = d.find(" letter ") != std::string::npos;
    if (d.find(" small letter ") != std::string::npos) ++small_letter;
    if (d.find(" capital ") != std::string::npos && !has_letter) capital_alone.push_back(n);
    if (has_letter && d.find("capital") == std::string::npos && d.find("small") == std::string::npos)
      letter_alone.push_back(n);
    if (d.find("SMALL") != std::string::npos) small_upper.push_back(n);
    if (d.rfind("Coptic ", 0) == 0) coptic.push_back(n);
    else EXPECT_EQ(d.rfind("Greek ", 0), 0u) << d;
    // The size test comes first because the subtraction is unsigned and would wrap for a tooltip
    // shorter than its character.
    if (d.size() < r.char_.size() || d.compare(d.size() - r.char_.size(), r.char_.size(), r.char_) != 0)
      not_ending.push_back(n);
    EXPECT_EQ(d.substr(d.find("(U+") + 3, 4), hex4(point(corvane::greek, n), true));
    // The character must follow the dash directly. This holds for row 14 as well, whose suffix
    // comes after it.
    EXPECT_EQ(d.substr(d.find(") - ") + 4, r.char_.size()), r.char_);
  }
  EXPECT_EQ(small_letter, 53u);
  EXPECT_EQ(capital_alone, (std::vector<std::size_t>{87, 124, 129, 133, 134, 135}));
  EXPECT_EQ(letter_alone, (std::vector<std::size_t>{96, 98, 100, 102, 104, 123}));
  EXPECT_EQ(small_upper, (std::vector<std::size_t>{10, 11, 12}));
  std::vector<std::size_t> coptic_rows;
  for (std::size_t n = 106; n <= 119; ++n) coptic_rows.push_back(n);
  EXPECT_EQ(coptic, coptic_rows);
  EXPECT_EQ(not_ending, (std::vector<std::size_t>{14}));
}

TEST(DevanagariTable, RowsAndGaps) {
  EXPECT_EQ(corvane::devanagari().size(), 104u);
  expect_rows(corvane::devanagari, {
      {1, "U+0901 - '\u0901' DEVANAGARI SIGN CANDRABINDU"},
      {4, "U+0905 - '\u0905' DEVANAGARI LETTER A"},
      {9, "U+090A - '\u090A' DEVANAGARI LETTER UU"},
      {57, "U+093C - '\u093C' DEVANAGARI SIGN NUKTA"},
      {74, "U+094D - '\u094D' DEVANAGARI SIGN VIRAMA"},
      {75, "U+0950 - '\u0950' DEVANAGARI OM"},
      {80, "U+0958 - '\u0958' DEVANAGARI LETTER QA"},
      {94, "U+0966 - '\u0966' DEVANAGARI DIGIT ZERO"},
      {104, "U+0970 - '\u0970' DEVANAGARI ABBREVIATION SIGN"},
  });
  struct Pair {
    std::size_t row;
    UChar32 c;
  };
  // Mostly pairs of rows on either side of a gap: row 3 is U+0903 and row 4 is U+0905, so U+0904
  // is skipped. Rows 40, 48 and 51 are letters that also have a decomposed form.
  for (Pair p : {Pair{3, 0x903}, {4, 0x905}, {56, 0x939}, {57, 0x93C}, {74, 0x94D}, {75, 0x950},
                 {79, 0x954}, {80, 0x958}, {40, 0x929}, {48, 0x931}, {51, 0x934}})
    EXPECT_EQ(point(corvane::devanagari, p.row), p.c) << "row " << p.row;
  for (UChar32 c : {0x900, 0x904, 0x93A, 0x93B, 0x94E, 0x94F, 0x955, 0x956, 0x957, 0x971, 0x97F})
    EXPECT_FALSE(holds(corvane::devanagari, c)) << std::hex << c;
}

TEST(DevanagariTable, MarksStandAloneAndPrecomposedStayWhole) {
  EXPECT_EQ(count_of_type(corvane::devanagari, U_NON_SPACING_MARK), 18u);
  EXPECT_EQ(count_of_type(corvane::devanagari, U_COMBINING_SPACING_MARK), 8u);
  // Row 58 is U+093D, a letter sitting among the marks, so it must not add to the mark counts
  // above.
  EXPECT_EQ(u_charType(point(corvane::devanagari, 58)), U_OTHER_LETTER);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  // Each of these letters decomposes into a base letter and a nukta, yet the table holds it as one
  // code point. NFC splits rows 80 to 87 too, so normalizing the table's source in either form
  // would break them.
  std::vector<std::size_t> precomposed = {40, 48, 51, 80, 81, 82, 83, 84, 85, 86, 87};
  for (std::size_t n : precomposed) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(row(corvane::devanagari, n).char_);
    EXPECT_EQ(nfd->normalize(text, status).countChar32(), 2) << "row " << n;
  }
  for (const CharRow& r : corvane::devanagari()) {
    UCharDirection dir = u_charDirection(code_points(r.char_)[0]);
    EXPECT_TRUE(dir == U_LEFT_TO_RIGHT || dir == U_DIR_NON_SPACING_MARK) << r.desc;
    EXPECT_GE(length(r.desc), 26u);
    EXPECT_LE(length(r.desc), 45u);
  }
}

TEST(Latin1Table, RowsThatDepartFromTheNames) {
  EXPECT_EQ(corvane::latin1().size(), 96u);
  expect_rows(corvane::latin1, {
      {1, "U+00A0   - Non-breaking space - NBSP"},
      {2, "U+00A1 \u00A1 - Inverted exclamation mark"},
      {11, "U+00AA \u00AA - Feminine Ordinal Indicator"},
      {12, "U+00AB \u00AB - Left-pointing double angle quotation mark"},
      {14, "U+00AD  - Soft hyphen - SHY"},
      {17, "U+00B0 \u00B0 - Degree symbol"},
      {27, "U+00BA \u00BA - Masculine ordinal indicator"},
      {28, "U+00BB \u00BB - Right-pointing double-angle quotation mark"},
      {33, "U+00C0 \u00C0 - Latin Capital Letter A with grave"},
      {34, "U+00C1 \u00C1 - Latin Capital letter A with acute"},
      {64, "U+00DF \u00DF - Latin Small Letter sharp S"},
      {96, "U+00FF \u00FF - Latin Small Letter Y with diaeresis"},
  });
  // Both characters must be present in the row's own field while staying out of its tooltip.
  EXPECT_EQ(row(corvane::latin1, 1).char_, "\u00A0");
  EXPECT_FALSE(contains_point(row(corvane::latin1, 1).desc, 0xA0));
  EXPECT_EQ(row(corvane::latin1, 14).char_, "\u00AD");
  EXPECT_FALSE(contains_point(row(corvane::latin1, 14).desc, 0xAD));
}

TEST(Latin1Table, SpacingAccentsNoMarksNoRightToLeft) {
  // Rows 9, 16, 21 and 25 are U+00A8, U+00AF, U+00B4 and U+00B8: accents that occupy their own
  // space instead of combining with a letter.
  for (std::size_t n : {9, 16, 21, 25}) EXPECT_EQ(u_charType(point(corvane::latin1, n)), U_MODIFIER_SYMBOL);
  for (const CharRow& r : corvane::latin1()) {
    UChar32 c = code_points(r.char_)[0];
    EXPECT_EQ(u_getCombiningClass(c), 0);
    EXPECT_NE(u_charDirection(c), U_RIGHT_TO_LEFT);
  }
}

TEST(Latin2Table, RowsOutsideTheLetters) {
  EXPECT_EQ(corvane::latin2().size(), 96u);
  expect_rows(corvane::latin2, {
      {1, "U+00a0   no-break space"},
      {2, "U+0104 \u0104 Latin capital letter A with ogonek"},
      {3, "U+02d8 \u02D8 breve"},
      {5, "U+00a4 \u00A4 currency sign"},
      {8, "U+00a7 \u00A7 section sign"},
      {9, "U+00a8 \u00A8 diaeresis"},
      {14, "U+00ad \u00AD soft hyphen"},
      {17, "U+00b0 \u00B0 degree sign"},
      {19, "U+02db \u02DB ogonek"},
      {21, "U+00b4 \u00B4 acute accent"},
      {24, "U+02c7 \u02C7 caron"},
      {25, "U+00b8 \u00B8 cedilla"},
      {30, "U+02dd \u02DD double acute accent"},
      {56, "U+00d7 \u00D7 multiplication sign"},
      {88, "U+00f7 \u00F7 division sign"},
      {96, "U+02d9 \u02D9 dot above"},
  });
  EXPECT_FALSE(contains_point(row(corvane::latin2, 1).desc, 0xA0));
  // Six characters of code, three spaces and the 14 of "no-break space" make 23. In row 14 the
  // soft hyphen itself counts as one of the 20.
  EXPECT_EQ(length(row(corvane::latin2, 1).desc), 23u);
  EXPECT_EQ(length(row(corvane::latin2, 14).desc), 20u);
  std::vector<std::string> examples = {"U+0105 \u0105 Latin small letter a with ogonek",
                                       "U+00df \u00DF Latin small letter sharp s",
                                       "U+0150 \u0150 Latin capital letter O with double acute"};
  // Looks for each text anywhere in the table, so these examples do not depend on row numbers.
  for (const std::string& e : examples)
    EXPECT_TRUE(std::any_of(corvane::latin2().begin(), corvane::latin2().end(),
                            [&](const CharRow& r) { return r.desc == e; }))
        << e;
}

TEST(Latin2Table, ByteOrderAndBlocks) {
  std::vector<UChar32> points;
  for (const CharRow& r : corvane::latin2()) points.push_back(code_points(r.char_)[0]);
  // The order is that of the ISO 8859-2 bytes, not of the code points: byte 0xA2 gives U+02D8 and
  // 0xA3 gives U+0141. Sorting the table would break it.
  EXPECT_EQ(std::vector<UChar32>(points.begin(), points.begin() + 5),
            (std::vector<UChar32>{0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4}));
  EXPECT_EQ(points[94], 0x0163);
  EXPECT_EQ(points[95], 0x02D9);
  EXPECT_FALSE(std::is_sorted(points.begin(), points.end()));
  std::size_t supplement = 0, extended_a = 0;
  std::vector<UChar32> modifiers;
  for (UChar32 c : points) {
    // Each point falls into one of three groups, and 39, 52 and the 5 modifiers add up to the 96
    // rows.
    if (c >= 0xA0 && c <= 0xFF) ++supplement;
    else if (c >= 0x102 && c <= 0x17E) ++extended_a;
    else modifiers.push_back(c);
  }
  EXPECT_EQ(supplement, 39u);
  EXPECT_EQ(extended_a, 52u);
  std::sort(modifiers.begin(), modifiers.end());
  EXPECT_EQ(modifiers, (std::vector<UChar32>{0x02C7, 0x02D8, 0x02D9, 0x02DB, 0x02DD}));
}

TEST(Latin2Table, LettersLongestAndOwnWording) {
  std::size_t capitals = 0, smalls = 0, longest = 0;
  std::vector<std::string> longest_descs;
  for (const CharRow& r : corvane::latin2()) {
    if (r.desc.find(" Latin capital letter ") != std::string::npos) ++capitals;
    if (r.desc.find(" Latin small letter ") != std::string::npos) ++smalls;
    std::size_t n = length(r.desc);
    // A strictly longer tooltip discards the earlier ones, while one of equal length joins them,
    // so ties are kept in table order.
    if (n > longest) longest_descs.clear();
    if (n >= longest) {
      longest = n;
      longest_descs.push_back(r.desc);
    }
  }
  EXPECT_EQ(capitals, 40u);
  // One more small letter than capitals, since sharp s has no capital in this set.
  EXPECT_EQ(smalls, 41u);
  EXPECT_EQ(longest, 49u);
  EXPECT_EQ(longest_descs, (std::vector<std::string>{
                               "U+0150 \u0150 Latin capital letter O with double acute",
                               "U+0170 \u0170 Latin capital letter U with double acute"}));
  std::set<std::string> latin1_descs;
  for (const CharRow& r : corvane::latin1()) latin1_descs.insert(r.desc);
  // No tooltip may be shared between the two Latin tables, even for characters that both contain.
  for (const CharRow& r : corvane::latin2()) EXPECT_EQ(latin1_descs.count(r.desc), 0u) << r.desc;
}

TEST(CyrillicTable, OrderAndExamples) {
  EXPECT_EQ(corvane::cyrillic().size(), 96u);
  expect_rows(corvane::cyrillic, {
      {1, "U+0410 \u0410 - Cyrillic capital letter A"},
      {10, "U+0419 \u0419 - Cyrillic capital letter SHORT I"},
      {11, "U+041A \u041A - Cyrillic capital letter KA"},
      {27, "U+042A \u042A - Cyrillic capital letter HARD SIGN"},
      {43, "U+043A \u043A - Cyrillic small letter KA"},
      {64, "U+044F \u044F - Cyrillic small letter YA"},
      {65, "U+0400 \u0400 - Cyrillic capital letter IE WITH GRAVE"},
      {71, "U+0406 \u0406 - Cyrillic capital letter BYELORUSSIAN-UKRAINIAN I"},
      {80, "U+040F \u040F - Cyrillic capital letter DZHE"},
      {81, "U+0450 \u0450 - Cyrillic small letter IE WITH GRAVE"},
      {94, "U+045D \u045D - Cyrillic small letter I WITH GRAVE"},
      {96, "U+045F \u045F - Cyrillic small letter DZHE"},
  });
  // The letters outside the main alphabet run come after it: U+0401 is row 66 and does not stand
  // between rows 6 and 7, which remain U+0415 and U+0416.
  EXPECT_EQ(point(corvane::cyrillic, 66), 0x0401);
  EXPECT_EQ(point(corvane::cyrillic, 82), 0x0451);
  EXPECT_EQ(point(corvane::cyrillic, 6), 0x0415);
  EXPECT_EQ(point(corvane::cyrillic, 7), 0x0416);
  // Row 10 must be the single code point U+0419, not the letter U+0418 followed by a combining
  // breve, which looks the same.
  EXPECT_NE(row(corvane::cyrillic, 10).char_, "\u0418\u0306");
}

TEST(CyrillicTable, PrecomposedLettersAndLengths) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::vector<UChar32> decomposable;
  std::size_t capitals = 0, smalls = 0;
  for (const CharRow& r : corvane::cyrillic()) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(r.char_);
    // Records the original character when its canonical decomposition has more than one code
    // point. The table starts at U+0410, so U+0419 is collected before U+0400 and the list needs
    // sorting before the comparison.
    if (nfd->normalize(text, status).countChar32() > 1) decomposable.push_back(text.char32At(0));
    EXPECT_GE(length(r.desc), 34u);
    EXPECT_LE(length(r.desc), 59u);
    // Adds the comparison as 0 or 1. The totals of 48 are 32 letters from the main run plus 16
    // from one of the two that follow.
    capitals += r.desc.find(" - Cyrillic capital letter ") != std::string::npos;
    smalls += r.desc.find(" - Cyrillic small letter ") != std::string::npos;
    EXPECT_EQ(u_charDirection(text.char32At(0)), U_LEFT_TO_RIGHT);
  }
  std::sort(decomposable.begin(), decomposable.end());
  EXPECT_EQ(decomposable, (std::vector<UChar32>{0x0400, 0x0401, 0x0403, 0x0407, 0x040C, 0x040D,
                                                 0x040E, 0x0419, 0x0439, 0x0450, 0x0451, 0x0453,
                                                 0x0457, 0x045C, 0x045D, 0x045E}));
  EXPECT_EQ(capitals, 48u);
  EXPECT_EQ(smalls, 48u);
}

TEST(HebrewTable, RowsAndDirection) {
  EXPECT_EQ(corvane::hebrew().size(), 36u);
  expect_rows(corvane::hebrew, {
      {1, "U+05BE \u05BE - Hebrew Punctuation Maqaf"},
      {3, "U+05C3 \u05C3 - Hebrew Punctuation Sof Pasuq"},
      {4, "U+05C6 \u05C6 - Hebrew Punctuation Nun Hafukha"},
      {5, "U+05D0 \u05D0 - Hebrew Letter Alef"},
      {15, "U+05DA \u05DA - Hebrew Letter Final Kaf"},
      {31, "U+05EA \u05EA - Hebrew Letter Tav"},
      {33, "U+05F1 \u05F1 - Hebrew Ligature Yiddish Vav Yod"},
      {36, "U+05F4 \u05F4 - Hebrew Punctuation Gershayim"},
  });
  // Each final form comes directly before its ordinary form in both rows and code points: row 15
  // is U+05DA and row 16 is U+05DB.
  for (std::size_t n : {15, 18, 20, 24, 26}) {
    EXPECT_NE(row(corvane::hebrew, n).desc.find(" Final "), std::string::npos);
    EXPECT_EQ(point(corvane::hebrew, n + 1), point(corvane::hebrew, n) + 1);
  }
  for (const CharRow& r : corvane::hebrew()) {
    UChar32 c = code_points(r.char_)[0];
    EXPECT_EQ(u_charDirection(c), U_RIGHT_TO_LEFT) << r.desc;
    EXPECT_EQ(u_getCombiningClass(c), 0) << r.desc;
    EXPECT_GE(length(r.desc), 27u);
    EXPECT_LE(length(r.desc), 45u);
    std::size_t outside_ascii = 0;
    // The comparison counts as 0 or 1, and the total must be one: the row's own character, shown
    // once, with nothing else outside ASCII.
    for (UChar32 p : code_points(r.desc)) outside_ascii += p > 0x7E;
    EXPECT_EQ(outside_ascii, 1u) << r.desc;
  }
  EXPECT_FALSE(holds(corvane::hebrew, 0x05EF));
  // The category test is needed because this range also contains U+05BE, U+05C0, U+05C3 and
  // U+05C6, which are punctuation and do belong to the table.
  for (UChar32 c = 0x0591; c <= 0x05C7; ++c)
    if (u_charType(c) == U_NON_SPACING_MARK) {
      EXPECT_FALSE(holds(corvane::hebrew, c));
    }
}

}  // namespace
