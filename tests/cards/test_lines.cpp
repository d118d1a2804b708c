// The rewrites of the edit pane's lines that saving a card makes: every copy replaced, a heading
// change carried over, and the page-order save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/cards/cards.h"

namespace {

using corvane::CardItem;
using corvane::LineEdit;
using Lines = std::vector<std::string>;

// Builds the card as it stood before the edit. A level left out is absent (nullopt), not empty
// text, and the new_ fields stay unset; the propagation loop relies on that to spot a case that
// gave no new headings.
CardItem old_card(const char* main, corvane::opt_str sub = std::nullopt,
                  corvane::opt_str subsub = std::nullopt, corvane::opt_str locator = std::nullopt) {
  CardItem c;
  c.main = main;
  c.sub = std::move(sub);
  c.subsub = std::move(subsub);
  c.locator = std::move(locator);
  c.type = "pages";
  return c;
}

// A cross-reference entry as the preview hands it to the dialog: its type and its target.
CardItem reference(const char* main, const char* type, const char* target,
                   corvane::opt_str sub = std::nullopt) {
  // The target travels in the locator field, the same field that holds the pages of a page card,
  // so the type set on the next line is what tells the two apart.
  CardItem c = old_card(main, std::move(sub), std::nullopt, std::string(target));
  c.type = type;
  return c;
}

// Sets all three new headings, with an omitted one as empty text. An old level that is absent
// therefore meets a new level that is "", and the two must count as equal: in "sub added" the
// subsub goes from nullopt to "" and still triggers nothing.
CardItem change(CardItem c, const char* main, const char* sub = "", const char* subsub = "") {
  c.new_main = main;
  c.new_sub = sub;
  c.new_subsub = subsub;
  return c;
}

// Pins when a saved change spreads to other cards. Replacing an old heading text does, and so does
// clearing sub and subsub together. Adding a sub where there was none does not, nor does clearing
// a sub whose subsub stays.
TEST(Propagation, Decision) {
  struct Case {
    const char* name;
    CardItem diffs;
    bool runs;
  };
  const std::vector<Case> cases = {
      {"main changed", change(old_card("a", "b"), "x", "b"), true},
      {"nothing changed", change(old_card("a", "b", "c"), "a", "b", "c"), false},
      {"sub added", change(old_card("a"), "a", "new"), false},
      {"sub cleared, subsub kept", change(old_card("a", "b", "c"), "a", "", "c"), false},
      {"sub changed", change(old_card("a", "b"), "a", "z"), true},
      {"subsub changed", change(old_card("a", "b", "c"), "a", "b", "z"), true},
      {"sub and subsub cleared", change(old_card("a", "b", "c"), "a", "", ""), true},
  };
  for (const Case& c : cases) EXPECT_EQ(corvane::needs_propagation(c.diffs), c.runs) << c.name;
}

// One run of propagate_lines: the pane before and after, with the edited card already saved in its
// new form wherever it appears in the before lines.
struct PropagationCase {
  const char* name;
  CardItem diffs;
  Lines before, after;
  // Counted from 1, so 0 stands for a line that is not known. It matters for a card without a main
  // heading, whose heading has to be read from the lines above it.
  int card_line = 0;  // the line the edited card was saved on, in place
};

// The pane after ">red#5" on line 2 was saved as ">scarlet#5": one card under Apples > red
// below it, an ignored card and a comment of the same sub-heading, the sub-heading under
// another main heading, and one more under Apples written in full.
const Lines no_main_saved = {"Apples#3",          ">scarlet#5",    ">red#7", "#Eggs>red#4",
                             "# note: red sauce", "Bananas>red#9", "Apples>red#8"};

// A level is compared as a whole and only under its own parents: "apples#3" is untouched by a
// change of "apple", and "a>q>c#2" keeps its c when the c under a>b becomes z. Lines starting with
// # are left as they are.
TEST(Propagation, RewritesCardsUnderTheOldHeading) {
  // Blanks around headings are dropped even where the heading stays, so "apple  #4" becomes
  // "apple#4". Clearing b and c turns "a>b>c#1" into "a#1", but "a>b>d#2" keeps its own subsub and
  // the empty level before it: "a>>d#2". An abbreviated ">red#2" must be spelled out as
  // "pome>red#2" when the line above still says apple, since it would otherwise go on reading the
  // old heading.
  const std::vector<PropagationCase> cases = {
      {"main changed",
       change(old_card("apple", "red"), "pome", "red"),
       {"apple>red#1", "apple>green#2", "apples#3", "pear#4", "apple=fruit", "#apple#9"},
       {"pome>red#1", "pome>green#2", "apples#3", "pear#4", "pome=fruit", "#apple#9"}},
      {"only sub changed",
       change(old_card("apple", "red"), "apple", "crimson"),
       {"apple>crimson#1", "apple > red #2", "apple>green#3", "apple  #4"},
       {"apple>crimson#1", "apple>crimson#2", "apple>green#3", "apple#4"}},
      {"subsub equal under another sub keeps its text",
       change(old_card("a", "b", "c"), "a", "b", "z"),
       {"a>b>c#1", "a>q>c#2"},
       {"a>b>z#1", "a>q>c#2"}},
      {"sub and subsub cleared",
       change(old_card("a", "b", "c"), "a", "", ""),
       {"a>b>c#1", "a>b>d#2"},
       {"a#1", "a>>d#2"}},
      {"abbreviated line below a rewritten card stays abbreviated",
       change(old_card("apple"), "pome"),
       {"apple#1", ">red#2"},
       {"pome#1", ">red#2"}},
      {"abbreviated line below a card that stays is written in full",
       change(old_card("apple"), "pome"),
       {"apple#zz", ">red#2"},
       {"apple#zz", "pome>red#2"}},
      {"regular-expression characters match only themselves",
       change(old_card("x.y (z)*"), "C"),
       {"x.y (z)*#1", "xAy (z)*#2", "x.y z*#3"},
       {"C#1", "xAy (z)*#2", "x.y z*#3"}},
      {"only the locator changed", old_card("a", "b"), {"a>b#1"}, {"a>b#1"}},
      {"a card without a main heading carries its change to the cards of the one above it",
       change(old_card("", "red", std::nullopt, "5"), "", "scarlet"), no_main_saved,
       {"Apples#3", ">scarlet#5", "Apples>scarlet#7", "#Eggs>red#4", "# note: red sauce",
        "Bananas>red#9", "Apples>scarlet#8"},
       2},
      {"a main heading typed on a card without one replaces the one above it",
       change(old_card("", "red", std::nullopt, "5"), "Pears", "red"),
       {"Apples#3", "Pears>red#5", "#Eggs>red#4", "Apples>red#8"},
       {"Pears#3", "Pears>red#5", "#Eggs>red#4", "Pears>red#8"}, 2},
      {"without a line to read the main heading from, nothing changes",
       change(old_card("", "red", std::nullopt, "5"), "", "scarlet"), no_main_saved,
       no_main_saved},
      {"without a card above to take a main heading from, nothing changes",
       change(old_card("", "red", std::nullopt, "5"), "", "scarlet"),
       {">scarlet#5", "#Eggs>red#4", "# note: red sauce", "Bananas>red#9"},
       {">scarlet#5", "#Eggs>red#4", "# note: red sauce", "Bananas>red#9"}, 1},
  };
  for (const PropagationCase& c : cases) {
    CardItem diffs = c.diffs;
    // The locator-only case comes without new headings, so its old ones, a and b, are filled in as
    // the new ones. The expected result is then an unchanged pane.
    if (!diffs.new_main) diffs = change(diffs, "a", "b");
    Lines lines = c.before;
    // The call rewrites the lines in place and also returns the edits, so both results are checked
    // against each other below.
    const corvane::LineEdits edits = corvane::propagate_lines(lines, diffs, c.card_line);
    EXPECT_EQ(lines, c.after) << c.name;
    // Propagation may replace lines but not add or remove them, which keeps the line numbers of
    // the edits valid in the finished pane. They count from 1, hence the - 1, and the text of an
    // edit must be what the line holds at the end.
    for (const LineEdit& e : edits.edits) {
      EXPECT_EQ(e.kind, LineEdit::replace) << c.name;
      EXPECT_EQ(lines[e.line - 1], e.text) << c.name;
    }
  }
}

// The card as it stood decides which lines are copies, and the new card's text is what replaces
// them. The first_line expected is where the new card first stands afterwards, counted from 1.
struct ReplaceAllCase {
  const char* name;
  CardItem current;
  std::string card;
  Lines before, after;
  int first_line;
};

// The first copy becomes the new card and later copies go. A later copy is rewritten instead of
// removed when an abbreviated card below takes a heading from it, as that card would otherwise
// fall under another heading. Without a copy the new card is added at the end, followed by an
// empty line.
TEST(ReplaceAll, EveryCopyGivesWayToTheNewCard) {
  // Blank and # lines do not break the link between a card and its reader: ">red#4" reads past
  // them to "apple#3", so that line stays as "pome#7". "apple>>ripe#5" names its own main heading,
  // so the copy above it can go. A copy on the last line leaves an empty line behind. For
  // references the target counts too: "cherry+plum;apricot" is a copy of "apricot; fig; plum"
  // whatever the order, while "cherry+fig; kiwi" names a target outside that list and stays.
  std::vector<ReplaceAllCase> cases = {
      {"one copy", old_card("apple"), "pome#4", {"pear#1", "apple#3", "plum#5"},
       {"pear#1", "pome#4", "plum#5"}, 2},
      {"copies with blanks; case differs",
       old_card("apple", "red"), "apple>red#1-3",
       {" apple > red #1", "Apple>red#2", "apple>red  #3", "kiwi#9"},
       {"apple>red#1-3", "Apple>red#2", "kiwi#9"}, 1},
      {"three copies, then an unrelated card", old_card("apple"), "apple#7",
       {"apple#1", "apple#2", "apple#3", "kiwi#4"}, {"apple#7", "kiwi#4"}, 1},
      {"a later copy with a dependent line below keeps a parent", old_card("apple"), "pome#7",
       {"apple#1", "kiwi#2", "apple#3", ">red#4"},
       {"pome#7", "kiwi#2", "pome#7", ">red#4"}, 1},
      {"a later copy keeps a parent for a card reading from it past blank and ignored lines",
       old_card("apple"), "pome#7", {"apple#1", "kiwi#2", "apple#3", "", "#note", ">red#4"},
       {"pome#7", "kiwi#2", "pome#7", "", "#note", ">red#4"}, 1},
      {"a later copy that a card reads past, taking nothing from it, goes",
       old_card("apple"), "apple#7", {"apple#1", "kiwi#2", "apple>red#3", "apple#4", "",
                                      "apple>>ripe#5"},
       {"apple#7", "kiwi#2", "apple>red#3", "", "apple>>ripe#5"}, 1},
      {"a later copy on the last line", old_card("apple"), "apple#7", {"apple#1", "kiwi#2", "apple#3"},
       {"apple#7", "kiwi#2", ""}, 1},
      {"a copy written with carried-over levels", old_card("apple", "red"), "apple>red#7",
       {"apple#1", ">red#2"}, {"apple#1", "apple>red#7"}, 2},
      {"deeper cards and the main card alone are no copies", old_card("a", "b"), "a>b#9",
       {"a#1", "a>b>c#2", "a>b#3"}, {"a#1", "a>b>c#2", "a>b#9"}, 3},
      {"metacharacters", old_card("a.b*[c]+"), "x#1", {"aXb#1", "a.b*[c]+#2"},
       {"aXb#1", "x#1"}, 2},
      {"cross-references are no copies", old_card("apple"), "apple=fruit", {"apple=fruit"},
       {"apple=fruit", "apple=fruit", ""}, 2},
      {"a see reference picked in the preview is its own copy", reference("apple", "see", "fruit"),
       "apple=fruits", {"kiwi#1", "apple=fruit", "apple#3"}, {"kiwi#1", "apple=fruits", "apple#3"}, 2},
      {"see under and see also under are told apart", reference("apple", "under", "fruit"),
       "apple<pome", {"apple<<fruit", "apple< fruit "}, {"apple<<fruit", "apple<pome"}, 2},
      {"a see reference to another target is no copy", reference("apple", "also", "fruit"),
       "apple+pome", {"apple+fruits", "apple+fruit"}, {"apple+fruits", "apple+pome"}, 2},
      {"the cards of a reference of several targets give way together",
       reference("cherry", "see", "apricot; plum"), "cherry=apricot; peach",
       {"cherry=plum", "banana#2", "cherry = apricot", "cherry#4"},
       {"cherry=apricot; peach", "banana#2", "cherry#4"}, 1},
      {"a card naming several of the targets is a copy; one naming another target is none",
       reference("cherry", "also", "apricot; fig; plum"), "cherry+fig",
       {"cherry+plum;apricot", "cherry+fig; kiwi", "cherry+fig"},
       {"cherry+fig", "cherry+fig; kiwi", ""}, 1},
      {"a see reference under carried-over levels", reference("apple", "see", "fruit", "red"),
       "apple>red=pome", {"apple#1", ">red=fruit"}, {"apple#1", "apple>red=pome"}, 2},
      {"no copy, pane ends in a blank line", old_card("apple"), "apple#1", {"kiwi#2", ""},
       {"kiwi#2", "apple#1", ""}, 2},
      {"no copy, empty pane", old_card("apple"), "apple#1", {}, {"apple#1", ""}, 1},
  };
  CardItem no_main = old_card("");
  // old_card can only give the main heading a text, so it is made absent here. An absent heading
  // must not match the line "#x#2", which has nothing before its #.
  no_main.main.reset();
  cases.push_back({"no old main heading: ignored cards are no copies", no_main, "a#1",
                   {"#x#2", "b#3"}, {"#x#2", "b#3", "a#1", ""}, 3});
  for (const ReplaceAllCase& c : cases) {
    Lines lines = c.before;
    // The new text comes before the old card in this call, the reverse of their order in the
    // struct.
    const corvane::LineEdits edits = corvane::replace_all_lines(lines, c.card, c.current);
    EXPECT_EQ(lines, c.after) << c.name;
    EXPECT_EQ(edits.first_line, c.first_line) << c.name;
  }
}

// The current card holds the old headings and locator; main, sub and locator are the values to
// save. A first_line of 0 means that no line matched and the pane must stay as it was.
struct PageCase {
  const char* name;
  CardItem current;
  std::string main, sub, locator;
  Lines before, after;
  int first_line;
};

// With the headings kept, the locator is changed where it stands. With a new heading, the locator
// leaves its old card and a new card is added at the end; a card left without locators disappears.
TEST(PagePreviewSave, ChangesExactlyOneLocator) {
  const std::vector<PageCase> cases = {
      {"headings kept, middle locator", old_card("apple", {}, {}, "12"), "apple", "", "13",
       {"apple#5, 12, 20"}, {"apple#5, 13, 20"}, 1},
      {"headings kept, first locator", old_card("apple", {}, {}, "12"), "apple", "", "13",
       {"kiwi#1", "apple#12, 20"}, {"kiwi#1", "apple#13, 20"}, 2},
      {"prefix of a locator does not match", old_card("apple", {}, {}, "12"), "apple", "", "13",
       {"apple#5, 123"}, {"apple#5, 123"}, 0},
      {"blank after the separator", old_card("apple", {}, {}, "12"), "apple", "", "13",
       {"apple# 12"}, {"apple# 12"}, 0},
      {"en dash of the preview matches the hyphen", old_card("apple", {}, {}, "3\u20135"),
       "apple", "", "3\u20136", {"apple#3-5"}, {"apple#3-6"}, 1},
      {"headings changed, locator alone", old_card("apple", {}, {}, "12"), "pome", "", "12",
       {"apple#12", "kiwi#1"}, {"kiwi#1", "pome#12"}, 2},
      {"headings changed, locator first", old_card("apple", {}, {}, "12"), "pome", "", "12",
       {"apple#12, 20"}, {"apple# 20", "pome#12"}, 2},
      {"headings changed, locator last", old_card("apple", {}, {}, "12"), "pome", "red", "12",
       {"apple#5, 12"}, {"apple#5", "pome>red#12"}, 2},
      {"abbreviated card written back in full", old_card("apple", "red", {}, "4"), "apple", "red",
       "5", {"apple#1", ">red#4"}, {"apple#1", "apple>red#5"}, 2},
      {"no line matches", old_card("apple", {}, {}, "9"), "pome", "", "9", {"apple#1"},
       {"apple#1"}, 0},
      {"adjacent copies all get the new heading", old_card("apple", {}, {}, "12"), "pome", "",
       "12", {"apple#12", "apple#12", "kiwi#1", "apple#3, 12", ""},
       {"kiwi#1", "apple#3", "pome#12", "pome#12", "pome#12"}, 5},
      {"a heading that differs in blanks only is not walked again", old_card("apple", {}, {}, "12"),
       "apple ", "", "12", {"apple#12", ""}, {"apple #12"}, 1},
      {"a card reading its heading from a line that goes keeps it", old_card("apple", {}, {}, "9"),
       "apricot", "", "9", {"banana#5", "apple#9", ">green#11"},
       {"banana#5", "apple>green#11", "apricot#9"}, 3},
      {"only the first reader past blank and ignored lines is written out",
       old_card("apple", "red", {}, "9"), "pome", "red", "9",
       {"banana#5", "apple>red#9", "", "#note", ">>ripe#2", ">>sweet#3", "kiwi#1", ">x#4"},
       {"banana#5", "", "#note", "apple>red>ripe#2", ">>sweet#3", "kiwi#1", ">x#4", "pome>red#9"},
       8},
      {"a line that keeps locators keeps its readers", old_card("apple", {}, {}, "9"), "pome", "",
       "9", {"apple#9, 12", ">green#11"}, {"apple# 12", ">green#11", "pome#9"}, 3},
  };
  for (const PageCase& c : cases) {
    Lines lines = c.before;
    // The new subsub heading is "" in each case; the struct has no field for it.
    const corvane::LineEdits edits =
        corvane::page_preview_lines(lines, c.main, c.sub, "", c.locator, c.current);
    EXPECT_EQ(lines, c.after) << c.name;
    EXPECT_EQ(edits.first_line, c.first_line) << c.name;
    // The found flag and a first_line of 0 must agree, so a caller may test either one.
    EXPECT_EQ(edits.found, c.first_line != 0) << c.name;
  }
}

}  // namespace
