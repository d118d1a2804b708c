// The user dictionary of the spelling language, its files and the checker.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The file's words, or the failure's description.
std::optional<std::vector<std::string>> read_words(const std::string& path, std::string& err) {
  std::string why;
  std::optional<std::string> read = read_regular_file(path, &why);
  if (!read) {
    err = why + ": '" + path + "'";
    return std::nullopt;
  }
  const std::string& bytes = *read;
  if (!text::is_valid_utf8(bytes)) {
    err = "'utf-8' codec can't decode the file '" + path + "'";
    return std::nullopt;
  }
  return dictionary_words(bytes);
}

// A list that cannot be written is reported, not thrown: the command that switched the
// language or opened an index must still finish.
void write_back(const DictWords& loaded) {
  try {
    write_dictionary_file(loaded.lang, loaded.words);
  } catch (const std::runtime_error& e) {
    lg::error(e.what());
    tk::try_call({"tk_messageBox", "-parent", root, "-type", "ok", "-icon", "warning", "-title",
                  "User Dictionary",
                  "-message", "The words added to the user dictionary could not be saved.\n" +
                                  std::string(e.what())});
  }
}

// The word at the insertion cursor as the text widget delimits words. The widget's own
// "wordstart" goes one character too far when it reaches the line's first character from a
// word that starts at the second one right where a tag or mark begins, as the spell check's
// mark does on "*Beowulf*" or "(Grendel)": the "*" or "(" would be taken as part of the word.
std::string word_at_cursor() {
  std::string start = tk::call({input_text, "index", "insert wordstart"});
  if (text::ends_with(start, ".0") &&
      tk::call({input_text, "compare", "insert", ">", start}) == "1" &&
      tk::call({"string", "is", "wordchar", "-strict", tk::call({input_text, "get", start})}) != "1")
    start = tk::call({input_text, "index", start + " +1c"});
  return tk::call({input_text, "get", start, "insert wordend"});
}

}  // namespace

std::string user_dictionary_path(const std::string& lang) {
  return appdata + "/Dictionaries/lexmora_" + lang + ".dict";
}

std::string supplementary_dictionary_path(const std::string& lang) {
  return appdata + "/Dictionaries/lexmora_" + lang + "_supplementary.dict";
}

void write_dictionary_file(const std::string& lang, const std::vector<std::string>& words) {
  const std::string path = user_dictionary_path(lang);
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::string err;
    if (!read_words(path, err)) {
      lg::error("load_dictionary: the user dictionary " + path +
                " could not be read; it is left as it is: " + err);
      return;
    }
  }
  // The data folder of a fresh or trimmed installation may lack the folder.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string data;
  for (const std::string& word : words) {
    if (!text::is_valid_utf8(word) || word.find_first_of("\r\n") != std::string::npos) {
      lg::error("not a single word of UTF-8 text: " + text::sanitize_utf8(word));
      continue;
    }
    data += word + "\n";
  }
  if (opt_str err = write_file_atomic(path, platform_line_ends(data)))
    throw std::runtime_error("load_dictionary: Could not write " + path + ": " + *err);
}

void load_dictionary() {
  if (dict_words && !dict_words->words.empty()) write_back(*dict_words);
  const std::string lang = spell_lang;
  dict_words = DictWords{lang, {}};
  // The language's own dictionary takes a good part of opening an index to read: another index
  // in the same language keeps it and reads only the word lists again.
  if (spell && spell->lang() == lang && spell->has_dictionary())
    spell->word_frequency.clear();
  else
    spell = std::make_unique<myspell::MySpell>(lang, true);

  std::string err;
  if (auto words = read_words(user_dictionary_path(lang), err)) {
    dict_words->words = *words;
    spell->word_frequency.load_words(*words);
    lg::info("Found user dictionary for: " + lang);
  } else {
    lg::warning("Did not find user dictionary for: " + lang + "; " + err);
  }
  if (auto words = read_words(supplementary_dictionary_path(lang), err)) {
    spell->word_frequency.load_words(*words);
    lg::info("Found supplementary spell-checking dictionary for: " + lang);
  } else {
    lg::info("No supplementary spell-checking dictionary found for: " + lang + "; " + err);
  }
}

std::string add_to_dictionary(const opt_str&) {
  const std::string word = clean_dictionary_word(word_at_cursor());
  if (word.empty()) return "break";
  if (!dict_words) load_dictionary();
  dict_words->words.push_back(word);
  spell->word_frequency.add(word);
  if (spelling_services.word_added) spelling_services.word_added(word);
  std::string from = "1.0";
  while (true) {
    const auto range = tk::split_list(tk::call({input_text, "tag", "nextrange", "spell", from}));
    if (range.size() < 2) break;
    // The word's marks in small capitals go too: the check spells them as the word.
    if (spelled_form(tk::call({input_text, "get", range[0], range[1]})) == word)
      tk::call({input_text, "tag", "remove", "spell", range[0], range[1]});
    from = range[1];
  }
  return "break";
}

}  // namespace corvane
