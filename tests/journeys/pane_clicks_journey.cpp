// The mouse in the edit pane: a click or a middle-button paste past the end of a short card stays on that card,
// wherever along the empty rest of its line the pointer is; the band of the card clicked covers
// that one line, whole, also once the card is split or an edit of it is undone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

// The window y of a line's middle and a window x three quarters across the pane, far past the
// end of a short card.
struct PastTheEnd {
  int x, y;
};

PastTheEnd past_the_end(int line) {
  const std::string& pane = corvane::input_text;
  tk::call({pane, "see", std::to_string(line) + ".0"});
  tk::update_idletasks();
  const auto box = tk::split_list(tk::call({pane, "bbox", std::to_string(line) + ".0"}));
  const int width = std::stoi(tk::call({"winfo", "width", pane}));
  return {width * 3 / 4, std::stoi(box.at(1)) + std::stoi(box.at(3)) / 2};
}

TEST_F(Journey, AClickPastTheEndOfAShortCardTypesAtItsEnd) {
  start();
  click_edit_pane();
  type("apple#12\nbanana#3\ncherry#5");
  for (int line : {1, 2}) {
    const PastTheEnd at = past_the_end(line);
    gui::click(corvane::input_text, at.x, at.y);
    gui::pump();
    EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}),
              std::to_string(line) + ".8");
  }
  type("Z");
  EXPECT_EQ(edit_text(), "apple#12\nbanana#3Z\ncherry#5");
}

TEST_F(Journey, AMiddleClickPastTheEndOfACardPastesAtItsEnd) {
  start();
  click_edit_pane();
  type("apple#12\nbanana#3\ncherry#5");
  tk::call({corvane::input_text, "tag", "add", "sel", "3.0", "3.6"});
  const PastTheEnd at = past_the_end(1);
  gui::click(corvane::input_text, at.x, at.y, 2);
  gui::pump();
  EXPECT_EQ(edit_text(), "apple#12cherry\nbanana#3\ncherry#5");
}

// A middle-button paste into an opened index is an edit like any other: the title and Save show
// it, the preview follows it, and Ctrl+S writes it.
TEST_F(Journey, AMiddleClickPasteIsShownAndSaved) {
  const auto path = dir / "garden.lmx";
  write(path, "!lexmora\nRoses#4, 2\nTulips#9\n");
  start();
  answer("tk_getOpenFile", path.string());
  press("Control-o");
  settle(50);
  ASSERT_TRUE(preview_idle());
  ASSERT_EQ(menu_state({"File", "Save"}), "disabled");
  tk::call({corvane::input_text, "tag", "add", "sel", "2.7", "2.8"});
  const PastTheEnd at = past_the_end(1);
  gui::click(corvane::input_text, at.x, at.y, 2);
  gui::pump();
  ASSERT_EQ(edit_text(), "Roses#4, 29\nTulips#9");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  EXPECT_TRUE(wait_for([this] { return preview_text().find("Roses, 4, 29") != std::string::npos; }))
      << preview_text();
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nRoses#4, 29\nTulips#9\n");
}

// Return splits the card in two and the band stays on the first part, where the card began; an
// undo puts the characters of the card's end back inside the band, or the line break of a join
// back before the card.
TEST_F(Journey, TheCurrentCardsBandCoversItsOneLine) {
  const struct {
    const char* what;
    const char* cards;
    const char* clicked;  // the index clicked, which makes that line the current card
    std::function<void()> act;
    const char* shown;
    std::vector<std::string> band;  // the ranges of the tag curcard then
  } cases[] = {
      {"Return before a heading separator", "cats>wild cats#12\ndogs#3\n", "1.4",
       [this] { press("Return"); }, "cats\n>wild cats#12\ndogs#3", {"1.0", "1.4"}},
      {"undo of Delete Pages", "apple#12\npear#3\n", "1.2",
       [this] {
         delete_pages("2", "10");
         ASSERT_EQ(edit_text(), "apple#10\npear#3");
         focus_on(corvane::input_text);
         press("Control-z");
         settle(50);
       },
       "apple#12\npear#3", {"1.0", "1.8"}},
      // The current card joined onto the line above and the join undone: the band goes back
      // to the card clicked, not to the card above it.
      {"undo of a join onto the line above", "Apples#3\nBananas#7\nCherries#9\n", "2.0",
       [this] {
         press("BackSpace");
         ASSERT_EQ(edit_text(), "Apples#3Bananas#7\nCherries#9");
         press("Control-z");
         settle(50);
       },
       "Apples#3\nBananas#7\nCherries#9", {"2.0", "2.9"}},
  };
  start();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto index = dir / ("cards" + std::to_string(++n) + ".lmx");
    write(index, std::string("!lexmora\n") + c.cards);
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
    click_text(corvane::input_text, c.clicked);
    c.act();
    EXPECT_EQ(edit_text(), c.shown);
    EXPECT_EQ(gui::tag_ranges(corvane::input_text, "curcard"), c.band);
    press("Control-s");
    settle(50);
  }
}

}  // namespace
