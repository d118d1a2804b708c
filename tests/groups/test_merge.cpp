// The group text of group editing and the merge back: no card is lost, every saved line keeps
// its number, and only real changes are stamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corvane/groups/groups.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

// The pane text of these lines, as the text widget gives it (a final line break).
std::string pane(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

Lines split(const std::string& text) { return text_lines(text + "\n"); }

const Lines index12 = {"a#1", "b#2", "c#3", "d#4", "e#5", "f#6",
                       "g#7", "h#8", "i#9", "j#10", "k#11", "l#12"};

TEST(TextLines, FinalLineBreakOpensNoLine) {
  EXPECT_EQ(text_lines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(text_lines("a\n\n"), (Lines{"a", ""}));
  EXPECT_EQ(text_lines("\n"), (Lines{""}));
  EXPECT_EQ(text_lines("a"), (Lines{"a"}));
}

TEST(LinesOfRanges, EachTouchedLineOnce) {
  EXPECT_EQ(lines_of_ranges({"3.0", "3.5", "7.0", "7.2", "12.0", "12.4"}), (std::vector<int>{3, 7, 12}));
  // A member line split by a typed line break: one run over two lines.
  EXPECT_EQ(lines_of_ranges({"2.0", "3.4"}), (std::vector<int>{2, 3}));
  // A run that ends at the start of a line does not cover that line.
  EXPECT_EQ(lines_of_ranges({"2.0", "3.0"}), (std::vector<int>{2}));
  // Two runs on one line (the middle untagged) give that line once.
  EXPECT_EQ(lines_of_ranges({"4.0", "4.2", "4.5", "4.9"}), (std::vector<int>{4}));
  EXPECT_TRUE(lines_of_ranges({}).empty());
}

TEST(BuildGroupText, LinesInDocumentOrderAndTheirPositions) {
  const GroupText g = build_group_text(index12, {3, 7, 12});
  EXPECT_EQ(g.text, "c#3\ng#7\nl#12");
  EXPECT_EQ(g.range_map, (std::map<int, int>{{3, 0}, {7, 1}, {12, 2}}));
  const GroupText one = build_group_text(index12, {5});
  EXPECT_EQ(one.text, "e#5");
  EXPECT_EQ(one.range_map, (std::map<int, int>{{5, 0}}));
}

TEST(MergeGroupEdits, UnchangedGroupGivesTheIndexBack) {
  const GroupText g = build_group_text(index12, {3, 7, 12});
  const MergedIndex m = merge_group_edits(pane(index12), g.range_map, g.text + "\n");
  EXPECT_EQ(split(m.text), index12);
  EXPECT_TRUE(m.modified.empty());
  EXPECT_TRUE(m.added.empty());
}

TEST(MergeGroupEdits, EditedLineGoesBackToItsPlaceAndIsStamped) {
  const GroupText g = build_group_text(index12, {3, 7, 12});
  const MergedIndex m = merge_group_edits(pane(index12), g.range_map, "c#3\ngee#70\nl#12\n");
  Lines want = index12;
  want[6] = "gee#70";
  EXPECT_EQ(split(m.text), want);
  EXPECT_EQ(m.modified, (std::vector<int>{7}));
}

TEST(MergeGroupEdits, WhiteSpaceOnlyChangeIsWrittenButNotStamped) {
  const GroupText g = build_group_text(index12, {2});
  const MergedIndex m = merge_group_edits(pane(index12), g.range_map, "  b#2 \n");
  EXPECT_EQ(split(m.text)[1], "  b#2 ");
  EXPECT_TRUE(m.modified.empty());
}

TEST(MergeGroupEdits, EmptiedLinesBecomeIgnoredCards) {
  Lines doc = index12;
  doc[6] = "#old>ignored#7";
  const GroupText g = build_group_text(doc, {3, 7, 12});
  const MergedIndex m = merge_group_edits(pane(doc), g.range_map, "   \n\nl#12\n");
  const Lines got = split(m.text);
  ASSERT_EQ(got.size(), doc.size());
  EXPECT_EQ(got[2], "#c#3");
  EXPECT_EQ(got[6], "##old>ignored#7");
  EXPECT_EQ(got[11], "l#12");
  EXPECT_EQ(m.modified, (std::vector<int>{3, 7}));
}

TEST(MergeGroupEdits, LinesTypedAfterTheGroupAreAddedAtTheEnd) {
  const GroupText g = build_group_text(index12, {3, 7, 12});
  const MergedIndex m =
      merge_group_edits(pane(index12), g.range_map, "c#3\ng#7\nl#12\nnew one#1\n\n   \n");
  Lines want = index12;
  want.push_back("new one#1");
  want.push_back("   ");
  EXPECT_EQ(split(m.text), want);
  EXPECT_EQ(m.added, (std::vector<int>{13, 14}));
  EXPECT_TRUE(m.modified.empty());
}

TEST(MergeGroupEdits, JoinedLinesShiftTheGroupButLoseNoCard) {
  // Two adjacent group lines joined into one: the later group lines take the text after them,
  // and the last group line, without an edited counterpart, is kept as an ignored card.
  const GroupText g = build_group_text(index12, {3, 7, 12});
  const MergedIndex m = merge_group_edits(pane(index12), g.range_map, "c#3g#7\nl#12\n");
  const Lines got = split(m.text);
  ASSERT_EQ(got.size(), index12.size());
  EXPECT_EQ(got[2], "c#3g#7");
  EXPECT_EQ(got[6], "l#12");
  EXPECT_EQ(got[11], "#l#12");
  EXPECT_EQ(m.modified, (std::vector<int>{3, 7, 12}));
}

TEST(MergeGroupEdits, EveryCardOutsideTheGroupSurvivesAnyGroupText) {
  // Whatever the group text holds, the lines outside the group come back unchanged at their
  // numbers, and the group's own cards are either edited text or kept as ignored cards.
  const std::vector<int> members = {1, 4, 5, 12};
  const GroupText g = build_group_text(index12, members);
  const std::vector<std::string> edits = {"", "\n", "x\n", "x\ny\nz\nw\nv\nu\n", "\n\n\n\n\n\n",
                                          "a#1\nd#4\ne#5\nl#12\n"};
  for (const std::string& edited : edits) {
    SCOPED_TRACE(edited);
    const MergedIndex m = merge_group_edits(pane(index12), g.range_map, edited);
    const Lines got = split(m.text);
    ASSERT_GE(got.size(), index12.size());
    for (int line = 1; line <= 12; ++line) {
      const std::string& saved = index12[line - 1];
      const std::string& now = got[line - 1];
      if (g.range_map.count(line) == 0) {
        EXPECT_EQ(now, saved) << "line " << line;
      } else {
        EXPECT_FALSE(now.empty()) << "line " << line;
        if (now == "#" + saved) {
          EXPECT_NE(std::find(m.modified.begin(), m.modified.end(), line), m.modified.end());
        }
      }
    }
  }
}

TEST(MergeGroupEdits, BlankLinesOfTheIndexAndTheGroupStayBlank) {
  const Lines doc = {"a#1", "", "b#2", ""};
  const std::map<int, int> map = {{2, 0}, {3, 1}};
  const MergedIndex m = merge_group_edits(pane(doc), map, "\nbb#2\n");
  EXPECT_EQ(split(m.text), (Lines{"a#1", "", "bb#2", ""}));
  EXPECT_EQ(m.modified, (std::vector<int>{3}));
}

TEST(MergeGroupEdits, SplitMemberLineMapsEachPieceToItsLine) {
  // A member line split by a typed line break is one run over lines 2 and 3; each of its lines
  // has its own place in the group text, so the lines after it still match.
  const Lines doc = {"a#1", "b", "#2", "c#3", "d#4"};
  const GroupText g = build_group_text(doc, lines_of_ranges({"2.0", "3.2", "5.0", "5.3"}));
  EXPECT_EQ(g.text, "b\n#2\nd#4");
  const MergedIndex m = merge_group_edits(pane(doc), g.range_map, "b\n#2\nd#40\n");
  EXPECT_EQ(split(m.text), (Lines{"a#1", "b", "#2", "c#3", "d#40"}));
  EXPECT_EQ(m.modified, (std::vector<int>{5}));
}

}  // namespace
}  // namespace corvane
