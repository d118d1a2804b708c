// MySpell: a spelling checker for one language. It knows the words of the language's hunspell
// dictionary (Debian's, under /usr/share/hunspell) and a list of words of its own that grows and
// shrinks while the program runs (`word_frequency`).
//
// The language's words follow hunspell's own case rules (a lower-case dictionary word is also
// known capitalised or in capitals). The words given to the word list are matched exactly when
// the checker is case-sensitive, otherwise in any case.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Hunspell;

namespace myspell {

// The folders searched for "<name>.aff" and "<name>.dic", in order.
std::vector<std::string>& dictionary_folders();
// The hunspell dictionary name of a language code ("en" -> "en_US"); the code itself for one
// that is not in the table.
std::string dictionary_name(const std::string& lang);

class MySpell;

// The checker's own words. A word given twice is known until it is taken out once.
class WordFrequency {
 public:
  void load_words(const std::vector<std::string>& words);
  void add(const std::string& word);
  void remove_words(const std::vector<std::string>& words);
  // Forgets every word; the case rule stays.
  void clear() { counts_.clear(); }
  bool contains(const std::string& word) const;
  std::size_t size() const { return counts_.size(); }

 private:
  friend class MySpell;
  std::string key(const std::string& word) const;
  bool case_sensitive_ = false;
  std::unordered_map<std::string, int> counts_;
};

class MySpell {
 public:
  // A code without an installed dictionary gives a checker that knows only the words given to
  // its word list (has_dictionary() is false).
  explicit MySpell(const std::string& lang, bool case_sensitive = false);
  ~MySpell();
  MySpell(const MySpell&) = delete;
  MySpell& operator=(const MySpell&) = delete;

  const std::string& lang() const { return lang_; }
  bool case_sensitive() const { return case_sensitive_; }
  bool has_dictionary() const { return hunspell_ != nullptr; }

  // Membership: the word list, then the language's dictionary. The empty text is never known.
  bool contains(const std::string& word) const;
  // Suggested spellings, best first; empty when there are none.
  std::vector<std::string> candidates(const std::string& word) const;

  WordFrequency word_frequency;

 private:
  // Text in the dictionary's own encoding; no value when the word cannot be written in it.
  std::optional<std::string> to_dict(const std::string& utf8) const;
  std::string from_dict(const std::string& bytes) const;

  std::string lang_;
  bool case_sensitive_;
  std::unique_ptr<Hunspell> hunspell_;
  std::string encoding_;  // "" for UTF-8
};

}  // namespace myspell
