// The key tables and context menus on real widgets, with the commands of the other subsystems
// stood in for by Tcl procedures that record their calls.
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

class Keys : public gui::GuiTest {
 protected:
  void TearDown() override {
    corvane::platform = "linux";
    for (const char* p : {"linux", "win32", "darwin"})
      for (const corvane::KeyBinding& b : corvane::key_bindings(p))
        if (b.target == corvane::Target::all || b.target == corvane::Target::root)
          tk::call({"bind", b.target == corvane::Target::all ? "all" : ".", b.sequence, ""});
    corvane::input_text.clear();
    corvane::html_frame.clear();
    corvane::input_popup.clear();
    corvane::preview_popup.clear();
    gui::GuiTest::TearDown();
  }
  // Stands in a recording procedure for every command the table binds; `breaking` ones end the
  // event as their real commands do.
  void build(const std::string& platform, const std::vector<std::string>& breaking = {}) {
    gui::clear();
    corvane::platform = platform;
    corvane::root = ".";
    corvane::input_text = ".pane";
    tk::call({"text", corvane::input_text});
    tk::call({"pack", corvane::input_text});
    corvane::html_frame = htmlview::create(".view", 300, 200);
    tk::call({"pack", corvane::html_frame});
    tk::call({"bind", corvane::input_text, "<KeyRelease>", "::corvane::make_dirty %W"});
    tk::eval("set ::calls {}; namespace eval ::corvane {}");
    for (const corvane::KeyBinding& b : corvane::key_bindings(platform)) {
      const std::string name = tk::split_list(b.script)[0];
      // This folder's own handlers are registered again by install_ui and add_popups.
      if (name == "break") continue;
      bool brk = false;
      for (const std::string& n : breaking) brk |= "::corvane::" + n == name;
      tk::call({"proc", name, "args",
                brk ? "lappend ::calls [info level 0]; return -code break"
                    : "lappend ::calls [info level 0]"});
    }
    corvane::install_ui();
    corvane::install_keys();
    gui::pump();
  }
  static std::vector<std::string> calls() { return tk::split_list(*tk::get_var("::calls")); }
  static int count(const std::string& name) {
    int n = 0;
    for (const std::string& c : calls()) n += tk::split_list(c)[0] == "::corvane::" + name;
    return n;
  }
  static void reset() { tk::eval("set ::calls {}"); }
};

TEST_F(Keys, EditPaneBindingThatBreaksRunsOnce) {
  build("linux", {"new_card", "open_file", "enter_pages"});
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  gui::key(corvane::input_text, "k", "Control");
  EXPECT_EQ(count("new_card"), 1);
  gui::key(corvane::input_text, "o", "Control");
  EXPECT_EQ(count("open_file"), 1);
  // A typed ";" goes to enter_pages, and the text widget types nothing.
  gui::type(corvane::input_text, ";");
  EXPECT_EQ(count("enter_pages"), 1);
  EXPECT_EQ(gui::text(corvane::input_text), "");
  // The handler gets the event's widget.
  EXPECT_EQ(tk::split_list(calls()[0]), (std::vector<std::string>{"::corvane::new_card", ".pane"}));
}

TEST_F(Keys, ChordsOnThePaneEndTheEventAndTheMainWindowAnswersTheRest) {
  build("linux");
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  // The pane's own Ctrl+O ends the event even when open_file does not: one open, not two.
  gui::key(corvane::input_text, "o", "Control");
  EXPECT_EQ(count("open_file"), 1);
  reset();
  // Ctrl+F1 is the pane's; the main window's F1 does not open the help as well.
  gui::key(corvane::input_text, "F1", "Control");
  EXPECT_EQ(count("invert_clipboard"), 1);
  EXPECT_EQ(count("show_help"), 0);
  reset();
  // F1 on the main window calls the help without any argument.
  gui::key(corvane::input_text, "F1");
  ASSERT_EQ(count("show_help"), 1);
  EXPECT_EQ(tk::split_list(calls()[0]).size(), 1u);
  reset();
  gui::key(corvane::input_text, "S", "Control-Shift");
  ASSERT_EQ(count("save_as"), 1);
  EXPECT_EQ(tk::split_list(calls()[0]), (std::vector<std::string>{"::corvane::save_as", ""}));
}

TEST_F(Keys, LinuxQuoteKeyQuotesInThePaneThenShowsTheMarksEverywhere) {
  build("linux");
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  gui::key(corvane::input_text, "Q", "Control-Shift");
  EXPECT_EQ(count("do_double_quote"), 1);
  EXPECT_EQ(count("show_hide_created"), 1);
  ASSERT_GE(calls().size(), 2u);
  EXPECT_EQ(tk::split_list(calls()[0])[0], "::corvane::do_double_quote");
  EXPECT_EQ(tk::split_list(calls()[1])[0], "::corvane::show_hide_created");
  // The text's class does nothing with the key.
  EXPECT_EQ(gui::text(corvane::input_text), "");
  reset();
  const std::string preview = htmlview::text_path(corvane::html_frame);
  tk::call({"focus", "-force", preview});
  gui::key(preview, "Q", "Control-Shift");
  EXPECT_EQ(count("do_double_quote"), 0);
  EXPECT_EQ(count("show_hide_created"), 1);
}

TEST_F(Keys, EmphasisKeysCarryTheirKind) {
  build("linux", {"do_emph"});
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  gui::key(corvane::input_text, "i", "Control");
  ASSERT_EQ(count("do_emph"), 1);
  EXPECT_EQ(tk::split_list(calls()[0]),
            (std::vector<std::string>{"::corvane::do_emph", ".pane", "italic"}));
  // The break keeps the text widget's own Ctrl+I from inserting a tab.
  EXPECT_EQ(gui::text(corvane::input_text), "");
}

TEST_F(Keys, SwallowedKeysChangeNothing) {
  build("linux");
  tk::call({corvane::input_text, "insert", "1.0", "apple#12"});
  tk::call({corvane::input_text, "tag", "add", "sel", "1.0", "1.3"});
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  gui::key(corvane::input_text, "slash", "Control");
  gui::key(corvane::input_text, "backslash", "Control");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "sel"), (std::vector<std::string>{"1.0", "1.3"}));
  EXPECT_EQ(gui::text(corvane::input_text), "apple#12");
}

TEST_F(Keys, KeyReleaseGoesToTheTypingAids) {
  build("linux");
  // The typing aids read the key's name, its character, the modifier state and the key code.
  EXPECT_EQ(tk::split_list(tk::call({"bind", corvane::input_text, "<KeyRelease>"})),
            (std::vector<std::string>{"::corvane::handle_keyrelease", "%W", "%K", "%A", "%s",
                                      "%k"}));
}

TEST_F(Keys, PlatformRows) {
  build("linux");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Control-Shift-Key-J>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::input_text, "<Control-Shift-Key-exclam>"}), "");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Control-a>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::input_text, "<FocusOut>"}), "");
  EXPECT_NE(tk::call({"bind", corvane::input_popup, "<FocusOut>"}), "");
  build("win32");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Control-Shift-Key-exclam>"}), "");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Control-Key-quoteright>"}), "");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Control-Key-semicolon>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::input_text, "<Control-a>"}), "");
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<FocusOut>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::input_popup, "<FocusOut>"}), "");
  build("darwin");
  // Command-F6 ends at pluralize: the later row replaces the earlier one.
  EXPECT_NE(tk::call({"bind", corvane::input_text, "<Command-F6>"}).find("pluralize"), std::string::npos);
  EXPECT_NE(tk::call({"bind", ".", "<Command-o>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::input_text, "<Command-o>"}), "");
  EXPECT_NE(tk::call({"bind", "all", "<Command-F8>"}).find("paste_rtl_name"), std::string::npos);
  EXPECT_NE(tk::call({"bind", corvane::html_frame, "<Button-2>"}), "");
  EXPECT_EQ(tk::call({"bind", corvane::html_frame, "<Button-3>"}), "");
}

TEST_F(Keys, ContextMenuEntries) {
  for (const char* p : {"linux", "win32", "darwin"}) {
    build(p);
    const int input_size = std::stoi(tk::call({corvane::input_popup, "index", "end"})) + 1;
    EXPECT_EQ(input_size, std::string(p) == "win32" ? 10 : 9) << p;
    const std::string prefix = std::string(p) == "darwin" ? "Command+" : "Ctrl+";
    EXPECT_EQ(gui::entry_option(corvane::input_popup, "8", "-accelerator"), prefix + "A");
    EXPECT_EQ(gui::entry_option(corvane::input_popup, "5", "-accelerator"), prefix + "Left arrow");
    EXPECT_EQ(gui::entry_option(corvane::preview_popup, "1", "-accelerator"), prefix + "Shift+E");
    EXPECT_EQ(gui::entry_option(corvane::preview_popup, "2", "-label"), "Open in Browser");
    EXPECT_EQ(tk::split_list(gui::entry_option(corvane::preview_popup, "2", "-command")),
              (std::vector<std::string>{"::corvane::open_in_browser"}));
    const std::string button = std::string(p) == "darwin" ? "<Button-2>" : "<Button-3>";
    EXPECT_NE(tk::call({"bind", corvane::input_text, button}).find("input_menu_popup"), std::string::npos);
  }
}

TEST_F(Keys, ContextMenuStatesFollowTheCursor) {
  build("linux");
  tk::call({corvane::input_text, "insert", "1.0", "apple#12\n"});
  tk::call({corvane::input_text, "mark", "set", "insert", "1.6"});
  tk::call({"::corvane::input_menu_popup", corvane::input_text, "50", "50"});
  gui::pump();
  EXPECT_NE(gui::entry_option(corvane::input_popup, "5", "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(corvane::input_popup, "7", "-state"), "disabled");
  tk::call({corvane::input_popup, "unpost"});
  tk::call({corvane::input_text, "mark", "set", "insert", "2.0"});
  tk::call({"::corvane::input_menu_popup", corvane::input_text, "50", "50"});
  gui::pump();
  EXPECT_EQ(gui::entry_option(corvane::input_popup, "5", "-state"), "disabled");
  EXPECT_NE(gui::entry_option(corvane::input_popup, "7", "-state"), "disabled");
  tk::call({corvane::input_popup, "unpost"});
  // On Linux a lost focus takes the menu down; the handler also runs without an event.
  tk::call({"::corvane::hide_input_menu"});
  tk::call({"::corvane::hide_html_menu"});
}

TEST_F(Keys, ScrollKeysMoveTheFocusedView) {
  build("linux");
  std::string page = "<html><body>";
  for (int i = 0; i < 300; ++i) page += "<p>line " + std::to_string(i) + "</p>";
  htmlview::load_html(corvane::html_frame, page + "</body></html>");
  gui::pump();
  const std::string doc = htmlview::text_path(corvane::html_frame);
  tk::call({"focus", "-force", doc});
  gui::pump();
  tk::call({"::corvane::do_end"});
  gui::pump();
  EXPECT_EQ(tk::split_list(tk::call({doc, "yview"}))[1], "1.0");
  tk::call({"::corvane::do_home"});
  EXPECT_EQ(tk::split_list(tk::call({doc, "yview"}))[0], "0.0");
  // The page keys leave the focused document to its text class's own page scrolling, which
  // has run by then; with the focus on the view around it they scroll it themselves.
  tk::call({"::corvane::do_page_down"});
  EXPECT_EQ(tk::split_list(tk::call({doc, "yview"}))[0], "0.0");
  tk::call({"focus", "-force", corvane::html_frame});
  gui::pump();
  tk::call({"::corvane::do_page_down"});
  EXPECT_NE(tk::split_list(tk::call({doc, "yview"}))[0], "0.0");
  // With the focus in the edit pane, End reaches the pane's line-end command; Home does nothing.
  tk::call({"focus", "-force", corvane::input_text});
  gui::pump();
  reset();
  tk::call({"::corvane::do_end"});
  EXPECT_EQ(count("goto_lineend"), 1);
  tk::call({"::corvane::do_home"});
  EXPECT_EQ(calls().size(), 1u);
  // The help test finds no help window and does nothing.
  corvane::ui_services.help_frame = [] { return corvane::opt_str(".nohelp"); };
  tk::call({"focus", "-force", "."});
  tk::call({"::corvane::do_page_up"});
  corvane::ui_services.help_frame = nullptr;
}

}  // namespace
