// go's reuse of what earlier runs worked out: after any edit and any change of settings, a run
// with reuse gives the tree and the messages of a run that works everything out afresh.
#include <random>
#include <thread>
#include <variant>

#include "pipeline_test_util.h"

using namespace pipeline_test;
using Lines = std::vector<std::string>;

namespace {

// Every setting go may read, put back after each test: the table's keys, the derived separators
// and the word lists.
struct AllSettings {
  using Value = std::variant<bool, std::string, std::optional<std::string>, std::optional<bool>>;
  std::vector<Value> table;
  std::string input_range_sep = corvane::input_range_sep, range_sep_str = corvane::range_sep_str,
              range_sep_html = corvane::range_sep_html, range_sep_rtf = corvane::range_sep_rtf,
              range_sep_text = corvane::range_sep_text;
  std::optional<corvane::WordMap> abbrev_map = corvane::abbrev_map,
                                  realpha_map = corvane::realpha_map, fw_map = corvane::fw_map;
  std::optional<std::string> fw_pat = corvane::fw_pat;

  AllSettings() {
    for (const corvane::SettingInfo& s : corvane::setting_table())
      std::visit([&](auto* where) { table.emplace_back(*where); }, s.value);
  }
  void restore() const {
    std::size_t i = 0;
    for (const corvane::SettingInfo& s : corvane::setting_table()) {
      std::visit([&](auto* where) { *where = std::get<std::remove_cvref_t<decltype(*where)>>(table[i]); },
                 s.value);
      ++i;
    }
    corvane::input_range_sep = input_range_sep;
    corvane::range_sep_str = range_sep_str;
    corvane::range_sep_html = range_sep_html;
    corvane::range_sep_rtf = range_sep_rtf;
    corvane::range_sep_text = range_sep_text;
    corvane::abbrev_map = abbrev_map;
    corvane::realpha_map = realpha_map;
    corvane::fw_map = fw_map;
    corvane::fw_pat = fw_pat;
  }
};

class GoReuseTest : public PipelineTest {
 protected:
  void TearDown() override {
    corvane::set_go_reuse(true);
    corvane::set_go_workers(0);
    all_.restore();
    PipelineTest::TearDown();
  }
  AllSettings all_;
};

struct Run {
  std::optional<corvane::Tree> tree;
  std::string messages, final_messages;
  int num_levels;
};

Run run_go(const Lines& cards, bool check) {
  corvane::messages = "before\n";
  corvane::final_messages = "stale\n";
  corvane::num_levels = 3;
  Run r;
  r.tree = corvane::go(cards, false, check);
  r.messages = corvane::messages;
  r.final_messages = corvane::final_messages;
  r.num_levels = corvane::num_levels;
  return r;
}

// A run with reuse, then one with reuse bypassed (which leaves what was kept alone, so that the
// next run with reuse goes on from it), compared.
void expect_same_as_afresh(const Lines& cards, bool check, const std::string& what) {
  const Run kept = run_go(cards, check);
  corvane::set_go_reuse(false);
  const Run fresh = run_go(cards, check);
  corvane::set_go_reuse(true);
  EXPECT_EQ(kept.tree, fresh.tree) << what;
  EXPECT_EQ(kept.messages, fresh.messages) << what;
  EXPECT_EQ(kept.final_messages, fresh.final_messages) << what;
  EXPECT_EQ(kept.num_levels, fresh.num_levels) << what;
}

corvane::WordMap word_map(std::initializer_list<std::pair<const char*, const char*>> items) {
  corvane::WordMap m;
  for (const auto& [k, v] : items) m.put(k, {v, false});
  return m;
}

// Card lines of every kind the reader meets, malformed ones included.
class CardMaker {
 public:
  explicit CardMaker(std::uint32_t seed) : rng_(seed) {}

  std::string card() {
    switch (pick(20)) {
      case 0: return one_of({"", "   ", "\t", "just text", "#comment", "# A#1", "##Apples#3",
                             "=Pears", "A>b>c>d#1", "A#", "A#1-", "A#5-x", "A>>#2", "A#1,,2",
                             "A\u2003 >  b#1", "A>b#1\n", "<A#1", "A<B<C", "A=B+C"});
      case 1: return "#" + plain();
      default: return plain();
    }
  }

 private:
  std::string plain() {
    std::string heading = level();
    const int depth = pick(4);
    if (depth >= 1) heading += (pick(6) == 0 ? ">" : " > ") + level(true);
    if (depth >= 2) heading += ">" + level(true);
    if (pick(12) == 0) heading = ">" + level();  // main heading left to the card before
    switch (pick(10)) {
      case 0: return heading + "=" + level();
      case 1: return heading + "+" + level();
      case 2: return heading + "<" + level();
      case 3: return heading + "<<" + level();
      default: break;
    }
    std::string targets = locator();
    for (int n = pick(3); n > 0; --n) targets += "," + locator();
    return heading + "#" + targets;
  }
  std::string level(bool may_be_empty = false) {
    if (may_be_empty && pick(10) == 0) return pick(2) ? "" : "  ";
    return one_of({"Apples", "apples", "The apple", "an Orange", "Éclair", "eclair", "Ærø",
                   "*bold* words", "_Italic_", "McAdam", "MacAdam", "1984", "nineteen",
                   "Chapter iv", "of mice", "Zebra  crossing", "zebra crossing", "A.B.",
                   ".ab tests", "\u4e2d\u6587", "Ω", "x", "%small caps%", "Apples "});
  }
  std::string locator() {
    switch (pick(8)) {
      case 0: return one_of({"ii", "iv-ix", "xii", "i", "x-v", "iii-iv"});
      case 1: return one_of({"3-7", "12-15", "7-3", "99-101", "5-5", "1-2-3"});
      case 2: return one_of({"*12*", "_3_", "*_4_*", "_5", "6*", "%7%", "_*8*_"});
      case 3: return one_of({"12tbd", "tbd", "5n", "7 n3", "12f", "12ff", "passim", "3 passim"});
      case 4: return one_of({"A-12", "B-3-4", "A-1-B-2", "II-3", "A.4", "C12", "12-A", "3.4-7"});
      case 5: return one_of({"100000", "99999", "250", "0", "007", "123456789012345678901"});
      case 6: return one_of({"http://a.org", "see", "1 2", " 9", "9 ", "x", ""});
      default: return std::to_string(1 + pick(400));
    }
  }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string one_of(std::initializer_list<const char*> options) {
    return *(options.begin() + pick(static_cast<int>(options.size())));
  }
  std::mt19937 rng_;
};

// One change of a setting go's parse or sort depends on, made as the program makes it or by
// assigning the variable directly.
void change_setting(std::mt19937& rng) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto flip = [&](bool& b) { b = !b; };
  switch (pick(22)) {
    case 0: corvane::locator_style = std::vector<std::string>{"single", "multi", "url", "heading"}[pick(4)];
            if (pick(2)) corvane::set_range_seps();
            break;
    case 1: corvane::multi_sep = std::vector<std::string>{"", "-", ".", ":"}[pick(4)]; break;
    case 2: flip(corvane::compression_in); break;
    case 3: corvane::max_page = std::vector<std::string>{"99999", "100", "12", "0"}[pick(4)]; break;
    case 4: flip(corvane::use_ignored); break;
    case 5: corvane::alpha = pick(2) ? "ll" : "ww"; break;
    case 6: flip(corvane::ignore_articles); break;
    case 7: flip(corvane::uni2ascii); break;
    case 8: flip(corvane::alpha_abbrev); break;
    case 9: flip(corvane::alpha_nums); break;
    case 10: flip(corvane::realpha); break;
    case 11: corvane::alpharom = std::vector<std::string>{"dec", "dectext", "text"}[pick(3)]; break;
    case 12: flip(corvane::alpha_fw); break;
    case 13: flip(corvane::fw_in_emph); break;
    case 14:
      if (pick(3) == 0) corvane::realpha_map.reset();
      else corvane::realpha_map = word_map({{"1984", "nineteen eighty-four"}, {"Ω", "omega"}});
      if (corvane::realpha_map && pick(2)) corvane::realpha_map->put("x", {"ex", false});
      break;
    case 15:
      if (pick(3) == 0) corvane::fw_map.reset();
      else corvane::fw_map = word_map({{"of", ""}, {"the", ""}});
      if (pick(2)) corvane::gen_fw_pat();
      break;
    case 16:
      if (pick(2)) corvane::abbrev_map.reset();
      else corvane::abbrev_map = word_map({{"ab", "abbreviated"}, {"B", "Bee"}});
      break;
    case 17:
      corvane::input_sep = pick(2) ? "hyphen" : "other";
      corvane::input_other = pick(2) ? "." : "";
      corvane::set_range_seps();
      break;
    case 18: corvane::input_range_sep = pick(2) ? "-" : "."; break;  // directly, no derivation
    case 19: corvane::range_sep = std::vector<std::string>{"endash", "hyphen", "to"}[pick(3)];
             corvane::set_range_seps();
             break;
    case 20: corvane::compression_style = std::vector<std::string>{"off", "cms", "oxford"}[pick(3)]; break;
    default: flip(corvane::conflate); break;
  }
}

}  // namespace

TEST_F(GoReuseTest, RandomEditsAndSettingsGiveWhatAFreshRunGives) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    CardMaker maker(seed * 7919);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Lines cards;
    for (int i = 0, n = 20 + pick(120); i < n; ++i) cards.push_back(maker.card());
    for (int step = 0; step < 60; ++step) {
      const int edits = pick(4) == 0 ? 1 + pick(8) : 1;
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = cards.empty() ? 0 : pick(static_cast<int>(cards.size()));
        switch (cards.empty() ? 1 : pick(3)) {
          case 0: cards[at] = maker.card(); break;
          case 1: cards.insert(cards.begin() + at, maker.card()); break;
          default: cards.erase(cards.begin() + at); break;
        }
      }
      if (pick(3) == 0) change_setting(rng);
      expect_same_as_afresh(cards, pick(3) != 0,
                            "seed " + std::to_string(seed) + ", step " + std::to_string(step));
      if (HasFailure()) return;
    }
  }
}

TEST_F(GoReuseTest, ASettingWrittenDirectlyIsSeen) {
  const Lines cards = {"Apples#150", "Apples#12tbd", "Pears>of mice#ii", "Pears#A-3", "#Figs#7",
                       "The apple#4", "Éclair#2-5"};
  expect_same_as_afresh(cards, true, "start");
  corvane::max_page = "100";
  expect_same_as_afresh(cards, true, "max_page");
  corvane::locator_style = "multi";
  expect_same_as_afresh(cards, true, "locator_style");
  corvane::multi_sep = "-";
  expect_same_as_afresh(cards, true, "multi_sep");
  corvane::locator_style = "single";
  corvane::compression_in = true;
  expect_same_as_afresh(cards, true, "compression_in");
  corvane::use_ignored = true;
  expect_same_as_afresh(cards, true, "use_ignored");
  corvane::ignore_articles = !corvane::ignore_articles;
  expect_same_as_afresh(cards, true, "ignore_articles");
  corvane::uni2ascii = !corvane::uni2ascii;
  expect_same_as_afresh(cards, true, "uni2ascii");
  corvane::realpha = true;
  corvane::realpha_map = word_map({{"Pears", "aaa"}});
  expect_same_as_afresh(cards, true, "realpha_map");
  corvane::realpha_map->items["Pears"].text = "zzz";  // changed in place
  expect_same_as_afresh(cards, true, "realpha_map in place");
  corvane::fw_map = word_map({{"of", ""}});
  corvane::gen_fw_pat();
  expect_same_as_afresh(cards, true, "fw_pat");
  corvane::abbrev_map = word_map({{"ab", "Apples"}});
  expect_same_as_afresh({"x.ab#1", ".ab>y#2", "Pears=.ab"}, true, "abbrev_map");
  corvane::abbrev_map.reset();
  expect_same_as_afresh({"x.ab#1", ".ab>y#2", "Pears=.ab"}, true, "no abbrev_map");
}

TEST_F(GoReuseTest, RepeatedLinesKeepTheirPlacesAndMessages) {
  // The same line in several places, after different cards: the levels it leaves out, and the
  // messages about it, depend on the card before.
  Lines cards = {">sub#1", "Apples#1", ">sub#2", "A>b>c#3", ">>#4", ">sub#2", "A>b>#5", "A#12tbd",
                 "A#12tbd", "bad line", "bad line"};
  for (int i = 0; i < 4; ++i) {
    expect_same_as_afresh(cards, true, "round " + std::to_string(i));
    std::rotate(cards.begin(), cards.begin() + 3, cards.end());
  }
}

TEST_F(GoReuseTest, CardsOfEqualKeysKeepTheOrderOfTheirPlaces) {
  // Headings that sort as one: the merged entry shows the heading of the card that stands first,
  // whichever of them an edit typed or moved.
  Lines cards = {"Figs#1", "Apples#3", "Pears#2", "APPLES#3", "Plums>ripe#4"};
  expect_same_as_afresh(cards, false, "start");
  const std::vector<std::pair<std::size_t, std::string>> inserts = {
      {0, "apples#3"}, {6, "Apples #3"}, {3, "aPPles#3"}, {0, "plums>Ripe#4"}, {9, "Plums>RIPE#4"}};
  for (const auto& [at, card] : inserts) {
    cards.insert(cards.begin() + static_cast<long>(at), card);
    expect_same_as_afresh(cards, false, "inserted " + card);
  }
  while (cards.size() > 1) {
    cards.erase(cards.begin() + static_cast<long>(cards.size() / 3));
    expect_same_as_afresh(cards, false, "erased, " + std::to_string(cards.size()) + " left");
  }
}

TEST_F(GoReuseTest, EditsBeyondWhatTheMemoHoldsGiveWhatAFreshRunGives) {
  // Every edit leaves a line behind in the memo; after enough of them it starts afresh, while
  // the sort keys kept by the place of their texts still belong to the texts before.
  Lines cards = {"Apples>red#1", "Pears+Apples", "Figs#ii", "Apples>red#2"};
  for (int i = 0; i < 2500; ++i) {
    cards[i % 3] = (i % 2 ? "Apples " : "Pears ") + std::to_string(i) + (i % 5 ? "#" : "=") +
                   std::to_string(i % 17 + 1);
    expect_same_as_afresh(cards, i % 2 == 0, "edit " + std::to_string(i));
    if (HasFailure()) return;
  }
}

TEST_F(GoReuseTest, AReadingThatChangesMostCardsStartsTheMemoAfresh) {
  // Readings of wholly different cards (pages inserted all through, a word replaced in every
  // card): the one that fills the memo reads its cards again into a fresh one, with the
  // messages of one reading, so that the next small edit finds them kept.
  auto cards_of = [](int round) {
    Lines c = {">sub#1"};  // a sub-heading with no heading above it: a message
    for (int i = 0; i < 2000; ++i)
      c.push_back("Word " + std::to_string(round) + " " + std::to_string(i) + "#" + std::to_string(i % 50 + 1));
    return c;
  };
  auto entries = [](const corvane::CardReading& r) {
    std::vector<corvane::Entry> out;
    for (const corvane::CardRecord& c : r.records) out.push_back(corvane::CardReading::entry(c));
    return out;
  };
  corvane::CardMemo memo;
  corvane::read_card_records(cards_of(0), &memo);
  corvane::read_card_records(cards_of(1), &memo);
  const auto before = memo.texts;
  Lines cards = cards_of(2);
  corvane::messages.clear();
  const corvane::CardReading read = corvane::read_card_records(cards, &memo);
  const std::string messages = corvane::messages;
  EXPECT_NE(memo.texts, before);
  corvane::messages.clear();
  EXPECT_EQ(entries(read), entries(corvane::read_card_records(cards)));
  EXPECT_EQ(messages, corvane::messages);
  EXPECT_FALSE(messages.empty());
  const auto fresh = memo.texts;
  cards[5] = "Word edited#3";
  corvane::read_card_records(cards, &memo);
  EXPECT_EQ(memo.texts, fresh);
}

// Validate Index reads the pane through the builds' memo: it reads what a reading of its own
// reads, with the same messages, and the builds after it give what fresh ones give, whether it
// read the cards of the last build, a few others, or wholly other ones (which start the memo
// afresh).
TEST_F(GoReuseTest, AReadingThroughTheBuildsMemoLeavesTheBuildsAsTheyWere) {
  CardMaker maker(3);
  Lines cards;
  for (int i = 0; i < 3000; ++i) cards.push_back(maker.card());
  for (int round = 0; round < 3; ++round) {
    run_go(cards, true);
    Lines read = cards;
    if (round == 1)
      for (std::size_t i = 0; i < read.size(); i += 100) read[i] = maker.card();
    if (round == 2)
      for (std::string& c : read) c = maker.card();
    corvane::messages.clear();
    const std::vector<corvane::Entry> through = corvane::read_cards_as_built(read);
    const std::string said = corvane::messages;
    corvane::messages.clear();
    EXPECT_EQ(through, corvane::read_cards(read)) << "round " << round;
    EXPECT_EQ(said, corvane::messages) << "round " << round;
    cards[std::size_t(round) * 7] = maker.card();
    expect_same_as_afresh(cards, true, "the build after round " + std::to_string(round));
  }
}

// A build that reads every card makes its keys and sorts on as many threads as it is given, each
// thread taking a stretch of the records: whatever their number, and with or without the keys
// kept by an earlier run, it gives the tree and the messages of one thread. Headings that sort as
// one (case, spacing, articles, transliteration) and many records under one heading put the
// stretches' ends inside runs of equal headings. Each build with threads runs on a thread of
// its own, which has kept nothing from the builds before (the normal forms of the locators
// among them).
TEST_F(GoReuseTest, ThreadsGiveTheBuildOfOneThread) {
  CardMaker maker(11);
  std::mt19937 rng(5);
  for (int round = 0; round < 6; ++round) {
    if (round > 0) change_setting(rng);
    Lines cards;
    for (int i = 0; i < 3000; ++i) cards.push_back(maker.card());
    const bool check = round % 2 == 1;
    corvane::set_go_workers(1);
    corvane::set_go_reuse(false);
    const ::Run one = run_go(cards, check);
    for (const unsigned workers : {2u, 3u, 8u}) {
      corvane::set_go_workers(workers);
      for (const bool reuse : {false, true}) {
        corvane::set_go_reuse(reuse);
        // A quarter of the cards other than these: the run after reads and sorts all again,
        // finding most keys kept.
        Lines other = cards;
        for (std::size_t i = 0; i < other.size(); i += 4) other[i] = maker.card();
        ::Run many;
        std::thread([&] {
          if (reuse) run_go(other, check);
          many = run_go(cards, check);
        }).join();
        const std::string what = "round " + std::to_string(round) + ", " +
                                 std::to_string(workers) + " threads, reuse " + (reuse ? "on" : "off");
        EXPECT_EQ(many.tree, one.tree) << what;
        EXPECT_EQ(many.messages, one.messages) << what;
        EXPECT_EQ(many.final_messages, one.final_messages) << what;
      }
    }
  }
}
