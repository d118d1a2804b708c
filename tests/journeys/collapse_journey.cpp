// Collapse and Collapse All Like This from their keys: the sub-headings go, the card's own
// locator or reference stays whole, separators inside it included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

// Drives the running program by keys and clicks, then compares the pane's text, its Tk tags and
// the saved configuration with expected strings. The first two tests type their cards into the
// pane; the third opens an index whose configuration supplies a group and a highlight, then
// undoes, redoes and saves. One started program serves all cases of a test, so each case first
// replaces the text left by the last.
TEST_F(Journey, CollapseCutsAtTheCardsOwnSeparator) {
  struct Case {
    std::string card, collapsed;
  };
  // Only the sub-headings before the card's own separator go: the second card loses ">page", while
  // "=" and "+" after its "#" stay.
  const Case cases[] = {
      {"languages>compiled=C++", "languages=C++"},
      {"site>page#http://a.com/?q=1+2", "site#http://a.com/?q=1+2"},
      {"main>sub>subsub#12, 15", "main#12, 15"},
  };
  start();
  click_edit_pane();
  for (const Case& c : cases) {
    press("Control-a");
    press("Delete");
    type(c.card);
    press("Control-5");
    settle(50);
    EXPECT_EQ(edit_text(), c.collapsed) << c.card;
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(Journey, CollapseAllLeavesReferencesAndTargetsWhole) {
  start();
  click_edit_pane();
  type("site>a#1\nsite>b#http://a.com/?q=1+2\nsite>c=C++\nsite>d+C#");
  click_text(corvane::input_text, "1.1");
  press("Control-6");
  settle(50);
  // The "=" card keeps its sub-heading, whereas the "+" card loses ">d" and keeps "C#" whole.
  EXPECT_EQ(edit_text(), "site#1\nsite#http://a.com/?q=1+2\nsite>c=C++\nsite+C#");
}

// A card collapsed or joined is still the same card: it stays in its group and keeps its
// highlight, in the pane, after an undo and in the saved file.
TEST_F(Journey, CollapsedAndJoinedCardsKeepTheirGroupAndHighlight) {
  struct Case {
    std::string base, key, text, group;
  };
  // Group ranges end at the new line lengths: "Apples#3" has 8 characters, hence 1.8, and "Apples
  // red#3" has 12.
  const Case cases[] = {
      {"collapse", "Control-5", "Apples#3\nBananas#5\nApples>green#7", "1.0 1.8 3.0 3.14"},
      {"collapse_all", "Control-6", "Apples#3\nBananas#5\nApples#7", "1.0 1.8 3.0 3.8"},
      {"join", "Control-8", "Apples red#3\nBananas#5\nApples>green#7", "1.0 1.12 3.0 3.14"},
  };
  const std::string before = "Apples>red#3\nBananas#5\nApples>green#7";
  const std::string& pane = corvane::input_text;
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::filesystem::path index = dir / (c.base + ".lmx");
    const std::filesystem::path cfg = dir / (c.base + "_configs") / (c.base + ".cfg");
    write(index, "!lexmora\n" + before + "\n");
    // The highlight covers just "Apples", which no case alters, so its range stays 1.0 1.6
    // throughout.
    write(cfg,
          "group_name = g1^Fruit\ngroup_range = g1 1.0 1.12\ngroup_range = g1 3.0 3.14\n"
          "highlight0 = 1.0 1.6 #ffff00\n");
    // The answer must be ready before Control-o asks for a file.
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
    click_text(pane, "1.2");
    press(c.key);
    settle(50);
    ASSERT_EQ(edit_text(), c.text);
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "g1"}), c.group);
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "highlight0"}), "1.0 1.6");

    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), before);
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "g1"}), "1.0 1.12 3.0 3.14") << "after the undo";
    // Redo restores the changed text, so the save below records the new ranges.
    press("Control-y");
    settle(50);
    ASSERT_EQ(edit_text(), c.text);
    press("Control-s");
    settle(50);
    const std::string saved = read(cfg);
    const std::vector<std::string> runs = tk::split_list(c.group);
    // Tk lists starts and ends alternately, so each step takes one pair.
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2)
      EXPECT_TRUE(journey::contains(saved, "group_range = g1 " + runs[k] + " " + runs[k + 1] + "\n"))
          << saved;
    EXPECT_TRUE(journey::contains(saved, "highlight0 = 1.0 1.6 #ffff00\n")) << saved;
  }
}

}  // namespace
