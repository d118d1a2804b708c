// Reading the edit pane's cards: inference of omitted levels and the Error Report lines.
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

using O = opt_text;
// Follows whole lists of cards through read_cards and checks both results: the entries, one for
// each accepted locator or reference, and the report text gathered in messages. Cards in one list
// depend on each other, because an omitted heading is filled from the card before, so the order of
// the lines matters. rec, skip and missing build the expected entries and report lines, and the
// comparison is exact down to the final newline.
const O none = std::nullopt;

Entry rec(O main, O sub, O subsub, O pages, O rom = none) {
  Entry e;
  e.main = main;
  e.sub = sub;
  e.subsub = subsub;
  e.pages = pages;
  e.rom = rom;
  return e;
}

std::string skip(const std::string& card) {
  return "Badly formed input [" + card + "], skipping ...\n";
}
// A card that lacks two levels gets two of these lines, the sub-heading first and the main heading
// second.
std::string missing(const std::string& card, const std::string& level) {
  return "Badly formed input [" + card + "], missing " + level +
         " cannot be inferred - skipping ...\n";
}
const std::string no_entries = "No valid entries found ...\n";

struct ReadCase {
  std::string name;
  std::vector<std::string> lines;
  std::vector<Entry> want;
  std::string report;
};

class ModelReadCards : public ModelTest {};

TEST_F(ModelReadCards, InfersLevelsAndReportsBadCards) {
  // In ">#4" after ">>tart#3", main and sub-heading are empty and come from above as apple and
  // red, but the sub-sub-heading is not carried over because the card has no second arrow. A bad
  // locator ends its card: "apple#12,, 15-12, 20" keeps 12 and loses 20. The placeholder warning
  // needs the mark directly after the number and no blank around the locator, so "12 tbd" and "
  // 13TBD" are recorded without one.
  const std::vector<ReadCase> cases = {
      {"main cannot be inferred",
       {">red#12", ">>x#3"},
       {},
       missing(">red#12", "main heading") + missing(">>x#3", "sub-heading") +
           missing(">>x#3", "main heading") + no_entries},
      {"sub-sub-heading from the card above",
       {"apple>red#12", ">>tart#3", ">#4"},
       {rec("apple", "red", none, "12"), rec("apple", "red", "tart", "3"),
        rec("apple", "red", none, "4")},
       ""},
      {"levels come from the last card whatever its main heading",
       {"apple>red>tart#2", "banana>>#3"},
       {rec("apple", "red", "tart", "2"), rec("banana", "red", "tart", "3")},
       ""},
      {"one record per locator",
       {"apple#12, 13", "apple#xii"},
       {rec("apple", none, none, "12"), rec("apple", none, none, "13"),
        rec("apple", none, none, none, "xii")},
       ""},
      {"an empty locator is passed over",
       {"apple#12, , 14", "apple#15,, 16"},
       {rec("apple", none, none, "12"), rec("apple", none, none, "14"),
        rec("apple", none, none, "15"), rec("apple", none, none, "16")},
       ""},
      {"a final comma",
       {"apple#12,"},
       {rec("apple", none, none, "12")},
       ""},
      {"a bad locator after an empty one still stops the card",
       {"apple#12,, 15-12, 20"},
       {rec("apple", none, none, "12")},
       skip("apple#12,, 15-12, 20")},
      {"ignored card is skipped",
       {"#apple#12"},
       {},
       no_entries},
      {"a blank before the hash makes no ignored card",
       {"  # note"},
       {},
       skip("# note") + no_entries},
      {"blank lines keep the remembered headings",
       {"apple>red#1", "", "   \t", ">>x#2"},
       {rec("apple", "red", none, "1"), rec("apple", "red", "x", "2")},
       ""},
      {"see reference and a bad one",
       {"apple=pear", "apple=pear#12"},
       {[] {
         // rec has no parameter for a reference, so this entry is filled in by hand.
         Entry e;
         e.main = "apple";
         e.see = "pear";
         return e;
       }()},
       skip("apple=pear#12")},
      {"no separator as the first card",
       {"apple>pear"},
       {},
       missing("apple>pear", "sub-heading") + skip("apple>pear") + no_entries},
      {"no separator after a card still passes its headings on",
       {"x>y#1", "apple>pear", ">>z#2"},
       {rec("x", "y", none, "1"), rec("x", "y", "z", "2")},
       skip("apple>pear")},
      {"placeholder locators",
       {"apple#12tbd", "apple#12TBD", "apple#12 tbd", "apple#12, 13TBD"},
       {rec("apple", none, none, "12tbd"), rec("apple", none, none, "12TBD"),
        rec("apple", none, none, "12 tbd"), rec("apple", none, none, "12"),
        rec("apple", none, none, "13TBD")},
       "WARNING: placeholder locator \"12tbd\" in item \"apple#12tbd\".\n"
       "WARNING: placeholder locator \"12TBD\" in item \"apple#12TBD\".\n"},
      {"only bad cards",
       {"", "#x#1", "=x"},
       {},
       skip("=x") + no_entries},
      {"the placeholder test takes the locator as cut, blanks included",
       {"  apple#12tbd  "},
       {rec("apple", none, none, "12tbd")},
       ""},
      {"a rejected locator names the trimmed card",
       {"  apple#15-12  "},
       {},
       skip("apple#15-12") + no_entries},
      {"a range of three pieces is badly formed, not cut to its first page",
       {"A#12-15-18", "A#ii-iv-vi"},
       {},
       skip("A#12-15-18") + skip("A#ii-iv-vi") + no_entries},
  };
  for (const auto& c : cases) {
    // Every case expects the complete report, so lines from the case before must go.
    messages.clear();
    EXPECT_EQ(read_cards(c.lines), c.want) << c.name;
    EXPECT_EQ(messages, c.report) << c.name;
  }
}

TEST_F(ModelReadCards, UsedIgnoredCardsLoseTheirHashes) {
  use_ignored = true;
  // Both leading hashes are dropped; the later one still separates heading and locator.
  EXPECT_EQ(read_cards({"##apple#12"}), std::vector<Entry>{rec("apple", none, none, "12")});
  EXPECT_EQ(messages, "");
}

TEST_F(ModelReadCards, WarnsAboutPagesAboveTheHighest) {
  max_page = "500";
  EXPECT_EQ(read_cards({"apple#499, 501"}),
            (std::vector<Entry>{rec("apple", none, none, "499"), rec("apple", none, none, "501")}));
  // The warning quotes the locator as cut from the card, with its leading blank, while the record
  // holds the trimmed "501". A page that is too high is reported but still recorded.
  EXPECT_EQ(messages,
            "WARNING: page number(s) in locator \" 501\" in item \"apple#499, 501\" higher than "
            "the maximum (500).\n");
}

// Each locator's warning quotes its card: a card of many locators is quoted by its start, so that
// the report grows with the number of locators, not with its square.
TEST_F(ModelReadCards, WarningsQuoteALongCardByItsStart) {
  max_page = "500";
  // "épée>" is 5 characters in 7 bytes, as each é takes two. With 191 letters and "#501" that
  // makes 200 characters but 202 bytes, which shows whether the limit counts characters or bytes.
  const std::string card200 = "épée>" + std::string(191, 'x') + "#501";  // 202 bytes
  const std::string card201 = "épée>" + std::string(192, 'x') + "#501";
  const struct {
    const char* name;
    std::string card;
    std::string quoted;
  } cases[] = {
      {"a card of 200 characters is quoted whole", card200, card200},
      {"a longer one by its first 200 characters", card201, card201.substr(0, 202) + "..."},
  };
  for (const auto& c : cases) {
    messages.clear();
    EXPECT_EQ(read_cards({c.card}).size(), 1u) << c.name;
    EXPECT_EQ(messages, "WARNING: page number(s) in locator \"501\" in item \"" + c.quoted +
                            "\" higher than the maximum (500).\n")
        << c.name;
  }

  std::string many = "apple";
  // Builds one card with 5,000 locators, all above the maximum of 500, so each of them causes a
  // warning.
  for (int p = 1001; p <= 6000; ++p) {
    many += p == 1001 ? "#" : ",";
    many += std::to_string(p);
  }
  messages.clear();
  EXPECT_EQ(read_cards({many}).size(), 5000u);
  // Quoted whole, the 5,000 warnings would take 125 MB.
  EXPECT_LT(messages.size(), 5000u * 400);
  // Even the warning for the last locator quotes the start of the card, not the part around that
  // locator.
  EXPECT_NE(messages.find("locator \"6000\" in item \"apple#1001,1002,"), std::string::npos);
}

TEST_F(ModelReadCards, PlaceholderInMultiStyle) {
  use_multi(".");
  EXPECT_EQ(read_cards({"apple#3.12tbd"}).size(), 1u);
  EXPECT_EQ(messages, "WARNING: placeholder locator \"3.12tbd\" in item \"apple#3.12tbd\".\n");
}

TEST_F(ModelReadCards, UrlTargetWithArrowCountsAsALevel) {
  locator_style = "url";
  // The arrow stands after the hash, yet it is counted as a level. The card then seems to leave
  // out its sub-heading, and no earlier card can supply one.
  EXPECT_TRUE(read_cards({"apple#page>x"}).empty());
  EXPECT_EQ(messages, missing("apple#page>x", "sub-heading") + no_entries);
}

// The reading tells which cards it skipped for a level that no card before it gives: the check
// of every card marks them.
TEST_F(ModelReadCards, SpansTellTheCardsSkippedForALevelLeftOut) {
  // unfilled holds one flag for each line, blank ones included. In the last row "bad#" is not
  // flagged, since it lacks no level, but it replaces the remembered headings x and y with a main
  // heading alone. ">>z#2" then finds no sub-heading and is flagged.
  const struct {
    const char* style;
    std::vector<std::string> cards;
    std::vector<char> unfilled;
  } cases[] = {
      {"url", {"Tags#<b>x</b>.html", "Home#index.html"}, {1, 0}},
      {"heading", {"a>b>c#top", "Tags#<b>x</b>"}, {0, 0}},  // the levels come from the card above
      {"heading", {"Tags#<b>x</b>", "", ">>c#2"}, {1, 0, 1}},
      {"single", {">red#12", "apple>red#1", ">>tart#3", "x>y#1", "bad#", ">>z#2"},
       {1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    locator_style = c.style;
    CardSpans spans;
    // Each call starts without remembered headings: "Tags#<b>x</b>" is flagged in the third row
    // although the second row ended with a full set of levels.
    read_card_records(c.cards, nullptr, &spans);
    EXPECT_EQ(spans.unfilled, c.unfilled) << c.style << " " << c.cards[0];
  }
}

TEST_F(ModelReadCards, CrossReferencesKeepTheirTargetAndExpandIt) {
  abbrev_map = word_map({{"p", "pear tree"}});
  // The blanks after the plus are dropped, and ".p" is looked up in abbrev_map and becomes "pear
  // tree". The other targets have no leading dot and stay as typed.
  std::vector<Entry> got = read_cards({"apple+  .p", "apple<x", "apple<<y", "a>b>c=d"});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].also, O("pear tree"));
  EXPECT_EQ(got[1].under, O("x"));
  EXPECT_EQ(got[2].alsounder, O("y"));
  EXPECT_EQ(got[3].see, O("d"));
  EXPECT_EQ(got[3].subsub, O("c"));
}

TEST_F(ModelReadCards, CompressedInputIsExpanded) {
  // Must be set before the reading; the stored page range is then the full 123-128, not the short
  // form on the card.
  compression_in = true;
  std::vector<Entry> got = read_cards({"apple#123-8"});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].pages, O("123-128"));
}

}  // namespace
}  // namespace corvane::testing
