// The indented plain-text reader: headings kept from line to line, page and reference cards.
#include "tests/interchange/interchange_test_util.h"

namespace corvane::testing {
namespace {

TEST(TextImport, Cases) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> cards;
  };
  const std::vector<Case> cases = {
      {"levels", "Apples, 12, 15\u201317\n\tred, 5\n\t\tdark, 9\n",
       "Apples#12,15-17\nApples>red#5\nApples>red>dark#9\n"},
      {"heading without locators", "Fruit\n\tapples, 3\n", "Fruit>apples#3\n"},
      {"see also after locators", "Apples, 12. See also Fruit\n", "Apples+Fruit\nApples#12\n"},
      {"parenthesised see", "Apples (see Fruit)\n", "Apples=Fruit\n"},
      {"see under", "Apples. See under Fruit\n", "Apples<Fruit\n"},
      {"see also under", "Apples, see also under Fruit\n", "Apples<<Fruit\n"},
      {"see also line under main", "Apples\n\t(see also Fruit)\n", "Apples+Fruit\n"},
      {"see also line under sub", "Apples\n\tred\n\t\t(see also Fruit)\n", "Apples>red+Fruit\n"},
      {"see line keeps sub", "Apples\n\tred\n\t(see Fruit)\n", "Apples>red=Fruit\n"},
      {"failed target pattern", "Apples, see also under\n", std::nullopt},
      {"target ends at full stop", "Apples. See also St. Louis\n", "Apples+St\n"},
      {"see inside a word", "Foresee costs, 12\n", "Foresee costs=costs, 12\nForesee costs#12\n"},
      {"seeds", "Seeds, 12\n", "Seeds#12\n"},
      {"roman locators", "Preface, xii, 3\n", "Preface#xii,3\n"},
      {"roman-looking word", "apples, civil\n", "apples#civil\n"},
      // A roman range ends the heading as a single roman page does, at every level.
      {"roman range", "Preface, iv\u2013ix, xii\n\tnotes, ii-iv\n\t\tfirst, v\u2013vi, 3\n",
       "Preface#iv-ix,xii\nPreface>notes#ii-iv\nPreface>notes>first#v-vi,3\n"},
      {"roman range then a page", "Preface, iv-vi, 3\n", "Preface#iv-vi,3\n"},
      {"annotations", "Apples, 12n, 15 passim.\n", "Apples#12n,15 passim\n"},
      {"sub-sub without sub", "Apples\n\t\tdark, 9\n", "Apples#9\n"},
      // The export's double spacing puts a blank line after every heading.
      {"blank line keeps the headings", "Apples\n\n\tpears, 14\n\n\t\tred, 2\n \t\n\t\tgreen, 3\n",
       "Apples>pears#14\nApples>pears>red#2\nApples>pears>green#3\n"},
      {"blank line in first-line mode", "\tApples, 1\n\t\n\t\tred, 2\n", "Apples#1\nApples>red#2\n"},
      {"blank lines before the first heading", "\n \t\n\tApples, 1\n\t\tred, 2\n",
       "Apples#1\nApples>red#2\n"},
      {"blank lines before a first heading at the margin", "\n\nApples, 1\n\tred, 2\n",
       "Apples#1\nApples>red#2\n"},
      {"first-line mode", "\tApples, 1\n\t\tred, 2\nBare line, 3\n",
       "Apples#1\nApples>red#2\nApples>red#3\n"},
      {"first line a parenthesised reference", "\t\t(see also Fruit)\n", "+Fruit\n"},
      {"no card", "Just words\nand more\n", std::nullopt},
      {"untrimmed heading", "Apples\n\t\t dark, 9\n", "Apples#9\n"},
      {"untrimmed sub-sub", "Apples\n\tred\n\t\t dark, 9\n", "Apples>red> dark#9\n"},
      {"no final newline", "Apples, 4", "Apples#4\n"},
      // The range separator "to" of the plain-text export.
      {"to ranges", "Lemons, 300 to 305, 310\n\tjuice, 3 to 5n, 7.1 to 8.2\n",
       "Lemons#300-305,310\nLemons>juice#3-5n,7.1-8.2\n"},
      {"to in an annotation", "Lemons, 12 to taste\n", "Lemons#12 to taste\n"},
      {"roman to ranges", "Preface, iv to vi, 3\n\tnotes, ii to iv\n\t\tfirst, v to vi\n",
       "Preface#iv-vi,3\nPreface>notes#ii-iv\nPreface>notes>first#v-vi\n"},
      // A range opens its locator; a "to" between numbers or roman letters in a note is text.
      {"to between pages of a note", "Tea, 12 ratio 1 to 3, 40 cold to dim, 50 to vi\n",
       "Tea#12 ratio 1 to 3,40 cold to dim,50 to vi\n"},
      // Roman letters that make no numeral are words of the heading, not a range.
      {"heading of roman letters with to", "Lights, dim to mid, 70\n\tdim to mid, 5\n",
       "Lights, dim to mid#70\nLights, dim to mid>dim to mid#5\n"},
      {"heading of roman letters with a hyphen", "Lights, dim-mid, 70\n\t\tmid\u2013dim, 9\n",
       "Lights, dim-mid#70\nLights, dim-mid#9\n"},
      {"roman range beside a word", "Lights, dim to mid, iv to vi\nShades, mix-vi, 4\n",
       "Lights, dim to mid#iv-vi\nShades#mix-vi,4\n"},
      {"to range with a note", "Tea, 12 to 15 ratio 1 to 3, xi to xii\n",
       "Tea#12-15 ratio 1 to 3,xi-xii\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(import_text(lines_of(c.text)), c.cards) << c.what;
}

// The heading separators "tab" and "leader" of the plain-text export, and its four blanks for a
// tab, stand where the comma and the tab stand under the defaults; a leader fills its line to
// its column.
TEST(TextImport, SeparatorsAndIndentsOfThePlainTextExport) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> cards;
  };
  const std::vector<Case> cases = {
      {"tab", "Fruit\t3\n\tcooking\t20\n\t\tdark\t9\nRoman\tiv\u2013vi, xii\n",
       "Fruit#3\nFruit>cooking#20\nFruit>cooking>dark#9\nRoman#iv-vi,xii\n"},
      {"tab after a see also placed after the heading",
       "Apples (see also Fruit)\t12, 15\u201317\n", "Apples+Fruit\nApples#12,15-17\n"},
      {"tab after a heading's own full stop", "Smith & Co.\t12\n", "Smith & Co.#12\n"},
      {"leader",
       "Apples.................................12, 15\u201317\n"
       "\tcooking...................................20\n"
       "\t\tdark...................................9\n"
       "Roman.................................iv\u2013vi, xii\n",
       "Apples#12,15-17\nApples>cooking#20\nApples>cooking>dark#9\nRoman#iv-vi,xii\n"},
      {"leader before references",
       "Bananas............................. (see Fruit)\n"
       "Plums.....................(see also under Fruit)\n",
       "Bananas=Fruit\nPlums<<Fruit\n"},
      // Under the "other" and blank see punctuation the leader stands for the mark.
      {"leader before bare references",
       "Bananas................................see Fruit\n"
       "Pears............................See under Fruit\n"
       "Plums.......................see also under Fruit\n"
       "Apples............................see also Fruit\n"
       "\tred\n\t\tdark...................................9\n",
       "Bananas=Fruit\nPears<Fruit\nPlums<<Fruit\nApples+Fruit\nApples>red>dark#9\n"},
      // A see-also set apart without a mark, one level under its heading.
      {"bare see also lines",
       "Apples\n\tred\n\t\tdark, 9\n\tsee also Fruit\nZebras, 100\n\tstripes, 101\n"
       "\t\tSee also Lines\n\twide, 102\n",
       "Apples>red>dark#9\nApples+Fruit\nZebras#100\nZebras>stripes#101\nZebras>stripes+Lines\n"
       "Zebras>wide#102\n"},
      // A see-also placed after the heading, before the heading's pages.
      {"see also before the pages",
       "Zebras. see also Horses, 100\u2013105\n\tstripes. See also under Lines, wide, 101, 3\n"
       "\twild. see also Horses, 12 to 15\n",
       "Zebras+Horses\nZebras#100-105\nZebras>stripes<<Lines, wide\nZebras>stripes#101,3\n"
       "Zebras>wild+Horses\nZebras>wild#12-15\n"},
      // Dots on a line the leader did not fill belong to the heading.
      {"a heading's own dots", "Counting 1...10, 5\n", "Counting 1...10#5\n"},
      {"dots short of the leader's column", "Fruit......3\n", std::nullopt},
      // "Use spaces for tab": four blanks for each tab, in the indent and as the separator.
      {"blanks for tabs",
       "Apples, 12\n    red, 5\n        dark, 9\n    (see also Fruit)\nFruit    3\n"
       "    cooking    20\n",
       "Apples#12\nApples>red#5\nApples>red>dark#9\nApples+Fruit\nFruit#3\nFruit>cooking#20\n"},
      {"blanks for tabs under the leader",
       "Apples.................................12, 15\u201317\n"
       "    cooking...................................20\n",
       "Apples#12,15-17\nApples>cooking#20\n"},
      // A file that holds a tab, or indents by other than four blanks, keeps its blanks.
      {"blanks beside tabs", "Apples, 12\n\tred, 5\n    dark, 9\n",
       "Apples#12\nApples>red#5\n    dark#9\n"},
      {"two-blank indents", "Apples, 12\n  red, 5\n", "Apples#12\n  red#5\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(import_text(lines_of(c.text)), c.cards) << c.what;
}

}  // namespace
}  // namespace corvane::testing
