// Journey of the spell check: F2 over the cards, the Misspelled group it rebuilds, Ctrl+D on a
// marked word, and the words of the mark-up and of the abbreviation list that a card holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

class SpellingJourney : public Journey {
 protected:
  fs::path index_path;

  void open_index(const std::string& cards) {
    index_path = dir / "book.lmx";
    write(index_path, "!lexmora\n" + cards);
    answer("tk_getOpenFile", index_path.string());
    press("Control-o");
    settle(50);
  }

  void check_spelling() {
    focus_on(corvane::input_text);
    press("F2");
    settle(50);
  }

  std::string ranges(const std::string& tag) const {
    return tk::call({corvane::input_text, "tag", "ranges", tag});
  }

  bool said_no_errors() const {
    const std::vector<std::string> m = messages();
    return !m.empty() && m.back() == "There are no spelling errors.";
  }
};

// The sorted view shows the cards in another order than the index's: a check there marks the
// view's lines, and the Misspelled group, which the revert puts back on the index's lines by
// number, stays on the cards it was made of.
TEST_F(SpellingJourney, ACheckInTheSortedViewLeavesTheMisspelledGroupOnItsCards) {
  start();
  open_index("Pears#4\nAplles#2\nCherries#9\nBananna#5\n");
  check_spelling();
  ASSERT_EQ(ranges("spell"), "2.0 2.6 4.0 4.7");
  menu({"Groups", "Group on Marks"});
  ASSERT_EQ(ranges("spell_xyzzy"), "2.0 2.8 4.0 4.9");

  menu({"View", "Sort Edit Pane"});
  ASSERT_EQ(edit_text(), "Aplles#2\nBananna#5\nCherries#9\nPears#4\n");
  check_spelling();
  EXPECT_EQ(ranges("spell"), "1.0 1.6 2.0 2.7");
  menu({"View", "Revert Edit Pane"});
  EXPECT_EQ(edit_text(), "Pears#4\nAplles#2\nCherries#9\nBananna#5");
  EXPECT_EQ(ranges("spell_xyzzy"), "2.0 2.8 4.0 4.9");

  // Back in the index, the check rebuilds the group from its marks as before.
  click_text(corvane::input_text, "2.2");
  type("p");
  check_spelling();
  EXPECT_EQ(edit_text(), "Pears#4\nApplles#2\nCherries#9\nBananna#5");
  EXPECT_EQ(ranges("spell_xyzzy"), "2.0 2.9 4.0 4.9");
  EXPECT_EQ(messages().back(), "The group \"Misspelled\" was repopulated.");
}

// Small capitals are typed between two "%": the word between them is spelled, and Ctrl+D on a
// word so marked takes its mark away.
TEST_F(SpellingJourney, AWordInSmallCapitalsIsSpelledWithoutItsMarks) {
  start();
  open_index("%treaty% of Rome#3\nTreaty of %Utrecht%#5\n%trety% of Paris#7\n");
  check_spelling();
  EXPECT_EQ(ranges("spell"), "3.0 3.7");
  click_text(corvane::input_text, "3.3");
  press("Control-d");
  EXPECT_EQ(ranges("spell"), "");
  EXPECT_EQ(edit_text(), "%treaty% of Rome#3\nTreaty of %Utrecht%#5\n%trety% of Paris#7");
  check_spelling();
  EXPECT_TRUE(said_no_errors()) << (messages().empty() ? "" : messages().back());
}

// A phrase in small capitals: the "%" that opens it stands before its first word and the one
// that closes it after its last, and neither word is marked for it. Ctrl+D on a misspelled last
// word takes its mark away.
TEST_F(SpellingJourney, APhraseInSmallCapitalsIsSpelledWithoutItsMarks) {
  start();
  open_index("%Royal Navy%#5\n%the royal navee% of Rome#6\n");
  check_spelling();
  EXPECT_EQ(ranges("spell"), "2.11 2.17");
  click_text(corvane::input_text, "2.13");
  press("Control-d");
  EXPECT_EQ(ranges("spell"), "");
  check_spelling();
  EXPECT_TRUE(said_no_errors()) << (messages().empty() ? "" : messages().back());
}

// A card refers to an entry of the abbreviation list by a full stop and the entry's key; the
// index prints the expansion, so the key is no word to spell. A key the list does not hold is.
TEST_F(SpellingJourney, AnAbbreviationsKeyAfterItsFullStopIsNotMarked) {
  start();
  open_index("Parks of .nyc#3\nParks of .nyx#4\n");
  check_spelling();
  ASSERT_EQ(ranges("spell"), "1.10 1.13 2.10 2.13");

  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open(corvane::abbrevs_dlog));
  push(*corvane::abbrevs_dlog + ".buttons.b0");
  type("nyc");
  press("Tab");
  type("New York");
  press("Return");
  ASSERT_FALSE(open(corvane::abbrevs_dlog));
  check_spelling();
  EXPECT_EQ(ranges("spell"), "2.10 2.13");
}

// A card may open with a mark or a bracket before its first word: an italic title, a note in
// brackets, a quotation. After a check the mark starts on the word's first letter, and Ctrl+D
// there adds the word without the character before it and takes the mark away.
TEST_F(SpellingJourney, CtrlDOnAWordAfterTheLinesFirstCharacterAddsTheWordAlone) {
  start();
  open_index("*Zorblat* (play)#3\n{Quixxa}#4\n(Vlempo)#5\n\u00abDrazzel\u00bb#6\n'frobnit#7\n");
  check_spelling();
  ASSERT_EQ(ranges("spell"), "1.1 1.8 2.1 2.7 3.1 3.7 4.1 4.8 5.1 5.8");
  for (const char* line : {"1", "2", "3", "4", "5"}) {
    SCOPED_TRACE(line);
    click_text(corvane::input_text, std::string(line) + ".3");
    press("Control-d");
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "nextrange", "spell", std::string(line) + ".0",
                        std::string(line) + ".end"}),
              "");
  }
  check_spelling();
  EXPECT_TRUE(said_no_errors()) << (messages().empty() ? "" : messages().back());
  menu({"Configuration", "Edit User Dictionary..."});
  ASSERT_TRUE(open(corvane::dict_dlog));
  const std::string table = *corvane::dict_dlog + ".list.table";
  std::vector<std::string> rows;
  for (int j = 1; j <= 5; ++j) rows.push_back(tk::call({table + ".k" + std::to_string(j), "get"}));
  EXPECT_EQ(rows, (std::vector<std::string>{"Zorblat", "Quixxa", "Vlempo", "Drazzel", "frobnit"}));
}

}  // namespace
