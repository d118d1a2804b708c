// The Import command in a real Tk interpreter: the save question, the open dialog, the readers'
// boxes and the edit pane after an import (or after a refusal, untouched).
#include <filesystem>
#include <fstream>

#include "corvane/interchange/interchange.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace corvane::testing {
namespace {

// Runs do_import in a live interpreter and checks what it leaves in three places: the text of the
// pane, cur_path and a log of the services it called. SetUp installs an unmodified pane with one
// old card and replaces import_services with lambdas that append to calls, so a test can compare
// the order of the steps as well as their presence. A test scripts the Tk dialogs with
// gui::answer_dialog, puts its input on disk with file(), and then starts the import. The answers
// must be in place first, because do_import asks its questions while it runs.
class ImportTk : public gui::GuiTest {
 protected:
  void SetUp() override {
    gui::GuiTest::SetUp();
    set_defaults();
    std::string templ = (std::filesystem::temp_directory_path() / "import_tk_XXXXXX").string();
    // mkdtemp overwrites the X's of its argument with the name it chose, so it needs the writable
    // buffer of templ.
    dir_ = mkdtemp(templ.data());
    tk::call({"text", ".pane", "-undo", "1"});
    input_text = ".pane";
    tk::call({input_text, "insert", "1.0", "Old#1\n"});
    tk::call({input_text, "edit", "separator"});
    // The insert above set the modified flag. Clearing it last lets tests start from a clean pane,
    // where no save question is due, while the insert stays on the undo stack for can_undo to
    // find.
    tk::call({input_text, "edit", "modified", "0"});
    cur_path = "/old/index.lex";
    calls.clear();
    // As the real save: one that writes the index clears the pane's modified flag, and one
    // that hands an untitled index to Save As says no even when Save As wrote it.
    import_services.save = [this] {
      calls.push_back("save");
      if (save_writes) tk::call({input_text, "edit", "modified", "0"});
      return save_succeeds;
    };
    import_services.open_file = [this](const std::string& p) { calls.push_back("open_file " + p); };
    import_services.make_dirty = [this] { calls.push_back("make_dirty"); };
    import_services.do_color_syntax = [this] { calls.push_back("do_color_syntax"); };
    import_services.do_preview = [this](bool s) { calls.push_back(s ? "preview suppressed" : "preview"); };
    import_services.do_validate = [this] { calls.push_back("do_validate"); };
  }
  void TearDown() override {
    // The lambdas hold a pointer to this fixture, so they are dropped before it goes away.
    import_services = {};
    cur_path.reset();
    std::filesystem::remove_all(dir_);
    gui::GuiTest::TearDown();
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string p = (dir_ / name).string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is returned. Binary mode keeps the line ends as given.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string pane() { return gui::text(input_text); }
  bool modified() { return tk::call({input_text, "edit", "modified"}) == "1"; }
  // Tk reports an error when there is nothing to undo, and the outcome of the call is the answer.
  // A successful call really changes the pane, so check pane() and modified() before it.
  bool can_undo() { return tk::try_call({input_text, "edit", "undo"}).has_value(); }

  std::filesystem::path dir_;
  std::vector<std::string> calls;
  // The return value of the save service; save_writes decides separately whether it clears the
  // modified flag. Kept apart, they can describe a save that wrote the index and still returned
  // false.
  bool save_succeeds = true;
  bool save_writes = true;
};

TEST_F(ImportTk, CleanImportReplacesThePane) {
  gui::DialogRecord& open = gui::answer_dialog("tk_getOpenFile", file("INDEX.TXT", "Apples, 3\n\tred, 5\n"));
  gui::DialogRecord& box = gui::answer_dialog("tk_messageBox", "ok");
  do_import();
  // The tab-indented line becomes a subheading of the line above it, so "red" comes out as
  // Apples>red.
  EXPECT_EQ(pane(), "Apples#3\nApples>red#5\n");
  EXPECT_TRUE(modified());
  EXPECT_FALSE(can_undo());
  EXPECT_FALSE(cur_path);
  EXPECT_TRUE(box.calls.empty());  // no save question for a clean pane
  ASSERT_EQ(open.calls.size(), 1u);
  ASSERT_EQ(open.calls[0].size(), 3u);
  EXPECT_EQ(open.calls[0][1], "-filetypes");
  EXPECT_EQ(calls, (std::vector<std::string>{"make_dirty", "preview", "do_validate", "do_color_syntax"}));
}

TEST_F(ImportTk, SuppressedPreview) {
  suppress_preview = true;
  gui::answer_dialog("tk_getOpenFile", file("a.tab", "A\t1\n"));
  do_import();
  EXPECT_EQ(pane(), "A#1\n");
  // Slot 1 is the preview because make_dirty takes slot 0.
  EXPECT_EQ(calls[1], "preview suppressed");
}

TEST_F(ImportTk, SaveQuestion) {
  struct Case {
    const char* answer;
    std::string pane;
    // The calls expected at the start of the log; what follows them is not compared.
    std::vector<std::string> first_calls;
    bool dialog;
    bool saved = true;
    bool written = true;
  };
  const std::vector<Case> cases = {
      {"cancel", "Old#1\n", {}, false},
      {"no", "A#1\n", {"make_dirty"}, true},
      {"yes", "A#1\n", {"save", "make_dirty"}, true},
      // The save did not happen (a cancelled Save As): the unsaved cards stay.
      {"yes", "Old#1\n", {"save"}, false, false, false},
      // An untitled index written by Save As: the import goes on.
      {"yes", "A#1\n", {"save", "make_dirty"}, true, false, true},
  };
  for (const Case& c : cases) {
    save_succeeds = c.saved;
    save_writes = c.written;
    // An earlier row may have replaced the text, so the old card is put back. The flag is set
    // after the edits to make the save question due again.
    tk::call({input_text, "delete", "1.0", "end"});
    tk::call({input_text, "insert", "1.0", "Old#1\n"});
    tk::call({input_text, "edit", "modified", "1"});
    calls.clear();
    gui::DialogRecord& box = gui::answer_dialog("tk_messageBox", c.answer);
    gui::DialogRecord& open = gui::answer_dialog("tk_getOpenFile", file("a.mbk", "A, 1\n"));
    do_import();
    EXPECT_EQ(pane(), c.pane) << c.answer;
    EXPECT_EQ(open.calls.size(), c.dialog ? 1u : 0u) << c.answer;
    ASSERT_FALSE(box.calls.empty());
    EXPECT_EQ(box.calls[0], (tk::Args{"tk_messageBox", "-icon", "question", "-type", "yesnocancel",
                                      "-title", "Save changes", "-message",
                                      "Do you want to save changes to the current index?"}));
    // The smaller count keeps the copied range inside calls. If calls is too short, the vectors
    // differ in length and the comparison fails.
    const std::size_t n = std::min(calls.size(), c.first_calls.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(n)), c.first_calls)
        << c.answer;
  }
}

TEST_F(ImportTk, CancelledDialogChangesNothing) {
  // Tk's open dialog returns an empty string when the user cancels it.
  gui::answer_dialog("tk_getOpenFile", "");
  do_import();
  EXPECT_EQ(pane(), "Old#1\n");
  EXPECT_EQ(cur_path, std::optional<std::string>("/old/index.lex"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(ImportTk, BadFilesLeaveThePaneAlone) {
  struct Case {
    std::string name, bytes, message_start;
  };
  // Two line ends make a blank file, while zero bytes give the "Could not open" message. Only the
  // start of a message is compared, as the parser's own words may follow it.
  const std::vector<Case> cases = {
      {"bad.ixml", "<indexdata>\n<records><record><field>x</record>",
       "The selected file could not be opened as an XML file.\nError: "},
      {"none.ixml", "<index/>\n", "The selected file does not contain an <indexdata>"},
      {"blank.tab", "\n\n", "The selected file is blank."},
      {"empty.txt", "", "Could not open "},
      {"a.doc", "x", "Unknown file type \".doc\"."},
  };
  for (const Case& c : cases) {
    gui::answer_dialog("tk_getOpenFile", file(c.name, c.bytes));
    gui::DialogRecord& box = gui::answer_dialog("tk_messageBox", "ok");
    do_import();
    EXPECT_EQ(pane(), "Old#1\n") << c.name;
    EXPECT_EQ(cur_path, std::optional<std::string>("/old/index.lex"))
        << c.name << ": the open index stays attached to its file";
    EXPECT_FALSE(modified()) << c.name;
    EXPECT_TRUE(calls.empty()) << c.name;
    ASSERT_EQ(box.calls.size(), 1u) << c.name;
    // The message text is the last argument of the box command.
    const tk::Args& a = box.calls[0];
    EXPECT_EQ(a.back().substr(0, c.message_start.size()), c.message_start) << c.name;
  }
  // Asked once after the loop, since a successful undo would alter the pane the rows compare.
  EXPECT_TRUE(can_undo());  // the undo history of the old text survives
}

TEST_F(ImportTk, CancelInALineQuestionImportsNothing) {
  // Line B has no tab and no page, which raises the question. Cancelling it also discards the good
  // line A.
  gui::answer_dialog("tk_getOpenFile", file("a.tab", "A\t1\nB\n"));
  gui::DialogRecord& box = gui::answer_dialog("tk_messageBox", "cancel");
  do_import();
  EXPECT_EQ(pane(), "Old#1\n");
  ASSERT_EQ(box.calls.size(), 1u);
  // Index 4 holds the value of -type and index 6 the value of -title, after the command name and
  // the -icon pair.
  EXPECT_EQ(box.calls[0][4], "okcancel");
  EXPECT_EQ(box.calls[0][6], "Lexmora");
}

TEST_F(ImportTk, OwnIndexFileIsOfferedForOpening) {
  // The first line, "!lexmora", sets this file apart from a plain text import. On OK the whole log
  // is one open_file call with the chosen path, with no make_dirty or preview.
  const std::string path = file("own.txt", "!lexmora\nA#1\n");
  gui::answer_dialog("tk_getOpenFile", path);
  gui::answer_dialog("tk_messageBox", "ok");
  do_import();
  EXPECT_EQ(pane(), "Old#1\n");
  EXPECT_EQ(calls, std::vector<std::string>{"open_file " + path});
  // Opening the file is open_file's own business; the import itself leaves the index attached.
  EXPECT_EQ(cur_path, std::optional<std::string>("/old/index.lex"));
}

TEST_F(ImportTk, DeclinedOwnIndexFileLeavesTheIndexAttached) {
  gui::answer_dialog("tk_getOpenFile", file("own.txt", "!lexmora\nA#1\n"));
  gui::answer_dialog("tk_messageBox", "cancel");
  do_import();
  EXPECT_EQ(pane(), "Old#1\n");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(cur_path, std::optional<std::string>("/old/index.lex"));
}

}  // namespace
}  // namespace corvane::testing
