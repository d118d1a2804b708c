// Add Highlight from its key and palette: the stretch selected in the edit pane takes the colour
// chosen, also when choosing it took the screen's selection from the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "corvane/highlights/highlights.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

// The colour that shows at a place of the edit pane: that of the highest highlight there.
std::string shown_highlight(const std::string& at) {
  const std::string pane = corvane::input_text;
  std::string top;
  for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names", at})))
    if (tag.rfind("highlight", 0) == 0) top = tk::call({pane, "tag", "cget", tag, "-background"});
  return top;
}

TEST_F(Journey, AColourTypedIntoTheChooserHighlightsTheStretchSelectedBefore) {
  start_with_cards();
  const std::string pane = corvane::input_text;
  click_text(pane, "2.1");
  press("Control-Shift-A");  // the card under the cursor selected
  const std::vector<std::string> selected = gui::tag_ranges(pane, "sel");
  ASSERT_EQ(selected.size(), 2u);
  press("F7");
  settle(50);
  ASSERT_TRUE(open(corvane::add_highlights_popup));
  // The user selects the text of one of the chooser's fields and types a colour there: its field
  // takes the screen's selection, and the pane's goes.
  answer("tk_chooseColor", "#ffa500");
  tk::eval(
      "rename tk_chooseColor ::journey_chooser\n"
      "proc tk_chooseColor args {\n"
      "  entry .chooser_field; .chooser_field insert 0 {#ffa500}\n"
      "  .chooser_field selection range 0 end; update\n"
      "  destroy .chooser_field\n"
      "  return [::journey_chooser {*}$args]\n"
      "}");
  click(*corvane::add_highlights_popup + ".colors.r0");
  settle(100);
  tk::eval("rename tk_chooseColor {}; rename ::journey_chooser tk_chooseColor");
  EXPECT_TRUE(messages().empty()) << messages().front();
  std::vector<std::string> coloured;
  for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names"})))
    if (tag.rfind("highlight", 0) == 0 && tag != "highlight" &&
        tk::call({pane, "tag", "cget", tag, "-background"}) == "#ffa500")
      coloured = gui::tag_ranges(pane, tag);
  EXPECT_EQ(coloured, selected);
}

// Hidden highlights go under the current group's band, also when the group is shown again while
// they are hidden; shown again, they lie over it.
TEST_F(Journey, HiddenHighlightsLeaveTheCurrentGroupsBandWhole) {
  const fs::path index = dir / "fruit.lmx";
  write(index, "!lexmora\nApples#3\nBananas#5\n");
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 1.0 1.8\nhighlight0 = 1.0 1.6 #00ff00\n");
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  menu({"Groups", "Show/Hide Group", "Fruit"});
  const std::string pane = corvane::input_text;
  // Whether the first tag lies over the second at the start of the first card.
  auto over = [&](const std::string& top, const std::string& under) {
    const std::vector<std::string> names = tk::split_list(tk::call({pane, "tag", "names", "1.0"}));
    const auto t = std::find(names.begin(), names.end(), top);
    const auto u = std::find(names.begin(), names.end(), under);
    return t != names.end() && u != names.end() && t > u;
  };
  ASSERT_TRUE(over("highlight0", "g1"));
  menu({"Tools", "Hide Highlights"});
  EXPECT_TRUE(over("g1", "highlight0")) << "the hidden highlight cuts the band";
  // The current group is marked in the list; choosing it hides it, choosing it again shows it.
  menu({"Groups", "Show/Hide Group", "\u2022 Fruit"});
  menu({"Groups", "Show/Hide Group", "Fruit"});
  EXPECT_TRUE(over("g1", "highlight0")) << "showing the group raised the hidden highlight";
  menu({"Tools", "Show Highlights"});
  EXPECT_TRUE(over("highlight0", "g1"));
  EXPECT_EQ(tk::call({pane, "tag", "cget", "highlight0", "-background"}), "#00ff00");
}

// A card typed above a highlighted one moves the highlight with its card; making no group current
// then, and a save, keep it on that card alone.
TEST_F(Journey, AHighlightStaysOnItsCardWhenTheCurrentGroupIsCleared) {
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 1.0 1.8\nhighlight0 = 3.0 3.10 #ffff00\n");
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  const std::string pane = corvane::input_text;
  menu({"Groups", "Show/Hide Group", "Fruit"});
  click_text(pane, "1.0");
  type("Dates#9\n");
  ASSERT_EQ(gui::tag_ranges(pane, "highlight0"), (std::vector<std::string>{"4.0", "4.10"}));
  menu({"Groups", "Show/Hide Group", "\u2022 Fruit"});
  EXPECT_EQ(gui::tag_ranges(pane, "highlight0"), (std::vector<std::string>{"4.0", "4.10"}));
  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "fruit_configs" / "fruit.cfg");
  EXPECT_NE(cfg.find("4.0 4.10 #ffff00"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find("3.0 4.10"), std::string::npos) << cfg;
}

// Where two highlights overlap the later one shows, also after they were hidden, saved hidden,
// shown again and read back from the file.
TEST_F(Journey, OverlappingHighlightsKeepTheirOrderThroughHidingAndSaving) {
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg",
        "highlight0 = 1.0 1.6 #00ff00\nhighlight1 = 1.0 1.3 #ff0000\n");
  start();
  // The colour that shows at the first card's first letter.
  auto shown = [] { return shown_highlight("1.0"); };
  auto open_index = [&] {
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
  };
  open_index();
  ASSERT_EQ(shown(), "#ff0000");
  menu({"Tools", "Hide Highlights"});
  click_edit_pane();
  type("x");
  press("BackSpace");
  press("Control-s");
  settle(50);
  menu({"Tools", "Show Highlights"});
  EXPECT_EQ(shown(), "#ff0000") << "the earlier highlight came over the later one";
  menu({"File", "Close File"});
  open_index();
  EXPECT_EQ(shown(), "#ff0000") << "the file read back swapped them";
}

// Highlights hidden from the Tools menu stay hidden when the pane's highlights are laid again,
// by a group edit merged back or by an index opened meanwhile, as the menu entry still says.
TEST_F(Journey, HiddenHighlightsStayHiddenWhenTheyAreLaidAgain) {
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 2.0 2.9\nhighlight0 = 1.0 1.6 #00ff00\n");
  start();
  const std::string pane = corvane::input_text;
  auto colour = [&] {
    for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names", "1.0"})))
      if (tag.rfind("highlight", 0) == 0) return tk::call({pane, "tag", "cget", tag, "-background"});
    return std::string("none");
  };
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  ASSERT_EQ(colour(), "#00ff00");
  menu({"Tools", "Hide Highlights"});
  ASSERT_EQ(colour(), corvane::input_background);
  menu({"Groups", "Show/Hide Group", "Fruit"});
  press("Control-t");
  settle(50);
  menu({"Groups", "Revert to Index"});
  settle(50);
  EXPECT_EQ(colour(), corvane::input_background) << "the group edit showed the hidden highlight";
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  EXPECT_EQ(colour(), corvane::input_background) << "the opened index showed it";
  menu({"Tools", "Show Highlights"});
  EXPECT_EQ(colour(), "#00ff00");
}

// Where a later highlight covers an earlier one that starts after it, the later one still shows
// when both were hidden, laid again meanwhile and shown.
TEST_F(Journey, HiddenOverlappingHighlightsKeepTheirOrderWhenLaidAgain) {
  const std::string cfg =
      "group_name = g1^Fruit\ngroup_range = g1 2.0 2.9\n"
      "highlight0 = 1.2 1.6 #00ff00\nhighlight1 = 1.0 1.8 #ff0000\n";
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg", cfg);
  const fs::path other = dir / "other.lmx";
  write(other, "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  write(dir / "other_configs" / "other.cfg", cfg);
  start();
  // The colour that shows inside both.
  auto shown = [] { return shown_highlight("1.3"); };
  auto open_index = [&](const fs::path& path) {
    answer("tk_getOpenFile", path.string());
    press("Control-o");
    settle(50);
  };
  const struct {
    const char* how;
    std::function<void()> lay_again;
  } cases[] = {
      {"a group edit merged back",
       [&] {
         menu({"Groups", "Show/Hide Group", "Fruit"});
         press("Control-t");
         settle(50);
         menu({"Groups", "Revert to Index"});
         settle(50);
       }},
      {"another index opened", [&] { open_index(other); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    open_index(index);
    ASSERT_EQ(shown(), "#ff0000");
    menu({"Tools", "Hide Highlights"});
    c.lay_again();
    menu({"Tools", "Show Highlights"});
    EXPECT_EQ(shown(), "#ff0000") << "the earlier highlight came over the later one";
    menu({"File", "Close File"});
    settle(50);
  }
}

// The Group on Highlights submenu offers the colours of the highlights alone: not the colour of
// the Find command's current hit, nor the band of a group whose name begins with "highlight".
TEST_F(Journey, GroupOnHighlightsOffersOnlyTheHighlightsColours) {
  const fs::path index = write_fruit_index();
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = highlighted^highlighted\ngroup_range = highlighted 2.0 2.9\n"
        "highlight0 = 1.0 1.6 #00ff00\n");
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  menu({"Groups", "Show/Hide Group", "highlighted"});
  menu({"Edit", "Find..."});
  type("Cherries");
  press("Return");
  press("Escape");
  settle(50);
  const std::string pane = corvane::input_text;
  ASSERT_FALSE(gui::tag_ranges(pane, "highlight").empty()) << "no Find hit is marked";
  click_text(pane, "3.2");
  press("Shift-F7");  // no highlight here: the submenu is refilled all the same
  const std::string submenu = tk::call({menu_of("Groups"), "entrycget", "8", "-menu"});
  std::vector<std::string> swatches;
  for (int i = 0; i <= std::stoi(tk::call({submenu, "index", "end"})); ++i)
    swatches.push_back(tk::call({submenu, "entrycget", std::to_string(i), "-background"}));
  EXPECT_EQ(swatches, std::vector<std::string>{"#00ff00"});
}

// Flip Headings takes a highlight on one heading along with its words: it covers the same
// words afterwards, not both headings, in the pane and in the saved configuration; Undo puts
// both back.
TEST_F(Journey, FlipHeadingsMovesAHighlightWithItsHeading) {
  struct Case {
    std::string card;
    std::string cursor;
    std::string highlight;  // "from to" on line 1 before the flip
    std::string flipped;
    std::string moved;      // "from to" after it
  };
  const Case cases[] = {
      {"apples>red#12", "1.0", "1.7 1.10", "red>apples#12", "1.0 1.3"},
      {"apples>red#12", "1.8", "1.0 1.6", "red>apples#12", "1.4 1.10"},
      {"apples>red#12", "1.0", "1.0 1.13", "red>apples#12", "1.0 1.13"},
      {"fish>salmon>smoked#3", "1.7", "1.12 1.18", "fish>smoked>salmon#3", "1.5 1.11"},
  };
  start();
  const std::string pane = corvane::input_text;
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "flip" + std::to_string(n++);
    const fs::path index = dir / (name + ".lmx");
    const fs::path cfg_file = dir / (name + "_configs") / (name + ".cfg");
    write(index, "!lexmora\n" + c.card + "\n");
    write(cfg_file, "highlight0 = " + c.highlight + " #ffff00\n");
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
    ASSERT_EQ(tk::call({pane, "tag", "ranges", "highlight0"}), c.highlight) << c.card;
    click_text(pane, c.cursor);
    press("Control-1");
    settle(50);
    ASSERT_EQ(edit_text(), c.flipped);
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "highlight0"}), c.moved)
        << c.card << " with " << c.highlight;
    press("Control-s");
    settle(50);
    const std::string cfg = read(cfg_file);
    EXPECT_NE(cfg.find("highlight0 = " + c.moved + " #ffff00"), std::string::npos) << cfg;
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), c.card);
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "highlight0"}), c.highlight) << "after Undo";
    press("Control-s");
    settle(50);
  }
}

}  // namespace
