// The toolbar as each platform builds it, and the commands the sorted view takes away.
#include <set>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/icon_font/icon_font.h"
#include "support/text/text.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

// Builds the menus and the toolbar for a platform given by name, whatever system the tests run on,
// then asks Tk for the options, bindings and packing of the real widgets. Most tests call build
// first and reach the tools through widget paths held in corvane's globals; the tooltip test needs
// only the tool table. Platform, build number and input pane are globals shared with the code
// under test, so TearDown resets them for the next test.
class Toolbar : public gui::GuiTest {
 protected:
  void TearDown() override {
    corvane::platform = "linux";
    corvane::windows_build = 0;
    corvane::input_text.clear();
    gui::GuiTest::TearDown();
  }
  // Clears the window first, so one test can build several times. The platform must be set before
  // the create calls, which depend on it, and a test that needs a windows_build sets it before
  // calling.
  void build(const std::string& platform) {
    gui::clear();
    corvane::platform = platform;
    corvane::root = ".";
    corvane::create_menus();
    corvane::create_toolbar();
    gui::pump();
  }
  // Pack lists slaves in packing order, and the tools are packed with -side left, so index 0 is
  // the leftmost.
  static std::vector<std::string> tools() {
    return tk::split_list(tk::call({"pack", "slaves", corvane::toolbar_frame}));
  }
  static std::string glyph(const std::string& w) { return tk::call({w, "get", "1.0", "1.end"}); }
};

TEST_F(Toolbar, ToolsInOrderWithTheirStartStates) {
  build("linux");
  const std::vector<std::string> packed = tools();
  // ASSERT rather than EXPECT, as the indexes below go up to 25 and would run past a shorter list.
  ASSERT_EQ(packed.size(), 26u);
  EXPECT_EQ(packed[0], corvane::new_index_tool);
  EXPECT_EQ(packed[16], corvane::preview_tool);
  EXPECT_EQ(packed[25], corvane::toolbar_frame + ".exit_tool");
  for (const std::string& w : packed) {
    const bool off = w == corvane::save_tool || w == corvane::export_tool || w == corvane::preview_tool;
    EXPECT_EQ(gui::option(w, "-foreground"), off ? "gray" : "orange") << w;
    EXPECT_EQ(gui::option(w, "-width"), "2") << w;
    EXPECT_EQ(gui::option(w, "-height"), "1") << w;
    // Disabled only stops editing in a text widget; its bindings still fire. Whether a tool is on
    // therefore shows in its colour and bindings, not in -state.
    EXPECT_EQ(gui::option(w, "-state"), "disabled") << w;
    EXPECT_EQ(gui::option(w, "-cursor"), "top_left_arrow") << w;
    EXPECT_EQ(text::length(glyph(w)), 1u) << w;
    // Off tools answer no click at all.
    const std::string bound = tk::call({"bind", w, "<Button-1>"}) +
                              tk::call({"bind", w, "<ButtonRelease-1>"});
    // Some tools act on press and others on release, so both scripts are joined: the result is
    // empty only if neither event is bound.
    EXPECT_EQ(bound.empty(), off) << w << " " << bound;
  }
  EXPECT_EQ(glyph(corvane::new_index_tool), corvane::shown_glyph(0xEA40));
  EXPECT_EQ(glyph(corvane::preview_tool), corvane::shown_glyph(0xED0C));
  // Release tools and press tools.
  EXPECT_NE(tk::call({"bind", corvane::toolbar_frame + ".find_tool", "<ButtonRelease-1>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::toolbar_frame + ".find_tool", "<Button-1>"}), "");
  // The script is a Tcl list, compared word by word; its empty second word has to survive as an
  // argument of its own.
  EXPECT_EQ(tk::split_list(tk::call({"bind", corvane::bold_tool, "<Button-1>"})),
            (std::vector<std::string>{"::corvane::do_emph", "", "bold"}));
  EXPECT_EQ(tk::split_list(tk::call({"bind", corvane::settings_tool, "<ButtonRelease-1>"})),
            (std::vector<std::string>{"::corvane::do_options"}));
  EXPECT_EQ(tk::split_list(tk::call({"bind", corvane::open_tool, "<Button-1>"})),
            (std::vector<std::string>{"::corvane::open_file", ""}));
}

// Without the icon font every tool shows a symbol of the common font, one of its own, and the
// font is asked for by name only when it is there.
TEST_F(Toolbar, MissingIconFontGetsStandInSymbols) {
  build("linux");
  const std::string family = tk::split_list(gui::option(corvane::cut_tool, "-font"))[0];
  EXPECT_EQ(family, corvane::icon_font_installed ? icon_font::family : icon_font::stand_in_family);
  std::set<char32_t> seen;
  for (const corvane::Tool& t : corvane::toolbar_tools("linux", 0)) {
    const char32_t symbol = icon_font::stand_in(t.glyph);
    EXPECT_FALSE(symbol >= 0xE000 && symbol <= 0xF8FF) << std::hex << static_cast<unsigned>(t.glyph);
    EXPECT_TRUE(seen.insert(symbol).second)
        << std::hex << static_cast<unsigned>(t.glyph) << " shares its symbol";
  }
}

TEST_F(Toolbar, PackGapsAndPlace) {
  build("linux");
  const std::vector<std::string> packed = tools();
  std::vector<std::string> gaps;
  for (const std::string& w : packed) {
    const std::string info = tk::call({"pack", "info", w});
    const auto l = tk::split_list(info);
    for (std::size_t i = 0; i + 1 < l.size(); i += 2)
      if (l[i] == "-padx") gaps.push_back(l[i + 1]);
    EXPECT_NE(info.find("-side left"), std::string::npos);
  }
  // "5 0" means 5 on the left and none on the right. A gap of 20 sets groups apart: preview, at
  // index 16, has one before it and the tool at 17 has another, so preview stands alone.
  EXPECT_EQ(gaps, (std::vector<std::string>{"5 0", "0", "0", "0", "0", "0", "20 0", "0", "0",
                                            "0", "0", "0", "0", "0", "20 0", "0", "20 0", "20 0",
                                            "0", "0", "0", "0", "20 0", "0", "5 0", "0"}));
  const std::string bar = tk::call({"pack", "info", corvane::toolbar_frame});
  EXPECT_NE(bar.find("-anchor w"), std::string::npos);
  EXPECT_NE(bar.find("-pady {0 7}"), std::string::npos);
}

TEST_F(Toolbar, PlatformVariants) {
  // The spell tool's glyph depends on this number: U+F87B at 22631, U+E73A at 19045.
  corvane::windows_build = 22631;
  build("win32");
  EXPECT_EQ(gui::option(corvane::cut_tool, "-width"), "3");
  EXPECT_EQ(glyph(corvane::preview_tool), corvane::shown_glyph(0xF19D));
  EXPECT_EQ(glyph(corvane::toolbar_frame + ".spell_tool"), corvane::shown_glyph(0xF87B));
  corvane::windows_build = 19045;
  build("win32");
  EXPECT_EQ(glyph(corvane::toolbar_frame + ".spell_tool"), corvane::shown_glyph(0xE73A));
  build("darwin");
  EXPECT_EQ(gui::option(corvane::cut_tool, "-background"), "white");
  EXPECT_EQ(glyph(corvane::toolbar_frame + ".spell_tool"), corvane::shown_glyph(0xE73A));
}

TEST_F(Toolbar, TooltipTexts) {
  // Finds a tool by its handle or its local name. A name in no row gives "?", which no expected
  // text equals.
  auto tip = [](const std::string& platform, const std::string& name) {
    for (const corvane::Tool& t : corvane::toolbar_tools(platform, 0))
      if (t.handle == name || t.local_name == name) return t.tooltip;
    return std::string("?");
  };
  EXPECT_EQ(tip("win32", "settings_tool"), "\u00a0Settings\u00a0");
  EXPECT_EQ(tip("linux", "settings_tool"), "Preferences");
  EXPECT_EQ(tip("linux", "help_tool"), "Lexmora Help");
  EXPECT_EQ(tip("darwin", "exit_tool"), "Quit");
  EXPECT_EQ(tip("win32", "exit_tool"), "\u00a0Exit\u00a0");
  EXPECT_EQ(tip("linux", "italic_tool"), "Italics");
}

TEST_F(Toolbar, TypingNeverChangesAGlyph) {
  build("linux");
  const std::string before = glyph(corvane::cut_tool);
  tk::call({"focus", "-force", corvane::cut_tool});
  gui::type(corvane::cut_tool, "ab");
  gui::key(corvane::cut_tool, "BackSpace");
  EXPECT_EQ(glyph(corvane::cut_tool), before);
}

TEST_F(Toolbar, SwitchingOffAndOnRestoresTheClick) {
  build("linux");
  const std::string script = tk::call({"bind", corvane::styles_tool, "<ButtonRelease-1>"});
  corvane::set_sorted_commands(false);
  EXPECT_EQ(gui::option(corvane::styles_tool, "-foreground"), "gray");
  EXPECT_EQ(tk::call({"bind", corvane::styles_tool, "<ButtonRelease-1>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::highlight_tool, "<ButtonRelease-1>"}), "");
  corvane::set_sorted_commands(true);
  EXPECT_EQ(gui::option(corvane::styles_tool, "-foreground"), "orange");
  EXPECT_EQ(tk::call({"bind", corvane::styles_tool, "<ButtonRelease-1>"}), script);
  EXPECT_NE(tk::call({"bind", corvane::highlight_tool, "<ButtonRelease-1>"}), "");
}

TEST_F(Toolbar, SortedViewTakesItsCommandsAway) {
  for (const char* p : {"linux", "win32", "darwin"}) {
    build(p);
    corvane::input_text = ".pane";
    // The pane must exist before the switch, which changes bindings on it. Creating .pane again in
    // the next round works only because build clears the window.
    tk::call({"text", corvane::input_text});
    auto state = [](const std::string& m, int i) { return gui::entry_option(m, std::to_string(i), "-state"); };
    corvane::set_sorted_commands(false);
    const int close = corvane::close_file_position(), recents = corvane::recent_files_position();
    for (int i : {0, 1, 2, 6, 7, 8, close, recents})
      EXPECT_EQ(state(corvane::file_menu, i), "disabled") << p << " file " << i;
    EXPECT_NE(state(corvane::file_menu, 4), "disabled") << p;
    if (std::string(p) != "darwin") EXPECT_NE(state(corvane::file_menu, close + 1), "disabled") << p;
    // Entries 5 and 6 take turns: in the sorted view 5 is off and 6 on, and after the return 6 is
    // off.
    EXPECT_EQ(state(corvane::view_menu, 5), "disabled");
    EXPECT_NE(state(corvane::view_menu, 6), "disabled");
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(state(corvane::groups_menu, i), "disabled");
    // On darwin the entry sits one place earlier. The entry after it must stay usable, which
    // catches an index that is off by one.
    const int last_config = std::string(p) == "darwin" ? 3 : 4;
    EXPECT_EQ(state(corvane::config_menu, last_config), "disabled") << p;
    EXPECT_NE(state(corvane::config_menu, last_config + 1), "disabled") << p;
    EXPECT_EQ(tk::call({"bind", corvane::input_text, "<Shift-F7>"}), "");
    EXPECT_EQ(gui::option(corvane::open_tool, "-foreground"), "gray");

    corvane::set_sorted_commands(true);
    for (int i : {0, 1, 2, 6, 7, 8, close, recents})
      EXPECT_NE(state(corvane::file_menu, i), "disabled") << p << " file " << i;
    EXPECT_EQ(state(corvane::view_menu, 6), "disabled");
    EXPECT_NE(tk::call({"bind", corvane::input_text, "<Shift-F7>"}).find("delete_highlight"),
              std::string::npos);
    if (std::string(p) != "darwin")
      EXPECT_NE(tk::call({"bind", ".", "<Control-Key-o>"}).find("open_file"), std::string::npos);
    EXPECT_EQ(gui::option(corvane::open_tool, "-foreground"), "orange");
  }
  // These bindings belong to the main window, not to a toolbar widget, so they are removed by
  // hand; in Tk an empty script deletes a binding. <Control-o> is the same event as the
  // <Control-Key-o> read above.
  for (const char* seq : {"<Control-n>", "<Control-o>", "<Control-Shift-O>", "<Command-o>", "<Command-Shift-O>"})
    tk::call({"bind", ".", seq, ""});
}

}  // namespace
