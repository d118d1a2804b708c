// The checker on Debian's hunspell dictionaries.
#include <gtest/gtest.h>

#include "support/spell/myspell.h"

namespace {

using myspell::MySpell;

// Looks words up in the installed dictionaries through MySpell, then adds and removes user words
// and asks for suggestions. Passing true as the second argument makes case count for user words;
// without it, "zorblax" is found once "Zorblax" was added.
TEST(MySpell, KnowsTheLanguagesWords) {
  MySpell en("en", true);
  ASSERT_TRUE(en.has_dictionary());
  EXPECT_TRUE(en.contains("apple"));
  EXPECT_TRUE(en.contains("Paris"));
  EXPECT_FALSE(en.contains("paris"));
  EXPECT_FALSE(en.contains("qwzxv"));
  EXPECT_FALSE(en.contains(""));
}

TEST(MySpell, EveryOfferedLanguageHasADictionary) {
  for (const char* lang : {"ar", "de", "en", "es", "fr", "it", "nl", "pt", "ru"}) {
    MySpell s(lang);
    EXPECT_TRUE(s.has_dictionary()) << lang;
  }
}

TEST(MySpell, ConvertsWordsForDictionariesInOtherEncodings) {
  MySpell de("de", true);
  EXPECT_TRUE(de.contains("Stra\u00dfe"));
  MySpell fr("fr", true);
  EXPECT_TRUE(fr.contains("\u00e9l\u00e8ve"));
  MySpell ru("ru", true);
  EXPECT_TRUE(ru.contains("\u0434\u043e\u043c"));
}

TEST(MySpell, UserWordsAreExactWhenCaseSensitive) {
  MySpell en("en", true);
  // The word given twice is also removed twice, and must be unknown afterwards.
  en.word_frequency.load_words({"Zorblax", "flurbo", "flurbo"});
  EXPECT_TRUE(en.contains("Zorblax"));
  EXPECT_FALSE(en.contains("zorblax"));
  EXPECT_FALSE(en.contains("Flurbo"));
  en.word_frequency.remove_words({"flurbo", "flurbo", "Zorblax"});
  EXPECT_FALSE(en.contains("flurbo"));
  EXPECT_FALSE(en.contains("Zorblax"));
  MySpell loose("en");
  loose.word_frequency.add("Zorblax");
  EXPECT_TRUE(loose.contains("zorblax"));
}

TEST(MySpell, SuggestsAndCopesWithoutDictionary) {
  MySpell en("en");
  const auto c = en.candidates("aple");
  EXPECT_NE(std::find(c.begin(), c.end(), "apple"), c.end());
  // No dictionary exists for "xx", yet the checker can be built and used: it knows just the words
  // added to it. It offers no suggestions, even though "apple" is one letter away from "aple".
  MySpell none("xx");
  EXPECT_FALSE(none.has_dictionary());
  EXPECT_FALSE(none.contains("apple"));
  none.word_frequency.add("apple");
  EXPECT_TRUE(none.contains("apple"));
  EXPECT_TRUE(none.candidates("aple").empty());
}

}  // namespace
