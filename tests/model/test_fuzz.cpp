// Random and hostile card lines: the parser, the syntax check, the reader and the locator checks
// answer every text without crashing or running away.
#include <random>

#include "support/log/log.h"
#include "support/text/text.h"
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Feeds random and very long card lines to the parser, checks and converters under many settings,
// where the main demand is that each call returns. exercise runs the functions on one text and
// drops their results, while set_style rewrites the global settings they read. After that the same
// lines go through read_cards, whose records and report are checked for a few rules that hold
// whatever the input.
class ModelFuzz : public ModelTest {
 protected:
  // Bad expansions and roman numerals are logged by design; the flood would hide real output.
  void SetUp() override {
    ModelTest::SetUp();
    lg::set_sink([](lg::level, std::string_view) {});
  }
  void TearDown() override {
    // Takes the silent sink away before the base class cleans up, so the lambda does not outlast
    // the test that set it.
    lg::set_sink({});
    ModelTest::TearDown();
  }
};

// Pieces that the grammars care about, so random lines reach deep into every pattern.
const std::vector<std::string> atoms = {
    "#", "=", "+", "<", "<<", ">", ",", "-", "\u2013", "_", "*", "%", "*_", "_*", "^", "{", "}",
    ".", ":", " ", "  ", "\t", "\u00a0", "12", "3.12", "A12", "xii", "mmm", "iv", "0", "99999999999999999999",
    "n", "tbd", "TBD", "passim", "apple", "The", "$:", "http://", "localhost", "?", "&", "/",
    "(", ")", "[", "]", "\\", "\\1", "$", "\u00c9", "\U0001F600", "\xff", "\xc3", "\n", "\r",
};

std::string random_line(std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, atoms.size() - 1);
  std::uniform_int_distribution<int> len(0, 24);
  std::string s;
  for (int i = len(rng); i > 0; --i) s += atoms[pick(rng)];
  return s;
}

std::vector<std::string> hostile_lines() {
  std::vector<std::string> v;
  const std::size_t n = 20000;
  // The first character is repeated and the whole unit then added once, so "1-" gives 20,001 ones
  // and a single hyphen, not alternating pairs.
  for (const char* unit : {"a", "#", ">", "<", "=", "+", "1", "1-", "_", "*", "x", "/a", " ",
                           "3.1", ".", "%4", "a/", "%"})
    v.push_back(std::string(n, unit[0]) + unit);
  std::string repeated;
  for (std::size_t i = 0; i < 4000; ++i) repeated += "/a";
  v.push_back("http://localhost" + repeated + " ");
  v.push_back(repeated + "?a=b&c=d&" + repeated);
  // Both ends of this range have 20,000 digits, far more than an integer type holds.
  v.push_back("apple#" + std::string(n, '1') + "-" + std::string(n, '2'));
  v.push_back("apple#" + std::string(n, '9') + "-8");
  v.push_back("apple#_" + std::string(n, 'x') + "-" + std::string(n, 'v') + "n");
  v.push_back("apple>" + std::string(n, '>'));
  v.push_back(std::string(n, '#') + "1-a");
  v.push_back("a#" + std::string(n, '1') + "-" + std::string(n, 'b'));
  return v;
}

void exercise(const std::string& line) {
  // The atoms contain stray bytes such as \xff, and the functions below are given the cleaned text
  // only.
  std::string s = text::sanitize_utf8(line);
  (void)parse_card(s);
  (void)parse_card(s, false);
  (void)check_syntax(s);
  (void)check_syntax(s, false);
  (void)check_all_pages(s);
  (void)check_all_pages(s, true);
  (void)check_all_formatting(s);
  (void)check_max(s);
  (void)normalize(s);
  (void)compress_pages(s);
  (void)compress_pages_lexmora(s);
  (void)expand(s);
  (void)delete_formatting(s);
  (void)do_alpha(s);
  (void)do_alpha_sub(s);
  (void)get_annot_m(s);
  (void)get_page_m(s);
}

// Reads i as a mixed counter, so 0 to 31 cover all 32 combinations. For i = 21: 21 % 4 = 1 picks
// "multi", 21 / 4 = 5 is odd and sets the dot, 21 / 8 = 2 is even and turns input compression off,
// 21 / 16 = 1 picks "cms".
void set_style(int i) {
  static const char* styles[] = {"single", "multi", "url", "heading"};
  locator_style = styles[i % 4];
  if ((i / 4) % 2)
    multi_sep.assign(1, '.');
  else
    multi_sep.clear();
  compression_in = (i / 8) % 2;
  compression_style = (i / 16) % 2 ? "cms" : "oxford";
  set_range_seps();
}

TEST_F(ModelFuzz, RandomLinesNeverBreakTheModel) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(20261216);
  abbrev_map = word_map({{"a", "apple"}, {"b", "\\1"}, {"", "x"}});
  fw_map = word_map({{"the", ""}, {"(", ""}});
  gen_fw_pat();
  alpharom = "dectext";
  alpha_nums = true;
  fw_in_emph = true;
  for (int round = 0; round < 32; ++round) {
    set_style(round);
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i) lines.push_back(text::sanitize_utf8(random_line(rng)));
    for (const auto& l : lines) exercise(l);
    // exercise may have added messages of its own; the check after the reading must see only what
    // read_cards reports.
    messages.clear();
    std::vector<Entry> got = read_cards(lines);
    // Every record holds exactly one target.
    for (const Entry& e : got) {
      int targets = e.pages.has_value() + e.rom.has_value() + e.see.has_value() +
                    e.also.has_value() + e.under.has_value() + e.alsounder.has_value();
      EXPECT_EQ(targets, 1);
    }
    // A reading may not end silently: it gives records, or a report that says why there are none.
    EXPECT_FALSE(messages.empty() && got.empty());
  }
}

TEST_F(ModelFuzz, HostileLinesNeverBreakTheModel) {
  const std::vector<std::string> lines = hostile_lines();
  for (int round = 0; round < 8; ++round) {
    // Steps of three reach 0, 3, 6 and so on to 21, which still meets each of the four styles
    // twice, and "multi" once without the dot (9) and once with it (21).
    set_style(round * 3);
    for (const auto& l : lines) exercise(l);
    messages.clear();
    (void)read_cards(lines);
    EXPECT_FALSE(messages.empty());
  }
}

}  // namespace
}  // namespace corvane::testing
