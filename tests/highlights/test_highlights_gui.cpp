// Highlights in the running window: laying, removing, hiding, finding, storing and the palettes.
#include <fstream>
#include <sstream>

#include "corvane/editpane/editpane.h"
#include "corvane/highlights/highlights.h"
#include "support/log/log.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// Fixture over the running program's globals: highlights, highlight_num, the palettes and the
// menus are shared between tests. A test that hooks highlights_services or fills the group maps
// therefore undoes that itself, while platform and the two menu paths are reset in TearDown.
class Highlights : public preview_gui::App {
 protected:
  void SetUp() override {
    App::SetUp();
    platform = "linux";
    // The columns used below count on these lines: "banana" is 2.0 to 2.6 and "cherry pie" is 3.0
    // to 3.10, with the '#' just after.
    set_cards("apple#1\nbanana#2\ncherry pie#3\ndate#4\n");
    // Filling the widget sets Tk's modified flag. It is cleared here so that modified() reports
    // what the code under test did.
    tk::call({input_text, "edit", "modified", "0"});
  }
  void TearDown() override {
    platform = "linux";
    // The menus belong to the window of this test. With the paths emptied, a later test does not
    // reach for a widget that has gone.
    tools_menu.clear();
    group_highlights_menu.clear();
    App::TearDown();
  }
  // Puts records in place directly, as a configuration would supply them, and lets
  // apply_highlights() turn them into tags and set the counter. Nothing goes through
  // add_highlight(), so no group is told.
  void lay(std::vector<HighlightRecord> recs) {
    highlights = std::move(recs);
    apply_highlights();
  }
  // The background the tag has now. While highlights are hidden this differs from the colour kept
  // in the record.
  std::string bg(const std::string& tag) {
    return tk::call({input_text, "tag", "cget", tag, "-background"});
  }
  bool modified() { return tk::call({input_text, "edit", "modified"}) == "1"; }
  void cursor(const std::string& index) { tk::call({input_text, "mark", "set", "insert", index}); }
  // The old selection goes first, since adding the sel tag would otherwise leave two selected
  // ranges.
  void select(const std::string& a, const std::string& b) {
    tk::call({input_text, "tag", "remove", "sel", "1.0", "end"});
    tk::call({input_text, "tag", "add", "sel", a, b});
  }
  // A Tools menu with its entries at the places the highlight code sets.
  void make_tools_menu() {
    tools_menu = ".hltools";
    tk::call({"menu", tools_menu, "-tearoff", "0"});
    // Without a tearoff entry the numbering starts at the first command, so the 18 entries are 0
    // to 17 and the places 9 to 13 exist.
    for (int i = 0; i < 18; ++i) tk::call({tools_menu, "add", "command", "-label", "e" + std::to_string(i)});
    tk::call({tools_menu, "entryconfigure", "13", "-label", "Hide Highlights"});
  }
  // Binary mode, so that line ends are compared exactly as they were written.
  static std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(Highlights, ApplyLaysTagsCountsAndSorts) {
  lay({{"highlight7", "3.0", "3.6", "#ffff00"}, {"highlight3", "1.0", "1.5", "red"}});
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight7"), (std::vector<std::string>{"3.0", "3.6"}));
  EXPECT_EQ(bg("highlight3"), "red");
  EXPECT_EQ(highlight_num, 8);
  EXPECT_EQ(highlights.front().name, "highlight3");
  // Laying stored highlights is no edit of the index, so the flag stays clear.
  EXPECT_FALSE(modified());
}

TEST_F(Highlights, ApplySkipsARecordTheWidgetRefuses) {
  // The first record has no usable start. It gets no tag but stays in the list, and the record
  // after it is still laid.
  lay({{"highlight0", "nonsense", "1.5", "red"}, {"highlight1", "2.0", "2.3", "blue"}});
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight1"), (std::vector<std::string>{"2.0", "2.3"}));
  EXPECT_EQ(highlights.size(), 2u);
}

TEST_F(Highlights, DeleteTakesTheHighlightsAfterTheCursor) {
  lay({{"highlight0", "1.0", "1.5", "red"}, {"highlight1", "1.2", "1.7", "blue"},
       {"highlight2", "2.0", "2.6", "green"}});
  // A tag range stops before its end index: 2.0 to 2.6 covers columns 0 to 5, and the character at
  // 2.6 is the '#'.
  cursor("2.6");  // just after the last character: not under it
  delete_highlight();
  EXPECT_FALSE(gui::tag_ranges(input_text, "highlight2").empty());
  cursor("1.3");  // two overlapping highlights
  // Column 3 lies in both 1.0 to 1.5 and 1.2 to 1.7, so one call takes both away. The "break"
  // tells Tk to run no further bindings for the event.
  EXPECT_EQ(delete_highlight(), "break");
  const auto tags = tk::split_list(tk::call({input_text, "tag", "names"}));
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "highlight0"), 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "highlight1"), 0);
  ASSERT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlights[0].name, "highlight2");
  cursor("2.0");  // just before its first character
  delete_highlight();
  EXPECT_TRUE(highlights.empty());
  // Laying highlight0 to highlight2 set the counter to 3, and it stays there although no record is
  // left, so a new highlight does not take a deleted name.
  EXPECT_EQ(highlight_num, 3);  // single deletes leave the counter
}

TEST_F(Highlights, DeleteWhereNoneIsStillMarksModifiedAndRefillsTheSubmenu) {
  group_highlights_menu = ".hlgroupmenu";
  tk::call({"menu", group_highlights_menu, "-tearoff", "0"});
  // The stale entry shows that the submenu is refilled even when nothing was deleted: it must give
  // way to the placeholder.
  tk::call({group_highlights_menu, "add", "command", "-label", "stale"});
  cursor("4.0");
  delete_highlight();
  EXPECT_TRUE(modified());
  EXPECT_EQ(gui::entry_option(group_highlights_menu, "0", "-label"), "(No highlights)");
}

TEST_F(Highlights, DeleteTellsTheGroupOfTheColour) {
  lay({{"highlight0", "1.0", "1.5", "red"}});
  // highlight_groups leads from a colour to its group tag, so deleting a red highlight reaches the
  // service with "g_red".
  highlight_groups.put("red", "g_red");
  std::string removed;
  highlights_services.remove_from_group = [&](const std::string& g, bool silent) {
    removed = g + (silent ? " silent" : "");
  };
  cursor("1.1");
  delete_highlight();
  // The callback writes to a local of this test and the map is global. Both are cleared before the
  // test ends, or a later delete would call into a dead variable.
  highlights_services.remove_from_group = nullptr;
  highlight_groups.clear();
  EXPECT_EQ(removed, "g_red silent");
}

TEST_F(Highlights, RemoveAllAfterOkKeepsGroupTags) {
  lay({{"highlight4", "1.0", "1.5", "red"}});
  tk::call({input_text, "tag", "add", "highlight", "2.0", "2.2"});  // the Find hit
  tk::call({input_text, "tag", "add", "highlightgrp", "3.0", "3.4"});
  // Three tags begin with "highlight". The numbered one and the bare one go, while this one is
  // registered in groups and has to survive.
  groups.put("highlightgrp", "A group");
  remove_highlights();
  const auto tags = tk::split_list(tk::call({input_text, "tag", "names"}));
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "highlight4"), 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "highlight"), 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "highlightgrp"), 1);
  // Unlike a single delete, removing the lot sets the counter back to 0, which is why the next
  // name below is highlight0.
  EXPECT_EQ(highlight_num, 0);
  EXPECT_TRUE(highlights.empty());
  EXPECT_TRUE(modified());
  groups.clear();
  // The next highlight is highlight0 again.
  select("4.0", "4.4");
  add_highlight(std::nullopt, std::string("blue"));
  EXPECT_EQ(highlights.back().name, "highlight0");
}

TEST_F(Highlights, RemoveAllCancelledChangesNothing) {
  // Replaces the message box by one that answers cancel at once. The records, the tag and the
  // counter, 4 + 1 = 5, must then stay as they were.
  tk::eval("proc tk_messageBox args {return cancel}");
  lay({{"highlight4", "1.0", "1.5", "red"}});
  remove_highlights();
  EXPECT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlight_num, 5);
  EXPECT_FALSE(gui::tag_ranges(input_text, "highlight4").empty());
}

TEST_F(Highlights, RemoveAllWithNoneLeavesTheFlag) {
  // A counter left over without records is reset, but as no highlight was removed the index does
  // not count as modified.
  highlight_num = 4;
  remove_highlights();
  EXPECT_FALSE(modified());
  EXPECT_EQ(highlight_num, 0);
}

TEST_F(Highlights, HideRebuildsRecordsAndShowGivesColoursBack) {
  make_tools_menu();
  lay({{"highlight0", "1.0", "1.5", "red"}, {"highlight1", "2.0", "2.3", "blue"}});
  // The text under highlight1 goes: hiding skips it.
  tk::call({input_text, "delete", "2.0", "2.3"});
  // Text put in before the first tagged character does not join the tag, so 1.0 to 1.5 moves to
  // 1.2 to 1.7, and the rebuilt record has to say so.
  tk::call({input_text, "insert", "1.0", "xx"});
  show_hide_highlights();
  EXPECT_FALSE(hilites_showing);
  ASSERT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlights[0], (HighlightRecord{"highlight0", "1.2", "1.7", "red"}));
  // Hidden means painted in the input's own background: the tag keeps its range, and the record
  // keeps "red" for showing it again.
  EXPECT_EQ(bg("highlight0"), input_background);
  EXPECT_EQ(gui::entry_option(tools_menu, "13", "-label"), "Show Highlights");
  // Entries 9, 10 and 12 are disabled while highlights are hidden; 11 between them must stay
  // usable.
  for (const char* pos : {"9", "10", "12"}) EXPECT_EQ(gui::entry_option(tools_menu, pos, "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(tools_menu, "11", "-state"), "normal");
  show_hide_highlights();
  EXPECT_TRUE(hilites_showing);
  EXPECT_EQ(bg("highlight0"), "red");
  EXPECT_EQ(gui::entry_option(tools_menu, "13", "-label"), "Hide Highlights");
  EXPECT_NE(gui::entry_option(tools_menu, "9", "-state"), "disabled");
  EXPECT_EQ(boxes(), "");
}

TEST_F(Highlights, ShowingWithNoRecordsSaysSo) {
  // The first call hides and the second shows. Showing finds no records and says so, yet the state
  // still changes back to showing.
  show_hide_highlights();
  show_hide_highlights();
  EXPECT_TRUE(hilites_showing);
  EXPECT_NE(boxes().find("There are no highlights to show."), std::string::npos) << boxes();
}

TEST_F(Highlights, FindMovesToTheNextHighlightOfTheColour) {
  lay({{"highlight0", "3.0", "3.6", "red"}, {"highlight1", "1.2", "1.4", "red"},
       {"highlight2", "3.6", "3.10", "red"}, {"highlight3", "2.0", "2.3", "blue"}});
  cursor("1.0");
  EXPECT_EQ(find_highlight_by_color("red"), "break");
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.4");
  find_highlight_by_color("red");
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "3.6");
  // A start equal to the cursor counts as ahead of it. Otherwise a highlight that touches the
  // previous one would be skipped.
  find_highlight_by_color("red");  // begins where the previous one ends
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "3.10");
  find_highlight_by_color("red");  // no wrap-around
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "3.10");
  // A colour without highlights gives an empty result in place of "break".
  EXPECT_EQ(find_highlight_by_color("green"), "");
}

TEST_F(Highlights, SubmenuListsColoursAsTheTagsShowThem) {
  group_highlights_menu = ".hlgroupmenu";
  tk::call({"menu", group_highlights_menu, "-tearoff", "0"});
  // Colours are compared as text: "red" and "#ff0000" get an entry each although they look alike,
  // and the second "red" adds none. Three records thus give two entries, with 1 as the last index.
  lay({{"highlight0", "1.0", "1.5", "red"}, {"highlight1", "2.0", "2.3", "#ff0000"},
       {"highlight2", "3.0", "3.3", "red"}});
  populate_highlights_menus();
  EXPECT_EQ(tk::call({group_highlights_menu, "index", "end"}), "1");
  EXPECT_EQ(gui::entry_option(group_highlights_menu, "0", "-background"), "red");
  EXPECT_EQ(gui::entry_option(group_highlights_menu, "1", "-label"), "MMMMMMM");
  std::string grouped;
  highlights_services.group_highlights_by_color = [&](const std::string& c) { grouped = c; };
  // Choosing the entry hands on the colour exactly as the record spells it.
  tk::call({group_highlights_menu, "invoke", "1"});
  highlights_services.group_highlights_by_color = nullptr;
  EXPECT_EQ(grouped, "#ff0000");
}

TEST_F(Highlights, SaveRewritesTheIndexConfiguration) {
  const fs::path folder = dir / "books" / "My Book_configs";
  fs::create_directories(folder);
  // The rewrite drops the md5 line, the old highlight line and the old created line, and keeps the
  // setting, the comment and the group line in their order.
  std::ofstream(folder / "My Book.cfg") << "alpha = ww\n# note\ngroup_name = G^G\nmd5 = x\n"
                                           "highlight0 = 1.0 1.4 #ff0000\ncreated20200101 = 2.0 2.9\n";
  // The configuration is found from the index path: books/My Book.lmx leads to books/My
  // Book_configs/My Book.cfg.
  cur_path = (dir / "books" / "My Book.lmx").string();
  lay({{"highlight2", "3.0", "3.5", "#00ff00"}, {"highlight0", "1.0", "1.4", "#ff0000"}});
  tk::call({input_text, "delete", "1.0", "1.4"});  // highlight0 loses its text
  // A highlight is one line in the file, from its first start to its last end: 3.0 to 3.5 and 4.0
  // to 4.2 become 3.0 4.2.
  tk::call({input_text, "tag", "add", "highlight2", "4.0", "4.2"});  // a second range
  const std::string today = "created" + today_stamp();
  tk::call({input_text, "tag", "add", today, "1.0", "1.3"});
  // A date tag, unlike a highlight, is written with one line for each of its ranges, and date_tags
  // gets a record for each line.
  tk::call({input_text, "tag", "add", today, "2.0", "2.8"});
  save_highlights();
  EXPECT_EQ(read(folder / "My Book.cfg"),
            "alpha = ww\n# note\ngroup_name = G^G\nhighlight2 = 3.0 4.2 #00ff00\n" + today +
                " = 1.0 1.3\n" + today + " = 2.0 2.8\n");
  // Saving also brings the records in memory up to date with what was written.
  EXPECT_EQ(highlights, (std::vector<HighlightRecord>{{"highlight2", "3.0", "4.2", "#00ff00"}}));
  ASSERT_EQ(date_tags.size(), 2u);
  EXPECT_EQ(date_tags[1], (DateTagRecord{today, "2.0", "2.8"}));

  // And the reader takes the lines back.
  highlights.clear();
  date_tags.clear();
  read_config((folder / "My Book.cfg").string());
  EXPECT_EQ(highlights, (std::vector<HighlightRecord>{{"highlight2", "3.0", "4.2", "#00ff00"}}));
  EXPECT_EQ(date_tags.size(), 2u);
  cur_path.reset();
  date_tags.clear();
}

TEST_F(Highlights, SaveWhileHiddenWritesTheRecordsColours) {
  const fs::path folder = dir / "idx_configs";
  fs::create_directories(folder);
  cur_path = (dir / "idx.lmx").string();
  lay({{"highlight0", "1.0", "1.4", "red"}});
  show_hide_highlights();
  // The tag's background tells nothing while highlights are hidden, so the colour comes from the
  // record. A tag without a record has no colour to write and is left out.
  tk::call({input_text, "tag", "add", "highlight9", "2.0", "2.2"});  // no record of its name
  save_highlights();
  EXPECT_EQ(read(folder / "idx.cfg"), "highlight0 = 1.0 1.4 red\n");
  // Shown again, so that hilites_showing is not left false for the tests that follow.
  show_hide_highlights();
  cur_path.reset();
}

TEST_F(Highlights, SaveWithoutIndexOrFolderChangesNothing) {
  lay({{"highlight0", "1.0", "1.4", "red"}});
  // With its text gone the highlight would drop out of the records in a save that went through.
  // That the record is still there shows that the save stopped early.
  tk::call({input_text, "delete", "1.0", "end"});
  save_highlights();  // no index: the records stay
  EXPECT_EQ(highlights.size(), 1u);
  lg::capture(true);
  lg::clear_captured();
  // Here an index is set but its folder does not exist. The failure is logged, and the records
  // must not be lost with it.
  cur_path = (dir / "nowhere" / "idx.lmx").string();
  save_highlights();
  cur_path.reset();
  EXPECT_EQ(highlights.size(), 1u);
  EXPECT_NE(lg::captured().find("ERROR save_highlights: Could not open config file: "), std::string::npos)
      << lg::captured();
  lg::capture(false);
}

// A configuration file that is not UTF-8 keeps its other lines, read as the configuration
// reader reads them, and takes the highlights as any other: it is UTF-8 from then on.
TEST_F(Highlights, SaveKeepsTheLinesOfAConfigurationThatIsNotUtf8) {
  const fs::path folder = dir / "idx_configs";
  fs::create_directories(folder);
  // The bytes FF and FE cannot occur in UTF-8. They are read one character per byte, U+00FF and
  // U+00FE, and saved as UTF-8 while the highlight line is replaced.
  std::ofstream(folder / "idx.cfg", std::ios::binary)
      << "alpha = \xff\xfe\nhighlight0 = 1.0 1.2 red\n";
  cur_path = (dir / "idx.lmx").string();
  lay({{"highlight0", "1.0", "1.4", "blue"}});
  save_highlights();
  cur_path.reset();
  const std::string saved = read(folder / "idx.cfg");
  EXPECT_TRUE(saved.starts_with("alpha = \u00ff\u00fe\n")) << saved;
  EXPECT_NE(saved.find("highlight0 = 1.0 1.4 blue\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("red"), std::string::npos) << saved;
}

TEST_F(Highlights, AddHighlightsTheSelection) {
  select("2.0", "2.6");
  // The cursor stands inside the selection: the highlight takes the whole range 2.0 to 2.6, but
  // the group is told the cursor's index, 2.3.
  cursor("2.3");
  std::string joined;
  highlight_groups.put("blue", "g_blue");
  highlights_services.add_to_group = [&](const std::string& g, const std::string& index, bool silent,
                                         bool set_current) {
    joined = g + " " + index + (silent ? " silent" : "") + (set_current ? " current" : "");
  };
  EXPECT_EQ(add_highlight(std::nullopt, std::string("blue")), "break");
  highlights_services.add_to_group = nullptr;
  highlight_groups.clear();
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight0"), (std::vector<std::string>{"2.0", "2.6"}));
  EXPECT_EQ(bg("highlight0"), "blue");
  EXPECT_EQ(highlights.back(), (HighlightRecord{"highlight0", "2.0", "2.6", "blue"}));
  EXPECT_EQ(highlight_num, 1);
  EXPECT_TRUE(modified());
  EXPECT_EQ(joined, "g_blue 2.3 silent");
}

TEST_F(Highlights, AddWithoutSelectionAsksForOneAndNoColour) {
  // The chooser is given an answer only to prove that it is not opened: the check for a selection
  // comes first.
  auto& chooser = gui::answer_dialog("tk_chooseColor", "#123456");
  add_highlight();
  EXPECT_TRUE(chooser.calls.empty());
  EXPECT_NE(boxes().find("Please select text to highlight."), std::string::npos);
  EXPECT_TRUE(highlights.empty());
}

TEST_F(Highlights, ChooserColourRebuildsTheOpenPalettes) {
  lay({{"highlight0", "1.0", "1.4", "red"}});
  do_add_highlights_popup();
  do_find_highlights_popup();
  gui::pump();
  // The palette is rebuilt as a new window, so a changed path shows that the rebuild took place.
  const std::string add_before = *add_highlights_popup;
  auto& chooser = gui::answer_dialog("tk_chooseColor", "#123456");
  select("3.0", "3.6");
  // The empty argument stands for no colour given, which brings up the chooser.
  tk::call({"::corvane::add_highlight", ""});
  ASSERT_EQ(chooser.calls.size(), 1u);
  EXPECT_EQ(highlights.back().color, "#123456");
  ASSERT_TRUE(palette_open(add_highlights_popup));
  EXPECT_NE(*add_highlights_popup, add_before);
  EXPECT_EQ(highlight_colors_used, (std::vector<std::string>{"red", "#123456"}));
  // Choose Color..., red, the new colour.
  EXPECT_EQ(tk::call({"grid", "size", *add_highlights_popup + ".colors"}), "1 3");
  ASSERT_TRUE(palette_open(find_highlights_popup));
  // grid size gives columns and rows. The find palette has no chooser row, so the same two colours
  // make two rows here and three in the add palette.
  EXPECT_EQ(tk::call({"grid", "size", *find_highlights_popup + ".colors"}), "1 2");
}

TEST_F(Highlights, CancelledChooserAddsNothing) {
  // Tk's colour dialog returns an empty string when it is cancelled. The counter must not move
  // either, or a name would be used up for nothing.
  gui::answer_dialog("tk_chooseColor", "");
  select("3.0", "3.6");
  add_highlight();
  EXPECT_TRUE(highlights.empty());
  EXPECT_EQ(highlight_num, 0);
  EXPECT_FALSE(modified());
}

TEST_F(Highlights, AddPaletteOffersEveryColourMetInTheRun) {
  // The list of colours used lasts for the whole run, so earlier tests may have filled it.
  highlight_colors_used.clear();
  do_add_highlights_popup();
  gui::pump();
  ASSERT_TRUE(palette_open(add_highlights_popup));
  EXPECT_EQ(gui::title(*add_highlights_popup), "Add Highlight");
  EXPECT_EQ(tk::call({"grid", "size", *add_highlights_popup + ".colors"}), "1 1");
  lay({{"highlight0", "1.0", "1.4", "red"}, {"highlight1", "2.0", "2.4", "red"}, {"highlight2", "3.0", "3.4", "blue"}});
  do_add_highlights_popup();  // Linux: closes and builds anew
  gui::pump();
  EXPECT_EQ(tk::call({"grid", "size", *add_highlights_popup + ".colors"}), "1 3");
  // With records and tags both gone, the colours must still be offered, as the list remembers
  // them.
  lay({});
  tk::call({input_text, "tag", "delete", "highlight0", "highlight1", "highlight2"});
  do_add_highlights_popup();
  gui::pump();
  EXPECT_EQ(highlight_colors_used, (std::vector<std::string>{"red", "blue"}));
  // A click on a swatch highlights the selection in its colour.
  select("4.0", "4.3");
  // Row 0 is the chooser, so red is r1 and blue is r2.
  const std::string swatch = *add_highlights_popup + ".colors.r2";
  EXPECT_EQ(gui::option(swatch, "-background"), "blue");
  tk::call({"event", "generate", swatch, "<ButtonRelease-1>"});
  EXPECT_EQ(highlights.back().color, "blue");
}

TEST_F(Highlights, FindPaletteNeedsHighlightsAndListsTheirColours) {
  // Without highlights there is a message and no window.
  do_find_highlights_popup();
  EXPECT_FALSE(palette_open(find_highlights_popup));
  EXPECT_NE(boxes().find("There are no highlights to find."), std::string::npos);
  lay({{"highlight0", "1.0", "1.4", "red"}, {"highlight1", "2.0", "2.4", "blue"}, {"highlight2", "3.0", "3.4", "red"}});
  do_find_highlights_popup();
  gui::pump();
  ASSERT_TRUE(palette_open(find_highlights_popup));
  const std::string frame = *find_highlights_popup + ".colors";
  EXPECT_EQ(tk::call({"grid", "size", frame}), "1 2");
  // The rows start with the first colour, as there is no chooser row above them, and the repeated
  // red gives no third row.
  EXPECT_EQ(gui::option(frame + ".r0", "-background"), "red");
  EXPECT_EQ(gui::option(frame + ".r1", "-background"), "blue");
  EXPECT_EQ(tk::call({"wm", "attributes", *find_highlights_popup, "-topmost"}), "1");
  cursor("1.0");
  // A swatch acts when the button is released: the cursor goes from 1.0 to the end of the first
  // red highlight.
  tk::call({"event", "generate", frame + ".r0", "<ButtonRelease-1>"});
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.4");
}

TEST_F(Highlights, FindPaletteRemembersWhereItWas) {
  lay({{"highlight0", "1.0", "1.4", "red"}});
  // A remembered place wins over the default one beside the main window. The height of 30 is for a
  // single colour row.
  find_hi_x = 300;
  find_hi_y = 200;
  do_find_highlights_popup();
  gui::pump();
  EXPECT_EQ(tk::call({"wm", "geometry", *find_highlights_popup}), "150x30+300+200");
  close_find_highlights();
  EXPECT_FALSE(palette_open(find_highlights_popup));
  EXPECT_TRUE(find_hi_x.has_value());
  // The place stored on closing is compared with the one after reopening, so the window must not
  // creep from one opening to the next.
  const auto x = find_hi_x, y = find_hi_y;
  do_find_highlights_popup();
  gui::pump();
  EXPECT_EQ(find_hi_x, x);
  EXPECT_EQ(find_hi_y, y);
}

TEST_F(Highlights, PaletteOpenOnMacIsLeftAsItIs) {
  lay({{"highlight0", "1.0", "1.4", "red"}});
  platform = "darwin";
  do_group_highlights_popup();
  gui::pump();
  ASSERT_TRUE(palette_open(group_highlights_popup));
  const std::string first = *group_highlights_popup;
  EXPECT_EQ(gui::title(first), "Group Highlights");
  // On Linux a second call closes the palette and builds a new one; on the Mac it leaves the open
  // window, so the path stays the same.
  do_group_highlights_popup();
  EXPECT_EQ(*group_highlights_popup, first);
  std::string grouped;
  highlights_services.group_highlights_by_color = [&](const std::string& c) { grouped = c; };
  tk::call({"event", "generate", first + ".colors.r0", "<ButtonRelease-1>"});
  highlights_services.group_highlights_by_color = nullptr;
  EXPECT_EQ(grouped, "red");
  EXPECT_TRUE(palette_open(group_highlights_popup));
}

TEST_F(Highlights, TclCommandsAreRegistered) {
  for (const char* c : {"delete_highlight", "remove_highlights", "show_hide_highlights",
                        "do_add_highlights_popup", "do_find_highlights_popup",
                        "do_group_highlights_popup", "add_highlight", "find_highlight_by_color"})
    EXPECT_EQ(tk::call({"info", "commands", std::string("::corvane::") + c}),
              std::string("::corvane::") + c);
}

}  // namespace

namespace {

// Lines typed above a highlight move its tag, not its record: Find goes where the tag is now.
TEST_F(Highlights, FindGoesWhereTheHighlightIsNowAfterLinesAbove) {
  lay({{"highlight1", "2.0", "2.6", "red"}});
  tk::call({input_text, "insert", "1.0", "new#1\nnewer#2\n"});
  cursor("1.0");
  EXPECT_EQ(find_highlight_by_color("red"), "break");
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "4.6");
}

}  // namespace
