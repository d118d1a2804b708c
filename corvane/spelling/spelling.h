// Spelling: the spell check of the edit pane, the user dictionary of the spelling language with
// the application's checker `spell`, and the word harvest.
//
// The word rules (fields, words, elisions, numbers and percentages) and the dictionary file
// format are pure and run headless; the commands work on `input_text` on the event-loop thread.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/spell/myspell.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Word rules (pure) ------------------------------------------------------------------------

// Python's float() on the whole of s after trimming white space: signs, decimal digits of any
// script with single underscores between digits, a fraction, an exponent, inf, infinity, nan.
bool is_number(const std::string& s);
// "%", or a number followed by "%" (one line break after it ignored).
bool is_percent(const std::string& s);
// "." followed by a key of abbrev_map.
bool is_abbrev(const std::string& str);
// The words of a field, cut at every word separator (empty words included).
std::vector<std::string> spell_words(const std::string& field);
// The text the checker is asked about for a word: a word that opens or closes a run of small
// capitals, "%" before or after it ("%" belongs to words, for the percentages), without that
// mark; a percentage and any other word as it is.
std::string spelled_form(const std::string& word);
// One mark of the spell check: columns as the text widget counts them.
struct SpellMark {
  int start = 0, end = 0;
  bool operator==(const SpellMark&) const = default;
};
// The marks of one card line in language lang; misspelled decides for each word left after the
// rules, asked about its spelled_form. A reference to an abbreviation (".key", the key in
// abbrev_map) is no word to spell. Lines of white space only and ignored cards give none.
std::vector<SpellMark> line_marks(const std::string& line, const std::string& lang,
                                  const std::function<bool(const std::string&)>& misspelled);
// The heading words of a line that the harvest considers, after its elision rules (before the
// checker tests).
std::vector<std::string> harvest_words(const std::string& line, const std::string& lang);
// The reference languages of the harvest for a target language, in order.
std::vector<std::string> reference_languages(const std::string& target);
// The words of a dictionary file's text: lines (LF, CR LF, CR) trimmed, empty ones skipped.
std::vector<std::string> dictionary_words(const std::string& text);
// The word at the cursor with emphasis pairs taken off and trimmed.
std::string clean_dictionary_word(const std::string& word);

// ---- User dictionary and checker --------------------------------------------------------------

// The checker of the loaded user dictionary's language (dict_words in corvane/shell/shell.h).
inline std::unique_ptr<myspell::MySpell> spell;
// appdata + "/Dictionaries/lexmora_" + lang + ".dict", and the supplementary list.
std::string user_dictionary_path(const std::string& lang);
std::string supplementary_dictionary_path(const std::string& lang);
// Writes a word list to a language's user dictionary file, one word a line. A file that exists
// but cannot be read as UTF-8 is left as it is (its words were never loaded). Throws
// std::runtime_error when the file cannot be written.
void write_dictionary_file(const std::string& lang, const std::vector<std::string>& words);
// Writes the loaded list back, then loads the list and a new checker for spell_lang.
void load_dictionary();
// The word at the insertion cursor into the user dictionary; its marks go. Returns "break".
std::string add_to_dictionary(const opt_str& e = std::nullopt);

// ---- Commands (toolkit) -----------------------------------------------------------------------

// Tools > Check Spelling, F2: marks every misspelled word of the cards with the tag "spell".
void check_spelling(const opt_str& e = std::nullopt);
// The checker's suggestions for a word in a tooltip.
void show_correction(const std::string& word);
// Ctrl+0: writes the heading words no checker knows to <my_path>/<lang>/catch_words.txt.
void scan_for_dict(const opt_str& e = std::nullopt);
bool in_dicts(const std::string& word, const std::vector<std::unique_ptr<myspell::MySpell>>& dicts);

// ---- Services of validation and groups --------------------------------------------------------
// Filled by the integrator; an empty one is skipped.
struct SpellingServices {
  // remove_marks (validation): every mark and numbered validation mark off the pane.
  std::function<void()> remove_marks;
  // group_on_marks(set_current) (groups): rebuilds the automatic group of the marked lines.
  std::function<void(bool set_current)> group_on_marks;
  // show_tooltip(msg) (validation): a small window at the pointer.
  std::function<void(const std::string& msg)> show_tooltip;
  // word_added(word) (word-list windows): a word just put into the user dictionary, which the
  // dictionary's window shows when it is open, so that its Save keeps the word.
  std::function<void(const std::string& word)> word_added;
};
inline SpellingServices spelling_services;

// Registers ::corvane::check_spelling, add_to_dictionary, scan_for_dict, load_dictionary and
// show_correction, fills the index files' load_dictionary hook and loads the user dictionary.
void install_spelling();

}  // namespace corvane
