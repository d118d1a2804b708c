// The menus, toolbar and keys in the started application, driving the commands that exist.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/preview/gui_app.h"

namespace {

class UiApp : public preview_gui::App {};

TEST_F(UiApp, ToolbarStandsAboveThePanes) {
  ASSERT_FALSE(corvane::toolbar_frame.empty());
  const int bar_bottom = std::stoi(tk::call({"winfo", "y", corvane::toolbar_frame})) +
                         std::stoi(tk::call({"winfo", "height", corvane::toolbar_frame}));
  EXPECT_LE(bar_bottom, std::stoi(tk::call({"winfo", "y", corvane::root_frame})));
  EXPECT_EQ(tk::call({"winfo", "ismapped", corvane::save_tool}), "1");
  EXPECT_FALSE(tk::call({".", "cget", "-menu"}).empty());
}

TEST_F(UiApp, HooksAreFilled) {
  EXPECT_EQ(corvane::editpane_services.paste_tool, corvane::paste_tool);
  EXPECT_TRUE(corvane::editpane_services.disable_sorted_commands);
  EXPECT_TRUE(corvane::editpane_services.enable_sorted_commands);
  EXPECT_TRUE(corvane::file_services.populate_recents);
  EXPECT_EQ(gui::entry_option(corvane::recents_menu, "0", "-label"), "(No recent files)");
}

// Every command that a menu entry, a toolbar glyph, a key or a context menu runs exists, so no
// click or key ends in an error.
std::vector<std::string> menu_commands(const std::string& menu) {
  std::vector<std::string> out;
  const std::string last = tk::call({menu, "index", "end"});
  if (last == "none") return out;
  for (int i = 0; i <= std::stoi(last); ++i) {
    const std::string pos = std::to_string(i);
    const std::string type = tk::call({menu, "type", pos});
    if (type == "cascade") {
      const std::string sub = tk::call({menu, "entrycget", pos, "-menu"});
      if (!sub.empty())
        for (const std::string& c : menu_commands(sub)) out.push_back(c);
    } else if (type == "command" || type == "checkbutton" || type == "radiobutton") {
      out.push_back(tk::call({menu, "entrycget", pos, "-command"}));
    }
  }
  return out;
}

std::vector<std::string> bound_scripts(const std::string& target) {
  std::vector<std::string> out;
  for (const std::string& seq : tk::split_list(tk::call({"bind", target})))
    out.push_back(tk::call({"bind", target, seq}));
  return out;
}

TEST_F(UiApp, EveryMenuToolAndKeyCommandIsRegistered) {
  std::vector<std::string> scripts = menu_commands(tk::call({".", "cget", "-menu"}));
  for (const std::string& popup : {corvane::input_popup, corvane::preview_popup})
    for (const std::string& c : menu_commands(popup)) scripts.push_back(c);
  for (const std::string& target : {std::string("."), std::string("all"), corvane::input_text,
                                    corvane::html_frame})
    for (const std::string& c : bound_scripts(target)) scripts.push_back(c);
  for (const std::string& tool : tk::split_list(tk::call({"winfo", "children", corvane::toolbar_frame})))
    for (const std::string& c : bound_scripts(tool)) scripts.push_back(c);
  for (const char* p : {"win32", "darwin", "linux"})
    for (const corvane::KeyBinding& b : corvane::key_bindings(p)) scripts.push_back(b.script);
  int checked = 0;
  for (const std::string& script : scripts) {
    const std::vector<std::string> words = tk::split_list(script);
    if (words.empty() || words[0].rfind("::corvane::", 0) != 0) continue;
    ++checked;
    EXPECT_FALSE(tk::call({"info", "commands", words[0]}).empty()) << script;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(UiApp, StatisticsAndExportFromTheMenus) {
  tk::call({corvane::tools_menu, "invoke", "7"});
  gui::pump();
  EXPECT_NE(boxes().find("Statistics"), std::string::npos) << boxes();
  tk::eval("set ::boxes {}");
  tk::call({corvane::file_menu, "entryconfigure", "5", "-state", "normal"});
  tk::call({corvane::file_menu, "invoke", "5"});
  gui::pump();
  EXPECT_NE(boxes().find("Please save the input and try again."), std::string::npos) << boxes();
}

TEST_F(UiApp, CtrlOInThePaneAsksForTheFileOnce) {
  gui::DialogRecord& asked = gui::answer_dialog("tk_getOpenFile", "");
  ASSERT_TRUE(wait_for([] { return tk::call({"winfo", "viewable", corvane::input_text}) == "1"; }));
  tk::call({"focus", "-force", corvane::input_text});
  ASSERT_TRUE(wait_for([] { return gui::focus() == corvane::input_text; }));
  gui::key(corvane::input_text, "o", "Control");
  gui::pump();
  EXPECT_EQ(asked.calls.size(), 1u);
  // The File menu's Open... asks the same way.
  tk::call({corvane::file_menu, "invoke", "2"});
  EXPECT_EQ(asked.calls.size(), 2u);
}

TEST_F(UiApp, RecentEntryOpensItsFile) {
  const std::filesystem::path index = dir / "book.lmx";
  std::ofstream(index) << "!lexmora\napple#12\n";
  corvane::populate_recents(index.string());
  ASSERT_EQ(gui::entry_option(corvane::recents_menu, "0", "-label"), index.string());
  tk::call({corvane::recents_menu, "invoke", "0"});
  gui::pump();
  EXPECT_EQ(gui::text(corvane::input_text), "apple#12");
  EXPECT_EQ(corvane::file0, index.string());
  corvane::file0.reset();
}

TEST_F(UiApp, SortedViewSwitchesTheMenus) {
  gui::answer_dialog("tk_getSaveFile", "");
  set_cards("pear#2\napple#1\n");
  tk::call({corvane::view_menu, "invoke", "5"});
  gui::pump();
  ASSERT_TRUE(corvane::editing_sorted);
  EXPECT_EQ(gui::entry_option(corvane::file_menu, "2", "-state"), "disabled");
  EXPECT_NE(gui::entry_option(corvane::view_menu, "6", "-state"), "disabled");
  EXPECT_EQ(gui::option(corvane::open_tool, "-foreground"), "gray");
  tk::call({corvane::view_menu, "invoke", "6"});
  gui::pump();
  EXPECT_FALSE(corvane::editing_sorted);
  EXPECT_NE(gui::entry_option(corvane::file_menu, "2", "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(corvane::view_menu, "6", "-state"), "disabled");
  EXPECT_EQ(gui::option(corvane::open_tool, "-foreground"), "orange");
}

}  // namespace
