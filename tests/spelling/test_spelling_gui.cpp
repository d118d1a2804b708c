// The spell check, the user dictionary and the harvest in the running window.
#include <fstream>
#include <sstream>

#include "corvane/spelling/spelling.h"
#include "support/log/log.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// Runs the spell check, the user dictionary and the harvest in the started application. Tests fill
// the edit pane with cards or write word lists below the program folder, call the spelling
// functions, and read the outcome from the pane's "spell" tag, the files, the log and the message
// boxes. The functions share global state: the language, the word list, the checker and the
// callbacks in spelling_services. A change of spell_lang or of a list file reaches the checker
// through load_dictionary, so the tests call it after such a change.
class Spelling : public preview_gui::App {
 protected:
  fs::path dicts;
  void SetUp() override {
    App::SetUp();
    dicts = dir / "program" / "Dictionaries";
    fs::create_directories(dicts);
    spell_lang = "en";
  }
  // The callbacks capture local variables of a test by reference, so they are dropped before the
  // base class closes the application. Language and groups are reset because they are globals that
  // outlive the test.
  void TearDown() override {
    spelling_services = {};
    spell_lang = "en";
    groups.clear();
    current_group.reset();
    App::TearDown();
  }
  // A missing file reads as an empty string, so tests that care about the difference ask
  // fs::exists as well.
  static std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void write(const fs::path& p, const std::string& data) {
    std::ofstream(p, std::ios::binary) << data;
  }
  // Gives a flat list of start and end positions, two entries for each mark.
  std::vector<std::string> spell_ranges() { return gui::tag_ranges(input_text, "spell"); }
};

TEST_F(Spelling, WithoutDictionariesFolderLogsAndKnowsTheLanguage) {
  // Start-up has loaded already.
  ASSERT_TRUE(dict_words.has_value());
  EXPECT_EQ(dict_words->lang, "en");
  // The folder goes after start-up, so this load meets no folder at all. It must fall back to the
  // language's own words and not create the folder again.
  fs::remove_all(dicts);
  lg::capture(true);
  lg::clear_captured();
  load_dictionary();
  const std::string log = lg::captured();
  lg::capture(false);
  EXPECT_TRUE(dict_words->words.empty());
  ASSERT_TRUE(spell);
  EXPECT_TRUE(spell->contains("apple"));
  EXPECT_NE(log.find("WARNING Did not find user dictionary for: en; "), std::string::npos) << log;
  EXPECT_NE(log.find("INFO No supplementary spell-checking dictionary found for: en; "), std::string::npos);
  EXPECT_FALSE(fs::exists(dicts));
}

TEST_F(Spelling, LoadReadsTheListAndWritesItBack) {
  write(dicts / "lexmora_en.dict", "  zorblax\r\n\r\n   \r\n#hash\r\nzorblax\r\n");
  write(dicts / "lexmora_en_supplementary.dict", "glimmerwort\n");
  load_dictionary();
  EXPECT_EQ(dict_words->words, (std::vector<std::string>{"zorblax", "#hash", "zorblax"}));
  EXPECT_TRUE(spell->contains("glimmerwort"));
  EXPECT_TRUE(spell->contains("zorblax"));
  EXPECT_FALSE(spell->contains("Zorblax"));
  // Loading again in the same language (another index opened) reads the lists again: a word
  // gone from them is no longer known, the language's own words still are.
  fs::remove(dicts / "lexmora_en_supplementary.dict");
  load_dictionary();
  EXPECT_FALSE(spell->contains("glimmerwort"));
  EXPECT_TRUE(spell->contains("zorblax"));
  EXPECT_TRUE(spell->contains("apple"));
  // Switching language writes the list to the file of its own language.
  dict_words->words.push_back("flurbo");
  spell_lang = "fr";
  load_dictionary();
  // The rewritten file has trimmed lines and plain line feeds. The comment-like "#hash" and the
  // repeated word are kept, as they count as ordinary entries.
  EXPECT_EQ(read(dicts / "lexmora_en.dict"), "zorblax\n#hash\nzorblax\nflurbo\n");
  EXPECT_EQ(dict_words->lang, "fr");
  EXPECT_FALSE(spell->contains("flurbo"));
  // An empty list leaves its language's file untouched.
  spell_lang = "en";
  load_dictionary();
  EXPECT_FALSE(fs::exists(dicts / "lexmora_fr.dict"));
  EXPECT_EQ(dict_words->words.size(), 4u);
}

TEST_F(Spelling, AnUnreadableDictionaryIsNeverOverwritten) {
  // The byte e9 followed by a line feed is not valid UTF-8, so the list cannot be read as text.
  const std::string bad = "caf\xe9\n";
  write(dicts / "lexmora_en.dict", bad);
  load_dictionary();
  EXPECT_TRUE(dict_words->words.empty());
  dict_words->words.push_back("added");
  // This load would normally write the list back, and "added" would replace the user's file. The
  // bytes must stay as they were.
  load_dictionary();
  EXPECT_EQ(read(dicts / "lexmora_en.dict"), bad);
}

TEST_F(Spelling, CheckMarksMisspelledWordsAndMovesToTheFirst) {
  // Marked are "zorblax" (1.6 to 1.13), "qwzxv" (2.5 to 2.10), "Pearz" (5.0 to 5.5) and "blorf"
  // (5.7 to 5.12). The percentage, the number and the text after "#" are passed over. The cursor
  // lands on 1.13, the end of the first mark.
  set_cards("apple>zorblax#12\ngood=qwzxv\n50% off 1e5\n#flurbo\nPearz<<blorf\n");
  bool removed = false;
  spelling_services.remove_marks = [&] { removed = true; };
  check_spelling();
  EXPECT_TRUE(removed);
  EXPECT_EQ(spell_ranges(),
            (std::vector<std::string>{"1.6", "1.13", "2.5", "2.10", "5.0", "5.5", "5.7", "5.12"}));
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.13");
  EXPECT_EQ(tk::call({input_text, "tag", "cget", "spell", "-background"}), "Pink");
  EXPECT_EQ(boxes(), "");
}

TEST_F(Spelling, CheckWithNothingWrongSaysSo) {
  set_cards("apple>core#12\n");
  // A stale mark is put on a correct word: the check has to clear it, and with no error found the
  // cursor stays where it was.
  tk::call({input_text, "tag", "add", "spell", "1.0", "1.3"});
  tk::call({input_text, "mark", "set", "insert", "1.2"});
  check_spelling();
  EXPECT_TRUE(spell_ranges().empty());
  EXPECT_NE(boxes().find("There are no spelling errors."), std::string::npos);
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.2");
}

TEST_F(Spelling, CheckRebuildsTheMisspelledGroupOnlyWhenItExists) {
  set_cards("zorblax#1\n");
  std::vector<bool> calls;
  // Records the argument of each call. Without the group nothing is called; with it the argument
  // tells whether it is the current group, so the three checks leave false, then true.
  spelling_services.group_on_marks = [&](bool set_current) { calls.push_back(set_current); };
  check_spelling();
  EXPECT_TRUE(calls.empty());
  groups.put("spell_xyzzy", "Misspelled");
  check_spelling();
  current_group = "spell_xyzzy";
  check_spelling();
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(Spelling, AddToDictionaryTakesTheWordAndItsMarks) {
  set_cards("_zorblax_ one#1\nzorblax two#2\nZorblax#3\n");
  check_spelling();
  // Six positions are three marks: "_zorblax_", "zorblax" and "Zorblax".
  ASSERT_EQ(spell_ranges().size(), 6u);
  // The cursor stands inside the underscored word, which enters the list without its underscores.
  // The marks on the first two cards then go together.
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  EXPECT_EQ(add_to_dictionary(), "break");
  EXPECT_EQ(dict_words->words.back(), "zorblax");
  EXPECT_TRUE(spell->contains("zorblax"));
  // The capitalised mark is a different text and stays.
  EXPECT_EQ(spell_ranges(), (std::vector<std::string>{"3.0", "3.7"}));
  // On a blank nothing is added.
  const auto n = dict_words->words.size();
  tk::call({input_text, "mark", "set", "insert", "2.7"});
  add_to_dictionary();
  EXPECT_EQ(dict_words->words.size(), n);
  // A character that is no letter is still the word at the cursor: the comma after "two".
  set_cards("zorblax two, three#2\n");
  tk::call({input_text, "mark", "set", "insert", "1.11"});
  add_to_dictionary();
  EXPECT_EQ(dict_words->words.back(), ",");
  EXPECT_EQ(dict_words->words.size(), n + 1);
}

TEST_F(Spelling, HarvestWritesUnknownWordsOnce) {
  // Russian has no reference languages, so no other dictionary filters the words found here.
  spell_lang = "ru";
  load_dictionary();
  // "zorblax" occurs twice and is written once. "Bar" has a capital, "x2" a digit, "qqq" stands
  // after the equals sign, and "blorf" is already listed in caught_words.txt, so none of them is
  // written.
  set_cards("zorblax flurbo>zorblax#3\nfoo Bar x2 blorf=qqq\n#skipped\n");
  fs::create_directories(dir / "program" / "ru");
  write(dir / "program" / "ru" / "caught_words.txt", "blorf\n");
  scan_for_dict();
  EXPECT_EQ(read(dir / "program" / "ru" / "catch_words.txt"), "zorblax\nflurbo\n");
  EXPECT_NE(boxes().find("Scan completed; found 2 words; saved to:\n" + (dir / "program" / "ru" / "catch_words.txt").string()),
            std::string::npos)
      << boxes();
}

TEST_F(Spelling, HarvestConsultsTheOtherLanguages) {
  // "apple" is English and "maison" is known to French, one of the reference languages for
  // English, which leaves "zorblax" alone.
  set_cards("apple maison zorblax#1\n");
  scan_for_dict();
  EXPECT_EQ(read(dir / "program" / "en" / "catch_words.txt"), "zorblax\n");
  EXPECT_TRUE(fs::is_regular_file(dir / "program" / "en" / "caught_words.txt"));
}

TEST_F(Spelling, SuggestionsGoToTheTooltip) {
  std::string shown;
  // Stands in for the tooltip and keeps the last message, so the text can be compared without a
  // window.
  spelling_services.show_tooltip = [&](const std::string& m) { shown = m; };
  show_correction("qqqqqqqqqqqqqxj");
  EXPECT_EQ(shown, "(no suggestions)");
  show_correction("aple");
  EXPECT_NE(shown.find("apple"), std::string::npos);
}

}  // namespace
