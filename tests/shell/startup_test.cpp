// Start-up in a real Tk interpreter on the virtual display, in a program folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/shell/temp_dir.h"
#include "widgets/infostrip.h"

namespace {

using namespace shell_test;

// Icons and preview pages are the real ones, whereas default.cfg is a fixture whose style,
// alphabetization and exports differ from the built-in defaults, so a test can tell whether it was
// read.
const fs::path source_data = fs::path(LEXMORA_SOURCE_DIR) / "data";
const fs::path fixtures = fs::path(LEXMORA_SOURCE_DIR) / "tests" / "fixtures" / "shell";

// A program folder holding what start-up reads, and a per-user data folder of its own.
class StartUp : public gui::GuiTest {
 protected:
  // Members are destroyed after TearDown, so the log is closed while the folder it lies in still
  // exists.
  TempDir dir;
  fs::path program;
  fs::path xdg;
  // Empty stands for a variable that was unset as well as for one set to nothing; TearDown unsets
  // it in both cases.
  std::string old_xdg;

  // Prepares the folders but does not start the application, so a test can still remove files, add
  // stale ones or spoil global state before it calls start(). The data folder variable has to be
  // set by then, because the log is opened below it.
  void SetUp() override {
    gui::GuiTest::SetUp();
    program = dir.path / "program";
    xdg = dir.path / "xdg";
    fs::create_directories(program / "Configs" / "default_configs");
    fs::copy(source_data / "icons", program / "icons", fs::copy_options::recursive);
    fs::copy(source_data / "Previews", program / "Previews", fs::copy_options::recursive);
    fs::copy_file(fixtures / "default.cfg", program / "Configs" / "default_configs" / "default.cfg");
    if (const char* x = std::getenv("XDG_DATA_HOME")) old_xdg = x;
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  }

  void TearDown() override {
    // Closed before the base class tears down, so records written from here on no longer go to
    // this test's file.
    corvane::close_log();
    gui::GuiTest::TearDown();
    if (old_xdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
  }

  // The default arguments hold just the program name, so no index is opened and the window is
  // titled "Untitled". The program folder passed here is what my_path must show afterwards.
  void start(const corvane::Argv& argv = std::vector<std::string>{"lexmora"}) {
    corvane::start_up(argv, program.string());
    gui::pump();
  }

  // The log lies under the per-user folder, apart from the program folder that holds the settings,
  // previews and backups.
  fs::path log_file() const { return xdg / "Varnholt" / "logs" / "lexmora.log"; }
  std::string log() const { return read_file(log_file()); }

  std::string status_text() { return gui::option(corvane::status_bar->status_lab, "-text"); }

  // Runs the event loop until cond holds; timers need real time to fire.
  template <class Cond>
  bool wait_for(Cond cond) {
    // Tk's "after 10" only sleeps and runs no events, so each round has to pump as well. 500
    // rounds of 10 ms give a condition at least five seconds before the wait is given up, and the
    // call after the loop returns its final state.
    for (int i = 0; i < 500 && !cond(); ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
    return cond();
  }
};

TEST_F(StartUp, WritesTheFirstLogRecordReadsTheSettingsAndBuildsTheWindow) {
  start();
  // The log's first record names the data folder, which on Linux is the program folder.
  std::regex first("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3} \\[INFO\\] corvane: App directory is: (.*)");
  std::smatch m;
  // The per-user folder is new for each test, so no older records or rotation header can stand
  // above this line.
  std::string head = first_line(log());
  ASSERT_TRUE(std::regex_match(head, m, first)) << head;
  EXPECT_EQ(m[1].str(), program.string());
  EXPECT_EQ(corvane::my_path, program.string());
  EXPECT_EQ(corvane::appdata, program.string());
  EXPECT_NE(log().find("] corvane: Startup at: "), std::string::npos);

  // default.cfg was read over the defaults.
  EXPECT_EQ(corvane::style, "runin");
  EXPECT_EQ(corvane::alpha, "ww");
  EXPECT_FALSE(corvane::open_last);

  EXPECT_EQ(tk::call({"wm", "title", "."}), "Lexmora 2.1 - Untitled");
  EXPECT_EQ(gui::option(".", "-background"), "#ffffff");
  EXPECT_EQ(gui::option(".", "-pady"), "10");
  // The style and alphabetization words stand for the "runin" and "ww" checked above; HTML and
  // EPUB are the exports the fixture leaves switched on.
  EXPECT_EQ(status_text(),
            "Style: Run-in | Alphabetization: Word-by-word | Export: HTML, EPUB | Group: None");
}

// The transliteration of the sort keys is made ready at start-up's first idle moment, so that the
// first preview of an index does not wait for it.
TEST_F(StartUp, SetsUpTheTransliterationOnceTheWindowIsDrawn) {
  // The set-up lasts for the whole process, so the change from not ready to ready can be seen only
  // once. Without the skip, a later run of this test would pass without having shown anything.
  if (text::transliteration_set_up())
    GTEST_SKIP() << "an earlier test of this process set the transliteration up";
  start();
  EXPECT_TRUE(wait_for([] { return text::transliteration_set_up(); }));
}

TEST_F(StartUp, LaysOutThePreviewLeftTheEditPaneRightAndTheStatusBarBelow) {
  start();
  using corvane::html_frame;
  using corvane::input_frame;
  using corvane::input_text;
  // A horizontal paned window lists its panes from left to right, so the order of this list is the
  // layout itself.
  EXPECT_EQ(tk::split_list(tk::call({corvane::panel_frame, "panes"})),
            (std::vector<std::string>{html_frame, input_frame}));
  EXPECT_EQ(tk::call({"winfo", "class", corvane::panel_frame}), "Panedwindow");
  EXPECT_EQ(gui::option(corvane::panel_frame, "-orient"), "horizontal");
  EXPECT_EQ(tk::call({"winfo", "exists", html_frame + ".text"}), "1");
  // The requested sizes are what each widget asks for; unlike the actual ones, they do not depend
  // on the size the window has been given.
  EXPECT_EQ(tk::call({"winfo", "reqwidth", html_frame}), "600");
  EXPECT_EQ(tk::call({"winfo", "reqheight", html_frame}), "650");
  EXPECT_EQ(tk::call({"winfo", "reqwidth", input_frame}), "550");
  EXPECT_EQ(tk::call({"winfo", "reqheight", input_frame}), "600");
  EXPECT_EQ(gui::option(input_frame, "-highlightthickness"), "3");
  EXPECT_EQ(gui::option(input_frame, "-highlightcolor"), "orange");
  EXPECT_EQ(tk::call({"winfo", "class", input_text}), "Text");
  EXPECT_EQ(gui::option(input_text, "-undo"), "1");
  EXPECT_EQ(gui::option(input_text, "-inactiveselectbackground"), "grey");
  EXPECT_EQ(gui::option(input_text, "-insertwidth"), "2");
  // Start-up leaves the keyboard focus on the edit pane's frame.
  EXPECT_EQ(tk::call({"focus", "-lastfor", "."}), input_frame);

  // The panes ask for 600 + 550 = 1150 pixels, so a width of 1200 has room for both side by side.
  tk::call({"wm", "geometry", ".", "1200x800"});
  gui::pump();
  // Tk answers in strings, and as strings "1000" would sort before "28"; the comparisons below
  // need numbers.
  auto num = [](const std::string& what, const std::string& w) {
    return std::stoi(tk::call({"winfo", what, w}));
  };
  EXPECT_LT(num("rootx", html_frame), num("rootx", input_frame));
  std::string bar = corvane::status_bar->path();
  // Top edge plus height is the lower edge of the edit pane, so the bar must begin there or
  // further down.
  EXPECT_GE(num("rooty", bar), num("rooty", input_frame) + num("height", input_frame));
  EXPECT_EQ(num("height", bar), 28);
  // The status bar keeps its height when the window grows; the panes take the rest.
  tk::call({"wm", "geometry", ".", "1200x1000"});
  gui::pump();
  EXPECT_EQ(num("height", bar), 28);

  // Undo works from the first change.
  tk::call({input_text, "insert", "end", "apple#1"});
  EXPECT_EQ(gui::text(input_text), "apple#1");
  tk::call({input_text, "edit", "undo"});
  EXPECT_EQ(gui::text(input_text), "");
}

TEST_F(StartUp, PreparesThePreviewPageAndRemovesOnlyTheStaleUntitledBackup) {
  // The old page differs from blank.html, so the comparison below succeeds only if start-up really
  // overwrote it.
  write_file(program / "Previews" / "__preview.html", "<html><body>old page</body></html>");
  write_file(program / "Backups" / "__untitled.bak", "!lexmora\nstale\n");
  // The removal must go by the exact name: a backup with a time stamp begins the same way but is
  // not the one to delete.
  write_file(program / "Backups" / "__untitled_20260101-120000.bak", "!lexmora\nkept\n");
  start();
  EXPECT_EQ(read_file(program / "Previews" / "__preview.html"),
            read_file(program / "Previews" / "blank.html"));
  EXPECT_FALSE(fs::exists(program / "Backups" / "__untitled.bak"));
  EXPECT_TRUE(fs::exists(program / "Backups" / "__untitled_20260101-120000.bak"));
  // A failed copy is only logged and does not stop start-up, so the log is searched for it here.
  EXPECT_EQ(log().find("main: Error copying file"), std::string::npos);
  // The icon is the default of every later top-level window.
  EXPECT_EQ(tk::call({"image", "width", "::corvane::icon"}), "64");
}

TEST_F(StartUp, AMissingBlankPageIsLoggedAndStartUpGoesOn) {
  // The preview page is copied from blank.html, so removing it makes that copy fail. The failure
  // must end as an error record, with the window still built.
  fs::remove(program / "Previews" / "blank.html");
  start();
  EXPECT_NE(log().find("[ERROR] corvane: main: Error copying file: "), std::string::npos) << log();
  EXPECT_EQ(tk::call({"wm", "title", "."}), "Lexmora 2.1 - Untitled");
}

TEST_F(StartUp, AMissingDefaultConfigurationLeavesTheDefaults) {
  fs::remove(program / "Configs" / "default_configs" / "default.cfg");
  // Set to something other than the default, so "indented" below shows that start-up assigns the
  // defaults itself and does not merely keep an initial value.
  corvane::style = "runin";
  start();
  EXPECT_EQ(corvane::style, "indented");
  // The missing file is not passed over in silence: a message is left for later.
  EXPECT_FALSE(corvane::messages.empty());
  EXPECT_EQ(status_text(),
            "Style: Indented | Alphabetization: Letter-by-letter | Export: Text, HTML, RTF | "
            "Group: None");
}

TEST_F(StartUp, LeavesTheStateOfAnUntitledBlankIndex) {
  // These globals outlive a single start, so they are given values that a blank index must not
  // have. The checks then fail for any of them that start_up does not reset.
  corvane::cur_path = "/tmp/old.lmx";
  corvane::jump_queue = {"insert"};
  corvane::jumps_queued = 1;
  corvane::html_lock = true;
  corvane::edit_dlog = ".edit";
  corvane::highlight_num = 4;
  corvane::preview_style = "page";
  corvane::hilites_showing = false;
  corvane::editing_sorted = true;
  start();
  // An untitled index has no path at all, which is not the same as an empty one.
  EXPECT_FALSE(corvane::cur_path);
  EXPECT_TRUE(corvane::groups.empty());
  EXPECT_TRUE(corvane::highlight_groups.empty());
  EXPECT_TRUE(corvane::highlights.empty());
  EXPECT_TRUE(corvane::date_tags.empty());
  EXPECT_TRUE(corvane::group_ranges.empty());
  EXPECT_TRUE(corvane::jump_queue.empty());
  EXPECT_EQ(corvane::jumps_queued, 0);
  // Both the highlight count and the preview style were spoilt above, so 0 and "alpha" are values
  // start-up has put back.
  EXPECT_EQ(corvane::highlight_num, 0);
  EXPECT_EQ(corvane::preview_style, "alpha");
  EXPECT_TRUE(corvane::hilites_showing);
  for (bool b : {corvane::html_lock, corvane::preview_queued, corvane::editing_group,
                 corvane::editing_sorted, corvane::hide_subs, corvane::hide_subsubs,
                 corvane::hide_locs, corvane::prev_newline})
    EXPECT_FALSE(b);
  EXPECT_FALSE(corvane::edit_dlog);
  // The user dictionary of the spelling language is loaded, here without any words.
  ASSERT_TRUE(corvane::dict_words);
  EXPECT_EQ(corvane::dict_words->lang, "en");
  EXPECT_TRUE(corvane::dict_words->words.empty());
  // No keyboard controller on Linux.
  EXPECT_FALSE(corvane::keyboard);
}

TEST_F(StartUp, AnExceptionInACallbackIsLoggedAtCriticalLevelAndTheLoopGoesOn) {
  start();
  // Stands in for a faulty callback. The exception starts below the Tcl event loop and has to be
  // caught on the way, or it would end the test program.
  tk::command("test_boom", [](const tk::Args&) -> std::string {
    throw std::runtime_error("boom in a callback");
  });
  tk::call({"after", "0", "test_boom"});
  // Queued behind the failing callback, so the variable is set only if the loop survived the
  // exception.
  tk::eval("after 0 {set ::test_after_boom 1}");
  // A Tcl error in a binding script reaches the same hook.
  tk::eval("after 0 {error {tcl trouble}}");
  tk::eval("after 0 {set ::test_after_tcl 1}");
  // Timers that are due fire in the order they were queued, so once the last one has set its
  // variable, the failing ones before it have run too.
  ASSERT_TRUE(wait_for([] { return tk::get_var("test_after_tcl").has_value(); }));
  EXPECT_EQ(tk::get_var("test_after_boom"), "1");
  std::string text = log();
  // The lines between the heading and the exception text are optional: indented ones and ones
  // beginning with "Traceback" are allowed, so the test does not depend on a stack trace being
  // there. The search is not anchored, since other records surround this one.
  std::regex cpp(
      "\\[CRITICAL\\] corvane: Unhandled exception\n(  .*\n|Traceback.*\n)*std::runtime_error: "
      "boom in a callback\n");
  EXPECT_TRUE(std::regex_search(text, cpp)) << text;
  // For a Tcl error the message comes straight after the heading, and the record also holds a line
  // that names it as a TclError.
  EXPECT_NE(text.find("[CRITICAL] corvane: Unhandled exception\ntcl trouble\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("TclError: tcl trouble\n"), std::string::npos) << text;
  // The command is removed so that the throwing callback does not stay behind for later tests.
  tk::delete_command("test_boom");
}

TEST_F(StartUp, ALoadFinishedEventReplaysOneWaitingJumpAndReleasesTheLock) {
  start();
  corvane::html_lock = true;
  // The queue and its counter are separate variables and have to agree: two entries, two jumps
  // waiting.
  corvane::jump_queue = {"insert -1l", "insert"};
  corvane::jumps_queued = 2;
  tk::call({"event", "generate", corvane::html_frame, "<<HtmlLoaded>>"});
  // A generated event is handled before the call returns, so the result can be checked without
  // pumping. Exactly one jump, the oldest, is used up: the queue loses "insert -1l" and the
  // counter goes from 2 to 1.
  EXPECT_EQ(corvane::jump_queue, std::vector<std::string>{"insert"});
  EXPECT_EQ(corvane::jumps_queued, 1);
  // Still locked right after the event: the release comes from a timer.
  EXPECT_TRUE(corvane::html_lock);
  // A jump is still waiting at this point, so the release of the lock does not depend on the queue
  // being empty.
  EXPECT_TRUE(wait_for([] { return !corvane::html_lock; }));

  // A page load with no jump waiting only releases the lock.
  corvane::html_lock = true;
  corvane::jump_queue.clear();
  corvane::jumps_queued = 0;
  tk::call({"event", "generate", corvane::html_frame, "<<HtmlLoaded>>"});
  EXPECT_TRUE(wait_for([] { return !corvane::html_lock; }));
  // The counter must stay at 0 and not fall below it when a page loads with nothing waiting.
  EXPECT_EQ(corvane::jumps_queued, 0);
  EXPECT_TRUE(corvane::jump_queue.empty());
}

// The platform decides the data folder, the preview's lock binding, the edit frame's ring and
// the keyboard controller.
struct PlatformCase {
  const char* platform;
  // True if the data folder is "Lexmora" below APPDATA, false if it is the program folder.
  bool data_under_appdata;
  // Whether the preview frame has a binding for <<HtmlLoaded>>, the event that releases the lock.
  bool lock_bound;
  // The thickness of the focus ring, kept as a string because Tk returns options that way.
  const char* ring;
  bool keyboard;
};

TEST_F(StartUp, FollowsThePlatform) {
  std::vector<PlatformCase> cases = {
      {"linux", false, true, "3", false},
      {"darwin", false, false, "1", true},
      {"win32", true, true, "3", true},
  };
  fs::path windows_appdata = dir.path / "Roaming";
  // Set for all three cases, so the Linux and macOS rounds also show that the variable is ignored
  // there.
  setenv("APPDATA", windows_appdata.c_str(), 1);
  for (const auto& c : cases) {
    // Has to be set before start(), because start_up chooses the folder, the binding and the
    // keyboard controller from it.
    corvane::platform = c.platform;
    start();
    std::string expected_data =
        c.data_under_appdata ? windows_appdata.string() + "/Lexmora" : program.string();
    EXPECT_EQ(corvane::appdata, expected_data) << c.platform;
    EXPECT_EQ(corvane::my_path, program.string()) << c.platform;
    // Asked for without a script, bind returns the bound script, or an empty string if there is
    // none.
    std::string binding = tk::call({"bind", corvane::html_frame, "<<HtmlLoaded>>"});
    EXPECT_EQ(!binding.empty(), c.lock_bound) << c.platform;
    EXPECT_EQ(gui::option(corvane::input_frame, "-highlightthickness"), c.ring) << c.platform;
    EXPECT_EQ(corvane::keyboard.has_value(), c.keyboard) << c.platform;
    EXPECT_EQ(tk::call({"wm", "title", "."}), "Lexmora 2.1 - Untitled") << c.platform;
    // The window is built three times within one test, so the widgets of this round are cleared
    // away before the next.
    gui::clear();
  }
  // The platform is a global that later tests share, and they expect Linux behaviour.
  corvane::platform = "linux";
  unsetenv("APPDATA");
}

TEST(WaitingJumps, OldestFirstAndTheInsertCursorWhenTheQueueRanDry) {
  corvane::jump_queue = {"insert -1l"};
  // The counter is deliberately one ahead of the queue. The first call takes the queued entry, the
  // second finds the queue empty and falls back to "insert", and the third gets nothing because
  // the counter has reached 0.
  corvane::jumps_queued = 2;
  EXPECT_EQ(corvane::take_waiting_jump(), "insert -1l");
  EXPECT_EQ(corvane::take_waiting_jump(), "insert");
  EXPECT_EQ(corvane::jumps_queued, 0);
  EXPECT_FALSE(corvane::take_waiting_jump());
}

// The status line: settings in, words of the status bar out.
struct StatusCase {
  const char* name;
  std::string style, alpha;
  // Pointers to the global switches, so a case can name the exports it wants and the loop can turn
  // on just those.
  std::vector<bool*> exports_on;
  std::string expected_export;
  std::string expected_style, expected_alpha;
};

// Lists the twelve export switches, both for turning them off between cases and for the case that
// has them all on. A new export must be added here too, or its switch would carry over from one
// case to the next.
std::vector<bool*> all_exports() {
  using namespace corvane;
  return {&export_text, &export_html, &export_rtf,    &export_rtfp, &export_cin,    &export_sky8,
          &export_epub, &export_mbk,  &export_tabbed, &export_ind,  &export_idxmgr, &export_quark};
}

// A suite name of its own for the status line; it needs the whole start-up because set_status()
// writes to a live status bar.
class StatusLine : public StartUp {};

TEST_F(StatusLine, ShowsStyleAlphabetizationAndExportsInTableOrder) {
  start();
  using namespace corvane;
  // The switches of a case may be listed in any order: EPUB before HTML still gives "HTML, EPUB".
  // The "unexpected values" case fixes the fallbacks: a style other than "indented" shows as
  // Run-in, and an alphabetization other than "ww" as Letter-by-letter.
  std::vector<StatusCase> cases = {
      {"three", "indented", "ll", {&export_text, &export_html, &export_rtf}, "Text, HTML, RTF",
       "Indented", "Letter-by-letter"},
      {"none", "indented", "ll", {}, "None", "Indented", "Letter-by-letter"},
      {"quark alone", "runin", "ww", {&export_quark}, "QuarkXPress", "Run-in", "Word-by-word"},
      {"no leading comma", "runin", "ll", {&export_epub, &export_html}, "HTML, EPUB", "Run-in",
       "Letter-by-letter"},
      {"unexpected values", "outline", "xx", {&export_idxmgr, &export_rtfp},
       "Plain RTF, Index-Manager", "Run-in", "Letter-by-letter"},
      {"all", "indented", "ww", all_exports(),
       "Text, HTML, RTF, Plain RTF, Cindex, SKY, EPUB, MBK, Tabbed, InDesign, Index-Manager, "
       "QuarkXPress",
       "Indented", "Word-by-word"},
  };
  for (const auto& c : cases) {
    style = c.style;
    alpha = c.alpha;
    // Start-up and the previous case leave switches on, HTML and EPUB from the fixture for
    // example, and they would show up in this case's list.
    for (bool* b : all_exports()) *b = false;
    for (bool* b : c.exports_on) *b = true;
    set_status();
    EXPECT_EQ(status_text(), "Style: " + c.expected_style + " | Alphabetization: " +
                                 c.expected_alpha + " | Export: " + c.expected_export +
                                 " | Group: None")
        << c.name;
  }
}

TEST(StatusLineBeforeStartUp, FailsClearlyWithoutAStatusBar) {
  // An earlier test may have left a bar behind, so it is taken away for the check and put back
  // afterwards.
  auto saved = corvane::status_bar;
  corvane::status_bar.reset();
  EXPECT_THROW(corvane::set_status(), std::logic_error);
  corvane::status_bar = saved;
}

TEST_F(StatusLine, KeepsAShownGroupUnlessAnotherIndexBecomesCurrent) {
  start();
  using corvane::status_bar;
  // The first call found the widget's group empty and showed "None".
  EXPECT_EQ(status_bar->get_group(), "None");
  for (const char* group : {"Fruit", "Editing Fruit", "None"}) {
    status_bar->set_group(group);
    corvane::set_status();
    EXPECT_EQ(status_bar->get_group(), group);
    // With true, the group is dropped whatever it says; without it, as two lines up, any text
    // already shown is kept, even one like "Editing Fruit".
    corvane::set_status(true);
    EXPECT_EQ(status_bar->get_group(), "None");
  }
  // No group and an empty group are treated alike: both are shown as "None".
  status_bar->set_group(std::nullopt);
  corvane::set_status();
  EXPECT_EQ(status_bar->get_group(), "None");
  status_bar->set_group("");
  corvane::set_status();
  EXPECT_EQ(status_bar->get_group(), "None");
}

}  // namespace
