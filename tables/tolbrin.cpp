// The character codes of TOLBRIN .mbk files. Most Latin codes are the letter without its
// diacritic followed by an accent code in "{[" and "]}", so those are kept as one row per
// accent code; the rest are listed as they are.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/tables.h"

namespace corvane {
namespace {

// `letters` are the characters separated by blanks; `bases` holds, one ASCII letter each, the
// letter that the code starts with, in the same order.
struct AccentRow {
  const char* accent;
  const char* letters;
  const char* bases;
};

// TOLBRIN has two codes each for tilde, breve and ogonek, and its files carry exactly these, so
// the rows keep its choices rather than one code per diacritic.
constexpr AccentRow kAccentRows[] = {
    {"'", "á Á é É í Í ó Ó ú Ú ý Ý ć Ć ĺ Ĺ ń Ń ŕ Ŕ ś Ś ź Ź",
     "aAeEiIoOuUyYcClLnNrRsSzZ"},  // acute
    {"`", "à À è È ì Ì ò Ò ù Ù",
     "aAeEiIoOuU"},  // grave
    {"@", "â Â ê Ê î Î ô Ô û Û ŷ Ŷ ĉ Ĉ ĝ Ĝ ĥ Ĥ ĵ Ĵ ŝ Ŝ ŵ Ŵ",
     "aAeEiIoOuUyYcCgGhHjJsSwW"},  // circumflex
    {"\"", "ä Ä ë Ë ï Ï ö Ö ü Ü ÿ Ÿ",
     "aAeEiIoOuUyY"},  // diaeresis
    {"=", "ã Ã ñ Ñ ĩ Ĩ ũ Ũ",
     "aAnNiIuU"},  // tilde
    {"#", "õ Õ",
     "oO"},  // tilde on o
    {"o", "å Å ů Ů",
     "aAuU"},  // ring above
    {"/", "ⱥ Ⱥ ƀ Ƀ ȼ Ȼ đ Đ ɇ Ɇ ǥ Ǥ ħ Ħ Ɨ ɉ Ɉ ł Ł ø Ø Ᵽ ɍ Ɍ ŧ Ŧ ɏ Ɏ ƶ Ƶ",
     "aAbBcCdDeEgGhHIjJlLoOPrRtTyYzZ"},  // stroke or bar
    {",", "ç Ç ę Ę į Į ķ Ķ ļ Ļ ņ Ņ ŗ Ŗ ş Ş ţ Ţ ų Ų",
     "cCeEiIkKlLnNrRsStTuU"},  // cedilla, comma below, ogonek
    {",,", "ą Ą",
     "aA"},  // ogonek on a
    {"-", "ā Ā ē Ē ī Ī ō Ō ū Ū",
     "aAeEiIoOuU"},  // macron
    {"v", "ă Ă č Č ď Ď ě Ě ĭ Ĭ ľ Ľ ň Ň ř Ř š Š ť ŭ Ŭ ž Ž",
     "aAcCdDeEiIlLnNrRsStuUzZ"},  // caron; breve on a, i, u
    {"f", "ĕ Ĕ ğ Ğ",
     "eEgG"},  // breve on e, g
    {".", "ċ Ċ ė Ė ġ Ġ İ ŀ Ŀ ż Ż",
     "cCeEgGIlLzZ"},  // dot above; middle dot on l
    {"''", "ő Ő ű Ű",
     "oOuU"},  // double acute
};

struct CodeRow {
  const char* character;
  const char* code;
};

// Characters whose code follows no accent rule. The letter case of the codes of ģ and Ģ is the
// opposite of the character's, as the program writes them.
constexpr CodeRow kOtherLatin[] = {
    {"æ", "ae{[ae]}"}, {"Æ", "AE{[ae]}"}, {"ð", "d{[th]}"},  {"Ð", "D{[TH]}"},
    {"þ", "th{[th]}"}, {"Þ", "TH{[TH]}"}, {"ĳ", "i{[ij]}"},  {"Ĳ", "I{[ij]}"},
    {"œ", "o{[e]}"},   {"Œ", "O{[E]}"},   {"ģ", "G{[,]}"},   {"Ģ", "g{[,]}"},
    {"ĸ", "k{[kra]}"}, {"ſ", "s{[..]}"},  {"ß", "[eszett]"},
};

// Greek letters by name; the plain letters spell "omikron" and "ipsilon", the accented ones
// "omicron" and "upsilon".
constexpr CodeRow kGreek[] = {
    {"α", "[alpha]"},   {"Α", "[ALPHA]"},   {"β", "[beta]"},     {"Β", "[BETA]"},
    {"γ", "[gamma]"},   {"Γ", "[GAMMA]"},   {"δ", "[delta]"},    {"Δ", "[DELTA]"},
    {"ε", "[epsilon]"}, {"Ε", "[EPSILON]"}, {"ζ", "[zeta]"},     {"Ζ", "[ZETA]"},
    {"η", "[eta]"},     {"Η", "[ETA]"},     {"θ", "[theta]"},    {"Θ", "[THETA]"},
    {"ι", "[iota]"},    {"Ι", "[IOTA]"},    {"κ", "[kappa]"},    {"Κ", "[KAPPA]"},
    {"λ", "[lambda]"},  {"Λ", "[LAMBDA]"},  {"μ", "[mu]"},       {"Μ", "[MU]"},
    {"ν", "[nu]"},      {"Ν", "[NU]"},      {"ξ", "[xi]"},       {"Ξ", "[XI]"},
    {"ο", "[omikron]"}, {"Ο", "[OMIKRON]"}, {"π", "[pi]"},       {"Π", "[PI]"},
    {"ρ", "[rho]"},     {"Ρ", "[RHO]"},     {"σ", "[sigma]"},    {"Σ", "[SIGMA]"},
    {"ς", "[stigma]"},  {"τ", "[tau]"},     {"Τ", "[TAU]"},      {"υ", "[ipsilon]"},
    {"Υ", "[IPSILON]"}, {"φ", "[phi]"},     {"Φ", "[PHI]"},      {"χ", "[chi]"},
    {"Χ", "[CHI]"},     {"ψ", "[psi]"},     {"Ψ", "[PSI]"},      {"ω", "[omega]"},
    {"Ω", "[OMEGA]"},
    {"ά", "[alphaton]"},     {"Ά", "[ALPHATON]"},   {"έ", "[epsilonton]"}, {"Έ", "[EPSILONTON]"},
    {"ή", "[etaton]"},       {"Ή", "[ETATON]"},     {"ί", "[iotaton]"},    {"Ί", "[IOTATON]"},
    {"ό", "[omicronton]"},   {"Ό", "[OMICRONTON]"}, {"ύ", "[upsilonton]"}, {"Ύ", "[UPSILONTON]"},
    {"ώ", "[omegaton]"},     {"Ώ", "[OMEGATON]"},   {"ϊ", "[iotadi]"},     {"Ϊ", "[IOTADI]"},
    {"ϋ", "[upsilondi]"},    {"Ϋ", "[UPSILONDI]"},  {"ΐ", "[iotaditon]"},
    {"ΰ", "[upsilonditon]"},
};

// Codes that are read but never written: second spellings of six letters (that of þ with a
// second closing brace, kept as the table has always had it), and symbols that the .mbk
// writer puts as "?" or leaves as ASCII.
constexpr CodeRow kReadOnlyCodes[] = {
    {"ð", "d{[-]}"},   {"Đ", "D{[-]}"},   {"õ", "o{[=]}"}, {"Õ", "O{[=]}"},
    {"þ", "T{[th]}}"}, {"Þ", "TH{[th]}"}, {"—", "--"},     {"\\", "{[\\]}"},
    {"^", "{[^^]}"},   {"~", "{[!!]}"},   {"“", "{[;;]}"}, {"”", "{[::]}"},
    {"{", "{[(]}"},    {"}", "{[)]}"},
};

// Every (character, code) pair that the writer uses, in table order.
std::vector<std::pair<std::string, std::string>> written_codes() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const AccentRow& row : kAccentRows) {
    std::string_view letters = row.letters;
    std::size_t base = 0;
    while (!letters.empty()) {
      std::size_t blank = letters.find(' ');
      std::string_view letter = letters.substr(0, blank);
      pairs.emplace_back(std::string(letter),
                         std::string(1, row.bases[base++]) + "{[" + row.accent + "]}");
      letters = blank == std::string_view::npos ? std::string_view() : letters.substr(blank + 1);
    }
  }
  for (const CodeRow& row : kOtherLatin) pairs.emplace_back(row.character, row.code);
  for (const CodeRow& row : kGreek) pairs.emplace_back(row.character, row.code);
  return pairs;
}

}  // namespace

const std::unordered_map<std::string, std::string>& tolbrin_chars() {
  static const std::unordered_map<std::string, std::string> chars = [] {
    std::unordered_map<std::string, std::string> map;
    for (auto& [character, code] : written_codes()) map.emplace(character, code);
    return map;
  }();
  return chars;
}

const std::unordered_map<std::string, std::string>& tolbrin_codes() {
  static const std::unordered_map<std::string, std::string> codes = [] {
    std::unordered_map<std::string, std::string> map;
    for (auto& [character, code] : written_codes()) map.emplace(code, character);
    for (const CodeRow& row : kReadOnlyCodes) map.emplace(row.code, row.character);
    return map;
  }();
  return codes;
}

}  // namespace corvane
