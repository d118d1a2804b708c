// Hostile input for every reader: random bytes, mutated good files, deep nesting, long lines.
// A reader may refuse, but it must return, and what it gives is whole card lines.
#include <algorithm>
#include <random>

#include "tests/interchange/interchange_test_util.h"
#include "support/text/text.h"

namespace corvane::testing {
namespace {

using Fuzz = InterchangeTest;

// Each seed is shaped for a different reader, but feed hands its input to every reader, so each
// seed also serves as a foreign format for the others.
const std::vector<std::string> seeds = {
    "<indexdata>\n<records><record><field>A<text style=\"b\"/>b<text/></field>"
    "<field class=\"locator\">see also B</field></record></records>\n</indexdata>\n",
    "A\tb\tc\t1 to 3\n/b1X/b0\t\t\tsee Y\n",
    "Paris, ^See also^ France\nWars, \\12\\-\\15\\\n{[A]}nato{[a]}, 5\nFranc{[,]}ais, 3\n",
    "Apples, 12, 15\n\tred (see also Fruit)\n\t\tdark, xii, 9.\n",
};

std::string mutate(std::string s, std::mt19937& rng) {
  // The array ends in two NULs, the written \x00 and the one that closes any literal. Taking one
  // off sizeof drops only the second, so NUL can still be drawn.
  const char alphabet[] = "<>&;/\\^~{}[],.\t\n\r\"'=#!%*_@ 0123456789abcSeeto\xC3\xA9\xFF\x00";
  std::uniform_int_distribution<int> op(0, 3);
  const int n = 1 + static_cast<int>(rng() % 8);
  for (int k = 0; k < n; ++k) {
    // The remainder by zero is undefined, hence the test for an empty string. Position 0 still
    // suits insert and substr there; the other two operations check for emptiness themselves.
    const std::size_t pos = s.empty() ? 0 : rng() % s.size();
    const char c = alphabet[rng() % (sizeof alphabet - 1)];
    switch (op(rng)) {
      case 0: s.insert(pos, 1, c); break;
      case 1: if (!s.empty()) s.erase(pos, 1); break;
      case 2: if (!s.empty()) s[pos] = c; break;
      default: s = s.substr(0, pos); break;  // truncated file
    }
  }
  return s;
}

// Calls the readers directly, not through import_file, so NUL bytes reach them here although
// import_file refuses such a file.
void feed(const std::string& bytes) {
  const Lines lines = lines_of(text::is_valid_utf8(bytes) ? bytes : text::latin1_to_utf8(bytes));
  if (lines.empty()) return;
  ScriptedUi ui;
  ui.answers = std::vector<bool>(1000, true);
  for (std::optional<std::string> r :
       {import_ixml(lines, ui.ui()), import_sky8(lines, false, ui.ui()),
        import_sky8(lines, true, ui.ui()), import_mbk(lines, ui.ui()), import_text(lines)}) {
    if (!r) continue;
    // back() on an empty string is undefined, so emptiness is ruled out first. A failed ASSERT
    // leaves only feed; the calling test goes on to its next input.
    ASSERT_FALSE(r->empty());
    ASSERT_EQ(r->back(), '\n');
  }
}

TEST_F(Fuzz, MutatedFiles) {
  // The fixed seed makes a failure repeatable with the same standard library. The raw numbers are
  // the same everywhere, but how uniform_int_distribution uses them is not, so mutations may
  // differ between platforms.
  std::mt19937 rng(20261216);
  for (int round = 0; round < 400; ++round)
    for (const std::string& s : seeds) feed(mutate(s, rng));
}

TEST_F(Fuzz, RandomBytes) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string s(rng() % 300, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 256);
    feed(s);
  }
}

TEST_F(Fuzz, DeepNestingAndLongLines) {
  std::string deep = "<indexdata>\n<records><record><field>";
  // These tags are never closed. A reader that recursed once per level would need 100000 stack
  // frames.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  feed(deep + "x</field></record></records></indexdata>");
  feed("<indexdata>\n" + std::string(200000, '<'));
  feed(std::string(50000, 'a') + ", " + std::string(50000, '1') + "\n");
  std::string commas;
  for (int i = 0; i < 20000; ++i) commas += "see, 1-2, ";
  feed(commas + "\n");
  std::string tabs(30000, '\t');
  feed("a\tb\n" + tabs + "x\n");
  std::string codes;
  for (int i = 0; i < 20000; ++i) codes += "{[A]}\\^~";
  feed("x, " + codes + "\n");
}

TEST_F(Fuzz, BillionLaughsIsRefused) {
  ScriptedUi ui;
  // &b; would come to just 16 letters (four times "aaaa"), so even a small expansion has to be
  // refused.
  const std::string doc =
      "<indexdata>\n<!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
      "<records><record><field>&b;</field></record></records></indexdata>";
  EXPECT_EQ(import_ixml(lines_of(doc), ui.ui()), std::nullopt);
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// Any heading, locator or target text, mark-up characters in any order included, gives a
// well-formed, pure-ASCII Cindex XML file that the reader takes back record for record.
TEST_F(Fuzz, WritersTakeAnyText) {
  std::mt19937 rng(99);
  const std::vector<std::string> pieces = {"*", "_", "%", "^", "{", "}", "@", "$:", "!3:", "&",
                                           "<", ">", "\"", "'", "a", "B", " ", ",", "-", "\u2013",
                                           "\u00e9", "\U0001F600", "\x01", "\t", "12", ";",
                                           "see ", "\\", "~", "[", "]"};
  auto random_text = [&] {
    std::string s = "x";
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) s += pieces[rng() % pieces.size()];
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    const std::vector<Entry> tree = {
        E(random_text(), random_text(), random_text()).pages(random_text()).also(random_text()),
        E(random_text()).see(random_text()).alsounder(random_text())};
    const std::string doc = ixml_document(tree);
    // The loop variable must be unsigned: where char is signed, bytes from 128 up would be
    // negative and pass the comparison.
    for (unsigned char c : doc) ASSERT_LT(c, 128);
    ScriptedUi ui;
    std::optional<std::string> cards = import_ixml(lines_of(doc), ui.ui());
    ASSERT_TRUE(cards) << doc << (ui.shown.empty() ? "" : ui.shown[0]);
    // One line each for pages, also, see and alsounder. No piece holds a line feed, so a different
    // count means a record was lost, split or joined.
    ASSERT_EQ(std::count(cards->begin(), cards->end(), '\n'), 4) << doc;
    (void)do_entries_to_mbk(tree);
    (void)do_entries_to_sky8(tree);
    (void)do_entries_to_tabbed(tree);
  }
}

}  // namespace
}  // namespace corvane::testing
