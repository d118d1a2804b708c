// The index-file commands in the running application: a real Tk interpreter on the virtual
// display, the program started in a folder of its own, and dialogs answered by scripted commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/tk/tk.h"
#include "tests/files/temp_dir.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace {

using namespace files_test;
namespace fs = std::filesystem;

// The data folder of the source tree. Tests never run on it directly: SetUp copies icons and
// Previews from here into a program folder of the test's own.
const fs::path source_data = fs::path(LEXMORA_SOURCE_DIR) / "data";
// Holds the default.cfg that SetUp installs as the system settings.
const fs::path fixtures = fs::path(LEXMORA_SOURCE_DIR) / "tests" / "fixtures" / "files";

// The value after an option in a dialog call's words.
std::string option_of(const tk::Args& call, const std::string& name) {
  // The search starts after the first word and stops one word before the last, so a name that ends
  // the call has no value and is not read past the end. A missing option gives the same empty
  // string as an option with an empty value.
  for (std::size_t i = 1; i + 1 < call.size(); ++i)
    if (call[i] == name) return call[i + 1];
  return "";
}

// Each test runs the started program on a folder tree of its own: SetUp builds the tree and calls
// start_up on it, the test then calls the commands directly and answers their dialogs through
// gui::answer_dialog. The results are read back from three places: the files on disk, the Tk
// widgets, and the program's global variables such as cur_path, style and autosave_timer. Since
// those globals outlive a test, whatever a test changes there has to be set again by SetUp or put
// back by the test.
class Files : public gui::GuiTest {
 protected:
  TempDir dir;
  // The folder handed to start_up, with Configs, Backups, icons and Previews in it. It lies beside
  // the index files that the tests put straight into dir.
  fs::path program;
  // The value of XDG_DATA_HOME before the test. Empty stands both for a variable that was not set
  // and for one set to nothing; TearDown removes the variable in either case.
  std::string old_xdg;
  // The record of message boxes that shown() reads. A test that changes the answer assigns the new
  // record here as well, and its list of calls starts empty: after a new answer, shown()[0] is the
  // first box since then.
  gui::DialogRecord* boxes = nullptr;

  // The order matters: the base fixture comes first, then the folder tree and the environment, and
  // start_up only when both are in place, because it is given the program folder and works with
  // what it finds there.
  void SetUp() override {
    gui::GuiTest::SetUp();
    program = dir.path / "program";
    fs::create_directories(program / "Configs" / "default_configs");
    fs::create_directories(program / "Backups");
    fs::copy(source_data / "icons", program / "icons", fs::copy_options::recursive);
    fs::copy(source_data / "Previews", program / "Previews", fs::copy_options::recursive);
    fs::copy_file(fixtures / "default.cfg", program / "Configs" / "default_configs" / "default.cfg");
    if (const char* x = std::getenv("XDG_DATA_HOME")) old_xdg = x;
    // Set before start_up, so that a data folder looked up through this variable lies inside the
    // test's own folder and not in the user's home. The last argument, 1, replaces a value that is
    // already there.
    setenv("XDG_DATA_HOME", (dir.path / "xdg").c_str(), 1);
    corvane::platform = "linux";
    corvane::start_up(std::vector<std::string>{"lexmora"}, program.string());
    // The timer id and the length of a minute are globals. The autosave test shortens the minute
    // to 150 ms, so each test begins again with no timer id and a minute of 60000 ms.
    corvane::autosave_timer.clear();
    corvane::autosave_minute_ms = 60000;
    gui::pump();
    // Every box says OK unless a test answers otherwise.
    boxes = &gui::answer_dialog("tk_messageBox", "ok");
  }

  // Undoes SetUp: the log is closed before the base fixture takes its part down, and the timer id
  // is dropped so that the next test does not start with an id from this one.
  void TearDown() override {
    corvane::close_log();
    gui::GuiTest::TearDown();
    corvane::autosave_timer.clear();
    if (old_xdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
  }

  // Writes an index file below dir and returns its full path, the form in which cur_path, the
  // title and the messages are compared. The content goes to disk as given, so a test can leave
  // out the header line or use other line ends.
  std::string index(const std::string& name, const std::string& content) {
    std::string path = dir / name;
    write_file(path, content);
    return path;
  }
  std::string pane() { return gui::text(corvane::input_text); }
  // Asks Tk for the text widget's own modified flag, the state that save, autosave and exit are
  // tested against.
  bool modified() { return tk::call({corvane::input_text, "edit", "modified"}) == "1"; }
  std::string title() { return tk::call({"wm", "title", "."}); }
  // Tk keeps a newline of its own at the end of a text widget, and "end - 1 chars" is the place
  // just before it. With "a#1" in the pane, typing "\nb#2" gives "a#1\nb#2" and no empty line
  // between them. The flag is then set outright, so the pane counts as changed whatever was
  // inserted.
  void type_at_end(const std::string& s) {
    tk::call({corvane::input_text, "insert", "end - 1 chars", s});
    tk::call({corvane::input_text, "edit", "modified", "1"});
  }
  // The titles and texts of the message boxes shown so far.
  std::vector<std::pair<std::string, std::string>> shown() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : boxes->calls) out.push_back({option_of(c, "-title"), option_of(c, "-message")});
    return out;
  }
  // Waits in steps of 10 ms until cond holds. The Tcl command "after 10" only sleeps and runs no
  // events, so the pump behind it is what lets due timers fire. The default of 10000 ms makes at
  // most 1000 rounds; the time spent in the events comes on top. After the loop cond is evaluated
  // once more for the result, so a condition with side effects must bear an extra call.
  template <class Cond>
  bool wait_for(Cond cond, int max_ms = 10000) {
    for (int i = 0; i < max_ms / 10 && !cond(); ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
    return cond();
  }
  // "after info" lists the ids of the handlers still waiting, and with an id it gives that
  // handler's script and kind. The count takes those whose script mentions autosave, so other
  // timers of the program do not disturb it. It reads Tcl's own list and not autosave_timer, and
  // thus also finds a timer whose id the program has lost.
  int pending_autosave_timers() {
    int n = 0;
    for (const std::string& id : tk::split_list(tk::call({"after", "info"}))) {
      auto info = tk::split_list(tk::call({"after", "info", id}));
      if (!info.empty() && info[0].find("autosave") != std::string::npos) ++n;
    }
    return n;
  }
  // Counts the .bak files directly in the folder; the configuration folders beside them have
  // another ending and are not entered. The folder must exist, since directory_iterator throws
  // otherwise.
  int backups_in(const fs::path& folder) {
    int n = 0;
    for (auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".bak") ++n;
    return n;
  }
};

// Runs the whole life of a file: open, save without a change, save after an undone edit, save
// after a real one, then three rounds of reopening. The pane never holds the header line or the
// file's last line end; the save puts both back, which is why the bytes can be compared exactly.
TEST_F(Files, OpenEditSaveAndReopenGiveTheSameTextByteForByte) {
  const std::string original = "!lexmora\na>b#1\nc>d#2\n";
  std::string path = index("book.lmx", original);
  corvane::open_file(std::nullopt, path);
  EXPECT_EQ(corvane::cur_path, path);
  EXPECT_EQ(pane(), "a>b#1\nc>d#2");
  EXPECT_EQ(title(), "Lexmora 2.1 - " + path);
  EXPECT_FALSE(modified());
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.0");

  // Saved without a change: nothing is written.
  auto before = fs::last_write_time(path);
  // A save with the modified flag clear counts as a success. The unchanged time stamp shows that
  // the file was not even rewritten with the same bytes.
  EXPECT_TRUE(corvane::save());
  EXPECT_EQ(fs::last_write_time(path), before);

  // An edit undone still counts as a change: the file comes back the same.
  type_at_end("x");
  // The widget's own newline is the last character, so "end - 2 chars" is the "x" typed just
  // before. The text is the old one again, but the modified flag stays set and the save does
  // write.
  tk::call({corvane::input_text, "delete", "end - 2 chars"});
  EXPECT_TRUE(corvane::save());
  EXPECT_EQ(read_file(path), original);
  EXPECT_FALSE(modified());
  EXPECT_EQ(title(), "Lexmora 2.1 - " + path);

  type_at_end("\ne>f#3");
  EXPECT_TRUE(corvane::save());
  const std::string edited = "!lexmora\na>b#1\nc>d#2\ne>f#3\n";
  EXPECT_EQ(read_file(path), edited);

  corvane::new_file();
  EXPECT_EQ(pane(), "");
  // A newline added or lost by one open and save would pile up over the rounds. New Index has to
  // come before each open, because opening the file that is already open is refused with a message
  // box.
  for (int cycle = 0; cycle < 3; ++cycle) {
    corvane::new_file();
    corvane::open_file(std::nullopt, path);
    EXPECT_EQ(pane(), "a>b#1\nc>d#2\ne>f#3");
    type_at_end(" ");
    tk::call({corvane::input_text, "delete", "end - 2 chars"});
    corvane::save();
    EXPECT_EQ(read_file(path), edited) << "cycle " << cycle;
  }
  // No step above may ask or report anything, as each save had a path to write to and each New
  // Index met a saved pane.
  EXPECT_TRUE(shown().empty());
}

// Each refused file must show exactly one box and leave pane, path and title on the index opened
// first. The pane is not cleared before the new file has been accepted.
TEST_F(Files, BadFilesAreRefusedAndTheOpenIndexStays) {
  std::string good = index("good.lmx", "!lexmora\nkeep>me#1\n");
  corvane::open_file(std::nullopt, good);
  ASSERT_EQ(pane(), "keep>me#1");

  std::string big = dir / "big.lmx";
  // 50 MB stays below the reader's limit of 64 MB, so this file is refused for its missing header
  // line and not for its size.
  write_file(big, std::string(50 * 1024 * 1024, 'x'));
  fs::create_directory(dir.path / "folder.lmx");
  const std::string invalid =
      "This does not appear to be a valid Lexmora input file.\n(Exported files should be opened "
      "with a format-appropriate\n viewer/editor, such as Notepad, MS Word, or a web browser.)";
  struct Case {
    std::string path;
    bool through_dialog;
    std::string title, message;
  };
  // The index() calls run while this list is built, so these files exist before the loop starts.
  // The empty file is a case of its own: reading it does not fail, so its message ends after the
  // path with no reason behind it. A folder given as a path is told apart from a file before any
  // read and gets the same words as a missing file.
  const std::vector<Case> cases = {
      {index("cards.txt", "a>b#1\n"), false, "Open File", invalid},
      {index("bom.lmx", "\xef\xbb\xbf!lexmora\na#1\n"), false, "Open File", invalid},
      {index("empty.lmx", ""), false, "Open File", "Could not open " + dir / "empty.lmx" + ".\n"},
      {big, false, "Open File", invalid},
      {dir / "missing.lmx", false, "Open File",
       "File " + dir / "missing.lmx" + " does not exist. Perhaps it has been moved or deleted."},
      {dir / "folder.lmx", false, "Open File",
       "File " + dir / "folder.lmx" + " does not exist. Perhaps it has been moved or deleted."},
      {good, false, "Open", "This file is already open."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    boxes->calls.clear();
    corvane::open_file(std::nullopt, c.path);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].first, c.title);
    EXPECT_EQ(shown()[0].second, c.message);
    EXPECT_EQ(pane(), "keep>me#1");
    EXPECT_EQ(corvane::cur_path, good);
    EXPECT_EQ(title(), "Lexmora 2.1 - " + good);
  }

  // A folder reached through the dialog cannot be read either way.
  boxes->calls.clear();
  gui::answer_dialog("tk_getOpenFile", dir / "folder.lmx");
  // A path chosen in the dialog goes on to the read itself, so the same folder now gives "Could
  // not open" with the system's reason, not "does not exist".
  corvane::open_file();
  ASSERT_EQ(shown().size(), 1u);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the
  // message begins with this text; the reason after it is checked by one word.
  EXPECT_EQ(shown()[0].second.rfind("Could not open " + dir / "folder.lmx" + ".\n", 0), 0u);
  EXPECT_NE(shown()[0].second.find("directory"), std::string::npos);
  EXPECT_EQ(pane(), "keep>me#1");
}

// The byte E9 alone is not valid UTF-8, so the file is read as ISO 8859-1, where it is the letter
// that UTF-8 writes as C3 A9. The open succeeds, but the failed first reading has to show in the
// log, in a box and in file_problem_text.
TEST_F(Files, Latin1FileOpensAsIso88591AndSaysSo) {
  std::string path = index("latin.lmx", "!lexmora\ncaf\xe9>x#1\n");
  lg::capture(true);
  lg::clear_captured();
  corvane::open_file(std::nullopt, path);
  std::string log = lg::captured();
  lg::capture(false);
  EXPECT_EQ(pane(), "caf\xc3\xa9>x#1");
  EXPECT_NE(log.find("ERROR open_file: Could not open file " + path + " "), std::string::npos);
  // The search goes on one character after the first hit and must find nothing: the failure is
  // logged once, not once for each reading.
  EXPECT_EQ(log.find("open_file: Could not open file", log.find("open_file: Could not open file") + 1),
            std::string::npos);
  // The reading is not silent: a save would write the reinterpreted characters.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Open File");
  EXPECT_NE(shown()[0].second.find("The file " + path + " is not valid UTF-8 text. Line 2 "),
            std::string::npos)
      << shown()[0].second;
  EXPECT_NE(shown()[0].second.find("caf\xc3\xa9>x#1"), std::string::npos);
  EXPECT_NE(corvane::file_problem_text().find("is not valid UTF-8 text"), std::string::npos);
}

TEST_F(Files, AnIndexWithoutConfigurationGetsACopyOfDefaultCfgAndRunsUnderIt) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::style = "indented";  // as the previous index had it
  corvane::date_tags.push_back({"created20200101", "1.0", "2.0"});
  // The open puts the index among the recent files of default.cfg after the copy is made.
  const std::string system = read_file(program / "Configs/default_configs/default.cfg");
  corvane::open_file(std::nullopt, path);
  // The folder and file names come from the index: book.lmx gets book_configs/book.cfg. The copy
  // is equal to the default.cfg read before the open.
  EXPECT_EQ(read_file(dir / "book_configs/book.cfg"), system);
  EXPECT_EQ(corvane::style, "runin") << "the settings of the copy, not the previous index's";
  EXPECT_TRUE(corvane::date_tags.empty());

  corvane::new_file();
  // The second open finds book.cfg in place from the first. The style is spoiled again beforehand,
  // so "runin" can only have come from reading that file.
  corvane::style = "indented";
  corvane::open_file(std::nullopt, path);
  EXPECT_EQ(corvane::style, "runin");
}

TEST_F(Files, ANewerBackupIsOfferedAndOpenedWithItsOwnConfiguration) {
  std::string path = index("book.lmx", "!lexmora\nold#1\n");
  write_file(dir.path / "book_configs" / "book.cfg", "style = runin\n");
  // The backup below is written now, so an index set back by one hour is older than it; that is
  // the condition for the offer.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  std::string bak = (program / "Backups" / "book___2025-03-08_10h00m00s.bak").string();
  write_file(bak, "!lexmora\nnewer#1\n");
  gui::answer_dialog("tk_messageBox", "yes");
  boxes = &gui::answer_dialog("tk_messageBox", "yes");
  corvane::open_file(std::nullopt, path);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Open File");
  EXPECT_EQ(corvane::cur_path, bak);
  EXPECT_EQ(pane(), "newer#1");
  // The backup gets a configuration folder named after itself, filled from the index's own
  // book.cfg and not from default.cfg.
  EXPECT_EQ(read_file(program / "Backups" / "book___2025-03-08_10h00m00s_configs" /
                      "book___2025-03-08_10h00m00s.cfg"),
            "style = runin\n");

  // Saving a backup goes to Save As; cancelling it writes nothing.
  gui::answer_dialog("tk_getSaveFile", "");
  type_at_end("x");
  // The cancelled Save As still gives true here, so the result does not prove that something was
  // written. The check of the backup's bytes below does.
  EXPECT_TRUE(corvane::save());
  EXPECT_EQ(read_file(bak), "!lexmora\nnewer#1\n");
}

// Autosave is one chain: each tick writes a backup if the pane is modified and then sets the next
// timer. The test checks that repeated calls do not start a second chain, that a saved pane stops
// the writing but not the ticks, and that an interval of "0" ends the chain.
TEST_F(Files, AutosaveWritesBackupsWhileModifiedAndKeepsOneTimer) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  // With an interval of "1" a tick now comes every 150 ms instead of every minute. Both values
  // must be set before the first call of autosave, which sets the timer from them.
  corvane::autosave_minute_ms = 150;  // one "minute" of the interval
  corvane::autosave_int = "1";
  // Five calls must leave one timer: a call that did not replace the timer before it would make
  // the count 5.
  for (int i = 0; i < 5; ++i) corvane::autosave();
  EXPECT_EQ(pending_autosave_timers(), 1);
  EXPECT_EQ(backups_in(program / "Backups"), 0);  // nothing to back up yet

  type_at_end("\nb#2");
  corvane::autosave();
  EXPECT_EQ(backups_in(program / "Backups"), 1);
  // The first backup came from the direct call above; further ones can only come from the timer,
  // so reaching three shows that the chain keeps itself going.
  ASSERT_TRUE(wait_for([&] { return backups_in(program / "Backups") >= 3; }));
  EXPECT_EQ(pending_autosave_timers(), 1);
  for (auto& e : fs::directory_iterator(program / "Backups")) {
    EXPECT_EQ(e.path().filename().string().rfind("book___", 0), 0u);
    EXPECT_EQ(read_file(e.path()), "!lexmora\na#1\nb#2\n");
  }

  // Saved: the ticks go on, but write nothing until the next change.
  corvane::save();
  // Clears the folder after the save, so that a backup found later must have been written by a
  // tick on the unmodified pane.
  for (auto& e : fs::directory_iterator(program / "Backups")) fs::remove(e.path());
  // Each new timer has a new id, so the set grows by one with each tick. Four different ids are
  // the one waiting at the start and three set by later ticks, which proves that time has passed
  // without counting on a clock.
  std::set<std::string> ids;
  ASSERT_TRUE(wait_for([&] {
    ids.insert(corvane::autosave_timer);
    return ids.size() >= 4;
  }));
  EXPECT_EQ(backups_in(program / "Backups"), 0);
  EXPECT_EQ(pending_autosave_timers(), 1);

  // Off: a pending tick ends the chain.
  corvane::autosave_int = "0";
  // The timer already waiting is not cancelled; it fires once more, sees the "0" and sets no
  // successor.
  ASSERT_TRUE(wait_for([&] { return pending_autosave_timers() == 0; }));
}

TEST_F(Files, AMissingBackupFolderIsCreatedByTheFirstBackup) {
  corvane::autosave_int = "1";
  // Neither "new" nor "Backups" exists, so both levels have to be made. The folder is given with
  // its closing slash, the form in which a file name is simply added to it.
  corvane::bak_folder = dir / "new/Backups/";
  type_at_end("a#1");
  corvane::autosave();
  EXPECT_EQ(backups_in(dir.path / "new/Backups"), 1);
  EXPECT_EQ(pending_autosave_timers(), 1);
}

TEST_F(Files, AFailedBackupLogsAndStopsTheTimer) {
  corvane::autosave_int = "1";
  // A file where the backup folder should be: the folder cannot be made.
  std::ofstream(dir.path / "no-such-folder") << "x";
  corvane::bak_folder = dir / "no-such-folder/";
  type_at_end("a#1");
  lg::capture(true);
  lg::clear_captured();
  corvane::autosave();
  std::string log = lg::captured();
  lg::capture(false);
  // An index without a path is backed up under the name "untitled", followed by the three
  // underscores that separate the name from the time stamp.
  EXPECT_NE(log.find("ERROR Could not save the backup file: " + dir / "no-such-folder/untitled___"),
            std::string::npos);
  // After a failure no next tick is set, so the same error is not logged again at every interval.
  // The user is not interrupted by a box either.
  EXPECT_EQ(pending_autosave_timers(), 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Files, ExitWithUnsavedChangesAndACancelledSaveAsKeepsRunning) {
  std::string cfg = (program / "Configs/default_configs/default.cfg").string();
  // Kept to show that an exit broken off halfway has not yet written the settings.
  std::string cfg_before = read_file(cfg);
  type_at_end("a>b#1\nc>d#2");
  // "Yes" to the question leads to Save As, since the index has no path, and the empty file name
  // is how Tk reports a cancelled chooser. The cancelled save must cancel the exit too; if it did
  // not, the test process would end here.
  boxes = &gui::answer_dialog("tk_messageBox", "yes");
  auto& save_dialog = gui::answer_dialog("tk_getSaveFile", "");
  corvane::exit();
  // Still here: the process did not end.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save changes");
  EXPECT_EQ(save_dialog.calls.size(), 1u);
  EXPECT_EQ(pane(), "a>b#1\nc>d#2");
  EXPECT_TRUE(modified());
  EXPECT_EQ(read_file(cfg), cfg_before);

  // The same for New, New From Template and Open: nothing of the pane is dropped.
  auto& open_dialog = gui::answer_dialog("tk_getOpenFile", index("other.lmx", "!lexmora\nz#1\n"));
  corvane::new_file();
  corvane::new_from_template();
  corvane::open_file();
  EXPECT_EQ(pane(), "a>b#1\nc>d#2");
  EXPECT_TRUE(modified());
  // The Open command asks about the changes first and stops at the cancelled save, before its own
  // file chooser appears.
  EXPECT_TRUE(open_dialog.calls.empty());

  // Cancel in the question: the same.
  boxes = &gui::answer_dialog("tk_messageBox", "cancel");
  corvane::exit();
  EXPECT_EQ(pane(), "a>b#1\nc>d#2");
}

TEST_F(Files, ExitAfterAFailedWriteKeepsRunning) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  type_at_end("\nb#2");
  fs::remove(path);
  // A folder now stands under the file's name, so the save that the "yes" asks for must fail. The
  // first box is the question, the second the error from the save.
  fs::create_directory(path);
  boxes = &gui::answer_dialog("tk_messageBox", "yes");
  corvane::exit();
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1].first, "Save");
  EXPECT_EQ(pane(), "a#1\nb#2");
}

TEST_F(Files, SaveOverAFolderOfTheSameNameFailsAndKeepsEverything) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  type_at_end("\nb#2");
  fs::remove(path);
  // A file inside makes the folder non-empty, so it cannot be replaced by a rename; its content
  // then shows that nothing was touched.
  write_file(fs::path(path) / "inside.txt", "untouched");
  lg::capture(true);
  lg::clear_captured();
  // A failed write gives false, unlike a save with nothing to write. The pane and the modified
  // flag stay as they were, so the user can still save elsewhere.
  EXPECT_FALSE(corvane::save());
  std::string log = lg::captured();
  lg::capture(false);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save");
  EXPECT_NE(shown()[0].second.find("directory"), std::string::npos);
  EXPECT_NE(shown()[0].second.find("\nUnable to save file ... please click File > Save As and try "
                                   "saving to a different folder."),
            std::string::npos);
  EXPECT_NE(log.find("ERROR save: Could not save file " + path + " "), std::string::npos);
  EXPECT_EQ(pane(), "a#1\nb#2");
  EXPECT_TRUE(modified());
  EXPECT_EQ(read_file(fs::path(path) / "inside.txt"), "untouched");
  // No temporary file is left beside it.
  for (auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Files, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (running_as_root()) GTEST_SKIP() << "the super-user writes into read-only folders";
  fs::create_directory(dir.path / "ro");
  // The index is written before the chmod below takes the write permission from the folder. The
  // file itself stays writable; what fails is putting a new file into the folder, which a
  // replacement by rename needs.
  std::string path = index("ro/book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  type_at_end("\nb#2");
  ::chmod((dir / "ro").c_str(), 0555);
  EXPECT_FALSE(corvane::save());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save");
  EXPECT_EQ(read_file(path), "!lexmora\na#1\n");
  EXPECT_EQ(pane(), "a#1\nb#2");
}

TEST_F(Files, SaveAsNamesTheFileGivesItTheDefaultsAndAsksBeforeReplacing) {
  // A list beside default.cfg, so that the test sees Save As copy the default lists and not just
  // the settings.
  write_file(program / "Configs/default_configs/default.abb", "abbr = abbreviation\n");
  type_at_end("a#1");
  // Chosen without an ending: Save As adds .lmx, and path, title and configuration folder follow
  // the completed name.
  gui::answer_dialog("tk_getSaveFile", dir / "book");
  const std::string system = read_file(program / "Configs/default_configs/default.cfg");
  corvane::save_as();
  std::string path = dir / "book.lmx";
  EXPECT_EQ(corvane::cur_path, path);
  EXPECT_EQ(read_file(path), "!lexmora\na#1\n");
  EXPECT_EQ(title(), "Lexmora 2.1 - " + path);
  EXPECT_FALSE(modified());
  EXPECT_EQ(read_file(dir / "book_configs/book.cfg"), system);
  EXPECT_EQ(read_file(dir / "book_configs/book.abb"), "abbr = abbreviation\n");

  // An untitled index saved as "book" again: book.lmx exists, so the user is asked first.
  corvane::new_file();
  type_at_end("other#1");
  // The chooser was given "book", so it cannot have asked about book.lmx. The program has to ask
  // after adding the ending, and "no" leaves the pane untitled and modified.
  boxes = &gui::answer_dialog("tk_messageBox", "no");
  corvane::save_as();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save As");
  EXPECT_NE(shown()[0].second.find(path), std::string::npos);
  EXPECT_EQ(read_file(path), "!lexmora\na#1\n");
  EXPECT_FALSE(corvane::cur_path.has_value());
  EXPECT_TRUE(modified());
}

// The other file has CR LF line ends and its own header line; the pane must get its cards with
// plain line ends and without the header. They begin on a line of their own although "a>b#1" has
// no line end behind it.
TEST_F(Files, MergeAppendsTheCardsOfAnotherFile) {
  std::string other = index("other.lmx", "!lexmora\r\nc>d#2\r\ne>f#3\r\n");
  type_at_end("a>b#1");
  gui::answer_dialog("tk_getOpenFile", other);
  corvane::merge();
  EXPECT_EQ(pane(), "a>b#1\nc>d#2\ne>f#3");
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "2.0");
  EXPECT_TRUE(modified());
  EXPECT_FALSE(corvane::cur_path.has_value());

  // Refused files change nothing.
  gui::answer_dialog("tk_getOpenFile", index("plain.txt", "x#1\n"));
  corvane::merge();
  gui::answer_dialog("tk_getOpenFile", index("empty.lmx", ""));
  corvane::merge();
  // Both refusals are in the same record, one box each. The empty file is reported as not opened,
  // the text without a header as not valid.
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].second,
            "This does not appear to be a valid Lexmora input file.\nIf this is a Cindex IXML or "
            "SKY Index 8 text file\nyou can import it into Lexmora using File > Import.");
  EXPECT_EQ(shown()[1].second, "Could not open " + dir / "empty.lmx" + ".\n");
  EXPECT_EQ(pane(), "a>b#1\nc>d#2\ne>f#3");
}

TEST_F(Files, MergeIntoAnEmptyPaneOffersToOpen) {
  // Blanks, a tab and line ends count as an empty pane. After "cancel" no file chooser appears and
  // even this white space stays.
  type_at_end(" \t\n\n");
  boxes = &gui::answer_dialog("tk_messageBox", "cancel");
  auto& open_dialog = gui::answer_dialog("tk_getOpenFile", "");
  corvane::merge();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Merge");
  EXPECT_TRUE(open_dialog.calls.empty());
  EXPECT_EQ(pane(), " \t\n\n");
}

TEST_F(Files, NewIndexReturnsToAnUntitledIndexUnderTheSystemSettings) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  // Both values differ from the system's "runin" and "ll", so the checks after New Index show that
  // the settings were really loaded again.
  write_file(dir.path / "book_configs" / "book.cfg", "style = indented\nalpha = ww\n");
  corvane::open_file(std::nullopt, path);
  ASSERT_EQ(corvane::style, "indented");
  // A backup left from an earlier untitled index. New Index removes it, so that it cannot be taken
  // for a backup of the new one.
  write_file(program / "Backups" / "__untitled.bak", "stale");
  corvane::new_file();
  EXPECT_EQ(pane(), "");
  EXPECT_FALSE(corvane::cur_path.has_value());
  EXPECT_EQ(title(), "Lexmora 2.1 - Untitled");
  EXPECT_EQ(corvane::style, "runin");
  EXPECT_EQ(corvane::alpha, "ll");
  EXPECT_FALSE(fs::exists(program / "Backups" / "__untitled.bak"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(Files, TheStartUpOpenComes500MsAfterStartUp) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  char old_cwd[4096];
  ASSERT_TRUE(getcwd(old_cwd, sizeof old_cwd));
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  // The relative name is given while the working folder is dir, and the folder is changed back
  // before the open happens. The name must therefore be made a full path here; resolved 500 ms
  // later, it would point into the wrong folder.
  corvane::schedule_start_open(std::vector<std::string>{"lexmora", "book.lmx"});
  ASSERT_EQ(chdir(old_cwd), 0);
  gui::pump();
  // One round of events directly after the call must not open the file yet; wait_for then lets the
  // timer run out.
  EXPECT_FALSE(corvane::cur_path.has_value());
  ASSERT_TRUE(wait_for([] { return corvane::cur_path.has_value(); }));
  EXPECT_EQ(corvane::cur_path, path);
  EXPECT_EQ(pane(), "a#1");
  EXPECT_TRUE(fs::exists(dir.path / "book_configs" / "book.cfg"));
}

TEST_F(Files, TemplatesCarrySettingsAndListsToANewIndex) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  // Style and alpha can serve any index and go into the template. The recent file, the highlight
  // and the group name belong to this index alone and must not appear in it.
  write_file(dir.path / "book_configs" / "book.cfg",
             "style = indented\nalpha = ww\nfile0 = /x.lmx\nhighlight1 = 1.0 1.3 yellow\n"
             "group_name = g1^One\n");
  write_file(dir.path / "book_configs" / "book.abb", "ed = editor\n");
  corvane::open_file(std::nullopt, path);

  // The chosen ending is replaced: novel.txt becomes novel.lmxt for the settings and novel.abbt
  // for the abbreviations.
  gui::answer_dialog("tk_getSaveFile", dir / "tpl/novel.txt");
  fs::create_directory(dir.path / "tpl");
  corvane::save_as_template();
  EXPECT_EQ(read_file(dir / "tpl/novel.lmxt"), "style = indented\nalpha = ww\n");
  EXPECT_EQ(read_file(dir / "tpl/novel.abbt"), "ed = editor\n");

  corvane::new_file();
  gui::answer_dialog("tk_getOpenFile", dir / "tpl/novel.lmxt");
  // New From Template opens two choosers, the template first and then the name of the new index.
  // Here "second.doc" turns into second.lmx, a file with just the header line, since its pane is
  // empty.
  gui::answer_dialog("tk_getSaveFile", dir / "second.doc");
  corvane::new_from_template();
  std::string second = dir / "second.lmx";
  EXPECT_EQ(corvane::cur_path, second);
  EXPECT_EQ(read_file(second), "!lexmora\n");
  EXPECT_EQ(read_file(dir / "second_configs/second.cfg"), "style = indented\nalpha = ww\n");
  EXPECT_EQ(read_file(dir / "second_configs/second.abb"), "ed = editor\n");
  EXPECT_EQ(corvane::style, "indented");
  EXPECT_EQ(corvane::alpha, "ww");
  EXPECT_EQ(title(), "Lexmora 2.1 - " + second);
  EXPECT_FALSE(modified());
  EXPECT_TRUE(shown().empty());

  // Under a name that turns into an existing index's: asked first; No writes nothing.
  boxes = &gui::answer_dialog("tk_messageBox", "no");
  // The name book.txt becomes book.lmx, which exists. The template chooser still answers with
  // novel.lmxt.
  gui::answer_dialog("tk_getSaveFile", dir / "book.txt");
  corvane::new_from_template();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "New");
  EXPECT_EQ(read_file(path), "!lexmora\na#1\n");
  EXPECT_EQ(corvane::cur_path, second);
}

TEST_F(Files, ApplyingATemplateKeepsTheIndexsGroupAndHighlightLines) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  // The group and highlight lines must outlast the template. The style and the date tag are not
  // kept: they go with the old settings when the template takes their place.
  write_file(dir.path / "book_configs" / "book.cfg",
             "group_name = g1^One\nhighlight1 = 1.0 1.3 yellow\nstyle = indented\n"
             "created20240115 = 1.0 2.0\n");
  corvane::open_file(std::nullopt, path);
  write_file(dir.path / "tpl" / "t.lmxt", "alpha = ww\n# a template");
  gui::answer_dialog("tk_getOpenFile", dir / "tpl/t.lmxt");
  corvane::apply_template();
  // The template's last line has no line end, so one must be added before the kept lines;
  // otherwise group_name would run on behind "# a template" and be lost in the comment.
  EXPECT_EQ(read_file(dir / "book_configs/book.cfg"),
            "alpha = ww\n# a template\ngroup_name = g1^One\nhighlight1 = 1.0 1.3 yellow\n");
  EXPECT_EQ(corvane::alpha, "ww");
  EXPECT_EQ(pane(), "a#1");

  // A chosen file without a template twin: the kept lines still stand once.
  write_file(dir.path / "tpl" / "other.txt", "alpha = ll\n");
  gui::answer_dialog("tk_getOpenFile", dir / "tpl/other.txt");
  corvane::apply_template();
  // The alpha of "ll" from other.txt does not arrive: the file is the same as after the first
  // template, and the kept lines have not been doubled.
  EXPECT_EQ(read_file(dir / "book_configs/book.cfg"),
            "alpha = ww\n# a template\ngroup_name = g1^One\nhighlight1 = 1.0 1.3 yellow\n");
}

TEST_F(Files, DeletingTheBackupsOfTheIndexAsksWithTheirNumber) {
  std::string path = index("garden.lmx", "!lexmora\na#1\n");
  fs::path backups = program / "Backups";
  // Two names belong to garden.lmx. The other two begin with "garden" but not with "garden___", so
  // a looser match would count three or four.
  for (const char* name : {"garden___2025-03-07_09h05m03s.bak", "garden___2025-03-08_10h00m00s.bak",
                           "gardening___2025-03-08_10h00m00s.bak", "garden.bak"})
    write_file(backups / name, "!lexmora\n");
  // Both backups of the index are made older than it, so that the open below does not offer a
  // newer backup and add a box.
  fs::last_write_time(backups / "garden___2025-03-07_09h05m03s.bak",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::last_write_time(backups / "garden___2025-03-08_10h00m00s.bak",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  corvane::open_file(std::nullopt, path);
  boxes = &gui::answer_dialog("tk_messageBox", "yes");
  corvane::delete_backups_for_index();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Delete Backups for Index");
  EXPECT_EQ(shown()[0].second,
            "Please confirm that you want to delete 2 backup(s) for garden.lmx. This action cannot "
            "be undone.");
  // Four files less the two of the index: gardening and garden.bak remain.
  EXPECT_EQ(backups_in(backups), 2);

  boxes = &gui::answer_dialog("tk_messageBox", "no");
  // This command takes the backups of every index, so it counts the two that the first one left.
  // "No" deletes nothing, "yes" empties the folder, and a further call reports that none are left.
  corvane::delete_backups();
  EXPECT_EQ(shown()[0].second,
            "Please confirm that you want to delete 2 backup(s). This action cannot be undone.");
  EXPECT_EQ(backups_in(backups), 2);
  boxes = &gui::answer_dialog("tk_messageBox", "yes");
  corvane::delete_backups();
  EXPECT_EQ(backups_in(backups), 0);
  boxes = &gui::answer_dialog("tk_messageBox", "ok");
  corvane::delete_backups();
  EXPECT_EQ(shown()[0].second, "No backups found.");
}

TEST_F(Files, ADefaultCfgThatCannotBeReadIsNeverEmptiedAtExit) {
  std::string cfg = (program / "Configs/default_configs/default.cfg").string();
  // The byte E9 makes the file invalid as UTF-8. Writing the settings over a file that could not
  // be read would lose its lines, so the program shows a box and leaves the bytes alone.
  write_file(cfg, "style = runin\nbak_folder = /caf\xe9/\n");
  corvane::write_default_config();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Exit");
  EXPECT_EQ(read_file(cfg), "style = runin\nbak_folder = /caf\xe9/\n");

  // A missing file is made from the generated lines.
  fs::remove(cfg);
  corvane::write_default_config();
  // The missing file is reported too, as the second box in the same record, but here there is
  // nothing to lose and a new file is written.
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_NE(read_file(cfg).find("preview_font = "), std::string::npos);
}

TEST_F(Files, AFailedConfigurationCopyIsShownAndTheRestIsNotTried) {
  fs::create_directories(dir.path / "a" / "a_configs");
  fs::create_directories(dir.path / "b" / "b_configs" / "b.abb");  // a folder where a list goes
  // Each file holds its own ending as text, which shows that the right source reached the target.
  for (const char* ext : {"cfg", "abb", "n2a"})
    write_file(dir.path / "a" / "a_configs" / (std::string("a.") + ext), ext);
  corvane::copy_configs(dir / "a/a.lmx", dir / "b/b.lmx");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Lexmora");
  EXPECT_EQ(shown()[0].second.rfind("Lexmora could not copy one or more configuration files.\n", 0),
            0u);
  // The copies run in the order cfg, abb, n2a. The first is done and stays, the second meets the
  // folder named b.abb and fails, and the third is not begun.
  EXPECT_EQ(read_file(dir.path / "b" / "b_configs" / "b.cfg"), "cfg");
  EXPECT_FALSE(fs::exists(dir.path / "b" / "b_configs" / "b.n2a"));
}

TEST_F(Files, TheOpenDialogsOfferTheirFileTypes) {
  auto& open_dialog = gui::answer_dialog("tk_getOpenFile", "");
  corvane::open_file();
  ASSERT_EQ(open_dialog.calls.size(), 1u);
  // Each element is again a Tcl list of a label and a pattern; the braces hold together a label
  // with a blank in it. The order is that of the chooser, with index files first.
  EXPECT_EQ(tk::split_list(option_of(open_dialog.calls[0], "-filetypes")),
            (std::vector<std::string>{"{Index Files} *.lmx", "{Text Files} *.txt",
                                      "{All Files} *.*"}));

  std::string path = index("garden.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  std::string bak = (program / "Backups" / "garden___2025-03-07_09h05m03s.bak").string();
  write_file(bak, "!lexmora\nfrom backup#1\n");
  open_dialog = gui::answer_dialog("tk_getOpenFile", bak);
  corvane::open_backups();
  ASSERT_EQ(open_dialog.calls.size(), 1u);
  EXPECT_EQ(option_of(open_dialog.calls[0], "-title"), "Open Backup");
  EXPECT_EQ(option_of(open_dialog.calls[0], "-initialdir"), corvane::bak_folder);
  // The pattern is built from the name of the open index, so that its own backups are offered
  // first.
  EXPECT_EQ(tk::split_list(option_of(open_dialog.calls[0], "-filetypes"))[0],
            "{Backup Files} garden*.bak");
  EXPECT_EQ(corvane::cur_path, bak);
  EXPECT_EQ(pane(), "from backup#1");
  // The backup's configuration folder holds the copy of its index's.
  EXPECT_TRUE(fs::exists(program / "Backups" / "garden___2025-03-07_09h05m03s_configs" /
                         "garden___2025-03-07_09h05m03s.cfg"));
}

TEST_F(Files, ExitEndsTheProcessWithStatusZero) {
  // In this style googletest starts the test program anew for the child process instead of going
  // on in a plain fork, which is not reliable once threads are running. The exit ends the child;
  // this process checks its status.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(corvane::exit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Files, ExitDuringGroupEditingAsksFirst) {
  corvane::editing_group = true;
  boxes = &gui::answer_dialog("tk_messageBox", "no");
  corvane::exit();
  // Reached because "no" makes exit return. The flag is a global, and left set it would make later
  // tests ask or skip steps.
  corvane::editing_group = false;
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Exit");
}

TEST_F(Files, SaveAsOntoTheCurrentFileSavesAndCopiesNoConfiguration) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  write_file(dir.path / "book_configs" / "book.cfg", "style = runin\n");
  corvane::open_file(std::nullopt, path);
  type_at_end("\nb#2");
  // The chosen file is the open one, so Save As acts as a plain save: no question about replacing,
  // and the configuration is not copied onto itself.
  gui::answer_dialog("tk_getSaveFile", path);
  corvane::save_as();
  EXPECT_EQ(read_file(path), "!lexmora\na#1\nb#2\n");
  EXPECT_EQ(read_file(dir.path / "book_configs" / "book.cfg"), "style = runin\n");
  EXPECT_EQ(corvane::cur_path, path);
  EXPECT_FALSE(modified());
  EXPECT_TRUE(shown().empty());
}

TEST_F(Files, SavingInSortedFormAsksFirst) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  type_at_end("\nb#2");
  corvane::editing_sorted = true;
  boxes = &gui::answer_dialog("tk_messageBox", "no");
  // The "no" stops the save before any write and gives false. The pane stays modified, so the edit
  // is not taken for saved.
  EXPECT_FALSE(corvane::save());
  corvane::editing_sorted = false;
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save As");
  EXPECT_EQ(read_file(path), "!lexmora\na#1\n");
  EXPECT_TRUE(modified());
}

TEST_F(Files, TemplatesNeedAnIndexFile) {
  // Save As Template of an untitled index: told before any dialog.
  auto& save_dialog = gui::answer_dialog("tk_getSaveFile", "");
  corvane::save_as_template();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].first, "Save as Template");
  EXPECT_TRUE(save_dialog.calls.empty());

  // Apply Template with Save As cancelled: no template chooser follows.
  auto& open_dialog = gui::answer_dialog("tk_getOpenFile", "");
  // An untitled index has no configuration file to apply a template to, so Save As comes first:
  // one call of the save chooser, and its cancel ends the command.
  corvane::apply_template();
  EXPECT_EQ(save_dialog.calls.size(), 1u);
  EXPECT_TRUE(open_dialog.calls.empty());
}

TEST_F(Files, ExitWritesTheLoadedDictionaryAndLeavesOneThatFailedToLoad) {
  fs::path dict = program / "Dictionaries" / "lexmora_en.dict";
  // The blanks and the empty line would not survive a rewrite, so equal bytes show that the file
  // was not touched.
  write_file(dict, "  alpha \n\nbeta\n");
  // No value means that no dictionary was loaded. Writing then would replace the user's words with
  // nothing.
  corvane::dict_words.reset();
  corvane::write_user_dictionary();
  EXPECT_EQ(read_file(dict), "  alpha \n\nbeta\n");

  corvane::dict_words = corvane::DictWords{"en", {"alpha", "beta", "gamma"}};
  corvane::write_user_dictionary();
  EXPECT_EQ(read_file(dict), "alpha\nbeta\ngamma\n");

  write_file(dict, "caf\xe9\n");
  // Here an empty list is loaded, but the file on disk is not valid UTF-8, so it is kept as it is.
  // The empty "de" list further down does write, because no file is there yet.
  corvane::dict_words = corvane::DictWords{"en", {}};
  corvane::write_user_dictionary();
  EXPECT_EQ(read_file(dict), "caf\xe9\n");

  // The words go to the file of the language they were loaded for.
  corvane::dict_words = corvane::DictWords{"de", {}};
  corvane::write_user_dictionary();
  EXPECT_TRUE(fs::exists(program / "Dictionaries" / "lexmora_de.dict"));
  EXPECT_EQ(read_file(program / "Dictionaries" / "lexmora_de.dict"), "");
  corvane::dict_words.reset();
  EXPECT_TRUE(shown().empty());
}

}  // namespace

// The document commands as open, save, New Index and New From Template leave them, on stand-in
// menus and glyphs where the real ones are not built.
class DocumentCommands : public Files {
 protected:
  // The program's own widget paths, in the order file, view, tools and save, export, preview.
  // TearDown puts them back by the same positions.
  std::string saved_menus[3], saved_tools[3];

  void SetUp() override {
    Files::SetUp();
    saved_menus[0] = corvane::file_menu;
    saved_menus[1] = corvane::view_menu;
    saved_menus[2] = corvane::tools_menu;
    saved_tools[0] = corvane::save_tool;
    saved_tools[1] = corvane::export_tool;
    saved_tools[2] = corvane::preview_tool;
    // Each menu needs more entries than the highest position the tests read, which is 5 in the
    // first, 1 in the second and 16 in the third.
    corvane::file_menu = make_menu(".doc_file", 11);
    corvane::view_menu = make_menu(".doc_view", 4);
    corvane::tools_menu = make_menu(".doc_tools", 18);
    corvane::save_tool = make_tool(".doc_save");
    corvane::export_tool = make_tool(".doc_export");
    corvane::preview_tool = make_tool(".doc_preview");
  }
  void TearDown() override {
    corvane::file_menu = saved_menus[0];
    corvane::view_menu = saved_menus[1];
    corvane::tools_menu = saved_menus[2];
    corvane::save_tool = saved_tools[0];
    corvane::export_tool = saved_tools[1];
    corvane::preview_tool = saved_tools[2];
    Files::TearDown();
  }
  // Without the tear-off line the first added entry is position 0. With it, each position would be
  // one higher and the numbers in the tests would name the wrong entries.
  static std::string make_menu(const std::string& path, int entries) {
    tk::call({"menu", path, "-tearoff", "0"});
    for (int i = 0; i < entries; ++i)
      tk::call({path, "add", "command", "-label", "entry" + std::to_string(i)});
    return path;
  }
  static std::string make_tool(const std::string& path) {
    tk::call({"text", path});
    return path;
  }
  // Tk keeps one entry of a menu "active" at a time and turns the one before to "normal":
  // both are enabled.
  static std::string state(const std::string& menu, int pos) {
    std::string s = tk::call({menu, "entrycget", std::to_string(pos), "-state"});
    return s == "normal" ? "active" : s;
  }
  // "on" or "off" with the glyph's click, for a compact comparison.
  static std::string tool(const std::string& t) {
    // The colour tells whether the glyph looks enabled, the binding whether a click does anything;
    // both have to agree. A colour that is neither of the two gives "?:", which matches no
    // expected text.
    const std::string colour = tk::call({t, "cget", "-foreground"});
    const std::string click = tk::call({"bind", t, "<Button-1>"});
    return (colour == corvane::icon_on_color ? "on:" : colour == corvane::icon_off_color ? "off:" : "?:") + click;
  }
  // The binding on the main window; an empty result means that the key does nothing.
  static std::string key(const char* sequence) { return tk::call({"bind", ".", sequence}); }
};

TEST_F(DocumentCommands, OpenSwitchesThemOnAndSaveSwitchesSaveOff) {
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  for (int pos : {0, 1, 5}) EXPECT_EQ(state(corvane::file_menu, pos), "active") << pos;
  // Position 3 is Save, which stays off after an open because there is nothing to save yet.
  EXPECT_EQ(state(corvane::file_menu, 3), "disabled");
  EXPECT_EQ(state(corvane::view_menu, 0), "active");
  EXPECT_EQ(state(corvane::view_menu, 1), "active");
  EXPECT_EQ(state(corvane::tools_menu, 16), "active");
  EXPECT_EQ(tool(corvane::save_tool), "off:");
  // Read as "on:" followed by the command ::corvane::export. An enabled glyph carries its command,
  // a disabled one ends after the colon.
  EXPECT_EQ(tool(corvane::export_tool), "on:::corvane::export");
  EXPECT_EQ(tool(corvane::preview_tool), "on:::corvane::do_preview");
  EXPECT_EQ(key("<Control-p>"), "::corvane::do_preview alpha");
  EXPECT_EQ(key("<Control-Shift-Key-P>"), "::corvane::do_preview page");
  EXPECT_EQ(key("<Control-n>"), "::corvane::new_file %W");

  // An edit switches Save on elsewhere; the save itself turns it off again.
  corvane::set_entry_state(corvane::file_menu, 3, true);
  corvane::set_tool_state(corvane::save_tool, true, "::corvane::save");
  type_at_end("b#2\n");
  ASSERT_TRUE(corvane::save());
  EXPECT_EQ(state(corvane::file_menu, 3), "disabled");
  EXPECT_EQ(tool(corvane::save_tool), "off:");
}

TEST_F(DocumentCommands, UrlLocatorsTakePageOrderAndRenumberingAway) {
  std::string path = index("links.lmx", "!lexmora\na#http://x.org\n");
  // The locator style is read from the index's configuration during the open, so the file must
  // exist before it.
  write_file(dir.path / "links_configs" / "links.cfg", "locator_style = url\n");
  corvane::open_file(std::nullopt, path);
  EXPECT_EQ(state(corvane::view_menu, 1), "disabled");
  EXPECT_EQ(state(corvane::tools_menu, 16), "disabled");
  // The key for page order is unbound along with its menu entry, while the preview in alphabetical
  // order keeps its key.
  EXPECT_EQ(key("<Control-Shift-Key-P>"), "");
  EXPECT_EQ(key("<Control-p>"), "::corvane::do_preview alpha");
}

TEST_F(DocumentCommands, NewIndexSwitchesTheDocumentCommandsOff) {
  corvane::open_file(std::nullopt, index("book.lmx", "!lexmora\na#1\n"));
  corvane::new_file();
  for (int pos : {0, 1, 3, 5}) EXPECT_EQ(state(corvane::file_menu, pos), "disabled") << pos;
  EXPECT_EQ(state(corvane::view_menu, 0), "disabled");
  // Page order follows the locator style again, but an empty pane has nothing to preview.
  EXPECT_EQ(state(corvane::view_menu, 1), "disabled");
  // The keys are unbound too; otherwise they would still reach the commands whose menu entries are
  // off.
  for (const char* k : {"<Control-n>", "<Control-s>", "<Control-p>", "<Control-Shift-Key-P>"})
    EXPECT_EQ(key(k), "") << k;
  for (const auto& t : {corvane::save_tool, corvane::export_tool, corvane::preview_tool})
    EXPECT_EQ(tool(t), "off:") << t;
}

TEST_F(DocumentCommands, TheServicesOfLaterFoldersRunInTheirPlaces) {
  std::vector<std::string> calls;
  // The services are global function objects, and the ones set below hold a reference to the local
  // list. They must be put back before the test ends, or a later call would write to a list that
  // is gone.
  corvane::FileServices saved = corvane::file_services;
  corvane::file_services.save_highlights = [&] { calls.push_back("save_highlights"); };
  corvane::file_services.save_groups = [&] { calls.push_back("save_groups"); };
  corvane::file_services.load_dictionary = [&] { calls.push_back("load_dictionary"); };
  corvane::file_services.populate_recents = [&](const std::optional<std::string>& p) {
    calls.push_back("recents " + p.value_or(""));
  };
  corvane::file_services.populate_highlights_menus = [&] { calls.push_back("highlight_menus"); };
  std::string path = index("book.lmx", "!lexmora\na#1\n");
  corvane::open_file(std::nullopt, path);
  // The order is part of the check: the dictionary, then the recent files with the path just
  // opened, then the highlight menus.
  EXPECT_EQ(calls, (std::vector<std::string>{"load_dictionary", "recents " + path,
                                             "highlight_menus"}));
  calls.clear();
  type_at_end("b#2\n");
  corvane::save();
  // The modified pane makes the save do its work, highlights before groups; an unmodified one
  // would write nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"save_highlights", "save_groups"}));
  // No marks are written while a group is edited alone.
  calls.clear();
  corvane::editing_group = true;
  type_at_end("c#3\n");
  corvane::save();
  corvane::editing_group = false;
  EXPECT_EQ(calls, std::vector<std::string>{});
  corvane::file_services = saved;
}
