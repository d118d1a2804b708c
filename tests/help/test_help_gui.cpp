// The help window in the running application: building and showing, the history behind Back and
// Forward, the find bar, links, the context menu and opening in the system's browser.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

class Help : public preview_gui::App {
 protected:
  void SetUp() override {
    App::SetUp();
    // A recursive copy creates the Help directory but not its parents, so the program directory
    // must already exist when App::SetUp() returns.
    fs::copy(fs::path(LEXMORA_SOURCE_DIR) / "data" / "Help", dir / "program" / "Help",
             fs::copy_options::recursive);
    // Openers of our own that only write down the address they were given.
    opened = dir / "opened.txt";
    const fs::path opener = dir / "opener.sh";
    // The script appends its first argument as one line, so a test can see how many addresses were
    // opened as well as which. The temporary stream closes at the end of the statement, so the
    // script is complete before it can be run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    old_programs = browser_programs;
    // The first entry does not exist, so an address reaches the log only if opening moves on to
    // the second.
    browser_programs = {(dir / "missing-opener").string(), opener.string()};
  }
  void TearDown() override {
    browser_programs = old_programs;
    if (help_window) tk::try_call({"destroy", *help_window});
    help_window.reset();
    help_history.reset();
    help_popup.clear();
    back_tool.clear();
    fwd_tool.clear();
    App::TearDown();
  }
  std::string manual() const { return (dir / "program" / "Help" / "lexmora_help.html").string(); }
  // The opener runs as a separate process, so the file may appear late. If it never does, the
  // stream fails to open and the result is an empty string, which the comparison in the test then
  // reports.
  std::string opened_text() {
    wait_for([&] { return fs::exists(opened) && fs::file_size(opened) > 0; }, 3000);
    std::ifstream in(opened);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path opened;
  std::vector<std::string> old_programs;
};

TEST_F(Help, MissingManualIsReported) {
  fs::remove_all(dir / "program" / "Help");
  show_help("find");
  EXPECT_NE(boxes().find("-title {Lexmora Help}"), std::string::npos) << boxes();
  EXPECT_NE(boxes().find("could not be found. Perhaps it has been moved?"), std::string::npos);
  // With no manual to show, the window must not be left half built.
  EXPECT_FALSE(help_window);
}

TEST_F(Help, FirstOpeningBuildsTheWindowAtTheTop) {
  show_help();
  gui::pump();
  ASSERT_TRUE(help_window);
  EXPECT_EQ(gui::title(*help_window), "Lexmora Help");
  // The history starts with the top of the manual, although no topic was asked for.
  EXPECT_EQ(*help_history, (std::vector<std::string>{"file:///" + manual() + "#top"}));
  EXPECT_EQ(help_history_ptr, 0);
  EXPECT_EQ(gui::option(back_tool, "-foreground"), icon_off_color);
  // Entry 0 of the popup follows the Back button and entry 1 the Forward button; with a single
  // place in the history there is nothing to go back to.
  EXPECT_EQ(gui::entry_option(help_popup, "0", "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(help_popup, "2", "-state"), "normal");
  EXPECT_NE(htmlview::page_text(help_frame).find("Lexmora Help"), std::string::npos);
  EXPECT_EQ(gui::focus(), *help_window + ".find_frame.find_entry");
}

TEST_F(Help, EveryTopicOfTheDialogsHasItsAnchor) {
  show_help();
  gui::pump();
  // Each id must select something in the page; the id printed on failure names the topic whose
  // anchor is gone.
  for (const char* id : {"top", "index", "general", "alpha", "reference", "export", "spelling",
                         "misc", "newedit", "find", "insdel", "abbrev", "realpha", "function",
                         "editdict", "styles", "groups"})
    EXPECT_FALSE(htmlview::select(help_frame, std::string("#") + id).empty()) << id;
}

TEST_F(Help, HistoryBackAndForward) {
  show_help();
  show_help("find");
  show_help("find");
  show_help("abbrev");
  const std::string base = "file:///" + manual();
  // Four calls leave three places, because showing "find" twice in a row adds it once.
  EXPECT_EQ(*help_history,
            (std::vector<std::string>{base + "#top", base + "#find", base + "#abbrev"}));
  EXPECT_EQ(gui::option(back_tool, "-foreground"), icon_on_color);
  go_back();
  go_back();
  EXPECT_EQ(help_history_ptr, 0);
  EXPECT_EQ(gui::entry_option(help_popup, "0", "-state"), "disabled");
  EXPECT_EQ(gui::entry_option(help_popup, "1", "-state"), "active");
  EXPECT_EQ(gui::option(fwd_tool, "-foreground"), icon_on_color);
  // At the oldest place the Back button loses its click binding as well as its colour, and a
  // further go_back() leaves the pointer at 0.
  EXPECT_EQ(tk::call({"bind", back_tool, "<Button-1>"}), "");
  go_back();
  EXPECT_EQ(help_history_ptr, 0);
  // A new place cuts the places after the pointer.
  add_to_history(base + "#styles");
  // The pointer stood at 0, so "#find" and "#abbrev" are dropped and "#styles" becomes place 1,
  // the newest; go_fwd() then has nowhere to go.
  EXPECT_EQ(*help_history, (std::vector<std::string>{base + "#top", base + "#styles"}));
  EXPECT_EQ(gui::entry_option(help_popup, "1", "-state"), "disabled");
  go_fwd();
  EXPECT_EQ(help_history_ptr, 1);
  // Hiding restarts the history at the top.
  hide_help();
  gui::pump();
  EXPECT_EQ(*help_history, (std::vector<std::string>{base + "#top"}));
  EXPECT_EQ(tk::call({"wm", "state", *help_window}), "withdrawn");
  show_help();
  gui::pump();
  EXPECT_EQ(tk::call({"wm", "state", *help_window}), "normal");
}

TEST_F(Help, HideKeepsTheWindowWithdrawn) {
  show_help();
  // With true as the second argument the topic is still loaded and added to the history, but the
  // window ends up withdrawn.
  show_help("find", true);
  gui::pump();
  EXPECT_EQ(tk::call({"wm", "state", *help_window}), "withdrawn");
  EXPECT_EQ(help_history->back(), "file:///" + manual() + "#find");
}

TEST_F(Help, FindStepsThroughTheOccurrences) {
  show_help();
  gui::pump();
  // The count comes from the view itself, so the test does not depend on how often the manual uses
  // the word. It is counted in lower case and searched in upper case, so the search has to ignore
  // case.
  const int n = htmlview::find(help_frame, "indexes", 1, true);
  ASSERT_GE(n, 1);
  for (int i = 1; i <= n; ++i) do_search_help("INDEXES");
  // The number starts at 1 and grows with each hit: three occurrences would leave it at 4. One
  // search more finds nothing, shows the message and sets it back to 1.
  EXPECT_EQ(help_match_num, n + 1);
  EXPECT_EQ(boxes(), "");
  do_search_help("INDEXES");
  EXPECT_NE(boxes().find("No more results found."), std::string::npos);
  EXPECT_EQ(help_match_num, 1);
  // Any topic shown starts the find again.
  do_search_help("INDEXES");
  // The search just before moved the number on to 2, so the 1 expected below can only come from
  // showing a topic.
  show_help("top");
  EXPECT_EQ(help_match_num, 1);
}

TEST_F(Help, LinksGoToTopicsTheBrowserOrTheView) {
  show_help();
  gui::pump();
  load_new_page("#abbrev");
  EXPECT_EQ(help_history->back(), "file:///" + manual() + "#abbrev");
  // This anchor is an exception: it opens a web address in the browser, so the history must still
  // end with "#abbrev".
  load_new_page("#best");
  EXPECT_EQ(opened_text(), best_practices_url + "\n");
  EXPECT_EQ(help_history->back(), "file:///" + manual() + "#abbrev");
}

TEST_F(Help, OpenInBrowser) {
  // None of these first three calls may open anything. The log is appended to, so an address from
  // one of them would show up as an extra line in the comparison below.
  open_in_browser("url", "");
  open_in_browser("nonsense");
  open_in_browser("commands");
  EXPECT_NE(boxes().find("commands.pdf could not be found"), std::string::npos) << boxes();
  open_in_browser("help");
  EXPECT_EQ(opened_text(), "file://" + manual() + "\n");
  // A blank preview is refused.
  tk::eval("set ::boxes {}");
  open_in_browser();
  EXPECT_NE(boxes().find("The preview pane is blank."), std::string::npos);
  // Without any opener the warning is shown.
  browser_programs = {(dir / "missing-opener").string()};
  // The address itself is valid, so the warning can come only from the lack of a working opener.
  // TearDown() restores the list changed here.
  open_in_browser("url", "https://example.org/");
  EXPECT_NE(boxes().find("Unable to open the preview in the browser."), std::string::npos);
}

TEST_F(Help, PreviewOpensAsItsPageFile) {
  set_cards("apple#1\n");
  do_preview();
  // The preview has to be finished before its page is opened.
  ASSERT_TRUE(idle());
  open_in_browser("preview");
  EXPECT_EQ(opened_text(), "file://" + appdata + "/Previews/__preview.html\n");
}

}  // namespace
