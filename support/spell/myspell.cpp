// The checker on hunspell. Dictionaries in another encoding than UTF-8 (several of Debian's are
// ISO-8859-x) get their words converted on the way in and out.
#include "support/spell/myspell.h"

#include <hunspell/hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <filesystem>

#include "support/log/log.h"
#include "support/text/text.h"

namespace myspell {
namespace {

// Decides whether a word is spelled correctly and suggests replacements, combining a counted word
// list with a Hunspell dictionary. The constructor takes the first folder that holds both
// dictionary files and records the encoding that to_dict and from_dict later read. Lookups ask the
// word list first, in the caller's UTF-8, so it works without a dictionary; only then is the word
// converted for Hunspell. Suggestions take the same path out and are converted back.
struct LangDict {
  const char* lang;
  const char* name;
};
constexpr LangDict lang_dicts[] = {
    {"en", "en_US"}, {"de", "de_DE"}, {"fr", "fr_FR"}, {"es", "es_ES"}, {"it", "it_IT"},
    {"nl", "nl_NL"}, {"pt", "pt_PT"}, {"ru", "ru_RU"}, {"ar", "ar"},
};

// Taken by value because it is upper-cased in place. An empty name counts as UTF-8, so such a
// dictionary gets its words unconverted.
bool is_utf8_name(std::string enc) {
  std::transform(enc.begin(), enc.end(), enc.begin(), [](unsigned char c) { return std::toupper(c); });
  return enc.empty() || enc == "UTF-8" || enc == "UTF8";
}

// One conversion between UTF-8 and a named encoding; no value when a character does not fit.
std::optional<std::string> convert(const std::string& to, const std::string& from,
                                   const std::string& text) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* src = ucnv_open(from.c_str(), &err);
  UConverter* dst = U_SUCCESS(err) ? ucnv_open(to.c_str(), &err) : nullptr;
  std::optional<std::string> out;
  if (U_SUCCESS(err)) {
    // The stop callbacks turn an unmappable character into an error. ICU's default would put a
    // substitute in its place, and a different word would be checked.
    ucnv_setToUCallBack(src, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(dst, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // Four bytes of room per input byte plus 16, so a 5-byte word gets 36. A result that still did
    // not fit would set err and give no value.
    std::string buf(text.size() * 4 + 16, '\0');
    char* target = buf.data();
    const char* source = text.data();
    ucnv_convertEx(dst, src, &target, buf.data() + buf.size(), &source, text.data() + text.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &err);
    if (U_SUCCESS(err)) out = buf.substr(0, static_cast<std::size_t>(target - buf.data()));
  }
  // Reached on failure as well: src may be open when opening dst failed.
  if (src) ucnv_close(src);
  if (dst) ucnv_close(dst);
  return out;
}

}  // namespace

// Returns the list itself, so a caller's change affects checkers constructed afterwards.
std::vector<std::string>& dictionary_folders() {
  static std::vector<std::string> folders = {"/usr/share/hunspell", "/usr/share/myspell"};
  return folders;
}

std::string dictionary_name(const std::string& lang) {
  for (const LangDict& d : lang_dicts)
    if (lang == d.lang) return d.name;
  return lang;
}

// Adding, removing and looking up all go through this key, so without case sensitivity "Word" and
// "word" share one count.
std::string WordFrequency::key(const std::string& word) const {
  return case_sensitive_ ? word : text::lower(word);
}

void WordFrequency::load_words(const std::vector<std::string>& words) {
  for (const std::string& w : words) add(w);
}

void WordFrequency::add(const std::string& word) { ++counts_[key(word)]; }

void WordFrequency::remove_words(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    // find, not operator[], so that removing an unknown word leaves no entry behind.
    auto it = counts_.find(key(w));
    if (it == counts_.end()) continue;
    // contains() tests for the entry, not its count, so an entry must go when it reaches zero.
    // Added twice, a word drops to 1 and stays known, then to 0 and is erased.
    if (--it->second <= 0) counts_.erase(it);
  }
}

bool WordFrequency::contains(const std::string& word) const { return counts_.count(key(word)) > 0; }

MySpell::MySpell(const std::string& lang, bool case_sensitive)
    : lang_(lang), case_sensitive_(case_sensitive) {
  // Set before any word can be added, since stored keys are not folded again.
  word_frequency.case_sensitive_ = case_sensitive;
  const std::string name = dictionary_name(lang);
  for (const std::string& folder : dictionary_folders()) {
    const std::string aff = folder + "/" + name + ".aff";
    const std::string dic = folder + "/" + name + ".dic";
    std::error_code ec;
    // The error_code overloads make a folder that cannot be read count as one without the files
    // instead of throwing.
    if (!std::filesystem::is_regular_file(aff, ec) || !std::filesystem::is_regular_file(dic, ec))
      continue;
    hunspell_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    const std::string enc = hunspell_->get_dict_encoding();
    encoding_ = is_utf8_name(enc) ? "" : enc;
    return;
  }
  lg::warning("MySpell: no dictionary for the language " + lang + " (" + name + ")");
}

// Defined here because unique_ptr needs the complete Hunspell type to delete it, and the header
// only declares it.
MySpell::~MySpell() = default;

std::optional<std::string> MySpell::to_dict(const std::string& utf8) const {
  if (encoding_.empty()) return utf8;
  return convert(encoding_, "UTF-8", utf8);
}

std::string MySpell::from_dict(const std::string& bytes) const {
  if (encoding_.empty()) return bytes;
  // Bytes that do not convert still give valid UTF-8, with U+FFFD for the bad parts.
  return convert("UTF-8", encoding_, bytes).value_or(text::sanitize_utf8(bytes));
}

bool MySpell::contains(const std::string& word) const {
  if (word.empty()) return false;
  if (word_frequency.contains(word)) return true;
  if (!hunspell_) return false;
  const std::optional<std::string> w = to_dict(word);
  // A word that the dictionary's encoding cannot express is reported as unknown.
  return w && hunspell_->spell(*w);
}

std::vector<std::string> MySpell::candidates(const std::string& word) const {
  std::vector<std::string> out;
  if (!hunspell_ || word.empty()) return out;
  const std::optional<std::string> w = to_dict(word);
  if (!w) return out;
  for (const std::string& s : hunspell_->suggest(*w)) out.push_back(from_dict(s));
  return out;
}

}  // namespace myspell
