// Order values of locators and roman numerals both ways.
#include "support/log/log.h"
#include "tests/model/model_test.h"

namespace corvane::testing {
namespace {

// Covers the numbers by which locators are sorted, and the conversion of roman numerals in both
// directions. normalize turns a locator into one integer whose scale depends on locator_style and
// multi_sep, so the tests set these before comparing. Where exact values are not fixed, only the
// order of two results is checked.
class ModelOrder : public ModelTest {};

struct OrderCase {
  std::string text;
  long long want;
};

TEST_F(ModelOrder, NormalizeInEachNotation) {
  for (const char* style : {"single", "multi", "url"}) {
    locator_style = style;
    EXPECT_EQ(normalize("12"), 12) << style;
    EXPECT_EQ(normalize("007"), 7) << style;
  }
  locator_style = "single";
  // Outside section notation a roman numeral gets no order value of its own.
  EXPECT_EQ(normalize("iv"), 0);

  use_multi(".");
  // The value is section times 100,000 plus page: 3.12 gives 300,000 + 12. A letter counts as its
  // place in the alphabet times 100, so A is section 100 and "A.5" ties with "100.5". Roman
  // numerals are lowered by 10,000, iv to -9996, which keeps them below zero. A range or a marked
  // locator gives 0.
  const std::vector<OrderCase> dot = {
      {"iv", -9996},       {"x", -9990},        {"", -6000},     {"3.12", 300012},
      {"12.5", 1200005},   {"A.5", 10000005},   {"Z.1", 260000001}, {"100.5", 10000005},
      {"3.12 ", 0},        {"3.12-3.15", 0},    {"_3.12_", 0},
  };
  for (const auto& c : dot) EXPECT_EQ(normalize(c.text), c.want) << c.text;
  // Roman front matter in ascending order, before every section page.
  EXPECT_LT(normalize("iv"), normalize("x"));
  EXPECT_LT(normalize("x"), normalize("xii"));
  EXPECT_LT(normalize("mmmcmxcix"), normalize("0.1"));

  use_multi("");
  EXPECT_EQ(normalize("A12"), 10000012);
  EXPECT_EQ(normalize("B3"), 20000003);
  EXPECT_EQ(normalize("3.12"), 0);
}

TEST_F(ModelOrder, SectionsOfSeveralCharactersGetAnOrder) {
  use_multi(".");
  // Letter sections continue after "Z" in the order of their letters.
  EXPECT_LT(normalize("Z.99"), normalize("AA.1"));
  EXPECT_LT(normalize("IV.3"), normalize("IV.4"));
  EXPECT_LT(normalize("AB.1"), normalize("AC.1"));
  EXPECT_GT(normalize("1A.3"), 0);
  EXPECT_LT(normalize("1A.3"), normalize("1A.4"));
  // Any length: huge numbers are clamped, never wrapped into negative values.
  EXPECT_GT(normalize(std::string(40, '9')), 0);
  EXPECT_GT(normalize(std::string(40, '9') + ".5"), 0);
  EXPECT_GT(normalize(std::string(40, 'Z') + ".5"), 0);
  // The page part is clamped as well as the section.
  EXPECT_GT(normalize("3." + std::string(40, '9')), 0);
}

TEST_F(ModelOrder, Rom2Dec) {
  // rom2dec is laxer than is_rom: a smaller letter is subtracted only in the usual pairs, so "xiv"
  // is 14 but "ic" is 1 + 100 = 101 and "vx" is 15. Marks are ignored, and a range counts by its
  // first numeral.
  const std::vector<OrderCase> cases = {
      {"xiv", 14},  {"_xii_", 12}, {"%ix%", 9},    {"xii-xv", 12}, {"mmmcmxcix", 3999},
      {"mcmxc", 1990}, {"iiii", 4}, {"ic", 101},  {"vx", 15},     {"mmmm", 4000},
      {"", 4000},
  };
  lg::capture(true);
  lg::clear_captured();
  for (const auto& c : cases) EXPECT_EQ(rom2dec(c.text), c.want) << c.text;
  // The odd but readable numerals above must log nothing; only the two texts below, which are no
  // lower-case numerals, may do so.
  EXPECT_EQ(lg::captured(), "");
  EXPECT_EQ(rom2dec("XIV"), 0);
  EXPECT_EQ(rom2dec("12"), 0);
  std::string log = lg::captured();
  lg::capture(false);
  EXPECT_NE(log.find("Invalid argument \"XIV\" passed to rom2dec."), std::string::npos) << log;
  EXPECT_NE(log.find("Invalid argument \"12\" passed to rom2dec."), std::string::npos) << log;
}

TEST_F(ModelOrder, Dec2RomAndBack) {
  const std::vector<OrderCase> cases = {
      {"i", 1}, {"iv", 4}, {"xiv", 14}, {"mcmxc", 1990}, {"mmmcmxcix", 3999}, {"mmmm", 4000},
  };
  for (const auto& c : cases) EXPECT_EQ(dec2rom(c.want), c.text) << c.want;
  EXPECT_EQ(dec2rom(0), "");
  EXPECT_EQ(dec2rom(-5), "");
  // Goes through the full span of strict numerals, and stops at the first mismatch instead of
  // reporting thousands.
  for (long long n = 1; n <= 3999; ++n) {
    std::string r = dec2rom(n);
    ASSERT_TRUE(is_rom(r)) << n;
    ASSERT_EQ(rom2dec(r), n) << r;
  }
}

}  // namespace
}  // namespace corvane::testing
