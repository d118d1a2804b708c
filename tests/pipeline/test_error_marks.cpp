// The lines that the error marks of faulty cards go to, found from one reading of the pane.
#include <gtest/gtest.h>

#include "corvane/pipeline/pipeline.h"

namespace {

using corvane::CardProblem;
using corvane::LineMark;
using Lines = std::vector<std::string>;
using Completed = std::vector<std::optional<std::string>>;

// The lines as they stand, but for those given a completion.
Completed completed(const Lines& lines, const std::vector<std::pair<int, std::string>>& filled) {
  Completed out(lines.begin(), lines.end());
  for (const auto& [line, text] : filled) out[std::size_t(line) - 1] = text;
  return out;
}

std::vector<int> lines_of(const std::vector<LineMark>& marks) {
  std::vector<int> out;
  for (const LineMark& m : marks) out.push_back(m.line);
  return out;
}

TEST(ErrorMarks, FullCardsFirstThenTheLinesThatCompleteToThem) {
  const Lines pane = {"Apple>red#55", "Apple>red#5", ">green#7", "Apple>red>dark#5", ">>light#6",
                      "X>b#5",        "Apple>>light#6", "A#5",  "A#5", ""};
  const Completed done = completed(pane, {{3, "Apple>green#7"},
                                          {5, "Apple>red>light#6"},
                                          {7, "Apple>red>light#6"}});
  struct Case {
    std::string card;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"Apple>green#7", {3}},
      {"Apple>red>light#6", {5, 7}},
      // Found inside a longer line first, then through its form on the line that completes to it.
      {"Apple>red#5", {1, 2}},
      // Only the first of two equal lines is found in full; a card without ">" has no forms.
      {"A#5", {8}},
      // X>b#5 holds the form but completes to another card.
      {"A>b#5", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines_of(corvane::find_error_marks({{c.card, "why"}}, pane, done)), c.lines) << c.card;
}

TEST(ErrorMarks, EveryProblemInOrderWithItsText) {
  const Lines pane = {"A>b#1", "A>b>c#2", "Pears=Plums", ""};
  const std::vector<CardProblem> problems = {
      {"A>b#1", "one"}, {"A>b>c#2", "two"}, {"Pears=Plums", "three"}, {"Nowhere#1", "four"}};
  // A card written in full is found in full and again through its first form.
  EXPECT_EQ(corvane::find_error_marks(problems, pane, completed(pane, {})),
            (std::vector<LineMark>{{1, "one"}, {1, "one"}, {2, "two"}, {2, "two"}, {3, "three"}}));
}

TEST(ErrorMarks, CardsThatShareTextAreEachFoundAtTheirFirstLine) {
  // Cards that are prefixes and suffixes of one another, as the keyword automaton must tell
  // apart: each is found on the first line that holds it anywhere.
  const Lines pane = {"zz#1", "a#12", "ba#1", "a#1", "b#1", ""};
  const std::vector<CardProblem> problems = {
      {"a#1", "x"}, {"a#12", "x"}, {"ba#1", "x"}, {"b#1", "x"}, {"z#1", "x"}, {"a#1", "y"}};
  EXPECT_EQ(lines_of(corvane::find_error_marks(problems, pane, completed(pane, {}))),
            (std::vector<int>{2, 2, 3, 5, 1, 2}));
}

TEST(ErrorMarks, CrossReferencesTypedWithBlanksAroundTheSeparator) {
  // The reader drops those blanks, so the card rebuilt from the record holds none.
  const Lines pane = {"Pears = Apples", "Fig =Grape", "A#1", ">c  <<  E ", "Kale= Lime", ""};
  const Completed done = completed(pane, {{4, "A>c<<E"}});
  struct Case {
    std::string card;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"Pears=Apples", {1}},
      {"Fig=Grape", {2}},
      {"Kale=Lime", {5}},
      // Found through its first form on the line that completes to it.
      {"A>c<<E", {4}},
      {"Pears=Apple", {1}},  // a card stands anywhere in a line, as without blanks
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines_of(corvane::find_error_marks({{c.card, "why"}}, pane, done)), c.lines) << c.card;
}

}  // namespace

// The one pass finds, for every card, the first line that holds it anywhere, as a search of each
// line for each card would: random cards and lines over a small alphabet, so that cards overlap,
// nest in one another and share their beginnings and ends. The last rounds have panes as long as
// a large index's, which the pass scans in stretches on several threads, with cards long enough
// that many are first found far down.
TEST(ErrorMarks, TheOnePassFindsWhatASearchPerCardFinds) {
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  auto word = [&](std::size_t longest) {
    std::string s;
    for (std::size_t n = 1 + next() / 65536 % longest; n > 0; --n) s += "ab>#"[next() / 65536 % 4];
    return s;
  };
  for (int round = 0; round < 204; ++round) {
    const bool long_pane = round >= 200;
    Lines pane;
    for (int i = 0; i < (long_pane ? 30000 : 12); ++i) pane.push_back(word(14));
    std::vector<CardProblem> problems;
    for (int i = 0; i < (long_pane ? 40 : 8); ++i)
      problems.push_back({word(long_pane ? 11 : 5), "fault " + std::to_string(i)});
    std::vector<int> expected;
    for (const CardProblem& p : problems)
      for (std::size_t i = 0; i < pane.size(); ++i)
        if (pane[i].find(p.card) != std::string::npos) {
          expected.push_back(int(i) + 1);
          break;
        }
    const Completed none(pane.size());
    EXPECT_EQ(lines_of(corvane::find_error_marks(problems, pane, none)), expected) << round;
  }
}
