// Completing cards that leave heading levels out, over plain lists of lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"

namespace {

using corvane::interpolate_in;

struct Case {
  std::vector<std::string> above;  // lines 1.. above the card, top to bottom
  std::string card;
  std::optional<std::string> want;
};

std::optional<std::string> complete(const Case& c) {
  std::vector<std::string> lines = c.above;
  lines.push_back(c.card);
  return interpolate_in(lines, int(lines.size()), c.card);
}

TEST(Interpolate, FillsOmittedLevelsFromTheCardsAbove) {
  const std::vector<Case> cases = {
      {{"apple#3", "", "#note"}, ">core#5", "apple>core#5"},
      {{"apple#3", "a line without separator"}, ">core#5", "apple>core#5"},
      {{}, ">core#5", std::nullopt},
      {{"a line without separator"}, ">core#5", std::nullopt},
      {{"apple>core#5"}, "apple>#4", "apple>core#4"},
      {{"apple>core#2", "apple#3"}, "apple>>seeds#7", "apple>core>seeds#7"},
      {{"banana>peel#2"}, "apple>>seeds#7", std::nullopt},
      {{"apple>core>seeds#7"}, "apple>core>#9", "apple>core>seeds#9"},
      {{"apple>core#5"}, ">>seeds#7", "apple>core>seeds#7"},
      {{"fruit>x#3", ">other#4"}, ">>pips#6", "fruit>other>pips#6"},
      {{"apple#3"}, ">core=pear", "apple>core=pear"},
      {{"apple#3"}, ">core+pear", "apple>core+pear"},
      {{"apple#3"}, ">core<<pear", "apple>core<<pear"},
      {{"apple#3"}, "apple  pie>core#5", "apple  pie>core#5"},
      {{"apple#3"}, ">core   x#5", "apple>core x#5"},
      {{"apple#3"}, "#>core#5", "#>core#5"},
      {{"apple#3"}, "   #>core#5", "   #>core#5"},
      {{"apple#3"}, "", ""},
      // Headings compare case-sensitively.
      {{"Apple#3"}, "apple>>seeds#7", std::nullopt},
      // A heading-less line above is completed first, then passed over.
      {{"apple>core#1", ">#2"}, ">>seeds#7", "apple>core>seeds#7"},
      {{">#2"}, ">core#5", std::nullopt},
      // A rejected line above that itself leaves levels out cannot be completed.
      {{"apple#3", ">nothing"}, ">core#5", std::nullopt},
      // Page locators that fail the page check give no record.
      {{"apple#3"}, ">core#abc", std::nullopt},
      // No target: no record.
      {{"apple#3"}, ">core", std::nullopt},
      // Empty lines and blank lines above are skipped.
      {{"apple#3", "   ", ""}, ">core#5", "apple>core#5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(complete(c), c.want);
  }
}

TEST(Interpolate, NeverReadsTheCardsOwnLineAndStartsAboveIt) {
  // The pane holds something else where the card is about to be written.
  const std::vector<std::string> lines = {"apple#3", "pear>stalk#9", "beans#1"};
  EXPECT_EQ(interpolate_in(lines, 2, ">core#5"), "apple>core#5");
  EXPECT_EQ(interpolate_in(lines, 3, ">core#5"), "pear>core#5");
  EXPECT_EQ(interpolate_in(lines, 1, ">core#5"), std::nullopt);
}

TEST(Interpolate, ALongRunOfHeadinglessLinesDoesNotExhaustTheStack) {
  const int kRun = 5000;
  std::vector<std::string> lines = {"apple>core#1"};
  for (int i = 0; i < kRun; ++i) lines.push_back(">#" + std::to_string(i + 2));
  lines.push_back(">>seeds#7");
  EXPECT_EQ(interpolate_in(lines, int(lines.size()), lines.back()), "apple>core>seeds#7");
}

// The whole pane at once, as Validate Index completes it: on a large index its lines are
// shared out to several threads, and a card completes from the lines above it whichever share
// they fall in; with an abbreviation list all is done on one thread, and expanded.
TEST(Interpolate, EveryLineOfALargePaneCompletesAsItWouldAlone) {
  std::vector<std::string> lines;
  for (int i = 0; i < 12000; ++i) {
    if (i % 40 == 0) lines.push_back("main " + std::to_string(i) + ">sub#1");
    else if (i % 700 == 0) lines.push_back("#note");
    else if (i % 5 == 0) lines.push_back(">>leaf " + std::to_string(i) + "#" + std::to_string(i));
    else lines.push_back(">sub " + std::to_string(i % 11) + "#" + std::to_string(i));
  }
  for (const bool abbreviations : {false, true}) {
    if (abbreviations) {
      corvane::WordMap m;
      m.put("sub", {"subheading", false});
      corvane::abbrev_map = m;
    }
    const std::vector<std::optional<std::string>> all = corvane::interpolate_all(lines);
    ASSERT_EQ(all.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      ASSERT_EQ(all[i], interpolate_in(lines, int(i) + 1, lines[i])) << "line " << i + 1;
    if (!abbreviations) EXPECT_EQ(all[4115], std::optional<std::string>("main 4080>sub 0>leaf 4115#4115"));
  }
  corvane::abbrev_map.reset();
}

TEST(Interpolate, ExpandsAbbreviatedRangesOnlyWhenCompressionInIsOn) {
  const std::vector<std::string> lines = {"apple#3", ">core#123-5"};
  // Unexpanded, the range runs backwards and fails the page check.
  corvane::compression_in = false;
  EXPECT_EQ(interpolate_in(lines, 2, lines[1]), std::nullopt);
  corvane::compression_in = true;
  EXPECT_EQ(interpolate_in(lines, 2, lines[1]), "apple>core#123-125");
  corvane::compression_in = false;
}

}  // namespace
