// The core of the sorted view: from the pane's lines to the sorted text and the map of places,
// and back to the pre-sort order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "support/text/text.h"

namespace {

using corvane::placed_index;
using corvane::revert_lines;
using corvane::shift_index;
using corvane::sort_lines;

// The lines of a pane's text as the toolkit gives it (a closing line break after the last).
std::vector<std::string> pane(const std::string& text) { return text::split(text + "\n", "\n"); }

// The view's lines as the pane shows them after the sort (the piece after the last break cut).
std::vector<std::string> view_of(const std::string& sorted) {
  std::vector<std::string> lines = text::split(sorted + "\n", "\n");
  lines.pop_back();
  return lines;
}

// Where the sorted lines stand when nothing was put in among them: each on its own number.
std::vector<int> in_place(int saved_len) {
  std::vector<int> at;
  for (int s = 1; s <= saved_len; ++s) at.push_back(s);
  return at;
}

struct SortCase {
  std::string before;
  std::string sorted;
  std::map<int, int> map;
  std::string reverted;  // the pane after sorting and leaving at once
};

TEST(SortedView, SortsCarriesLinesAndMapsEveryPlace) {
  const std::vector<SortCase> cases = {
      {"# note\nbeta#2\n\nalpha#1\n# end", "alpha#1\n# note\nbeta#2\n# end\n",
       {{3, 1}, {1, 2}, {2, 3}, {4, 4}}, "# note\nbeta#2\nalpha#1\n# end"},
      {"main#3\n>sub#12", "main#3\nmain>sub#12\n", {{1, 1}, {2, 2}}, "main#3\nmain>sub#12"},
      {">sub#12\nbeta#2", ">sub#12\nbeta#2\n", {{1, 1}, {2, 2}}, ">sub#12\nbeta#2"},
      {"apple#5\napple#2", "apple#5\napple#2\n", {{1, 1}, {2, 2}}, "apple#5\napple#2"},
      {"Apple#1\napple#3", "Apple#1\napple#3\n", {{1, 1}, {2, 2}}, "Apple#1\napple#3"},
      {"cats  and   dogs #3", "cats and dogs#3\n", {{1, 1}}, "cats and dogs#3"},
      {"cats# 12", "cats# 12\n", {{1, 1}}, "cats# 12"},
      {"topic<<other", "topic<<other\n", {{1, 1}}, "topic<<other"},
      {"zebra#1\nlion+zebra\n   \nant=lion", "   \nant=lion\nlion+zebra\nzebra#1\n",
       {{3, 1}, {4, 2}, {2, 3}, {1, 4}}, "zebra#1\nlion+zebra\n\nant=lion"},
      {"", "", {}, ""},
      {"# one\nno card here\n# two", "# one\nno card here\n# two\n",
       {{1, 1}, {2, 2}, {3, 3}}, "# one\nno card here\n# two"},
      // A carried line travels with the card below it.
      {"b#2\n# before a\na#1\nstray", "# before a\na#1\nb#2\nstray\n",
       {{2, 1}, {3, 2}, {1, 3}, {4, 4}}, "b#2\n# before a\na#1\nstray"},
      {"fruit>pear#2\nfruit>apple#1\nfruit#3", "fruit#3\nfruit>apple#1\nfruit>pear#2\n",
       {{3, 1}, {2, 2}, {1, 3}}, "fruit>pear#2\nfruit>apple#1\nfruit#3"},
      // A pane that ends with an empty line gets it back; one empty line stands for several.
      {"b#2\na#1\n", "a#1\nb#2\n", {{2, 1}, {1, 2}}, "b#2\na#1\n"},
      {"b#2\n\na#1\n\n", "a#1\nb#2\n", {{2, 1}, {1, 2}}, "b#2\na#1\n"},
      {"\n", "", {}, ""},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.before);
    const corvane::SortedView view = sort_lines(pane(c.before));
    EXPECT_EQ(view.text, c.sorted);
    EXPECT_EQ(view.entries_map, c.map);
    EXPECT_EQ(view.saved_len, int(c.map.size()));
    // The map takes every sorted line once.
    std::vector<bool> taken(c.map.size() + 1, false);
    for (auto [pos, line] : view.entries_map) {
      ASSERT_GE(line, 1);
      ASSERT_LE(line, view.saved_len);
      EXPECT_FALSE(taken[std::size_t(line)]);
      taken[std::size_t(line)] = true;
    }
    // Sorting and leaving at once gives the non-empty lines in their order, and an empty last
    // line only to a pane that had one.
    const auto back = revert_lines(view_of(view.text), view.entries_map, view.saved_len,
                                   in_place(view.saved_len), view.ended_empty);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, c.reverted);
  }
}

TEST(SortedView, RecordsTheEmptyLinesItLeavesOut) {
  const corvane::SortedView view = sort_lines(pane("b#1\n\n\na#2\n\nc#3"));
  EXPECT_EQ(view.empty_lines, (std::vector<int>{2, 3, 5, 7}));
  EXPECT_EQ(view.saved_len, 3);
}

struct RevertCase {
  std::string note;
  std::vector<std::string> view;  // the view's lines when it is left
  std::map<int, int> map;
  int saved_len;
  std::vector<int> now_at;  // the view line of each sorted line when the view is left
  bool ended_empty;         // the pane's last line was empty before sorting
  std::string want;
  std::vector<int> added;
};

TEST(SortedView, LeavingPutsEveryLineBackAtItsPlace) {
  const std::map<int, int> map = {{3, 1}, {1, 2}, {2, 3}, {4, 4}};
  const std::vector<RevertCase> cases = {
      {"a card corrected in the view returns corrected",
       {"alpha#11", "# note", "beta#2", "# end", ""}, map, 4, in_place(4), true,
       "# note\nbeta#2\nalpha#11\n# end\n", {5}},
      {"a card cleared in the view leaves an empty line at its place",
       {"alpha#1", "# note", "   ", "# end", ""}, map, 4, in_place(4), true,
       "# note\n\nalpha#1\n# end\n", {5}},
      {"cards typed at the end come after the others in the order typed",
       {"alpha#1", "# note", "beta#2", "# end", "x#1", "", "y#2"}, map, 4, in_place(4), true,
       "# note\nbeta#2\nalpha#1\n# end\nx#1\n\ny#2", {5, 6, 7}},
      {"the last empty line deleted: nothing is lost", {"alpha#1", "# note", "beta#2", "# end"},
       map, 4, in_place(4), true, "# note\nbeta#2\nalpha#1\n# end", {}},
      {"a card corrected beside a card put in after it: the correction stays at its place",
       {"alpha#11", "Mango#70", "# note", "beta#2", "# end", ""}, map, 4, {1, 3, 4, 5}, true,
       "# note\nbeta#2\nalpha#11\n# end\nMango#70\n", {5, 6}},
      {"a card put in beside a cleared one: the cleared place stays empty",
       {"alpha#1", "# note", "", "Mango#70", "# end", ""}, map, 4, {1, 2, 3, 5}, true,
       "# note\n\nalpha#1\n# end\nMango#70\n", {5, 6}},
      {"an empty line ended the view only: the pane comes back without it",
       {"alpha#1", "# note", "beta#2", "# end", ""}, map, 4, in_place(4), false,
       "# note\nbeta#2\nalpha#1\n# end", {}},
      {"a card typed on the view's last line and ended by Return",
       {"alpha#1", "# note", "beta#2", "# end", "x#1", ""}, map, 4, in_place(4), false,
       "# note\nbeta#2\nalpha#1\n# end\nx#1", {5}},
      {"a card cleared on the last line of a view without its empty line keeps its place",
       {"alpha#1", "# note", "beta#2", ""}, map, 4, in_place(4), false,
       "# note\nbeta#2\nalpha#1\n", {}},
  };
  for (const RevertCase& c : cases) {
    SCOPED_TRACE(c.note);
    const auto back = revert_lines(c.view, c.map, c.saved_len, c.now_at, c.ended_empty);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, c.want);
    EXPECT_EQ(back->added, c.added);
  }
}

struct InsertCase {
  std::vector<std::pair<int, std::string>> put_in;  // in turn: the view line a new line takes
  std::string want;
  std::vector<int> added;
};

// New lines put in anywhere in the view: the lines of the view keep their places and the new
// ones follow them, in the order they stand in the view.
TEST(SortedView, LinesPutInAmongTheSortedOnesGoAfterThem) {
  const std::map<int, int> map = {{3, 1}, {1, 2}, {2, 3}, {4, 4}};
  const std::vector<std::string> sorted = {"alpha#1", "# note", "beta#2", "# end", ""};
  const std::string back_in_order = "# note\nbeta#2\nalpha#1\n# end\n";
  const std::vector<InsertCase> cases = {
      {{{1, "Mango#70"}}, back_in_order + "Mango#70\n", {5, 6}},
      {{{2, "Mango#70"}}, back_in_order + "Mango#70\n", {5, 6}},
      {{{3, "Mango#70"}}, back_in_order + "Mango#70\n", {5, 6}},
      {{{4, "Mango#70"}}, back_in_order + "Mango#70\n", {5, 6}},
      {{{5, "Mango#70"}}, back_in_order + "Mango#70\n", {5, 6}},
      {{{6, "Mango#70"}}, back_in_order + "\nMango#70", {5, 6}},
      {{{2, "Mango#70"}, {5, "Figs#3"}}, back_in_order + "Mango#70\nFigs#3\n", {5, 6, 7}},
      {{{4, "Figs#3"}, {4, "Mango#70"}}, back_in_order + "Mango#70\nFigs#3\n", {5, 6, 7}},
      {{{1, ""}, {1, "# new"}}, back_in_order + "# new\n\n", {5, 6, 7}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.want);
    std::vector<std::string> view = sorted;
    std::vector<int> now_at = in_place(4);
    for (const auto& [line, text] : c.put_in) {
      view.insert(view.begin() + (line - 1), text);
      for (int& at : now_at)
        if (at >= line) ++at;
    }
    const auto back = revert_lines(view, map, 4, now_at, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, c.want);
    EXPECT_EQ(back->added, c.added);
  }
}

// Each view line that comes back is told where: the sorted ones at their pre-sort places, those
// put in among them after them, the view's own empty last line nowhere.
TEST(SortedView, TellsWhereEachLineOfTheViewCameBack) {
  const std::map<int, int> map = {{3, 1}, {1, 2}, {2, 3}, {4, 4}};
  // "kiwi#1" was put in as view line 2; the sorted lines 2 to 4 stand one lower.
  const auto back =
      revert_lines({"alpha#1", "kiwi#1", "# note", "beta#2", "# end", ""}, map, 4, {1, 3, 4, 5},
                   false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, "# note\nbeta#2\nalpha#1\n# end\nkiwi#1");
  EXPECT_EQ(back->placed, (std::map<int, int>{{1, 3}, {3, 1}, {4, 2}, {5, 4}, {2, 5}}));

  EXPECT_EQ(placed_index("1.7", back->placed), "3.7");
  EXPECT_EQ(placed_index("2.0", back->placed), "5.0");
  EXPECT_EQ(placed_index("6.0", back->placed), std::nullopt) << "the view's line for new cards";
  EXPECT_EQ(placed_index("end", back->placed), std::nullopt);
  EXPECT_EQ(placed_index("1.7 lineend", back->placed), std::nullopt);
}

TEST(SortedView, RefusesToRevertAViewThatLostLines) {
  const std::map<int, int> map = {{3, 1}, {1, 2}, {2, 3}, {4, 4}};
  // Two cards joined, and the last line taken out: their lines are shared.
  EXPECT_FALSE(revert_lines({"alpha#1# note", "beta#2"}, map, 4, {1, 1, 2, 2}, false));
  EXPECT_FALSE(revert_lines({"alpha#1", "# note", "beta#2", "# end"}, map, 4, {1, 3, 2, 4}, false));
  EXPECT_FALSE(revert_lines({}, map, 4, in_place(4), false));
  EXPECT_FALSE(revert_lines({"alpha#1", "# note", "beta#2", "# end"}, map, 4, in_place(3), false));
  // A map that points past the view is refused rather than read.
  EXPECT_FALSE(revert_lines({"a#1", "b#2"}, {{1, 5}, {2, 1}}, 2, in_place(2), false));
  EXPECT_TRUE(revert_lines({""}, {}, 0, {}, false));
}

TEST(SortedView, StoredMarksFollowTheirLinesPastDroppedEmptyLines) {
  const std::vector<int> empty = {2, 3, 6};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.0", "1.0"}, {"1.4", "1.4"}, {"4.2", "2.2"}, {"5.7", "3.7"},
      {"2.0", "2.0"},  // on an empty line: the start of the line that followed it
      {"3.0", "2.0"}, {"7.1", "4.1"}, {"end", "end"}, {"insert", "insert"},
  };
  for (const auto& [index, want] : cases) EXPECT_EQ(shift_index(index, empty), want) << index;
  EXPECT_EQ(shift_index("4.2", {}), "4.2");
}

}  // namespace
