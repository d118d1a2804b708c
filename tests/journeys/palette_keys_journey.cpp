// Tool windows from the keyboard: Tab reaches the rows of the floating palettes, the row that has
// the focus shows it, and Return or Space on a row does what a click on it does; a scroll bar
// that Tab stops on shows that it has the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/groups/groups.h"
#include "corvane/highlights/highlights.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class PaletteKeys : public Journey {
 protected:
  // The window manager gives a new window the focus; the journey's bare X server does not.
  void take_focus(const std::optional<std::string>& palette) {
    ASSERT_TRUE(wait_for([&] { return open(palette); }));
    if (tk::call({"winfo", "toplevel", focus().empty() ? "." : focus()}) != *palette)
      focus_on(*palette);
  }

  // Starts the program and opens the index with Ctrl+O.
  void start_on(const fs::path& index) {
    start();
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
  }

  static std::string relief(const std::string& row) {
    return tk::call({row, "cget", "-relief"});
  }

  // The ranges of the edit pane's highlight tags of a colour.
  static std::vector<std::string> coloured(const std::string& color) {
    const std::string pane = corvane::input_text;
    std::vector<std::string> out;
    for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names"})))
      if (tag.rfind("highlight", 0) == 0 && tag != "highlight" &&
          tk::call({pane, "tag", "cget", tag, "-background"}) == color)
        for (const std::string& at : gui::tag_ranges(pane, tag)) out.push_back(at);
    return out;
  }
};

TEST_F(PaletteKeys, AddHighlightChoosesAColourWithTabAndReturn) {
  start_with_cards();
  click_text(corvane::input_text, "2.1");
  press("Control-Shift-A");
  const std::vector<std::string> selected = gui::tag_ranges(corvane::input_text, "sel");
  ASSERT_EQ(selected.size(), 2u);
  press("F7");
  take_focus(corvane::add_highlights_popup);
  const std::string choose = *corvane::add_highlights_popup + ".colors.r0";
  EXPECT_EQ(relief(choose), "flat");
  press("Tab");
  ASSERT_EQ(focus(), choose);
  EXPECT_EQ(relief(choose), "solid") << "the row with the focus looks like the others";
  answer("tk_chooseColor", "#ffa500");
  press("Return");
  settle(100);
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ(coloured("#ffa500"), selected);
}

TEST_F(PaletteKeys, TabMovesTheMarkFromRowToRowAndSpaceFindsAHighlight) {
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg",
        "highlight0 = 1.0 1.6 #00ff00\nhighlight1 = 3.0 3.8 #ffff00\n");
  start_on(index);
  click_text(corvane::input_text, "2.1");
  menu({"Tools", "Find Highlights"});
  take_focus(corvane::find_highlights_popup);
  const std::string green = *corvane::find_highlights_popup + ".colors.r0";
  const std::string yellow = *corvane::find_highlights_popup + ".colors.r1";
  press("Tab");
  ASSERT_EQ(focus(), green);
  press("Tab");
  ASSERT_EQ(focus(), yellow);
  EXPECT_EQ(relief(green), "flat") << "the row left keeps the mark";
  EXPECT_EQ(relief(yellow), "solid");
  press("Shift-Tab");
  EXPECT_EQ(focus(), green);
  press("Tab");
  press("space");
  settle(50);
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "3.8") << "not at the highlight's end";
  EXPECT_EQ(focus(), corvane::input_text);
}

TEST_F(PaletteKeys, AddToGroupTakesTheCardWithReturn) {
  const fs::path index = write_fruit_index();
  start_on(index);
  click_text(corvane::input_text, "2.2");
  menu({"Groups", "Add Item to Group"});
  take_focus(corvane::groups_popup);
  press("Tab");
  ASSERT_EQ(focus(), *corvane::groups_popup + ".frame.row0");
  press("Return");
  settle(100);
  const std::vector<std::string> tags =
      tk::split_list(tk::call({corvane::input_text, "tag", "names", "2.2"}));
  EXPECT_NE(std::find(tags.begin(), tags.end(), "g1"), tags.end()) << "Bananas is not in Fruit";
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// Each window whose view scrolls only by its scroll bar, opened as the user opens it.
struct ScrollingWindow {
  std::string name;
  std::vector<std::string> menu;  // the menu path, or {} for F1
  const std::optional<std::string>* handle;
};

TEST_F(PaletteKeys, AScrollBarThatTabStopsOnShowsTheFocus) {
  const std::vector<ScrollingWindow> windows = {
      {"Error Report", {"Tools", "Error Report"}, &corvane::error_dlog},
      {"Character Map", {"Tools", "Character Map..."}, &corvane::charmap_dlog},
      {"Function Words", {"Configuration", "Function Words..."}, &corvane::fw_dlog},
      {"Scratchpad", {"View", "Scratchpad..."}, &corvane::scratchpad},
      {"Help", {}, &corvane::help_window},
  };
  const fs::path index = write_fruit_index();
  start_on(index);
  for (const ScrollingWindow& w : windows) {
    SCOPED_TRACE(w.name);
    focus_on(corvane::input_text);
    if (w.menu.empty()) press("F1");
    else menu(w.menu);
    take_focus(*w.handle);
    std::string bar;
    // The scratchpad's text takes Tab as a character; Control-Tab leaves it.
    for (int i = 0; i < 12 && bar.empty(); ++i) {
      press(tk::call({"winfo", "class", focus()}) == "Text" ? "Control-Tab" : "Tab");
      if (tk::call({"winfo", "class", focus()}) == "Scrollbar") bar = focus();
    }
    ASSERT_FALSE(bar.empty()) << "Tab never stops on the scroll bar";
    EXPECT_GE(std::stoi(tk::call({bar, "cget", "-highlightthickness"})), 1)
        << "the focus on " << bar << " shows nowhere";
    press("Escape");
    settle(50);
  }
}

}  // namespace
