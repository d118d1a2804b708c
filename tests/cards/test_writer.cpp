// The card line writer and the checks of the dialog's fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"

namespace {

using corvane::Entry;
using corvane::opt_str;

// Sets the headings alone. The page and reference fields stay absent until a test fills one in.
Entry rec(opt_str main, opt_str sub, opt_str subsub) {
  Entry e;
  e.main = std::move(main);
  e.sub = std::move(sub);
  e.subsub = std::move(subsub);
  return e;
}

struct WriterCase {
  const char* name;
  Entry entry;
  std::string line;
};

// Returns a fresh list on each call. The test walks it twice, first line by line and then as one
// batch, so both ways of writing are held to the same expectations.
std::vector<WriterCase> writer_cases() {
  // Takes the field as a pointer to member, so one helper can fill any of the optional text
  // fields. The entry is passed by value and the changed copy returned.
  auto with = [](Entry e, opt_str Entry::*f, const char* v) {
    e.*f = v;
    return e;
  };
  const opt_str none;
  // Two locators on one entry: the pages are written and the roman "iv" is dropped, giving
  // "Apples#12".
  Entry both_pages = with(rec("Apples", none, none), &Entry::pages, "12");
  both_pages.rom = "iv";
  Entry pages_and_see = with(rec("Apples", none, none), &Entry::pages, "3");
  pages_and_see.see = "Fruit";
  // The pages are present but empty here, which must count as absent so that the writer moves on
  // to rom: "Apples#ii".
  Entry empty_pages = with(rec("Apples", none, none), &Entry::pages, "");
  empty_pages.rom = "ii";
  // A missing level keeps its > only when a deeper level follows: "Apples>>green#3", but
  // "Apples>red#1" with nothing after red. A missing main heading leaves the line starting with >.
  // Blanks inside a heading are written as they are, and an entry with nothing present gives an
  // empty line.
  return {
      {"pages", with(rec("Apples", none, none), &Entry::pages, "12, 15-17"), "Apples#12, 15-17"},
      {"rom under sub", with(rec("Apples", "red", none), &Entry::rom, "iv"), "Apples>red#iv"},
      {"empty sub level kept", with(rec("Apples", none, "green"), &Entry::see, "Fruit"),
       "Apples>>green=Fruit"},
      {"empty text is absent", with(rec("Apples", "", "green"), &Entry::pages, "3"),
       "Apples>>green#3"},
      {"no main", with(rec(none, "red", none), &Entry::pages, "3"), ">red#3"},
      {"subsub alone", with(rec(none, none, "green"), &Entry::under, "Fruit"), ">>green<Fruit"},
      {"sub and subsub", with(rec(none, "red", "green"), &Entry::also, "Pears"),
       ">red>green+Pears"},
      {"alsounder", with(rec("Apples", none, none), &Entry::alsounder, "Fruit"), "Apples<<Fruit"},
      {"pages before rom", both_pages, "Apples#12"},
      {"empty pages skipped", empty_pages, "Apples#ii"},
      {"pages before see", pages_and_see, "Apples#3"},
      {"locator alone", with(rec(none, none, none), &Entry::pages, "5"), "#5"},
      {"no trailing level", with(rec("Apples", "red", none), &Entry::pages, "1"), "Apples>red#1"},
      {"blanks kept", with(rec(" Apples ", none, none), &Entry::pages, "1"), " Apples #1"},
      {"nothing present", rec(none, none, none), ""},
  };
}

TEST(Serialize, WritesTheCardForm) {
  for (const WriterCase& c : writer_cases()) {
    EXPECT_EQ(corvane::serialize_one(c.entry), c.line) << c.name;
  }
  // No entries must give no lines at all, not one empty line.
  EXPECT_TRUE(corvane::serialize({}).empty());
  std::vector<Entry> all;
  std::vector<std::string> lines;
  for (const WriterCase& c : writer_cases()) {
    all.push_back(c.entry);
    lines.push_back(c.line);
  }
  // The batch writer gives one line per entry in the same order. The entry with nothing present
  // still takes up an empty line instead of being skipped.
  EXPECT_EQ(corvane::serialize(all), lines);
}

// Clean values come back through the reader at their own depth.
TEST(Serialize, ReaderReadsWhatTheWriterWrites) {
  const opt_str none;
  struct Case {
    Entry entry;
    corvane::Card card;
  };
  Entry a = rec("Apples", "red", "green");
  a.pages = "12, 15";
  // The skipped sub level is written as "Apples>>green=Fruit" and must be read back as absent, not
  // as empty text, to equal the expected card.
  Entry b = rec("Apples", none, "green");
  b.see = "Fruit";
  // The two characters << have to be read as one separator. Taken as a single <, they would leave
  // "<Fruit" as the target.
  Entry c = rec("Pears", none, none);
  c.alsounder = "Fruit";
  const std::vector<Case> cases = {
      {a, {"Apples", "red", "green", "#", "12, 15"}},
      {b, {"Apples", none, "green", "=", "Fruit"}},
      {c, {"Pears", none, none, "<<", "Fruit"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(corvane::parse_card(corvane::serialize_one(k.entry), false), k.card)
        << corvane::serialize_one(k.entry);
  }
}

TEST(CardFields, TypeWordsAndComposition) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"#", "pages"}, {"=", "see"}, {"<", "under"}, {"+", "also"}, {"<<", "alsounder"}};
  // Each pair is checked in both directions, so the two functions stay inverses of each other.
  for (const auto& [sep, word] : table) {
    EXPECT_EQ(corvane::type_word(sep), word);
    EXPECT_EQ(corvane::type_separator(word), sep);
  }
  // The > divides heading levels and does not start a locator, so it has no type word and the
  // result is empty.
  EXPECT_FALSE(corvane::type_word(">"));
  EXPECT_EQ(corvane::compose_card("", "red", "", "pages", "12"), ">red#12");
  EXPECT_EQ(corvane::compose_card("", "", "green", "see", "Fruit"), ">>green=Fruit");
  EXPECT_EQ(corvane::compose_card("Apples", "", "green", "pages", "3"), "Apples>>green#3");
  // A single blank counts as text: it is kept as the main heading, and no leading > is written.
  EXPECT_EQ(corvane::compose_card(" ", "", "", "alsounder", "x"), " <<x");
}

// The order of the checks shows where several faults meet: with heading and page both empty the
// heading is asked for first, and "zz, *12" is reported for its pages before its formatting. A
// heading of one blank passes, as it is not empty. References such as "Fruit, apples" are not
// tested as page numbers.
TEST(CardFields, Checks) {
  struct Case {
    const char* style;
    std::string main, sub, subsub, locator, type;
    // Absent when the fields are accepted.
    opt_str warning;
  };
  const std::string headings = "You must enter at least one heading.";
  const std::string page = "You must enter a page or reference.";
  const std::string chars =
      "Headings, pages, and references cannot contain the characters #, +, =, <, and >.";
  const std::string pages =
      "The page(s) entered are invalid. Please enter valid pages or page ranges and try again.";
  const std::vector<Case> cases = {
      {"single", "", "", "", "12", "pages", headings},
      {"single", "", "", "", "", "pages", headings},
      {"single", "a", "", "", "", "pages", page},
      {"single", " ", "", "", "12", "pages", std::nullopt},
      {"single", "a<b", "", "", "12", "pages", chars},
      {"url", "a", "b=c", "", "http://x.org", "pages", chars},
      {"single", "a", "", "", "page.html#top", "see", chars},
      {"single", "a", "", "", "x+y", "see", chars},
      {"single", "a", "", "", "Fruit, apples", "see", std::nullopt},
      {"single", "a", "", "", "zz", "pages", pages},
      {"single", "a", "", "", "12", "pages", std::nullopt},
      {"single", "a", "", "", "*12", "pages",
       "The formatting invalid. Please enter valid formatting and try again."},
      {"single", "a", "", "", "zz, *12", "pages", pages},
  };
  // The style is a global that other tests in the same program also see, so it is put back after
  // the loop. A failed EXPECT carries on to that line; an ASSERT inside the loop would skip it.
  const std::string saved = corvane::locator_style;
  for (const Case& c : cases) {
    corvane::locator_style = c.style;
    EXPECT_EQ(corvane::check_card_fields(c.main, c.sub, c.subsub, c.locator, c.type), c.warning)
        << c.main << "|" << c.sub << "|" << c.locator;
  }
  corvane::locator_style = saved;
}

}  // namespace
