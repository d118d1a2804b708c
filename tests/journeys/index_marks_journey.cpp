// Journey of the groups and highlights that belong to one index: after another index is opened,
// or the index is closed, and the first one is opened again, the pane shows that index's own
// marks in their own look, and nothing of the index left before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"
#include "widgets/infostrip.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

class IndexMarksJourney : public Journey {
 protected:
  fs::path grp_path, md_path;
  std::string grp_cfg =
      "group_name = My_fruit^My fruit\n"
      "group_range = My_fruit 1.0 1.8\n"
      "group_range = My_fruit 3.0 3.10\n"
      "group_name = Cyan_names^Cyan names\n"
      "group_range = Cyan_names 2.0 2.9\n"
      "highlight0 = 2.0 2.7 #00ffff\n"
      "group_highlights = #00ffff Cyan_names\n";

  void SetUp() override {
    Journey::SetUp();
    grp_path = dir / "grp.lmx";
    write(grp_path, "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
    write(dir / "grp_configs" / "grp.cfg", grp_cfg);
    md_path = dir / "md.lmx";
    write(md_path, "!lexmora\nMelons#1\nLemons#2\n");
    write(dir / "md_configs" / "md.cfg", "\n");
  }

  void open_index(const fs::path& path) {
    answer("tk_getOpenFile", path.string());
    press("Control-o");
    settle(50);
  }

  // The colour the user sees behind the character at index: the background of the highest tag
  // there that has one, else the pane's own.
  static std::string shown_background(const std::string& index) {
    const std::string& pane = corvane::input_text;
    std::string shown = tk::call({pane, "cget", "-background"});
    for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names", index}))) {
      const std::string bg = tk::call({pane, "tag", "cget", tag, "-background"});
      if (!bg.empty()) shown = bg;
    }
    return shown;
  }

  static std::string pane_background() {
    return tk::call({corvane::input_text, "cget", "-background"});
  }

  static std::vector<std::string> entries(const std::string& menu, const std::string& option) {
    std::vector<std::string> out;
    const std::string last = tk::call({menu, "index", "end"});
    if (last == "none") return out;
    for (int k = 0; k <= std::stoi(last); ++k)
      out.push_back(tk::call({menu, "entrycget", std::to_string(k), option}));
    return out;
  }

  // Opens the Insert abbreviation window from the edit pane's context menu at the cursor, runs
  // before (the cursor put elsewhere while the window stays open), then clicks the abbreviation
  // "ff" in its list and closes the window.
  void abbreviation_clicked(const std::function<void()>& before) {
    const std::string window = insert_abbreviation("insert");
    ASSERT_FALSE(window.empty());
    const std::string row = window + ".canvas.table.a0";
    ASSERT_EQ(tk::call({row, "cget", "-text"}), "ff");
    before();
    click(row);
    settle(50);
    click(window + ".buttons.close");
  }

  // Tools > Character Map..., a click on the cell of ch, then Ctrl+V at index of the edit pane.
  void character_pasted(const std::string& ch, const std::string& index) {
    menu({"Tools", "Character Map..."});
    settle(100);
    ASSERT_TRUE(corvane::charmap_dlog.has_value());
    const std::string map = *corvane::charmap_dlog;
    std::string cell;
    const std::string block = map + ".canvas.map.latin1";
    for (const std::string& w : tk::split_list(tk::call({"winfo", "children", block})))
      if (tk::call({w, "cget", "-text"}) == ch) cell = w;
    ASSERT_FALSE(cell.empty()) << ch << " not in the map";
    click(cell);
    settle(50);
    click_text(corvane::input_text, index);
    press("Control-v");
    settle(50);
    click(map + ".buttons.close");
  }

  static bool pane_has_tag(const std::string& tag) {
    for (const std::string& t : tk::split_list(tk::call({corvane::input_text, "tag", "names"})))
      if (t == tag) return true;
    return false;
  }

  // grp.lmx as it was stored: both groups listed, none current nor shown, its one highlight in
  // its colour and the only colour under Group on Highlights.
  void expect_grp_as_stored() {
    EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
    EXPECT_EQ(entries(corvane::group_list_menu, "-label"),
              (std::vector<std::string>{"My fruit", "Cyan names"}));
    EXPECT_EQ(menu_state({"Groups", "Edit Group"}), "disabled");
    EXPECT_EQ(shown_background("3.2"), pane_background()) << "a group that is not current shows";
    EXPECT_EQ(shown_background("2.2"), "#00ffff");
    EXPECT_EQ(shown_background("2.8"), pane_background());
    EXPECT_EQ(entries(corvane::group_highlights_menu, "-background"),
              std::vector<std::string>{"#00ffff"});
  }
};

TEST_F(IndexMarksJourney, AReopenedIndexShowsOnlyItsOwnGroupsAndHighlights) {
  start();
  open_index(grp_path);
  expect_grp_as_stored();
  menu({"Groups", "Show/Hide Group", "My fruit"});
  ASSERT_EQ(shown_background("3.2"), "#ffbbff");

  // Another index: none of grp.lmx's marks is left on the pane or in the menus.
  open_index(md_path);
  ASSERT_EQ(edit_text(), "Melons#1\nLemons#2");
  EXPECT_FALSE(pane_has_tag("My_fruit"));
  EXPECT_FALSE(pane_has_tag("highlight0"));
  EXPECT_EQ(shown_background("2.2"), pane_background());
  EXPECT_EQ(entries(corvane::group_highlights_menu, "-label"),
            std::vector<std::string>{"(No highlights)"});
  EXPECT_EQ(entries(corvane::group_list_menu, "-label"),
            std::vector<std::string>{"(No groups defined)"});
  // Nor does grp.lmx's colour binding reach md.lmx's file with the next save.
  click_edit_pane();
  type("\nPlums#3");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(md_path), "!lexmora\nMelons#1\nLemons#2\nPlums#3\n");
  EXPECT_EQ(read(dir / "md_configs" / "md.cfg").find("group_highlights"), std::string::npos)
      << read(dir / "md_configs" / "md.cfg");

  open_index(grp_path);
  expect_grp_as_stored();

  // Closing the index instead of opening another leaves nothing behind either.
  menu({"Groups", "Show/Hide Group", "My fruit"});
  ASSERT_EQ(shown_background("3.2"), "#ffbbff");
  menu({"File", "Close File"});
  ASSERT_EQ(edit_text(), "");
  EXPECT_FALSE(pane_has_tag("My_fruit"));
  open_index(grp_path);
  expect_grp_as_stored();

  // The opens changed nothing grp.lmx keeps on disk.
  EXPECT_EQ(read(grp_path), "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  EXPECT_EQ(read(dir / "grp_configs" / "grp.cfg"), grp_cfg);
}

TEST_F(IndexMarksJourney, DeletingTheCurrentGroupLeavesNoGroupNamed) {
  start();
  open_index(grp_path);
  menu({"Groups", "Show/Hide Group", "My fruit"});
  ASSERT_EQ(corvane::status_bar->get_group().value_or(""), "My fruit");
  menu({"Groups", "Delete Group..."});
  settle(100);
  ASSERT_TRUE(open(corvane::delete_group_dlog));
  press("Return");  // the first group of the list, the current one
  settle(100);
  ASSERT_EQ(entries(corvane::group_list_menu, "-label"), std::vector<std::string>{"Cyan names"});
  EXPECT_EQ(corvane::status_bar->get_group().value_or(""), "None");
  EXPECT_EQ(shown_background("3.2"), pane_background());
}

TEST_F(IndexMarksJourney, ANewPaneBackgroundKeepsHiddenMarksHidden) {
  start();
  open_index(grp_path);
  click_edit_pane();
  type("\nDates#9");  // today's created and modified marks, on line 4
  // Shown and hidden again, a mark and a group wear the pane's colour.
  press("Control-Shift-R");
  press("Control-Shift-R");
  settle(50);
  menu({"Groups", "Show/Hide Group", "My fruit"});
  menu({"Groups", "Show/Hide Group", "\u2022 My fruit"});  // the current group's entry
  focus_on(corvane::input_text);
  ASSERT_EQ(shown_background("4.2"), pane_background());
  ASSERT_EQ(shown_background("1.2"), pane_background());

  menu({"Configuration", "Styles..."});
  settle(100);
  ASSERT_TRUE(open(corvane::styles_dlog));
  const std::string tabs = *corvane::styles_dlog + ".tabs";
  click_tab(tabs, 1);  // Edit Pane
  const std::string page = tabs + ".input_tab.input_frame";
  const std::string field = page + ".input_color_frame.input_bkg_color_ent";
  ASSERT_EQ(tk::call({"winfo", "exists", field}), "1") << field;
  focus_on(field);
  press("End");
  for (int i = 0; i < 12; ++i) press("BackSpace");
  type("#ffffe0");
  focus_on(tabs + ".input_tab.input_button_frame1.input_save_btn");
  press("Return");
  settle(100);

  ASSERT_EQ(pane_background(), "#ffffe0");
  EXPECT_EQ(shown_background("4.2"), "#ffffe0") << "today's hidden marks stand out";
  EXPECT_EQ(shown_background("1.2"), "#ffffe0") << "a group that is not current stands out";
  EXPECT_EQ(shown_background("2.2"), "#00ffff") << "the highlight keeps its colour";
  // A mark shown still shows.
  focus_on(corvane::input_text);
  press("Control-Shift-R");
  settle(100);
  EXPECT_NE(shown_background("4.2"), "#ffffe0");
}

// Text typed or pasted at either end of a card in a group goes into the group with the card: the
// current group's band covers the whole line, Remove Item from Group takes the card out, and the
// save stores the card whole.
TEST_F(IndexMarksJourney, TextAtEitherEndOfACardStaysInTheCardsGroup) {
  struct Case {
    std::string base;
    std::function<void()> keys;
    std::string line;      // what the card reads afterwards
    std::string range;     // the card's group range in the file
  };
  const std::string& pane = corvane::input_text;
  // Text copied elsewhere, pasted at a place of the card with a paste key.
  const auto paste = [&](const std::string& copied, const std::string& at, const char* key) {
    return [this, &pane, copied, at, key] {
      tk::call({"clipboard", "clear"});
      tk::call({"clipboard", "append", copied});
      click_text(pane, at);
      press(key);
    };
  };
  const std::vector<Case> cases = {
      {"start", [&] { click_text(pane, "1.0"); type("Red "); }, "Red Apples#3", "1.0 1.12"},
      {"end", [&] { click_text(pane, "1.8"); type(", 9"); }, "Apples#3, 9", "1.0 1.11"},
      {"pasted", paste("Red ", "1.0", "Control-v"), "Red Apples#3", "1.0 1.12"},
      {"smart pasted", paste(", 9", "1.8", "Control-Shift-V"), "Apples#3, 9", "1.0 1.11"},
      {"ignored", [&] { click_text(pane, "1.2"); press("Control-q"); }, "#Apples#3", "1.0 1.9"},
      {"bold",
       [&] {
         click_text(pane, "1.0");
         for (int i = 0; i < 6; ++i) press("Shift-Right");
         press("Control-b");
       },
       "*Apples*#3", "1.0 1.10"},
      {"unicode",
       [&] {
         click_text(pane, "1.8");
         type("00e9");
         press("Alt-x");
       },
       "Apples#3\u00e9", "1.0 1.9"},
      {"abbreviation at start",
       [&] {
         click_text(pane, "1.0");
         abbreviation_clicked([] {});
       },
       ".ffApples#3", "1.0 1.11"},
      // The window stays open while the cursor is put at the card's end: there the context menu
      // offers no Insert Abbreviation, the locator being left of the cursor.
      {"abbreviation at end",
       [&] {
         click_text(pane, "2.0");
         abbreviation_clicked([&] { click_text(pane, "1.8"); });
       },
       "Apples#3.ff", "1.0 1.11"},
      {"character map", [&] { character_pasted("\u00e9", "1.8"); }, "Apples#3\u00e9", "1.0 1.9"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const fs::path index = dir / (c.base + ".lmx");
    write(index, "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
    write(dir / (c.base + "_configs") / (c.base + ".cfg"), grp_cfg);
    write(dir / (c.base + "_configs") / (c.base + ".abb"), "ff = fresh fruit\n");
    open_index(index);
    menu({"Groups", "Show/Hide Group", "My fruit"});
    focus_on(pane);
    c.keys();
    settle(50);
    ASSERT_EQ(tk::call({pane, "get", "1.0", "1.end"}), c.line);
    click_text(pane, "2.2");  // the current card's band off the card
    EXPECT_EQ(shown_background("1.0"), "#ffbbff");
    EXPECT_EQ(shown_background("1.end -1c"), "#ffbbff");
    press("Control-s");
    settle(50);
    const std::string cfg = read(dir / (c.base + "_configs") / (c.base + ".cfg"));
    EXPECT_TRUE(journey::contains(cfg, "group_range = My_fruit " + c.range + "\n")) << cfg;

    const std::size_t shown = messages().size();
    click_text(pane, "1.2");
    menu({"Groups", "Remove Item from Group"});
    settle(50);
    EXPECT_EQ(messages().size(), shown) << messages().back();
    EXPECT_EQ(tk::call({pane, "tag", "ranges", "My_fruit"}), "3.0 3.10");
    press("Control-s");
    settle(50);
  }
}

// A card of a group cut in two with Return leaves two cards in the group, as the band shows: the
// lower one is taken out by Remove Item from Group like any other, and each is saved.
TEST_F(IndexMarksJourney, BothHalvesOfASplitCardAreCardsOfItsGroup) {
  start();
  open_index(grp_path);
  menu({"Groups", "Show/Hide Group", "My fruit"});
  const std::string& pane = corvane::input_text;
  focus_on(pane);
  click_text(pane, "3.8");
  press("Return");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries\n#7");
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "My_fruit"}), "1.0 1.8 3.0 3.8 4.0 4.2");
  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "grp_configs" / "grp.cfg");
  EXPECT_TRUE(journey::contains(cfg, "group_range = My_fruit 4.0 4.2\n")) << cfg;

  click_text(pane, "4.1");
  menu({"Groups", "Remove Item from Group"});
  settle(50);
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "My_fruit"}), "1.0 1.8 3.0 3.8");
}

}  // namespace
