// The spell check's word rules: fields, words, elisions, numbers and percentages.
#include <algorithm>
#include <cstring>

#include "corvane/settings/settings.h"
#include "corvane/spelling/spelling.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// Turns a card line into the words to ask a checker about, and the checker's answers into column
// ranges. line_marks cuts the line into fields and the fields into words, takes off elisions and
// small-capital marks, and keeps a running column, so whatever a step drops must still be counted.
// harvest_words cuts words the same way but returns them without positions. Apart from abbrev_map,
// which is_abbrev reads, results depend on the arguments alone. The apostrophe is no separator
// here, because the elision rules look for it.
const std::u32string word_separators =
    U" \t>.,:;!?\"/()[]{}_*&$@^-\u201c\u201d\u2018\u2019\u00ab\u00bb\u00bf\u2013\u2014";

// An elision or possessive rule: when the word begins (or, for a suffix rule, ends) with one of
// the texts, that many characters go.
struct LangRule {
  const char* lang;
  bool suffix;
  std::vector<std::string> texts;
  // Counted in characters and equal to the length of every text in the rule, so a text of another
  // length needs a rule of its own.
  std::size_t remove;
};

const std::vector<LangRule>& lang_rules() {
  static const std::vector<LangRule> rules = {
      {"fr", false, {"d'", "l'", "L'", "D'", "s'", "S'", "n'", "N'", "C'", "c'"}, 2},
      {"fr", false, {"lorsqu'", "Lorsqu'"}, 7},
      {"fr", false, {"qu'", "Qu'"}, 3},
      {"it", false, {"all'"}, 4},
      {"it", false, {"d'", "l'", "L'", "D'"}, 2},
      {"it", false, {"un'", "Un'"}, 3},
      {"it", false, {"dell'", "Dell'", "nell'", "Nell'", "dall'", "Dall'", "sull'", "Sull'"}, 5},
      {"it", false, {"quell'", "Quell'"}, 6},
      {"en", true, {"'s"}, 2},
      {"en", true, {"'"}, 1},
      {"en", false, {"'"}, 1},
  };
  return rules;
}

// Applies the rules of lang in order; prefix characters go to col, suffix ones to suffix.
std::string apply_rules(std::string word, const std::string& lang, int& col, int& suffix) {
  // Each rule works on what the earlier ones left: English "'John's" first loses "'s" (suffix 2),
  // then the opening apostrophe (col 1), which leaves "John".
  for (const LangRule& r : lang_rules()) {
    if (lang != r.lang) continue;
    for (const std::string& t : r.texts) {
      const bool hit = r.suffix ? text::ends_with(word, t) : text::starts_with(word, t);
      if (!hit) continue;
      if (r.suffix) {
        word = text::slice(word, 0, text::length(word) - r.remove);
        suffix += static_cast<int>(r.remove);
      } else {
        word = text::slice(word, r.remove);
        col += static_cast<int>(r.remove);
      }
      // A rule takes off one text at most; going on would test its other texts against the
      // shortened word.
      break;
    }
  }
  return word;
}

bool blank_line(const std::string& line) {
  return !line.empty() && text::trim(line).empty();
}

// The card's fields, cut at every separator ("<<" is one).
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0, i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '<' || c == '#' || c == '=' || c == '+') {
      out.push_back(line.substr(start, i - start));
      i += (c == '<' && i + 1 < line.size() && line[i + 1] == '<') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // The rest is pushed even when empty, so there is at least one field and line_marks can read
  // fields[0] unchecked.
  out.push_back(line.substr(start));
  return out;
}

bool digit_run(const std::u32string& s, std::size_t& i) {
  // Digits with single underscores between them.
  const std::size_t begin = i;
  // i stops at the first character that does not fit: "1_000" is taken whole, while "1__0" stops
  // after the 1 and is_number then finds text left over.
  while (i < s.size()) {
    if (text::is_digit(s[i])) {
      ++i;
    } else if (s[i] == U'_' && i > begin && i + 1 < s.size() && text::is_digit(s[i + 1]) &&
               text::is_digit(s[i - 1])) {
      ++i;
    } else {
      break;
    }
  }
  return i > begin;
}

// A word of a field and whether a full stop stands right before it, where a card refers to an
// abbreviation by its key.
struct FieldWord {
  std::string text;
  bool after_dot = false;
};

std::vector<FieldWord> field_words(const std::string& field) {
  std::vector<FieldWord> out;
  std::u32string cur;
  bool after_dot = false;
  for (char32_t c : text::to_u32(field)) {
    if (word_separators.find(c) != std::u32string::npos) {
      out.push_back({text::from_u32(cur), after_dot});
      cur.clear();
      // Set anew at each separator, so in ". key" the space clears it and the key does not count
      // as a reference.
      after_dot = c == U'.';
    } else {
      cur += c;
    }
  }
  // n separators give n + 1 words, empty ones included; line_marks relies on this when it adds one
  // column per separator.
  out.push_back({text::from_u32(cur), after_dot});
  return out;
}

// ".key" stands for the key's expansion, which is what the index prints: the key itself is no
// word to spell.
bool abbreviation_reference(const FieldWord& w) {
  return w.after_dot && is_abbrev("." + w.text);
}

}  // namespace

bool is_number(const std::string& s_in) {
  std::u32string s = text::to_u32(text::trim(s_in));
  std::size_t i = 0;
  if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ++i;
  const std::string rest = text::lower(text::from_u32(s.substr(i)));
  if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
  const bool whole = digit_run(s, i);
  bool frac = false;
  if (i < s.size() && s[i] == U'.') {
    ++i;
    frac = digit_run(s, i);
  }
  // Digits on one side of the point are enough: "1." and ".5" pass, a lone "." does not.
  if (!whole && !frac) return false;
  if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
    ++i;
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ++i;
    if (!digit_run(s, i)) return false;
  }
  return i == s.size();
}

bool is_percent(const std::string& s_in) {
  if (s_in == "%") return true;
  std::string s = s_in;
  if (!s.empty() && s.back() == '\n') s.pop_back();
  if (s.size() < 2 || s.back() != '%') return false;
  const std::string before = s.substr(0, s.size() - 1);
  // is_number trims white space, so without the line-break test a number, a line break and "%"
  // would pass as a percentage.
  return before.find('\n') == std::string::npos && is_number(before);
}

bool is_abbrev(const std::string& str) {
  if (!abbrev_map || str.empty() || str[0] != '.') return false;
  return abbrev_map->find(str.substr(1)) != nullptr;
}

std::vector<std::string> spell_words(const std::string& field) {
  std::vector<std::string> out;
  for (FieldWord& w : field_words(field)) out.push_back(std::move(w.text));
  return out;
}

std::string spelled_form(const std::string& word) {
  // A run of small capitals is often a phrase ("%Royal Navy%"): its first word carries the
  // opening mark and its last the closing one.
  if (is_percent(word)) return word;
  std::string_view inner = word;
  if (text::starts_with(inner, "%")) inner.remove_prefix(1);
  if (text::ends_with(inner, "%")) inner.remove_suffix(1);
  // "%Royal" becomes "Royal", but "%%", with nothing left, and "a%b", with a mark inside, come
  // back unchanged.
  if (inner.empty() || inner.find('%') != std::string_view::npos) return word;
  return std::string(inner);
}

std::vector<SpellMark> line_marks(const std::string& line, const std::string& lang,
                                  const std::function<bool(const std::string&)>& misspelled) {
  std::vector<SpellMark> marks;
  if (blank_line(line) || text::starts_with(line, "#")) return marks;
  const std::vector<std::string> fields = fields_of(line);
  int col = 0;
  // A word in small capitals is spelled without its marks, which the mark still covers.
  auto wrong = [&](const FieldWord& w, const std::string& word) {
    // The reference test needs the word as it stands on the card, the checker the one without
    // elisions. Adjacent separators produce empty words, which are not asked about.
    return !word.empty() && !abbreviation_reference(w) && misspelled(spelled_form(word));
  };
  for (const FieldWord& w : field_words(fields[0])) {
    int suffix = 0;
    const std::string word = apply_rules(w.text, lang, col, suffix);
    const int len = static_cast<int>(text::tcl_length(word));
    if (wrong(w, word)) marks.push_back({col, col + len});
    // In English "John's dogs", "John" is marked 0 to 4, then col moves by 4 + 1 + 2 to 7, where
    // "dogs" starts.
    col += len + 1 + suffix;
  }
  if (fields.size() != 2 || line.find('#') != std::string::npos) return marks;
  // The heading's last word has already added one column for the separator, but "<<" takes two: in
  // "Smith<<Jones" col goes from 6 to 7.
  if (line.find("<<") != std::string::npos) col += 1;
  for (const FieldWord& w : field_words(fields[1])) {
    const int len = static_cast<int>(text::tcl_length(w.text));
    if (wrong(w, w.text)) marks.push_back({col, col + len});
    col += len + 1;
  }
  return marks;
}

std::vector<std::string> harvest_words(const std::string& line, const std::string& lang) {
  std::vector<std::string> out;
  if (blank_line(line) || text::starts_with(line, "#")) return out;
  // Without a separator find_first_of gives npos and the whole line is the heading.
  const std::string heading = line.substr(0, line.find_first_of("<#=+"));
  for (std::string word : spell_words(heading)) {
    // Tested before the elisions go, so a capital or digit in the elided part also drops the word.
    if (re::search("[0-9A-Z]", word)) continue;
    if (lang == "fr") {
      if (re::match("[dlLDsSnN]['\u2019]", word)) word = text::slice(word, 2);
      if (re::match("(Qu|qu)['\u2019]", word)) word = text::slice(word, 3);
    } else if (lang == "it" || lang == "en") {
      // Required by apply_rules, but unused here since the harvest keeps no columns.
      int col = 0, suffix = 0;
      word = apply_rules(word, lang, col, suffix);
    }
    if (!word.empty()) out.push_back(word);
  }
  return out;
}

std::vector<std::string> reference_languages(const std::string& target) {
  std::vector<std::string> out;
  if (target == "ru" || target == "ar") return out;
  auto romance = [](const std::string& l) { return l == "es" || l == "it" || l == "pt"; };
  for (const char* code : {"en", "fr", "de", "es", "it", "nl", "pt"}) {
    if (code == target) continue;
    // Spanish, Italian and Portuguese are not references for each other, while French stays one:
    // "it" gives en, fr, de, nl.
    if (romance(code) && romance(target)) continue;
    out.push_back(code);
  }
  return out;
}

std::vector<std::string> dictionary_words(const std::string& text_in) {
  std::vector<std::string> out;
  for (const std::string& line : text::split_lines(text_in)) {
    std::string w = text::trim(line);
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

std::string clean_dictionary_word(const std::string& word) {
  std::string w = word;
  // Each pattern works on the result of the one before, so nested pairs all go: "_%word%_" becomes
  // "%word%", then "word". A mark without its partner, as in "50%", stays.
  for (const char* pattern :
       {"_([^_]+)_", "%([^%]+)%", "\\*([^\\*]+)\\*", "\\^([^\\^]+)\\^", "\\{([^\\}]+)\\}"})
    w = re::sub(pattern, "\\1", w);
  return text::trim(w);
}

}  // namespace corvane
