// The driver go, nesting, statistics text and the pure half of the export driver.
#include <regex>
#include <stdexcept>

#include "pipeline_test_util.h"
#include "support/log/log.h"

using namespace pipeline_test;
using Lines = std::vector<std::string>;

// ---- go ----------------------------------------------------------------------------------------

TEST_F(PipelineTest, NoCardsGiveNoTree) {
  // No cards at all and cards of nothing but white space must end the same way.
  for (Lines cards : {Lines{}, Lines{"", "   ", "\t", ""}}) {
    // The odd starting values show what go touches when it finds no entries: both message texts
    // are replaced, while num_levels must keep its 7.
    corvane::num_levels = 7;
    corvane::final_messages = "stale\n";
    corvane::messages = "stale\n";
    EXPECT_FALSE(corvane::go(cards).has_value());
    EXPECT_EQ(corvane::messages, "No valid entries found ...\n");
    EXPECT_EQ(corvane::final_messages, "");
    EXPECT_EQ(corvane::num_levels, 7);
  }
  // Saved does not hold num_levels, so TearDown will not put it back; without this line the 7
  // would stay for later tests in the same process.
  corvane::num_levels = 2;
}

// Takes the reader's own output as the yardstick, then compares it with what go leaves with the
// checks off, with them on, and with the message reset turned off.
TEST_F(PipelineTest, CheckOffLeavesOnlyTheReadersLines) {
  Lines cards = {"just text", "Apples=Pears", "A>b#1", "A#1,2", "A>b>c=Nowhere", "A#12tbd"};
  corvane::messages.clear();
  // Calls read_cards directly because the read helper would clear the very messages needed here.
  corvane::read_cards(cards);
  const std::string reader_lines = corvane::messages;
  // If the reader had nothing to say about these cards, the comparisons below would pass without
  // proving anything.
  ASSERT_FALSE(reader_lines.empty());

  // Old text that go has to discard by default; were it kept, the equality below would fail.
  corvane::messages = "stale\n";
  ASSERT_TRUE(corvane::go(cards, false, false).has_value());
  EXPECT_EQ(corvane::messages, reader_lines);

  // With the checks on, their warnings follow the reader's lines.
  ASSERT_TRUE(corvane::go(cards).has_value());
  // The checks add to the reader's text and do not replace it, so it must still stand at the
  // front. Their own wording is tested in full elsewhere, and two samples are enough here.
  EXPECT_TRUE(corvane::messages.starts_with(reader_lines));
  EXPECT_NE(corvane::messages.find("non-existent entry \"Pears\""), std::string::npos);
  EXPECT_NE(corvane::messages.find("has both pages and subentries"), std::string::npos);

  // reset_messages off keeps what was there.
  corvane::messages = "kept\n";
  corvane::go(cards, false, false, false);
  EXPECT_EQ(corvane::messages, "kept\n" + reader_lines);
}

// The cards mix markup, an accented letter, roman pages, ranges, a cross-reference and a card
// without a main heading, so that an unstable sort or state carried over between runs would show
// as a different tree.
TEST_F(PipelineTest, SameCardsGiveEqualTrees) {
  Lines cards = {"Zebra#12", "apple>red#5,3", ">green#7", "apple#ii", "Éclair#1-4",
                 "*bold*>x>y#9", "apple+Zebra", "Zebra#11-13", "apple>red#4"};
  corvane::conflate = true;
  std::optional<corvane::Tree> first = corvane::go(cards, false, false);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(corvane::num_levels, 2);
  // Trees compare by value, so repeated runs must agree in order, nesting and fields alike.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(corvane::go(cards, false, false), first);
  EXPECT_EQ(corvane::go(cards), first);  // the checks do not change the records
}

// Follows cards through sorting, added heads, merging and nesting. Pages 5 and 3-4 of red join to
// 3–5, the repeated 7 of Banana is printed once, and Cherry and sweet appear without pages because
// they exist just to carry dark.
TEST_F(PipelineTest, BuildsTheSortedMergedTree) {
  Lines cards = {"Banana#7,7", "Apple>red#5", "Apple>red#3-4", "Apple#ii", "Apple>green#2",
                 "Apple+Banana", "Cherry>sweet>dark#9"};
  corvane::conflate = true;
  std::optional<corvane::Tree> tree = corvane::go(cards, false, false);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(show_tree(*tree), (Lines{"Apple ii", "  green 2", "  red 3–5", "Banana 7", "Cherry",
                                     "  sweet", "    dark 9"}));
  // show_tree prints no cross-references, so the see-also target is looked up on the merged record
  // itself.
  EXPECT_EQ((*tree)[0].also, std::optional<std::string>("Banana"));
}

// A roman range takes the hyphen only: after a roman page an en dash opens a note, which the
// built index prints as typed, inside its markers too, as it prints the text after the markers
// of any page and the note after any range; markers that pair with nothing are left off the
// page; a locator that the card check refuses drops its card with the reader's message. Never
// a page the indexer did not type.
TEST_F(PipelineTest, MarkedLocatorsKeepTheirTextOrDropTheirCard) {
  struct Case {
    std::string card, pages;  // pages: "" when the card is refused
  };
  // Locators come back sorted, roman before arabic and then by number, so "**12**, 5" gives
  // "5,12". A typed hyphen turns into the en dash of range_sep_str: in "xii-xv–xxn" the first dash
  // is converted and the second belongs to the note. The dash also decides how far markers reach:
  // "*12*-15" is a range and becomes "*12–15*", while "*12*–15" stays as typed.
  const std::vector<Case> cases = {
      {"Dates#*iv\u2013vi*, 2", "*iv\u2013vi*,2"},
      {"Dates#iv\u2013vin, 2", "iv\u2013vin,2"},
      {"Dates#iv\u2013vi, 2", "iv\u2013vi,2"},
      {"Dates#*iv-vi*, 2", "*iv\u2013vi*,2"},
      {"Dates#_iv\u2013vi_, 2", "_iv\u2013vi_,2"},
      {"Dates#*iv\u2013vin*, 2", "*iv\u2013vin*,2"},
      {"Dates#*_iv\u2013vin_*, 2", "_*iv\u2013vin*_,2"},  // bold italic nests the other way
      {"Dates#iv\u2013vi n, 2", "iv\u2013vi n,2"},
      {"Dates#xii-xv\u2013xxn, 2", "xii\u2013xv\u2013xxn,2"},
      {"Dates#*iv*\u2013vi, 2", "*iv*\u2013vi,2"},
      {"Dates#iv\u2013vi, iv, 2", "iv,iv\u2013vi,2"},
      {"Dates#**12**, 5", "5,12"},
      {"Dates#**iv-vi**, 5", "iv\u2013vi,5"},
      {"Dates#__12n__, 5", "5,12n"},
      {"Dates#xii-xv_n_, 5", "xii\u2013xv_n_,5"},
      {"Dates#12-15_n_, 5", "5,12\u201315_n_"},
      {"Dates#xii-xv*n* more, 5", "xii\u2013xv*n* more,5"},
      {"Dates#*12*\u201315, 5", "5,*12*\u201315"},
      {"Dates#_12_ more, 5", "5,_12_ more"},
      {"Dates#*12-14* more, 5", "5,*12\u201314* more"},
      {"Dates#*_12_* more, 5", "5,_*12*_ more"},
      {"Dates#*12*-15, 5", "5,*12\u201315*"},
      {"Dates#*12\u201315*, 2", ""},
      {"Dates#12\u201315, 2", ""},
      {"Dates#iv\u2013*vi*, 2", ""},
  };
  for (const Case& c : cases) {
    // The extra Apples card keeps the tree from being empty when the tested card is refused, since
    // go returns no tree without a valid entry.
    std::optional<corvane::Tree> tree = corvane::go({"Apples#1", c.card}, false, true);
    ASSERT_TRUE(tree.has_value()) << c.card;
    const Lines lines = show_tree(*tree);
    // The part after the first "#" is what check_all_pages takes, so the same locators are put to
    // the reader and to the check.
    const std::string target = c.card.substr(c.card.find('#') + 1);
    // The card check, which Validate Index asks too, gives the reader's verdict.
    EXPECT_EQ(corvane::check_all_pages(target, true), !c.pages.empty()) << c.card;
    if (c.pages.empty()) {
      // A refusal takes the whole card with it: "Dates#12–15, 2" does not even leave the good page
      // 2 behind.
      EXPECT_EQ(lines, Lines{"Apples 1"}) << c.card;
      EXPECT_EQ(corvane::messages, "Badly formed input [" + c.card + "], skipping ...\n");
    } else {
      EXPECT_EQ(lines, (Lines{"Apples 1", "Dates " + c.pages})) << c.card;
      EXPECT_EQ(corvane::messages, "") << c.card;
    }
  }
}

// Under this style a locator is text and not a number, so the repeated alpha goes and nothing is
// rejected for being unreadable as a page.
TEST_F(PipelineTest, LinkStylesDropRepeatsAndNothingElse) {
  corvane::locator_style = "heading";
  std::optional<corvane::Tree> tree = corvane::go({"A#alpha", "A#beta", "A#alpha"}, false, false);
  ASSERT_TRUE(tree.has_value());
  ASSERT_EQ(tree->size(), 1u);
  // The locator step of page numbers would have dropped both as unreadable page numbers.
  EXPECT_EQ((*tree)[0].pages, std::optional<std::string>("alpha,beta"));
}

// ---- Nesting ----------------------------------------------------------------------------------

TEST_F(PipelineTest, NestsAndOrdersSubentriesByPage) {
  // In alphabetical order b stands before d. By page, d with 2 passes b with 5, and c moves along
  // with its parent b.
  Lines cards = {"A#3", "A>b#5", "A>b>c#7", "A>d#2"};
  EXPECT_EQ(show_tree(*corvane::go(cards, false, false)),
            (Lines{"A 3", "  b 5", "    c 7", "  d 2"}));
  corvane::subhead_order = "page";
  EXPECT_EQ(show_tree(*corvane::go(cards, false, false)),
            (Lines{"A 3", "  d 2", "  b 5", "    c 7"}));
  // A heading-only subentry and roman first pages come first.
  EXPECT_EQ(show_tree(*corvane::go({"A#1", "A>x#9", "A>y>z#4", "A>w#iv"}, false, false)),
            (Lines{"A 1", "  y", "    z 4", "  w iv", "  x 9"}));
  // subhead_order is still "page" here; the url style has no page numbers to sort by, so the
  // alphabetical order returns.
  corvane::locator_style = "url";
  EXPECT_EQ(show_tree(*corvane::go(cards, false, false)),
            (Lines{"A 3", "  b 5", "    c 7", "  d 2"}));
}

TEST_F(PipelineTest, SectionPagesOrderSubentriesByTheirNumbers) {
  corvane::subhead_order = "page";
  corvane::locator_style = "multi";
  corvane::multi_sep = ".";
  // The keys expected in FirstPageKeys fit section times 100000 plus page: 2.5 gives 200005 and
  // 10.1 gives 1000001. So 2.10 follows 2.5, and section 10 follows section 3, which plain text
  // order would get wrong. An entry is placed by its first locator, so "3.1, 10.2" counts as 3.1.
  Lines cards = {"M>a#3.1, 10.2", "M>b#2.5", "M>c#10.1-10.4", "M>d#iv", "M>f#A.1", "M>g#2.10"};
  EXPECT_EQ(show_tree(*corvane::go(cards, false, false)),
            (Lines{"M", "  d iv", "  b 2.5", "  g 2.10", "  a 3.1, 10.2", "  c 10.1\u201310.4",
                   "  f A.1"}));
}

TEST_F(PipelineTest, FirstPageKeysCompareAsNumbers) {
  struct Case {
    std::string a, b;
    bool before;
  };
  // The keys are strings of differing length. As text "1000001" would sort before "200005"; as
  // numbers it comes after, and -10 comes before -4. Equal keys must give false both ways round,
  // as a sort's comparison function requires.
  std::vector<Case> cases = {
      {"200005", "1000001", true}, {"1000001", "200005", false}, {"-4", "0", true},
      {"-10", "-4", true},          {"-4", "-10", false},         {"000000", "0", false},
      {"0", "000000", false},       {"000004", "100005", true},   {"999999", "1000000", true},
      {"200005", "200005", false},  {"-4000", "200005", true},    {"10000001", "1000001", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(corvane::firstpage_before(c.a, c.b), c.before) << c.a << " before " << c.b;
}

TEST_F(PipelineTest, NestingLeavesOutRecordsWithoutParent) {
  // populate gets raw records here, without the heads that add_heads would supply. A>b has no A,
  // and B>x>y has no B>x. B>c>d is lost although B>c exists, because its parent comes later in the
  // list: parents must stand before their children.
  std::vector<Entry> orphans = read({"A>b#1", "B#2", "B>c>d#3", "B>c#4", "B>x>y#5"});
  EXPECT_EQ(show_tree(corvane::populate(orphans)), (Lines{"B 2", "  c 4"}));
  EXPECT_TRUE(corvane::populate({}).empty());
}

// In page order a main heading may return after another one, and must then open a new node instead
// of joining its earlier one.
TEST_F(PipelineTest, ByPageNestingRepeatsMainHeadings) {
  std::vector<Entry> records = read({"A#3", "B#4", "A>red#5"});
  Entry head;
  head.main = "A";
  // Puts the bare A after B and right before A>red, so red hangs under the second A and not under
  // the one with page 3.
  records.insert(records.begin() + 2, head);
  EXPECT_EQ(show_tree(corvane::populate_by_page(records)),
            (Lines{"A 3", "B 4", "A", "  red 5"}));
}

TEST_F(PipelineTest, FirstPageKeys) {
  struct Case {
    std::string style;
    std::optional<std::string> pages, rom;
    std::string key;
  };
  // In the single style a roman page is padded to six digits, xii to 000012, and an arabic page
  // gets 100000 added, 5 to 100005, which puts roman pages first. Markers, notes and range ends
  // are ignored and the first locator counts. The rom field supplies the key when pages has no
  // value.
  std::vector<Case> cases = {
      {"single", std::nullopt, std::nullopt, "000000"}, {"single", "iv", std::nullopt, "000004"},
      {"single", "xii–xv,3", std::nullopt, "000012"},   {"single", "5-8,10", std::nullopt, "100005"},
      {"single", "*12*,30", std::nullopt, "100012"},    {"single", "12d", std::nullopt, "100012"},
      {"single", "_ix_", std::nullopt, "000009"},       {"single", "250 to 260", std::nullopt, "100250"},
      {"single", std::nullopt, "xii", "000012"},        {"single", "", "iv", "000004"},
      {"multi", "2.5", std::nullopt, "200005"},         {"multi", std::nullopt, std::nullopt, "000000"},
      {"multi", "2.5–2.9, 3.1", std::nullopt, "200005"}, {"multi", "10.1-10.4", std::nullopt, "1000001"},
  };
  corvane::multi_sep = ".";
  for (const Case& c : cases) {
    corvane::locator_style = c.style;
    Entry e;
    e.main = "A";
    e.pages = c.pages;
    e.rom = c.rom;
    EXPECT_EQ(corvane::firstpage(e), c.key) << c.pages.value_or("-") << " " << c.rom.value_or("-");
  }
}

// ---- Statistics -------------------------------------------------------------------------------

TEST_F(PipelineTest, StatisticsText) {
  struct Case {
    Lines cards;
    int total, main, sub, subsub;
  };
  // Heads added for missing parents are counted: "A>b#1" has two headings. Merged records count
  // once, as with the two cards for A. The same subheading text under different main headings
  // counts separately, so b appears twice among the six of the fourth row. A reference target adds
  // no heading.
  std::vector<Case> cases = {{{"A#1", "A>b#2", "A>b>c#3", "D#4"}, 4, 2, 1, 1},
                             {{"A>b#1"}, 2, 1, 1, 0},
                             {{"A#1", "A#2"}, 1, 1, 0, 0},
                             {{"A>b>c#1", "B>b>d#2"}, 6, 2, 2, 2},
                             {{"A#1", "A+B"}, 1, 1, 0, 0}};
  for (const Case& c : cases) {
    std::string expected = "There are " + std::to_string(c.total) + " headings in total.\n" +
                           "There are " + std::to_string(c.main) + " main headings.\n" +
                           "There are " + std::to_string(c.sub) + " subheadings.\n" +
                           "There are " + std::to_string(c.subsub) + " sub-subheadings.";
    EXPECT_EQ(corvane::stats_text(combined(c.cards)), expected) << c.cards[0];
  }
  // Without records there is no text at all, not a text of zeros.
  EXPECT_FALSE(corvane::stats_text({}).has_value());
}

// ---- Export driver ----------------------------------------------------------------------------

class ExportDriver : public PipelineTest {
 protected:
  // The switches are globals reached through the pointers in the format table. Their values are
  // saved in table order and then turned off, so a test starts with no format chosen.
  void SetUp() override {
    PipelineTest::SetUp();
    for (const corvane::ExportFormat& f : corvane::export_formats()) {
      saved_switches_.push_back(*f.enabled);
      *f.enabled = false;
    }
  }
  // Puts the switches back by position, which relies on the table keeping its order and length
  // between SetUp and TearDown.
  void TearDown() override {
    std::size_t i = 0;
    for (const corvane::ExportFormat& f : corvane::export_formats()) {
      *f.enabled = saved_switches_[i++];
      // Removes the test's writers. Some hold a reference to a local variable of the test body,
      // which no longer exists by now, so they must not remain registered.
      corvane::register_export_writer(f.writer, {});
    }
    PipelineTest::TearDown();
  }
  std::vector<bool> saved_switches_;
};

TEST_F(ExportDriver, TableHasTheTwelveWritersInOrder) {
  Lines names;
  for (const corvane::ExportFormat& f : corvane::export_formats()) names.push_back(f.writer);
  EXPECT_EQ(names, (Lines{"do_text", "do_html", "do_rtf", "do_rtf_plain", "do_ixml", "do_sky8",
                          "do_epub", "do_mbk", "do_tabbed", "do_ind", "do_idxmgr", "do_xtg"}));
  // Compares addresses, not values: the writer's name does not always match its switch, as with
  // do_xtg and export_quark, so a mixed-up row would otherwise go unnoticed.
  EXPECT_EQ(corvane::export_formats()[11].enabled, &corvane::export_quark);
  EXPECT_EQ(corvane::export_formats()[4].enabled, &corvane::export_cin);
  EXPECT_THROW(corvane::register_export_writer("do_pdf", {}), std::invalid_argument);
}

TEST_F(ExportDriver, RunsSwitchedOnWritersInOrderAndSurvivesAFailure) {
  Lines calls;
  for (const corvane::ExportFormat& f : corvane::export_formats()) {
    std::string name = f.writer;
    // The name is captured by value because the loop variable ends with each pass; calls is
    // captured by reference so that the writers share one record of the order.
    corvane::register_export_writer(name, [&calls, name](const corvane::Tree& tree) {
      calls.push_back(name);
      // One writer in the middle fails, so that the run has to catch the exception and still reach
      // do_xtg.
      if (name == "do_rtf") throw std::runtime_error("disk full");
      corvane::final_messages += name + " wrote " + std::to_string(tree.size()) + "\n";
    });
  }
  EXPECT_FALSE(corvane::export_formats_chosen());
  // Set in a different order from the table, to show that the table decides the order of the
  // calls.
  corvane::export_quark = corvane::export_rtf = corvane::export_text = corvane::export_cin = true;
  corvane::register_export_writer("do_ixml", {});  // not plugged in yet: skipped
  EXPECT_TRUE(corvane::export_formats_chosen());
  // Three blank entries are enough, since the writers use nothing but the size of the tree.
  corvane::Tree tree(3);
  lg::capture(true);
  // Drops lines captured earlier, so the search below can match just what this run logs.
  lg::clear_captured();
  corvane::run_export_writers(tree);
  const std::string logged = lg::captured();
  lg::capture(false);
  EXPECT_NE(logged.find("do_export: do_rtf failed: disk full"), std::string::npos) << logged;
  EXPECT_EQ(calls, (Lines{"do_text", "do_rtf", "do_xtg"}));
  // A failure leaves its line at its place among the successes. The user reads "the RTF index"
  // while the log names the writer do_rtf.
  EXPECT_EQ(corvane::final_messages,
            "do_text wrote 3\nCould not write the RTF index: disk full\ndo_xtg wrote 3\n");
}

TEST_F(ExportDriver, ClosingLinesAndBox) {
  corvane::final_messages = "Plain text index written to /tmp/x.txt\n";
  corvane::messages.clear();
  // The time is passed in, which keeps the expected text fixed. The sentence about no problems
  // depends on messages being empty; the second call below starts with a warning and must not add
  // it.
  corvane::close_export_messages("2026-01-02 03:04:05");
  EXPECT_EQ(corvane::messages,
            "No problems were found.\n\nExport completed at 2026-01-02 03:04:05\n"
            "Plain text index written to /tmp/x.txt\n");
  corvane::messages = "Warning: x\n";
  corvane::close_export_messages("2026-01-02 03:04:05");
  EXPECT_EQ(corvane::messages,
            "Warning: x\n\nExport completed at 2026-01-02 03:04:05\n"
            "Plain text index written to /tmp/x.txt\n");
  EXPECT_EQ(corvane::export_box_text(),
            "Plain text index written to /tmp/x.txt\n"
            "\nFor more information please click Tools > Error Report.\n"
            "To choose export formats, click Configuration > Settings > Export.");
  // The value comes from the clock, so the shape alone can be tested.
  EXPECT_TRUE(std::regex_match(corvane::export_timestamp(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

// A character is ten pixels wide; a row holds ten of them.
int ten_each(std::string_view s) { return int(s.size()) * 10; }

TEST(ExportBox, LinesWrapAsTheBoxWrapsThem) {
  struct Case {
    const char* line;
    int rows;
  };
  // "aaaa bbbbb" is 100 wide and just fits, while "aaaaa bbbbb" is 110 and breaks at the blank. A
  // word longer than a row is cut into full rows. It starts on a row of its own: in the last case
  // ab, two rows of a and c make four.
  for (const Case& c : {Case{"", 1}, {"short", 1}, {"aaaa bbbbb", 1}, {"aaaaa bbbbb", 2},
                        {"aaaaa bbbbb ccccc", 3}, {"aaaa bbbb cccc dddd", 2}, {"aaaaaaaaaaaaaaaaaaaaaaaaa", 3},
                        {"ab aaaaaaaaaaaaaaaaaaaa c", 4}})
    EXPECT_EQ(corvane::wrapped_rows(c.line, ten_each, 100), c.rows) << c.line;
}

TEST(ExportBox, ASummaryTooTallForTheScreenShowsTheLinesThatFit) {
  const std::string closing =
      "\nFor more information please click Tools > Error Report.\n"
      "To choose export formats, click Configuration > Settings > Export.";
  // A row holds 30 characters here, and both the code under test and the recount below measure
  // with this function.
  auto rows_of = [](std::string_view line) { return corvane::wrapped_rows(line, ten_each, 300); };
  // This test has no fixture to clear the global text, so it does so itself, here and at the end.
  corvane::final_messages.clear();
  // A line has at least 73 characters and needs three rows or more, so twelve need at least 36.
  // The closing text adds at least six, which goes past the 40 rows allowed below and forces a
  // cut.
  for (int i = 0; i < 12; ++i)
    corvane::final_messages += "Could not open /books/out/book." + std::to_string(i) +
                               " for writing. Please check if it is open.\n";
  // Room for all of it: the text is the whole summary.
  EXPECT_EQ(corvane::export_box_text(rows_of, 200), corvane::final_messages + closing);
  EXPECT_EQ(corvane::export_box_text(), corvane::final_messages + closing);

  const std::string fitted = corvane::export_box_text(rows_of, 40);
  int rows = 0;
  // Splits the text as the box does and adds up the rows. The last line has no newline, so find
  // returns npos, min turns that into the size, and the step past it ends the loop.
  for (std::size_t b = 0; b <= fitted.size();) {
    const std::size_t e = std::min(fitted.find('\n', b), fitted.size());
    rows += rows_of(std::string_view(fitted).substr(b, e - b));
    b = e + 1;
  }
  EXPECT_LE(rows, 40) << fitted;
  EXPECT_TRUE(fitted.starts_with("Could not open /books/out/book.0 for writing."));
  EXPECT_TRUE(fitted.ends_with(closing));
  // Of the newlines, two belong to the closing text and one to the line that counts what was left
  // out; the rest are summary lines shown.
  const std::size_t shown = std::count(fitted.begin(), fitted.end(), '\n') - 3;
  EXPECT_NE(fitted.find("... and " + std::to_string(12 - shown) +
                        " more lines (Tools > Error Report).\n"),
            std::string::npos)
      << fitted;
  // Keeps the cut from being far larger than needed, which the upper limit on rows alone would
  // allow.
  EXPECT_GE(shown, 8u) << fitted;
  corvane::final_messages.clear();
}

TEST_F(PipelineTest, BaseNames) {
  struct Case {
    std::string platform;
    std::optional<std::string> path, base;
  };
  // Just the last extension is cut, a leading dot starts no extension, and a path ending in a
  // slash has an empty name. The backslash separates folders on win32 alone, where the forward
  // slash works too; a missing path gives no name.
  std::vector<Case> cases = {
      {"linux", "/books/my.index.lmx", "my.index"}, {"linux", "/x/.hidden", ".hidden"},
      {"linux", "/x/a.", "a"},                      {"linux", "", ""},
      {"linux", std::nullopt, std::nullopt},        {"linux", "/x/dir/", ""},
      {"linux", "book", "book"},                    {"win32", "C:\\books\\my.lmx", "my"},
      {"linux", "C:\\books\\my.lmx", "C:\\books\\my"}, {"win32", "C:/books/b.lmx", "b"},
  };
  for (const Case& c : cases) {
    corvane::platform = c.platform;
    EXPECT_EQ(corvane::get_basename_of(c.path), c.base) << c.path.value_or("<none>");
  }
  corvane::platform = "linux";
  // The version without an argument works on the global cur_path, which the fixture restores
  // afterwards.
  corvane::cur_path = "/b/index.lmx";
  EXPECT_EQ(corvane::get_basename(), std::optional<std::string>("index"));
  corvane::cur_path.reset();
  EXPECT_FALSE(corvane::get_basename().has_value());
}

TEST_F(PipelineTest, ProgramFoldersAreRefused) {
  // The match ignores case and the drive, and covers the "(x86)" folder as well as folders below
  // these.
  EXPECT_TRUE(corvane::export_folder_refused("C:/Program Files/x"));
  EXPECT_TRUE(corvane::export_folder_refused("c:/program files (x86)"));
  EXPECT_TRUE(corvane::export_folder_refused("D:/PROGRAM FILES"));
  EXPECT_FALSE(corvane::export_folder_refused("C:/Users/u/Documents"));
}
