// Validate Index on an index with many faulty cards: every fault is marked with its own message
// and painted on the screen, full and abbreviated cards alike, from the key and from the Tools
// menu.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class ValidateJourney : public Journey {
 protected:
  // Lines (1 for the first) that carry the error mark.
  std::set<int> marked_lines() {
    std::set<int> lines;
    const auto ranges = tk::split_list(tk::call({corvane::input_text, "tag", "ranges", "invalid"}));
    for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
      const int first = std::stoi(ranges[i]);
      const int last = std::stoi(ranges[i + 1]);
      for (int l = first; l <= last; ++l)
        if (tk::call({corvane::input_text, "tag", "names", std::to_string(l) + ".0"})
                .find("invalid") != std::string::npos)
          lines.insert(l);
    }
    return lines;
  }

  // Lines (1 for the first) that the edit pane shows pink, read from the screen: a shot of the
  // pane's window, and of each line shown whether most of its text's pixels are pink. The tag on
  // a character does not say that the widget painted it. The pointer first leaves the marks, so
  // that no message window covers the pane.
  std::set<int> pink_lines() {
    const std::string& pane = corvane::input_text;
    gui::move(pane, std::stoi(tk::call({"winfo", "width", pane})) - 5,
              std::stoi(tk::call({"winfo", "height", pane})) - 5);
    settle(100);
    tk::eval("package require img::window");
    const std::string shot = tk::call({"image", "create", "photo", "-format", "window", "-data", pane});
    std::set<int> lines;
    const int count = std::stoi(tk::call({pane, "index", "end - 1 chars"}));
    for (int l = 1; l <= count; ++l) {
      const auto box = tk::split_list(tk::call({pane, "dlineinfo", std::to_string(l) + ".0"}));
      if (box.size() < 4 || box[2] == "0") continue;
      const int x = std::stoi(box[0]), y = std::stoi(box[1]), w = std::stoi(box[2]),
                h = std::stoi(box[3]);
      // Rows a quarter and three quarters down the line, where the letters cover least.
      int pink = 0, seen = 0;
      for (int row : {y + h / 4, y + 3 * h / 4})
        for (int px = x; px < x + w; px += 2, ++seen)
          if (tk::call({shot, "get", std::to_string(px), std::to_string(row)}) == "255 192 203")
            ++pink;
      if (seen > 0 && pink * 2 > seen) lines.insert(l);
    }
    tk::call({"image", "delete", shot});
    return lines;
  }

  // The message the pointer shows over a line (1 for the first).
  std::string message_of(int line) { return message_at(std::to_string(line) + ".1"); }

  void open_index(const std::string& cards, const std::string& name = "book.lmx") {
    const fs::path file = dir / name;
    write(file, "!lexmora\n" + cards);
    answer("tk_getOpenFile", file.string());
    menu({"File", "Open..."});
    ASSERT_TRUE(preview_idle());
  }
};

TEST_F(ValidateJourney, ControlLMarksEveryFaultyCardWithItsMessage) {
  start();
  // Many mains with a single subheading each (a cross-card fault), one written with its main
  // heading left out, a card with no page, and sound cards between them.
  std::string cards;
  std::set<int> expected;
  int line = 0;
  for (int i = 0; i < 400; ++i) {
    cards += "Topic " + std::to_string(i) + ">only#" + std::to_string(i + 1) + "\n";
    expected.insert(++line);
    cards += "Sound " + std::to_string(i) + "#" + std::to_string(i + 2) + "\n";
    ++line;
  }
  cards += "Alpha>beta#1\n>beta#2\n";
  expected.insert(++line);
  expected.insert(++line);
  cards += "Broken#\n";
  const int broken = ++line;
  expected.insert(broken);
  cards += "Sound end#9\n";
  open_index(cards);

  click_edit_pane();
  press("Control-l");
  EXPECT_EQ(marked_lines(), expected);
  EXPECT_EQ(message_of(1), "Heading \"Topic 0\" has no pages and a single subheading");
  EXPECT_EQ(message_of(802), "Heading \"Alpha\" has no pages and a single subheading");
  EXPECT_EQ(message_of(broken), "Syntax problem");
  // The cursor stands at the end of the first faulty card, and no box was shown.
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.14");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(focus(), corvane::input_text);

  // Mending the cards and validating again from the menu clears every mark.
  tk::call({corvane::input_text, "delete", "1.0", "end"});
  click_edit_pane();
  type("Apples#3\nBananas#5");
  menu({"Tools", "Validate Index"});
  EXPECT_TRUE(marked_lines().empty());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "The input is valid.");
}

// In the link styles the index counts a ">" in a link's address as a heading level and takes the
// levels so left out from the card read before it: a card that no card before it can lend them
// is left out of the index, and Validate Index and Check Item mark it.
TEST_F(ValidateJourney, ALinkCardTheIndexLeavesOutForTheArrowsInItsAddressIsMarked) {
  write(dir / "book_configs" / "book.cfg", "locator_style = url\n");
  start();
  open_index("Tags#<b>x</b>.html\nHome#index.html\n");
  ASSERT_TRUE(wait_for([&] { return journey::contains(preview_text(), "Home"); }));
  EXPECT_FALSE(journey::contains(preview_text(), "Tags")) << preview_text();

  click_edit_pane();
  press("Control-l");
  EXPECT_EQ(marked_lines(), (std::set<int>{1}));
  EXPECT_EQ(message_of(1), "Cannot infer missing heading");

  click_text(corvane::input_text, "1.0");
  press("Control-Shift-L");
  EXPECT_EQ(message_of(1), "Could not infer missing heading");
  click_text(corvane::input_text, "2.0");
  press("Control-Shift-L");
  EXPECT_EQ(marked_lines(), (std::set<int>{1}));
}

// The message window over a mark goes when the pane scrolls away under the pointer at rest: it
// would name a card no longer under it.
TEST_F(ValidateJourney, AMarksMessageGoesWhenThePaneScrollsUnderThePointer) {
  start();
  std::string cards;
  for (int i = 0; i < 300; ++i) cards += "Topic " + std::to_string(i) + ">only#" + std::to_string(i + 1) + "\n";
  open_index(cards);
  click_edit_pane();
  press("Control-l");
  ASSERT_EQ(message_of(1), "Heading \"Topic 0\" has no pages and a single subheading");
  const auto shown = [] {
    const std::optional<std::string>& w = corvane::error_tooltip_window;
    return w && tk::call({"winfo", "exists", *w}) == "1";
  };
  ASSERT_TRUE(shown());
  press("Control-End");
  settle(50);
  EXPECT_FALSE(shown()) << "the message of line 1 over line "
                        << tk::call({corvane::input_text, "index", "@0,0"});
}

// A mark that a command takes away from under the pointer at rest takes its message window
// with it: Remove Marks, and Open of another index.
TEST_F(ValidateJourney, AMarksMessageGoesWithTheMarkFromUnderThePointer) {
  start();
  const auto shown = [] {
    const std::optional<std::string>& w = corvane::error_tooltip_window;
    return w && tk::call({"winfo", "exists", *w}) == "1";
  };
  open_index("Lone>one#3\n");
  click_edit_pane();
  press("Control-l");
  ASSERT_EQ(message_of(1), "Heading \"Lone\" has no pages and a single subheading");
  menu({"Tools", "Remove Marks"});
  settle(50);
  ASSERT_TRUE(marked_lines().empty());
  EXPECT_FALSE(shown()) << "a message over a card without a mark";

  press("Control-l");
  ASSERT_EQ(message_of(1), "Heading \"Lone\" has no pages and a single subheading");
  open_index("Figs#2\n", "figs.lmx");
  EXPECT_FALSE(shown()) << "a message of the index before over another index";
}

// Return that cuts a line in two ends the card before the cursor: each part is judged as the card
// it now is, not under the mark of the line they made together.
TEST_F(ValidateJourney, ReturnInsideAMarkedLineMarksEachPartAsTheCardItIs) {
  struct Case {
    std::string typed, cut_at;
    std::set<int> marked;
  } cases[] = {
      {"Apples#3Pears#5", "1.8", {}},
      {"Apples#3-Pears#5", "1.9", {1}},
      {"Apples#3Pears#", "1.8", {}},
  };
  start();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    open_index("", "cut" + std::to_string(++n) + ".lmx");
    click_edit_pane();
    type(c.typed);
    ASSERT_EQ(marked_lines(), (std::set<int>{1}));
    click_text(corvane::input_text, c.cut_at);
    press("Return");
    settle(50);
    EXPECT_EQ(marked_lines(), c.marked);
    EXPECT_EQ(pink_lines(), c.marked);
    // Nor is the line break between them marked, which paints the rest of the upper line.
    const std::string names = tk::call({corvane::input_text, "tag", "names", "1.end"});
    EXPECT_EQ(names.find("invalid"), std::string::npos) << names;
    if (c.marked.empty()) EXPECT_EQ(message_of(1), "");
    EXPECT_EQ(message_of(2), "");
  }
}

// A card that Check Item found sound and painted green, cut in two by Return: the green was the
// whole card's, and the parts keep none of it, neither on their text nor on the line break, which
// painted the rest of the upper line beside a faulty upper part's pink.
TEST_F(ValidateJourney, ReturnInsideACardCheckedSoundLeavesNoGreenOnItsParts) {
  struct Case {
    std::string cut_at;
    std::set<int> marked;
  } cases[] = {
      {"1.3", {1}},  // "Pea" / "rs#5, 6"
      {"1.8", {}},   // "Pears#5," / " 6"
  };
  start();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut_at);
    open_index("Pears#5, 6\n", "green" + std::to_string(++n) + ".lmx");
    click_text(corvane::input_text, "1.2");
    press("Control-Shift-L");
    settle(50);
    ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", "valid"}), "1.0 1.10");
    click_text(corvane::input_text, c.cut_at);
    press("Return");
    settle(50);
    EXPECT_EQ(marked_lines(), c.marked);
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "valid"}), "");
  }
}

TEST_F(ValidateJourney, ACardFaultyInBothPassesKeepsTheCrossCardMessage) {
  start();
  click_edit_pane();
  type("Pears=Plums\nApples#\nLone>one#3");
  press("Control-l");
  EXPECT_EQ(marked_lines(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(message_of(1), "Reference target \"Plums\" missing");
  EXPECT_EQ(message_of(2), "Syntax problem");
  EXPECT_EQ(message_of(3), "Heading \"Lone\" has no pages and a single subheading");
  // The upper of the first page mark and the first cross-card mark: line 1.
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.11");
}

// Blanks around a reference's separator are no part of its target: the target is found missing
// or circular, and the card typed with the blanks is the one marked.
TEST_F(ValidateJourney, AReferenceTypedWithBlanksIsCheckedAndMarked) {
  start();
  click_edit_pane();
  type("Pears = Plums\nFig = Grape\nGrape =  Fig\nApples#12,, 14");
  press("Control-l");
  EXPECT_EQ(marked_lines(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(message_of(1), "Reference target \"Plums\" missing");
  EXPECT_TRUE(journey::contains(message_of(2), "ircular")) << message_of(2);
  EXPECT_TRUE(journey::contains(message_of(3), "ircular")) << message_of(3);
}

// A card that the cross-card pass marks between cards that the line pass marked, its line longer
// than the one below, and then a card that the check while typing marks between marked cards:
// every marked line is painted, not only tagged.
TEST_F(ValidateJourney, EveryMarkedCardIsPaintedPink) {
  start();
  open_index("apple#*12\napple>orphan>deep#4\nbad line\n*  *#spaced\n");
  click_edit_pane();
  press("Control-l");
  EXPECT_EQ(marked_lines(), (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(pink_lines(), (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(message_of(3), "Syntax problem");

  // Typed into the card between two marked ones, a fault the check while typing catches.
  click_text(corvane::input_text, "3.0");
  type("a>b>c>");
  EXPECT_EQ(message_of(3), "Syntax problem");
  EXPECT_EQ(marked_lines(), (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(pink_lines(), (std::set<int>{1, 2, 3, 4}));

  // A new faulty card under the last marked one.
  click_text(corvane::input_text, "4.end");
  press("Return");
  type("pear>red>ripe>sweet#1");
  EXPECT_EQ(message_of(5), "Syntax problem");
  EXPECT_EQ(marked_lines(), (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(pink_lines(), (std::set<int>{1, 2, 3, 4, 5}));
}

// Sections and pages joined by "." and sections of capital letters: a range whose second end
// begins with its section is a range while it is typed, to Validate Index and in the preview
// (which writes the section of a range within one section once).
TEST_F(ValidateJourney, ASectionRangeEndingInACapitalLetterSectionIsNoSyntaxProblem) {
  write(dir / "book_configs" / "book.cfg", "locator_style = multi\nmulti_sep = .\n");
  start();
  open_index("Sieges#3.4\n");
  click_edit_pane();
  std::set<int> marked_while_typing;
  for (char c : std::string("\nBattles#A.12-A.15\nFights#A.12-B.3")) {
    type(std::string(1, c));
    for (int l : marked_lines()) marked_while_typing.insert(l);
  }
  ASSERT_EQ(edit_text(), "Sieges#3.4\nBattles#A.12-A.15\nFights#A.12-B.3");
  EXPECT_TRUE(marked_while_typing.empty()) << "line " << *marked_while_typing.begin();

  press("Control-l");
  EXPECT_TRUE(marked_lines().empty()) << message_of(*marked_lines().begin());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "The input is valid.");
  ASSERT_TRUE(wait_for([&] { return journey::contains(preview_text(), "Fights"); })) << preview_text();
  EXPECT_TRUE(journey::contains(preview_text(), "Battles, A.12\u201315")) << preview_text();
  EXPECT_TRUE(journey::contains(preview_text(), "Fights, A.12\u2013B.3")) << preview_text();
}

}  // namespace
