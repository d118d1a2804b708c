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

// Adds nothing to the shared application fixture; a type of its own gives these tests their own
// suite name.
class UiApp : public preview_gui::App {};

TEST_F(UiApp, ToolbarStandsAboveThePanes) {
  ASSERT_FALSE(corvane::toolbar_frame.empty());
  // Tk reports a window's y relative to its parent, so this sum and the y of root_frame compare
  // only while both windows have the same parent. Equality passes: the panes may start right where
  // the bar ends.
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

TEST_F(UiApp, StatisticsAndExportFromTheMenus) {
  // Entries are addressed by position from 0, so one inserted higher in a menu shifts the numbers
  // used here.
  tk::call({corvane::tools_menu, "invoke", "7"});
  gui::pump();
  EXPECT_NE(boxes().find("Statistics"), std::string::npos) << boxes();
  // Empties the recorded boxes so that the next check cannot match text left by the first command.
  tk::eval("set ::boxes {}");
  // Tk ignores invoke on a disabled entry, so the state is forced to normal first.
  tk::call({corvane::file_menu, "entryconfigure", "5", "-state", "normal"});
  tk::call({corvane::file_menu, "invoke", "5"});
  gui::pump();
  EXPECT_NE(boxes().find("Please save the input and try again."), std::string::npos) << boxes();
}

TEST_F(UiApp, CtrlOInThePaneAsksForTheFileOnce) {
  // An empty answer is what Tk returns for a cancelled dialog, so no file gets loaded. The record
  // is held by reference, and its count runs on from 1 to 2 below.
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
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the menu entry opens it.
  std::ofstream(index) << "!lexmora\napple#12\n";
  corvane::populate_recents(index.string());
  ASSERT_EQ(gui::entry_option(corvane::recents_menu, "0", "-label"), index.string());
  tk::call({corvane::recents_menu, "invoke", "0"});
  gui::pump();
  EXPECT_EQ(gui::text(corvane::input_text), "apple#12");
  EXPECT_EQ(corvane::file0, index.string());
  // file0 is global and would otherwise still name this test's file afterwards.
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
  // This entry leaves the sorted view; it is enabled only during that view, hence the state checks
  // before and after.
  tk::call({corvane::view_menu, "invoke", "6"});
  gui::pump();
  EXPECT_FALSE(corvane::editing_sorted);
  EXPECT_NE(gui::entry_option(corvane::file_menu, "2", "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(corvane::view_menu, "6", "-state"), "disabled");
  EXPECT_EQ(gui::option(corvane::open_tool, "-foreground"), "orange");
}

}  // namespace
