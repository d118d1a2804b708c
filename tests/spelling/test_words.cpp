// The spell check's word rules, without a window or a checker.
#include <gtest/gtest.h>

#include <set>

#include "corvane/settings/settings.h"
#include "corvane/spelling/spelling.h"

namespace {

using namespace corvane;

// Tables of cases for the word rules that the spell check and the harvest are built on, from
// recognising numbers to cleaning dictionary entries. line_marks receives the checker as a
// callback that returns true for a misspelled word, so the tests answer from a set of bad words
// and need no dictionary. Abbreviations are looked up in the global abbrev_map; the tests that
// fill it reset it at their end, so that later tests start without one.
TEST(IsNumber, FollowsFloatSyntax) {
  // Syntax decides, not range: "1e400" overflows a double and still counts. Decimal digits of
  // other scripts are accepted, but the half sign and the superscript two are not decimal digits.
  // An underscore must stand singly between digits.
  struct Case {
    const char* s;
    bool number;
  } cases[] = {
      {"12", true},      {"1e5", true},     {"inf", true},      {"NaN", true},   {"-Infinity", true},
      {"+1.5", true},    {"1.", true},      {".5", true},       {"1_000", true}, {" 7 ", true},
      {"\u00a012", true}, {"\u0663\u0664", true}, {"1e400", true},
      {"", false},       {"12th", false},   {"0x1f", false},    {"1__0", false}, {"_1", false},
      {"1_", false},     {"\u00bd", false}, {"\u00b2", false},  {".", false},    {"1e", false},
      {"e5", false},     {"infinit", false}, {"1 2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_number(c.s), c.number) << c.s;
}

TEST(IsPercent, NumberThenPercentSign) {
  // What precedes the sign must be a number or nothing: "5 %" leaves "5 ", where the blank is
  // allowed, while "5%%" leaves "5%", which is no number. A final line feed is tolerated after
  // "50%" but not after a bare sign.
  struct Case {
    const char* s;
    bool percent;
  } cases[] = {{"50%", true},  {"5 %", true},   {"%", true},     {"50%\n", true}, {"%%", false},
               {"5%%", false}, {"abc%", false}, {"50", false},   {"%\n", false},  {"5\n0%", false}};
  for (const Case& c : cases) EXPECT_EQ(is_percent(c.s), c.percent) << c.s;
}

TEST(IsAbbrev, DotThenKey) {
  // With no abbreviation list at all the answer is false, not an error.
  abbrev_map.reset();
  EXPECT_FALSE(is_abbrev(".ny"));
  abbrev_map = WordMap{};
  abbrev_map->put("ny", {"New York", false});
  EXPECT_TRUE(is_abbrev(".ny"));
  EXPECT_FALSE(is_abbrev("ny"));
  abbrev_map.reset();
}

// Runs line_marks with a checker that rejects exactly the words in bad.
std::vector<SpellMark> marks(const std::string& line, const std::string& lang,
                             std::set<std::string> bad) {
  return line_marks(line, lang, [&](const std::string& w) { return bad.count(w) > 0; });
}

TEST(LineMarks, CardsAndTheirFields) {
  // A straight apostrophe splits "l'homme" in a French heading, giving 2 to 7, but after "=" the
  // same text is asked about whole, giving 4 to 11. A typographic apostrophe also splits, and then
  // the "l" is asked about too. In "salt + pepper" only the part before the plus is marked,
  // although both words are bad.
  struct Case {
    const char* line;
    const char* lang;
    std::set<std::string> bad;
    // Start and end columns, the end not included: "sub" in "main>sub#12" is 5 to 8.
    std::vector<SpellMark> expected;
  } cases[] = {
      {"main>sub#12", "en", {"sub"}, {{5, 8}}},
      {"main>sub#12", "en", {"12"}, {}},  // locators are never tested
      {"salt + pepper#5", "en", {"salt", "pepper"}, {{0, 4}}},
      {"cat=feline", "en", {"feline"}, {{4, 10}}},
      {"cat<<felin canin", "en", {"felin", "canin"}, {{5, 10}, {11, 16}}},
      {"cat<felin", "en", {"felin"}, {{4, 9}}},
      {"l'homme", "fr", {"homme"}, {{2, 7}}},
      {"l\u2019homme", "fr", {"l", "homme"}, {{0, 1}, {2, 7}}},
      {"cat=l'homme", "fr", {"l'homme"}, {{4, 11}}},
      {"John's book", "en", {"John", "book"}, {{0, 4}, {7, 11}}},
      {"'tis", "en", {"tis"}, {{1, 4}}},
      {"students' union", "en", {"students", "union"}, {{0, 8}, {10, 15}}},
      {"lorsqu'il", "fr", {"il"}, {{7, 9}}},
      {"dell'arte", "it", {"arte"}, {{5, 9}}},
      {"no separator here", "en", {"separator"}, {{3, 12}}},
      {"   ", "en", {""}, {}},
      {"#ignored card", "en", {"ignored"}, {}},
      {"a--b", "en", {"b"}, {{3, 4}}},
      {"\U0001F600x yy", "en", {"yy"}, {{4, 6}}},  // Tk counts the emoji as two columns
  };
  for (const Case& c : cases) EXPECT_EQ(marks(c.line, c.lang, c.bad), c.expected) << c.line;
}

TEST(LineMarks, EmptyWordsAreNeverAsked) {
  std::vector<std::string> asked;
  // Two blanks leave an empty piece between the words, which must not reach the checker. The
  // callback records what it is asked and accepts everything.
  line_marks("a  b", "en", [&](const std::string& w) {
    asked.push_back(w);
    return false;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

// Small capitals are marked up with "%" on either side, and "%" belongs to words: the checker is
// asked about the words between the marks, and a mark covers a word with its mark.
TEST(LineMarks, SmallCapitalsAreSpelledWithoutTheirMarks) {
  // In "%trety%" the checker is asked about "trety", while the mark runs from 0 to 7 and takes in
  // both signs. In a phrase each end word carries one sign: "%Ryal" is 0 to 5 and "navee%" is 11
  // to 17.
  struct Case {
    const char* line;
    std::set<std::string> bad;
    std::vector<SpellMark> expected;
  } cases[] = {
      {"%treaty% of Rome#3", {}, {}},
      {"%trety% of Rome#3", {"trety"}, {{0, 7}}},
      {"x=%trety%", {"trety"}, {{2, 9}}},
      {"50%", {"50%"}, {{0, 3}}},          // a percentage is asked about whole
      {"%%", {"%%"}, {{0, 2}}},
      {"%a%b%", {"%a%b%"}, {{0, 5}}},      // no pair of marks around one word
      {"%", {"%"}, {{0, 1}}},
      // A phrase in small capitals: its first word opens the run, its last closes it.
      {"%Royal Navy%#5", {}, {}},
      {"%Ryal Navy%#5", {"Ryal"}, {{0, 5}}},
      {"%the royal navee%#6", {"navee"}, {{11, 17}}},
      {"%50 ships%#2", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(marks(c.line, "en", c.bad), c.expected) << c.line;
}

// A card refers to an abbreviation by a full stop and its key; the key is not spelled, while the
// same letters without the full stop, or a key the list does not hold, are.
TEST(LineMarks, AbbreviationReferencesAreNotSpelled) {
  abbrev_map = WordMap{};
  abbrev_map->put("nyc", {"New York", true});
  // A mark on an unknown key leaves the full stop out: "nyx" in ".nyx" is 1 to 4. The key has to
  // match whole, so "nycx" is spelled although it begins with a known key.
  struct Case {
    const char* line;
    std::vector<SpellMark> expected;
  } cases[] = {
      {".nyc>parks#3", {}},
      {"parks of .nyc#3", {}},
      {"see=.nyc", {}},
      {"nyc>parks#3", {{0, 3}}},
      {".nyx>parks#3", {{1, 4}}},
      {"a.nycx#3", {{2, 6}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(marks(c.line, "en", {"nyc", "nyx", "nycx"}), c.expected) << c.line;
  abbrev_map.reset();
  // Once the list is gone, the same reference is spelled like any other word.
  EXPECT_EQ(marks(".nyc>parks#3", "en", {"nyc"}), (std::vector<SpellMark>{{1, 4}}));
}

TEST(Harvest, HeadingWordsWithoutCapitalsOrDigits) {
  EXPECT_EQ(harvest_words("main>sub#12, 14", "en"), (std::vector<std::string>{"main", "sub"}));
  // "Paris" and "COVID" fall out for their capitals and "x2" for its digit. The accented capital
  // in the last word does not count as one here, so that word stays.
  EXPECT_EQ(harvest_words("Paris x2 COVID \u00e9lan \u00c9cole", "en"),
            (std::vector<std::string>{"\u00e9lan", "\u00c9cole"}));
  // "l'" and "qu'" are taken off, while "c'est" and "lorsqu'il" stay whole, unlike in line_marks,
  // which marks "il" on its own. "cat" after the equals sign is no heading word.
  EXPECT_EQ(harvest_words("l'homme qu'il c'est lorsqu'il=cat", "fr"),
            (std::vector<std::string>{"homme", "il", "c'est", "lorsqu'il"}));
  EXPECT_TRUE(harvest_words("#x", "en").empty());
  EXPECT_TRUE(harvest_words("", "en").empty());
}

TEST(Harvest, ReferenceLanguages) {
  // A language is not in its own list, and an empty list means that the harvest has no other
  // dictionary to consult.
  EXPECT_EQ(reference_languages("en"), (std::vector<std::string>{"fr", "de", "es", "it", "nl", "pt"}));
  EXPECT_EQ(reference_languages("es"), (std::vector<std::string>{"en", "fr", "de", "nl"}));
  EXPECT_EQ(reference_languages("nl"), (std::vector<std::string>{"en", "fr", "de", "es", "it", "pt"}));
  EXPECT_TRUE(reference_languages("ru").empty());
  EXPECT_TRUE(reference_languages("ar").empty());
}

TEST(DictionaryFile, TrimsAndSkipsEmptyLines) {
  EXPECT_EQ(dictionary_words("  colour\r\n\r\n   \r\n# note\r\ncolour\r\n"),
            (std::vector<std::string>{"colour", "# note", "colour"}));
  // A lone carriage return ends a line too, while a blank inside an entry stays.
  EXPECT_EQ(dictionary_words("a\rb\nc d"), (std::vector<std::string>{"a", "b", "c d"}));
}

TEST(DictionaryFile, CleaningTakesEmphasisOff) {
  EXPECT_EQ(clean_dictionary_word("_colour_"), "colour");
  EXPECT_EQ(clean_dictionary_word(" *bold* "), "bold");
  EXPECT_EQ(clean_dictionary_word("{x}"), "x");
  EXPECT_EQ(clean_dictionary_word(" "), "");
  // A comma is not emphasis and survives, which lets add_to_dictionary store one found at the
  // cursor.
  EXPECT_EQ(clean_dictionary_word(","), ",");
}

}  // namespace
