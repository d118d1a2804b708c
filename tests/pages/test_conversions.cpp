/*
 * Checks three page helpers without a dialog or index cards: writing a number as roman or decimal
 * text, turning a section name into a number, and working out what is left of one locator after a
 * deletion. Each check compares results with fixed expected values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "corvane/pages/pages.h"

using namespace corvane;

TEST(Decrom, RomanOrDecimal) {
  EXPECT_EQ(decrom(4, true), "iv");
  EXPECT_EQ(decrom(14, true), "xiv");
  EXPECT_EQ(decrom(4, false), "4");
  EXPECT_EQ(decrom(0, true), "");
}

// A letter counts as a thousand times its place in the alphabet, so "Z" gives 26 * 1000, clear of
// numeric sections below 1000.
TEST(Myint, NumbersAndLetters) {
  struct Case {
    const char* in;
    long long out;
  };
  for (const Case& c : {Case{"12", 12}, {"007", 7}, {"A", 1000}, {"Z", 26000}, {" 3 ", 3},
                        {"+4", 4}})
    EXPECT_EQ(myint(c.in), c.out) << c.in;
}

TEST(Myint, RefusesOtherSections) {
  for (const char* bad : {"a", "AB", "1A", "", "B "}) {
    try {
      myint(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const renumber_error& e) {
      EXPECT_STREQ(e.what(), "Section numbers must be integers or uppercase letters.");
    }
  }
}

// With before 20 and num 3, pages 17 to 19 go. So 15-18 is cut to 15-16 and loses its annotation
// with its old end, while 15-25 becomes 15-22 and keeps it. An empty result means that no page is
// left.
TEST(DeletePages, OnItsOwn) {
  struct Case {
    long long start;
    std::optional<long long> end;
    long long before, num;
    bool rom;
    const char *pre, *post, *annot;
    bool compress;
    const char* out;
  };
  const Case cases[] = {
      {5, std::nullopt, 20, 3, false, "", "", "", false, "5"},
      {18, std::nullopt, 20, 3, false, "", "", "", false, ""},
      {20, std::nullopt, 20, 3, false, "", "", "", false, "17"},
      {15, 18, 20, 3, false, "", "", "n", false, "15-16"},
      {16, 18, 20, 3, false, "*", "*", "*", false, "*16*"},
      {17, 19, 20, 3, false, "", "", "", false, ""},
      {15, 25, 20, 3, false, "", "", "n", false, "15-22n"},
      {12, 0, 10, 2, true, "", "", "", false, "x"},  // end 0 counts as a single page
      {5, 9, 10, 2, true, "", "", "", false, "v-vii"},
      {123, 128, 100, 1, false, "", "", "", true, "122-7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(delete_pages(c.start, c.end, c.before, c.num, c.rom, c.pre, c.post, c.annot,
                           c.compress),
              c.out)
        << c.start << " before " << c.before;
}
