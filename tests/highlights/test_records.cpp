// Positions, ordering, configuration lines and palette geometry, without a window.
#include <gtest/gtest.h>

#include "corvane/highlights/highlights.h"
#include "support/log/log.h"

namespace {

using namespace corvane;

// Makes a record for tests that look at name, start and colour. The end is a Tk expression, "+1c"
// for one character further, that none of these tests resolves.
HighlightRecord rec(const std::string& name, const std::string& i1, const std::string& color = "red") {
  return {name, i1, i1 + "+1c", color};
}

TEST(Index2dec, ReadsLineAndColumn) {
  struct Case {
    const char* index;
    std::optional<long> expected;
  } cases[] = {
      {"12.5", 12005}, {"1.0", 1000}, {"3.1000", 4000}, {"4.0", 4000}, {"12.5+3c", 12005},
      {"end", std::nullopt}, {"", std::nullopt}, {".5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(index2dec(c.index), c.expected) << c.index;
}

TEST(Index2dec, LogsAnIndexWithoutNumber) {
  lg::capture(true);
  lg::clear_captured();
  EXPECT_FALSE(index2dec("end"));
  // Failing is logged at INFO, not as an error.
  EXPECT_NE(lg::captured().find("INFO index2dec called with invalid index end"), std::string::npos)
      << lg::captured();
  lg::capture(false);
}

TEST(HighlightNum, IsAboveEveryNumberAndTheCount) {
  EXPECT_EQ(next_highlight_num({rec("highlight3", "1.0"), rec("highlight7", "2.0")}), 8);
  // Names 0 to 2 give 2 + 1 = 3. Duplicate or missing positions play no part.
  EXPECT_EQ(next_highlight_num({rec("highlight0", "1.0"), rec("highlight1", "1.0"),
                                rec("highlight2", "1.0")}),
            3);
  EXPECT_EQ(next_highlight_num({}), 0);
  // The digits after "highlight" are read up to the first other character, so 12x counts as 12.
  EXPECT_EQ(next_highlight_num({rec("highlight12x", "1.0")}), 13);
  // Neither name is a numbered highlight, so the count of two decides; the 2 in "other2" is not
  // read.
  EXPECT_EQ(next_highlight_num({rec("other", "1.0"), rec("other2", "1.0")}), 2);
}

TEST(SortByStart, IsStableAndPutsRecordsWithoutPositionLast) {
  // The two records at 12.5 must keep their given order, and the one with an unreadable start goes
  // last and is not dropped.
  std::vector<HighlightRecord> v = {rec("highlight0", "12.5"), rec("highlight1", "3.0"),
                                    rec("highlight2", "bad"), rec("highlight3", "12.5")};
  sort_by_start(v);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].name, "highlight1");
  EXPECT_EQ(v[1].name, "highlight0");
  EXPECT_EQ(v[2].name, "highlight3");
  EXPECT_EQ(v[3].name, "highlight2");
}

TEST(NextTarget, FirstAtOrAfterTheCursorElseTheLast) {
  const std::vector<HighlightRecord> list = {rec("a", "2.0"), rec("b", "5.3"), rec("c", "9.0")};
  struct Case {
    long ins;
    // 5.3 is 5003: a cursor at 5001 or exactly 5003 picks entry 1, 7000 moves on to entry 2, and
    // past 9000 the last entry stays the answer.
    std::size_t target;
  } cases[] = {{1000, 0}, {2000, 0}, {5001, 1}, {5003, 1}, {7000, 2}, {9004, 2}, {99000, 2}};
  for (const Case& c : cases) EXPECT_EQ(next_highlight_target(c.ins, list), c.target) << c.ins;
  EXPECT_FALSE(next_highlight_target(1000, {}));
  EXPECT_EQ(next_highlight_target(1000, {rec("a", "40.0")}), 0u);
  EXPECT_EQ(next_highlight_target(99000, {rec("a", "40.0")}), 0u);
}

TEST(NextTarget, AgreesWithTheRuleOnLongerLists) {
  // Starts with repeats, so that equal positions are covered too.
  std::vector<HighlightRecord> list;
  for (int i = 0; i < 9; ++i) list.push_back(rec("h" + std::to_string(i), std::to_string(1 + i / 2 * 3) + ".0"));
  for (long ins = 0; ins < 16000; ins += 500) {
    // The rule written as a plain scan: the first start at or after the cursor, else the last
    // entry. With equal starts it settles on the earlier of the two.
    std::size_t expect = list.size() - 1;
    for (std::size_t k = 0; k < list.size(); ++k)
      if (*index2dec(list[k].index1) >= ins) {
        expect = k;
        break;
      }
    EXPECT_EQ(next_highlight_target(ins, list), expect) << ins;
  }
}

TEST(Colors, DistinctInOrderOfFirstUseCaseSensitive) {
  EXPECT_EQ(distinct_colors({rec("a", "1.0", "red"), rec("b", "1.0", "blue"), rec("c", "1.0", "red"),
                             rec("d", "1.0", "Red")}),
            (std::vector<std::string>{"red", "blue", "Red"}));
  auto by = highlights_by_color({rec("a", "5.0", "red"), rec("b", "1.0", "blue"), rec("c", "2.0", "red")},
                                "red");
  ASSERT_EQ(by.size(), 2u);
  // The result is sorted by start, so c at 2.0 comes before a at 5.0.
  EXPECT_EQ(by[0].name, "c");
}

TEST(ConfigLines, TheWorkedRewrite) {
  // Only exact forms at the start of a line are replaced: the line with a leading blank and the
  // one with a capital H stay. New highlights go after the kept lines, and date tags after those.
  const std::vector<std::string> before = {
      "alpha = ww\n", "# a comment\n", "group_name = Group_1^Group 1\n", "md5 = abc\n",
      "highlight0 = 1.0 1.4 #ff0000\n", "created20200101 = 2.0 2.9\n",
      " highlight4 = 1.0 1.2 #ff0000\n", "Highlight4 = 1.0 1.2 #ff0000\n", "modified20250101 = 1.0 1.3"};
  const std::string after = highlight_config_text(
      before, {{"highlight2", "3.0", "3.5", "#00ff00"}}, {{"created20260105", "4.0", "4.18"}});
  EXPECT_EQ(after,
            "alpha = ww\n# a comment\ngroup_name = Group_1^Group 1\n"
            " highlight4 = 1.0 1.2 #ff0000\nHighlight4 = 1.0 1.2 #ff0000\n"
            "highlight2 = 3.0 3.5 #00ff00\ncreated20260105 = 4.0 4.18\n");
}

TEST(ConfigLines, ALastLineWithoutLineEndKeepsItsOwnLine) {
  // Without the added line end, the first highlight would run on from "alpha = ww".
  EXPECT_EQ(highlight_config_text({"alpha = ww"}, {{"highlight1", "1.0", "1.2", "red"}}, {}),
            "alpha = ww\nhighlight1 = 1.0 1.2 red\n");
}

TEST(ConfigLines, FilterLooksAtTheFirstCharacter) {
  EXPECT_TRUE(is_highlight_config_line("highlight0 = x"));
  EXPECT_TRUE(is_highlight_config_line("md5 = x"));
  // "created" needs no digit after it, while "highlight" does.
  EXPECT_TRUE(is_highlight_config_line("createdx"));
  EXPECT_FALSE(is_highlight_config_line("highlight = x"));
  EXPECT_FALSE(is_highlight_config_line(" md5 = x"));
  EXPECT_FALSE(is_highlight_config_line("group_highlights = red^g"));
}

TEST(PaletteGeometry, PlacesAndSizesByPlatform) {
  struct Case {
    Palette p;
    const char* platform;
    int rows, others;
    std::optional<int> x, y;
    opt_str geometry;
    std::optional<int> x_after, y_after;
  } cases[] = {
      {Palette::add, "linux", 3, 0, {}, {}, "150x105+150+150", 150, 150},
      {Palette::find, "linux", 3, 0, {}, {}, "150x80+150+150", 150, 150},
      {Palette::find, "linux", 3, 1, {}, {}, "150x80+310+150", 310, 150},
      {Palette::find, "win32", 3, 0, {}, {}, "120x105+150+150", 150, 150},
      {Palette::add, "linux", 0, 0, {}, {}, "150x30+150+150", 150, 150},
      {Palette::add, "win32", 0, 0, {}, {}, "120x55+150+150", 150, 150},
      {Palette::add, "darwin", 0, 2, {}, {}, "170x32+530+150", 530, 150},
      {Palette::group, "darwin", 3, 2, {}, {}, "170x82+530+150", 530, 150},
      {Palette::group, "darwin", 1, 0, 0, 77, "170x32+150+150", 150, 150},
      // A remembered position stays, whatever is open.
      {Palette::find, "linux", 2, 1, 400, 300, "150x55+400+300", 400, 300},
      {Palette::find, "other", 2, 1, {}, {}, std::nullopt, 340, 150},
  };
  for (const Case& c : cases) {
    std::optional<int> x = c.x, y = c.y;
    // The default place is x + 50 and y + 110, here 150 and 150, moved right for each other open
    // palette by 160 on Linux and 190 on the Mac: 150 + 2 * 190 = 530. The height is 25 for each
    // row plus 5 on Linux, 30 on Windows and 7 on the Mac, the add palette having one row more for
    // the chooser. A remembered x of 0 counts as none.
    EXPECT_EQ(palette_geometry(c.p, c.platform, c.rows, c.others, 100, 40, x, y), c.geometry)
        << c.platform << " " << c.rows;
    EXPECT_EQ(x, c.x_after);
    EXPECT_EQ(y, c.y_after);
  }
}

TEST(PaletteGeometry, AddPaletteAtZeroGetsNoGeometryTheOthersDo) {
  std::optional<int> x, y;
  // -50 + 50 makes x exactly 0. The add palette then gets no geometry, though x is stored, while
  // the find palette is placed at +0+120.
  EXPECT_FALSE(palette_geometry(Palette::add, "win32", 1, 0, -50, 10, x, y));
  EXPECT_EQ(x, 0);
  std::optional<int> fx, fy;
  EXPECT_EQ(palette_geometry(Palette::find, "win32", 1, 0, -50, 10, fx, fy), "120x55+0+120");
}

TEST(PaletteGeometry, ARememberedPlaceOffTheScreenComesBackOnIt) {
  struct Case {
    std::optional<int> x, y;
    std::string geometry;
  };
  // Linux: 150 wide, 80 high with three rows; the frame 10 and 40 more; a 1280 x 1024 screen.
  const std::pair<int, int> screen{1280, 1024};
  // The furthest place is 1280 - 150 - 10 = 1120 across and 1024 - 80 - 40 = 904 down; beyond the
  // top left corner the place becomes 1,1.
  for (const Case& c : {Case{400, 300, "150x80+400+300"}, {1250, 1000, "150x80+1120+904"},
                        {-40, -30, "150x80+1+1"}, {1120, 904, "150x80+1120+904"}}) {
    std::optional<int> x = c.x, y = c.y;
    EXPECT_EQ(palette_geometry(Palette::find, "linux", 3, 0, 100, 40, x, y, screen), c.geometry)
        << *c.x << "," << *c.y;
  }
  // The default place is left as it is.
  std::optional<int> x, y;
  // No place is remembered here, so 1200 + 50 and 1000 + 110 are used although they lie past those
  // limits.
  EXPECT_EQ(palette_geometry(Palette::find, "linux", 3, 0, 1200, 1000, x, y, screen),
            "150x80+1250+1110");
}

}  // namespace
