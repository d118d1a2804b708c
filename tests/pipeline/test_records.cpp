// go sorts and merges card records that refer to shared texts, with per-run memos of headings,
// locators and sort keys; it must build the very tree that the stages give one after another.
#include <fstream>
#include <sstream>

#include "pipeline_test_util.h"
#include "support/text/text.h"

using namespace pipeline_test;
using Lines = std::vector<std::string>;

namespace {

// The tree the public stages build, each on the output of the one before.
corvane::Tree staged(const Lines& cards) {
  std::vector<Entry> e = corvane::read_cards(cards);
  e = corvane::sort_entries(std::move(e));
  e = corvane::add_heads(std::move(e));
  e = corvane::combine_entries(std::move(e), false);
  corvane::normalize_entries(e);
  return corvane::populate(std::move(e));
}

// Every field of every record, children indented.
void dump(const std::vector<Entry>& v, int depth, std::string& out) {
  auto f = [](const std::optional<std::string>& s) { return s ? "[" + *s + "]" : std::string("-"); };
  for (const Entry& e : v) {
    out += std::string(depth * 2, ' ') + f(e.main) + f(e.sub) + f(e.subsub) + " p" + f(e.pages) +
           " r" + f(e.rom) + " s" + f(e.see) + " a" + f(e.also) + " u" + f(e.under) + " au" +
           f(e.alsounder) + "\n";
    dump(e.subentries, depth + 1, out);
  }
}
std::string dump(const corvane::Tree& t) {
  std::string out;
  dump(t, 0, out);
  return out;
}

// go with the checks off against the stages: the same tree and the same messages.
void expect_same_as_stages(const Lines& cards) {
  corvane::messages.clear();
  const corvane::Tree want = staged(cards);
  const std::string want_messages = corvane::messages;
  std::optional<corvane::Tree> got = corvane::go(cards, false, false);
  if (want.empty()) {
    EXPECT_FALSE(got.has_value());
  } else {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(dump(*got), dump(want));
  }
  EXPECT_EQ(corvane::messages, want_messages);
}

std::string fixture_cards() {
  std::ifstream in(std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/model/cards.txt",
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Cards that exercise the merge: levels left empty and inherited, repeated headings spelt with
// other white space, references of every kind on one heading, roman and annotated locators,
// empty third levels, mark-up and sort-only text, ignored cards, malformed lines.
const Lines kTricky = {
    "Apples>cooking>tarts#12, 14-16, xii",
    ">>pies#18",
    ">eating#3n, 5_fig_",
    "Apples  >  cooking#4",
    "Apples>cooking#4",
    "Apples+Fruit",
    "Apples=Fruit",
    "Apples<Fruit>stone",
    "Apples<<Fruit",
    "Apples+Fruit",
    "*Apples*#9",
    "The Apples#2",
    "Apples {old}#7",
    "#Cherries#9",
    "Bananas>#3",
    "Bananas>ripe>#4",
    "Bananas>ripe>green=Colours",
    "Bananas>ripe>green#8-12, 9, iv-vi",
    "Cherries#ix, 4-2, _5_",
    "no separator here",
    ">orphan sub#5",
    "Dates#3tbd, 101-8",
    "Éclair>Zürich#1",
    "Eclair>Zurich#1",
    "Figs#xv-xii, 1,",
    "Figs>dried>#2",
    "Figs>dried>sweet#2,2,3",
    "Grapes>red>dark#1",
    "Grapes>white>pale#2",
};

}  // namespace

TEST_F(PipelineTest, RecordsPathBuildsTheTreeOfTheStages) {
  expect_same_as_stages(text::split_lines(fixture_cards()));
  expect_same_as_stages(kTricky);
  expect_same_as_stages({"Zebra#1", "apple#2", "Apple#3", "apple#1", "Mango>b#1", "Mango#2"});
}

// The settings a sort key depends on, put back after each case.
struct KeySettings {
  bool articles = corvane::ignore_articles, ignored = corvane::use_ignored,
       lengthen = corvane::compression_in, ascii = corvane::uni2ascii, nums = corvane::alpha_nums,
       realpha = corvane::realpha, fw = corvane::alpha_fw;
  std::string alpha = corvane::alpha, alpharom = corvane::alpharom;
  std::optional<std::string> fw_pat = corvane::fw_pat;
  void restore() const {
    corvane::ignore_articles = articles;
    corvane::use_ignored = ignored;
    corvane::compression_in = lengthen;
    corvane::uni2ascii = ascii;
    corvane::alpha_nums = nums;
    corvane::realpha = realpha;
    corvane::alpha_fw = fw;
    corvane::alpha = alpha;
    corvane::alpharom = alpharom;
    corvane::fw_pat = fw_pat;
    corvane::abbrev_map.reset();
    corvane::realpha_map.reset();
  }
};

corvane::WordMap words(std::initializer_list<std::pair<std::string, std::string>> items) {
  corvane::WordMap m;
  for (const auto& [k, v] : items) m.put(k, corvane::WordRecord{v, false});
  return m;
}

// go keeps sort keys from run to run; each case changes one setting they depend on, and a key
// kept from the case before would put the cards out of the order the stages give.
TEST_F(PipelineTest, RecordsPathFollowsTheSettingsOfEachRun) {
  const KeySettings saved;
  struct Case {
    const char* what;
    void (*apply)();
  };
  const Case cases[] = {
      {"defaults", [] {}},
      {"articles kept", [] { corvane::ignore_articles = false; }},
      {"word by word", [] { corvane::alpha = "ww"; }},
      {"ignored cards used", [] { corvane::use_ignored = true; }},
      {"short ranges lengthened", [] { corvane::compression_in = true; }},
      {"no transliteration", [] { corvane::uni2ascii = false; }},
      {"numbers spelt", [] { corvane::alpha_nums = true; }},
      {"roman numerals as numbers", [] { corvane::alpharom = "dec"; }},
      {"function words", [] { corvane::fw_pat = R"(^(([Oo]f|[Ii]n)\s+)+)"; }},
      {"function words kept", [] {
         corvane::fw_pat = R"(^(([Oo]f|[Ii]n)\s+)+)";
         corvane::alpha_fw = true;
       }},
      {"re-alphabetized", [] {
         corvane::realpha = true;
         corvane::realpha_map = words({{"Zebra", "aardvark"}});
       }},
      {"re-alphabetized otherwise", [] {
         corvane::realpha = true;
         corvane::realpha_map = words({{"Zebra", "zz"}, {"Apples", "zzz"}});
       }},
      {"abbreviations", [] { corvane::abbrev_map = words({{"ck", "cooking"}}); }},
      {"defaults again", [] {}},
  };
  Lines cards = kTricky;
  for (const char* c : {"Apples>ck#30", "the Zebra>ck#31", "Zebra#32", "Ab c#1", "Abb#2",
                        "Item 9#1", "Item 10#2", "Louis XIV#1", "Louis V#2", "Apples>of trees#1",
                        "Apples>in pies#2", "Apples>jam#3"})
    cards.push_back(c);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply();
    expect_same_as_stages(cards);
    // The second run of the same cards, as the preview renders again, gives the same.
    expect_same_as_stages(cards);
    saved.restore();
  }
}

TEST_F(PipelineTest, RecordsPathInMultiStyle) {
  corvane::locator_style = "multi";
  corvane::multi_sep = ".";
  expect_same_as_stages({"A#2.5, 1.3-1.9", "A#2.5", "B>c#ix, 3.1", ">d#4.4-4.2", "B#1.1"});
}

TEST_F(PipelineTest, RomanFrontMatterPrintsAscendingBeforeThePagesInEveryStyle) {
  struct Case {
    std::string style, cards, printed;
  };
  const std::vector<Case> cases = {
      {"single", "A#12, xii, iv", "A iv,xii,12"},
      {"multi", "A#2.5, iv, xii", "A iv, xii, 2.5"},
      {"multi", "A#xii, 1.3, ix, iv", "A iv, ix, xii, 1.3"},
  };
  for (const Case& c : cases) {
    corvane::locator_style = c.style;
    corvane::multi_sep = c.style == "multi" ? "." : "";
    std::optional<corvane::Tree> t = corvane::go({c.cards}, false, false);
    ASSERT_TRUE(t.has_value()) << c.cards;
    EXPECT_EQ(show_tree(*t), (Lines{c.printed})) << c.style << " " << c.cards;
  }
}

TEST_F(PipelineTest, ASmallerIndexAfterALargerOneKeepsNothingOfIt) {
  Lines big;
  for (int i = 0; i < 300; ++i)
    big.push_back("Heading " + std::to_string(i % 40) + ">sub " + std::to_string(i % 7) + "#" +
                  std::to_string(i + 1));
  ASSERT_TRUE(corvane::go(big, false, false).has_value());
  const Lines small = {"Pears#3", "Pears>ripe#4"};
  expect_same_as_stages(small);
  std::optional<corvane::Tree> t = corvane::go(small, false, false);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(show_tree(*t), (Lines{"Pears 3", "  ripe 4"}));
}

TEST_F(PipelineTest, CheckedRunGivesTheTreeOfAnUncheckedOne) {
  const Lines cards = text::split_lines(fixture_cards());
  std::optional<corvane::Tree> off = corvane::go(cards, false, false);
  std::optional<corvane::Tree> on = corvane::go(cards, false, true);
  ASSERT_TRUE(off.has_value());
  ASSERT_TRUE(on.has_value());
  EXPECT_EQ(dump(*on), dump(*off));
}

TEST(CardRecords, EqualLevelsShareOneText) {
  corvane::CardReading r =
      corvane::read_card_records({"Apples>cooking#1", "Apples  >cooking #2", "Pears>cooking#3",
                                  "Apples#4", ">cooking#5", "Apples>cooking>x#6"});
  ASSERT_EQ(r.records.size(), 6u);
  const auto& v = r.records;
  EXPECT_EQ(v[0].main, v[1].main);
  EXPECT_EQ(v[0].sub, v[1].sub);
  EXPECT_EQ(v[0].sub, v[2].sub);
  EXPECT_NE(v[0].main, v[2].main);
  EXPECT_EQ(v[3].main, v[0].main);
  EXPECT_FALSE(v[3].sub->has_value());
  EXPECT_EQ(v[4].main, v[3].main);  // inherited from the card above
  EXPECT_EQ(v[4].sub, v[0].sub);
  for (const corvane::CardRecord& c : v) EXPECT_EQ(*c.text, std::to_string(&c - &v[0] + 1));
  corvane::messages.clear();
}
