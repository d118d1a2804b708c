// The edit pane's hub, clipboard and undo commands and the sorted view, in the real main window
// on the virtual display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using corvane::input_text;

const fs::path source_data = fs::path(LEXMORA_SOURCE_DIR) / "data";

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The application started in a program folder of its own, with the edit pane's commands.
class EditPane : public gui::GuiTest {
 protected:
  fs::path dir;
  std::string old_xdg;
  int saves = 0;

  void SetUp() override {
    gui::GuiTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "lexmora-editpane-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::create_directories(dir / "program" / "Configs" / "default_configs");
    fs::copy(source_data / "icons", dir / "program" / "icons", fs::copy_options::recursive);
    fs::copy(source_data / "Previews", dir / "program" / "Previews", fs::copy_options::recursive);
    if (const char* x = std::getenv("XDG_DATA_HOME")) old_xdg = x;
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    corvane::start_up(std::vector<std::string>{"lexmora"}, (dir / "program").string());
    // The index-file code's Save would ask for a name for this untitled index; record the call.
    saves = 0;
    corvane::editpane_services.save = [this] { ++saves; };
    corvane::highlights.clear();
    corvane::group_ranges.clear();
    corvane::date_tags.clear();
    corvane::editing_group = false;
    corvane::editing_sorted = false;
    gui::pump();
  }

  void TearDown() override {
    corvane::close_log();
    gui::GuiTest::TearDown();
    if (old_xdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the event loop until cond holds; the preview's timers need real time.
  template <class Cond>
  bool wait_for(Cond cond) {
    for (int i = 0; i < 500 && !cond(); ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
    return cond();
  }

  void set_pane(const std::string& text) {
    tk::call({input_text, "delete", "1.0", "end"});
    tk::call({input_text, "insert", "1.0", text});
    tk::call({input_text, "edit", "reset"});
    tk::call({input_text, "edit", "modified", "0"});
  }
  std::string pane() { return gui::text(input_text); }
  std::string title() { return tk::call({"wm", "title", "."}); }
  std::string clipboard() { return tk::try_call({"clipboard", "get"}).value_or("<none>"); }
  std::string preview_page() { return read_file(corvane::preview_page_path()); }
};

TEST_F(EditPane, TypingACardMarksTheTitleAndThePreviewFollows) {
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled");
  gui::type(input_text, "walrus#12");
  gui::pump();
  EXPECT_EQ(pane(), "walrus#12");
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled*");
  EXPECT_TRUE(wait_for([&] { return preview_page().find("walrus") != std::string::npos; }));
}

TEST_F(EditPane, TheHubShowsThePathAndClearsTheFlagOfAnEmptyPane) {
  corvane::cur_path = "/tmp/books/birds.lmx";
  corvane::type_preview = false;
  set_pane("crow#3");
  corvane::make_dirty(std::nullopt, true, true);
  EXPECT_EQ(title(), "Lexmora 2.1 - /tmp/books/birds.lmx*");

  // Emptied: the flag is read before it is cleared, so "*" goes only at the next call.
  tk::call({input_text, "delete", "1.0", "end"});
  tk::call({input_text, "insert", "1.0", "\n\n"});
  corvane::make_dirty();
  EXPECT_EQ(title(), "Lexmora 2.1 - /tmp/books/birds.lmx*");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "0");
  corvane::make_dirty();
  EXPECT_EQ(title(), "Lexmora 2.1 - /tmp/books/birds.lmx");

  // One blank is content, and the flag stays.
  tk::call({input_text, "insert", "1.0", " "});
  corvane::make_dirty();
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");

  // While a group is edited the title is left alone; Windows shows backslashes.
  tk::call({"wm", "title", ".", "group title"});
  corvane::editing_group = true;
  corvane::make_dirty();
  EXPECT_EQ(title(), "group title");
  corvane::editing_group = false;
  corvane::platform = "win32";
  corvane::make_dirty();
  corvane::platform = "linux";
  EXPECT_EQ(title(), "Lexmora 2.1 - \\tmp\\books\\birds.lmx*");
  corvane::cur_path.reset();
  corvane::type_preview = true;
}

TEST_F(EditPane, UndoAndRedoRestoreTheText) {
  set_pane("");
  // Undo with an empty history changes nothing and shows nothing.
  EXPECT_EQ(corvane::undo(), "break");
  EXPECT_EQ(pane(), "");
  tk::call({input_text, "insert", "end", "heron#4\n"});
  tk::call({input_text, "edit", "separator"});
  tk::call({input_text, "insert", "end", "ibis#5"});
  tk::call({input_text, "edit", "separator"});
  corvane::undo();
  EXPECT_EQ(pane(), "heron#4\n");
  corvane::undo();
  EXPECT_EQ(pane(), "");
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled");
  corvane::redo();
  EXPECT_EQ(pane(), "heron#4\n");
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled*");
  corvane::redo();
  EXPECT_EQ(pane(), "heron#4\nibis#5");
  EXPECT_EQ(corvane::redo(), "break");
  EXPECT_EQ(pane(), "heron#4\nibis#5");
}

TEST_F(EditPane, CutAndPasteWholeCards) {
  set_pane("owl#2\nlark#1\n");
  tk::call({"clipboard", "clear"});
  tk::call({input_text, "tag", "add", "sel", "1.0", "2.0"});
  tk::call({input_text, "mark", "set", "insert", "1.0"});
  EXPECT_EQ(corvane::cut_text(), "break");
  EXPECT_EQ(pane(), "lark#1\n");
  EXPECT_EQ(clipboard(), "owl#2\n");
  // The line of the insert mark carries today's modified mark.
  const auto tags = gui::tags_at(input_text, "1.0");
  EXPECT_NE(std::find(tags.begin(), tags.end(), "modified" + corvane::today_stamp()), tags.end());
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled*");

  tk::call({input_text, "mark", "set", "insert", "end"});
  EXPECT_EQ(corvane::paste_text(), "break");
  EXPECT_EQ(pane(), "lark#1\nowl#2\n");
  // A paste event from another widget changes nothing.
  EXPECT_EQ(corvane::paste_text(std::string(".")), "");
  EXPECT_EQ(pane(), "lark#1\nowl#2\n");

  tk::call({input_text, "tag", "add", "sel", "2.0", "3.0"});
  corvane::copy_text();
  EXPECT_EQ(clipboard(), "owl#2\n");
  EXPECT_EQ(pane(), "lark#1\nowl#2\n");
}

TEST_F(EditPane, SortThenRevertRestoresTheOrderAndTheMarks) {
  set_pane("zebra#1\n\nant#2\n>leg#3\n# a note\nbee#4");
  // A highlight on "ant" and a group on ">leg#3", stored by their pre-sort places.
  corvane::highlights = {{"highlight1", "3.0", "3.3", "yellow"}};
  corvane::group_ranges = {{"group1", "4.0", "4.6"}};
  corvane::autosave_int = "15";
  // ... and laid in the pane, as an opened index has them.
  corvane::groups.put("group1", "Legs");
  tk::call({input_text, "tag", "add", "highlight1", "3.0", "3.3"});
  tk::call({input_text, "tag", "configure", "highlight1", "-background", "yellow"});
  tk::call({input_text, "tag", "add", "group1", "4.0", "4.6"});

  corvane::sort_edit_pane();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(pane(), "ant#2\nant>leg#3\n# a note\nbee#4\nzebra#1\n");
  EXPECT_TRUE(corvane::editing_sorted);
  EXPECT_EQ(corvane::saved_len, 5);
  EXPECT_EQ(corvane::entries_map, (std::map<int, int>{{2, 1}, {3, 2}, {4, 3}, {5, 4}, {1, 5}}));
  EXPECT_EQ(corvane::autosave_int, "0");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "0");
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight1"), std::vector<std::string>{});
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "6.0");
  // Undo right after sorting changes nothing.
  corvane::undo();
  EXPECT_EQ(pane(), "ant#2\nant>leg#3\n# a note\nbee#4\nzebra#1\n");

  // While the view is on, a cut never takes a line break; within one line it cuts to the
  // clipboard.
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "kept"});
  tk::call({input_text, "tag", "add", "sel", "1.0", "2.2"});
  tk::call({"event", "generate", input_text, "<<Cut>>"});
  EXPECT_EQ(pane(), "ant#2\nant>leg#3\n# a note\nbee#4\nzebra#1\n");
  EXPECT_EQ(clipboard(), "kept");
  tk::call({input_text, "tag", "remove", "sel", "1.0", "end"});
  tk::call({input_text, "tag", "add", "sel", "5.5", "5.7"});  // "#1"
  corvane::cut_text();
  EXPECT_EQ(clipboard(), "#1");

  // Correct a card in the view and type a new one on the last line.
  tk::call({input_text, "insert", "5.5", "#11"});
  tk::call({input_text, "insert", "6.0", "yak#9"});
  corvane::revert_edit_pane();
  EXPECT_EQ(pane(), "zebra#11\nant#2\nant>leg#3\n# a note\nbee#4\nyak#9");
  EXPECT_FALSE(corvane::editing_sorted);
  EXPECT_EQ(corvane::autosave_int, "15");
  // The marks are back on the cards they belonged to, past the dropped empty line.
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight1"), (std::vector<std::string>{"2.0", "2.3"}));
  EXPECT_EQ(gui::tag_ranges(input_text, "group1"), (std::vector<std::string>{"3.0", "3.6"}));
  const auto tags = gui::tags_at(input_text, "6.0");
  EXPECT_NE(std::find(tags.begin(), tags.end(), "created" + corvane::today_stamp()), tags.end());

  // Outside the view a cut goes to the clipboard again.
  tk::call({input_text, "tag", "add", "sel", "5.0", "6.0"});
  tk::call({"event", "generate", input_text, "<<Cut>>"});
  EXPECT_EQ(clipboard(), "bee#4\n");
  EXPECT_EQ(pane(), "zebra#11\nant#2\nant>leg#3\n# a note\nyak#9");
}

TEST_F(EditPane, RevertRefusesAViewThatLostLines) {
  set_pane("b#2\na#1\nc#3");
  corvane::sort_edit_pane();
  ASSERT_EQ(pane(), "a#1\nb#2\nc#3\n");
  tk::call({input_text, "delete", "1.0", "3.0"});
  auto& box = gui::answer_dialog("tk_messageBox", "ok");
  corvane::revert_edit_pane();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(pane(), "c#3\n");
  EXPECT_TRUE(corvane::editing_sorted);
  // Saving in sorted form leaves the text as it is and ends the view.
  corvane::revert_edit_pane(std::nullopt, true);
  EXPECT_EQ(pane(), "c#3\n");
  EXPECT_FALSE(corvane::editing_sorted);
}

// Many lines rewritten from one read of their block end as each rewritten on its own: the same
// text, and every tag where the one-line rewrite leaves it, whatever line the tags start on.
TEST_F(EditPane, RewritingManyLinesAtOnceEndsAsOneAtATime) {
  const std::string cards = "apple#12\nfig#3\npear>ripe#9, 40\nplum#7\nquince#12-14\n";
  auto tagged_pane = [&] {
    set_pane(cards);
    for (const char* tag : {"g1", "g2", "highlight4", "syntax", "modified", "t5"})
      tk::call({input_text, "tag", "delete", tag});
    tk::call({input_text, "tag", "add", "g1", "1.0", "3.0"});  // over two whole lines
    tk::call({input_text, "tag", "add", "g2", "3.0", "3.end", "5.0", "5.end"});
    tk::call({input_text, "tag", "add", "highlight4", "3.5", "3.11"});
    tk::call({input_text, "tag", "add", "syntax", "1.5", "1.6", "3.4", "3.5", "3.9", "3.10"});
    tk::call({input_text, "tag", "add", "t5", "1.0", "1.7"});
    tk::call({input_text, "tag", "add", "modified", "4.0", "5.end"});
  };
  const std::vector<std::pair<int, std::string>> changes = {
      {5, "quince#14-16"}, {1, "apple#14"}, {3, "pear>ripe#11, 42"}, {4, "plum#7"}, {2, "fig#5"}};
  auto state = [] { return tk::call({input_text, "dump", "-tag", "-text", "1.0", "end"}); };

  tagged_pane();
  for (int line : {5, 4, 3, 2, 1})
    for (const auto& [l, text] : changes)
      if (l == line) corvane::rewrite_line(l, text);
  const std::string one_at_a_time = state();
  EXPECT_EQ(pane(), "apple#14\nfig#5\npear>ripe#11, 42\nplum#7\nquince#14-16\n");

  tagged_pane();
  corvane::rewrite_lines(changes);
  EXPECT_EQ(state(), one_at_a_time);
  EXPECT_EQ(pane(), "apple#14\nfig#5\npear>ripe#11, 42\nplum#7\nquince#14-16\n");
  // The block may start on a line whose tags began on the lines above it.
  tagged_pane();
  for (int line : {5, 3, 2}) corvane::rewrite_line(line, changes[line == 5 ? 0 : line == 3 ? 2 : 4].second);
  const std::string lower_lines = state();
  tagged_pane();
  corvane::rewrite_lines({{2, "fig#5"}, {3, "pear>ripe#11, 42"}, {5, "quince#14-16"}});
  EXPECT_EQ(state(), lower_lines);
}

TEST_F(EditPane, InterpolateReadsTheLinesAboveInThePane) {
  set_pane("apple#3\n\n#note\n>core#5\nbanana>peel#2");
  EXPECT_EQ(corvane::interpolate(">core#5", "4.3"), "apple>core#5");
  tk::call({input_text, "mark", "set", "insert", "4.2"});
  EXPECT_EQ(corvane::interpolate(">core#5", "insert"), "apple>core#5");
  // The card is about to be written below the banana card.
  EXPECT_EQ(corvane::interpolate(">skin#1", "6.0"), "banana>skin#1");
  EXPECT_EQ(corvane::interpolate(">core#5", "1.0"), std::nullopt);
  EXPECT_THROW(corvane::interpolate(">core#5", "no such index"), tk::error);
}

TEST_F(EditPane, SortingIsRefusedWhileAGroupIsEdited) {
  set_pane("b#2\na#1");
  corvane::editing_group = true;
  auto& box = gui::answer_dialog("tk_messageBox", "ok");
  corvane::sort_edit_pane();
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(pane(), "b#2\na#1");
  EXPECT_FALSE(corvane::editing_sorted);
  corvane::editing_group = false;
}

}  // namespace
