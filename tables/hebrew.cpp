// The Hebrew letters, final forms, Yiddish ligatures and punctuation, without the points
// and accents; the tooltip gives the code point, the character and its Unicode name in
// capitalised words.
#include "tables/tables.h"

namespace corvane {

// Supplies the Hebrew list of the character map as one shared, read-only vector. The rows run in
// ascending code point order and leave gaps, so a row's index is no offset into the Unicode block:
// U+05D0 Alef follows four punctuation rows and has index 4. Final forms are rows of their own,
// directly before the ordinary letter. The description repeats both the code point and the
// character, so a changed row needs all three places to agree.
const std::vector<CharRow>& hebrew() {
  static const std::vector<CharRow> rows = {
      {"\u05BE", "U+05BE \u05BE - Hebrew Punctuation Maqaf"},
      {"\u05C0", "U+05C0 \u05C0 - Hebrew Punctuation Paseq"},
      {"\u05C3", "U+05C3 \u05C3 - Hebrew Punctuation Sof Pasuq"},
      {"\u05C6", "U+05C6 \u05C6 - Hebrew Punctuation Nun Hafukha"},
      {"\u05D0", "U+05D0 \u05D0 - Hebrew Letter Alef"},
      {"\u05D1", "U+05D1 \u05D1 - Hebrew Letter Bet"},
      {"\u05D2", "U+05D2 \u05D2 - Hebrew Letter Gimel"},
      {"\u05D3", "U+05D3 \u05D3 - Hebrew Letter Dalet"},
      {"\u05D4", "U+05D4 \u05D4 - Hebrew Letter He"},
      {"\u05D5", "U+05D5 \u05D5 - Hebrew Letter Vav"},
      {"\u05D6", "U+05D6 \u05D6 - Hebrew Letter Zayin"},
      {"\u05D7", "U+05D7 \u05D7 - Hebrew Letter Het"},
      {"\u05D8", "U+05D8 \u05D8 - Hebrew Letter Tet"},
      {"\u05D9", "U+05D9 \u05D9 - Hebrew Letter Yod"},
      {"\u05DA", "U+05DA \u05DA - Hebrew Letter Final Kaf"},
      {"\u05DB", "U+05DB \u05DB - Hebrew Letter Kaf"},
      {"\u05DC", "U+05DC \u05DC - Hebrew Letter Lamed"},
      {"\u05DD", "U+05DD \u05DD - Hebrew Letter Final Mem"},
      {"\u05DE", "U+05DE \u05DE - Hebrew Letter Mem"},
      {"\u05DF", "U+05DF \u05DF - Hebrew Letter Final Nun"},
      {"\u05E0", "U+05E0 \u05E0 - Hebrew Letter Nun"},
      {"\u05E1", "U+05E1 \u05E1 - Hebrew Letter Samekh"},
      {"\u05E2", "U+05E2 \u05E2 - Hebrew Letter Ayin"},
      {"\u05E3", "U+05E3 \u05E3 - Hebrew Letter Final Pe"},
      {"\u05E4", "U+05E4 \u05E4 - Hebrew Letter Pe"},
      {"\u05E5", "U+05E5 \u05E5 - Hebrew Letter Final Tsadi"},
      {"\u05E6", "U+05E6 \u05E6 - Hebrew Letter Tsadi"},
      {"\u05E7", "U+05E7 \u05E7 - Hebrew Letter Qof"},
      {"\u05E8", "U+05E8 \u05E8 - Hebrew Letter Resh"},
      {"\u05E9", "U+05E9 \u05E9 - Hebrew Letter Shin"},
      {"\u05EA", "U+05EA \u05EA - Hebrew Letter Tav"},
      {"\u05F0", "U+05F0 \u05F0 - Hebrew Ligature Yiddish Double Vav"},
      {"\u05F1", "U+05F1 \u05F1 - Hebrew Ligature Yiddish Vav Yod"},
      {"\u05F2", "U+05F2 \u05F2 - Hebrew Ligature Yiddish Double Yod"},
      {"\u05F3", "U+05F3 \u05F3 - Hebrew Punctuation Geresh"},
      {"\u05F4", "U+05F4 \u05F4 - Hebrew Punctuation Gershayim"},
  };
  // The reference stays valid until static objects are destroyed at program exit, so callers need
  // no copy.
  return rows;
}

}  // namespace corvane
