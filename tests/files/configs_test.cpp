// Copying configuration files between indexes and templates, the lines exit writes into
// default.cfg, and the lines a template keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "tests/files/temp_dir.h"

namespace {

using namespace files_test;
namespace fs = std::filesystem;

// Each test gets its own temporary tree, and the program's globals are pointed into it, so the
// fallback and default folders under app/Configs never touch a real installation. The globals are
// shared by the whole process, so every test depends on SetUp assigning them again before it
// copies anything.
class Configs : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    corvane::platform = "linux";
    corvane::appdata = dir / "app";
    fs::create_directories(dir.path / "app" / "Configs" / "default_configs");
  }
  bool exists(const std::string& p) { return fs::exists(dir.path / p); }
  std::string read(const std::string& p) { return read_file(dir.path / p); }
  // Missing parent folders are made as well: tests write straight to paths such as
  // a/a_configs/a.cfg without creating a/a_configs first.
  void write(const std::string& p, const std::string& s) { write_file(dir.path / p, s); }
};

TEST_F(Configs, IndexToIndexCopiesTheSettingsAndTheThreeLists) {
  // Each file holds its own extension as text, so a list copied to the wrong extension would show
  // up in the comparison below.
  for (const char* ext : {"cfg", "abb", "n2a", "fws"}) write(std::string("a/a_configs/a.") + ext, ext);
  corvane::copy_configs(dir / "a/a.lmx", dir / "b/b.lmx");
  // The new index's folder did not exist: the target folder is made beside it.
  ASSERT_FALSE(exists("b"));
  // Only the parent is made here. The second call has to create b_configs itself, which it did not
  // do while b was absent.
  fs::create_directory(dir.path / "b");
  corvane::copy_configs(dir / "a/a.lmx", dir / "b/b.lmx");
  for (const char* ext : {"cfg", "abb", "n2a", "fws"})
    EXPECT_EQ(read(std::string("b/b_configs/b.") + ext), ext) << ext;
}

TEST_F(Configs, SamePathCopiesNothing) {
  write("a/a_configs/a.cfg", "x = 1\n");
  corvane::copy_configs(dir / "a/a.lmx", dir / "a/a.lmx");
  EXPECT_EQ(read("a/a_configs/a.cfg"), "x = 1\n");
  // Counting the entries also catches stray files, such as empty lists created for extensions the
  // index never had.
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path / "a" / "a_configs")) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(Configs, WithoutASourceFolderTheFallbackFolderIsTheSource) {
  // The folder a exists but a/a_configs does not, so the source becomes app/Configs, where files
  // carry the index's own name: a.abb there turns into b_configs/b.abb. With no a.cfg to copy, no
  // empty b.cfg may appear.
  fs::create_directories(dir.path / "a");
  fs::create_directories(dir.path / "b");
  write("app/Configs/a.abb", "legacy");
  corvane::copy_configs(dir / "a/a.lmx", dir / "b/b.lmx");
  EXPECT_EQ(read("b/b_configs/b.abb"), "legacy");
  EXPECT_FALSE(exists("b/b_configs/b.cfg"));
}

TEST_F(Configs, UntitledIndexGetsTheSystemDefaults) {
  for (const char* ext : {"cfg", "abb", "n2a", "fws"})
    write(std::string("app/Configs/default_configs/default.") + ext, std::string("default ") + ext);
  fs::create_directories(dir.path / "b");
  // No default.lmx is ever written; its path alone selects default_configs as the source. The
  // target's name replaces "default", so default.cfg arrives as book_configs/book.cfg.
  corvane::copy_configs(corvane::appdata + "/Configs/default.lmx", dir / "b/book.lmx");
  for (const char* ext : {"cfg", "abb", "n2a", "fws"})
    EXPECT_EQ(read(std::string("b/book_configs/book.") + ext), std::string("default ") + ext);
}

TEST_F(Configs, ATargetFolderThatCannotBeMadeFallsBackToTheDataFolder) {
  write("a/a_configs/a.cfg", "setting");
  // A plain file with the folder's name makes creating the folder fail. The settings must then
  // land in app/Configs under the target's name, and the blocking file must survive unchanged.
  write("b/b_configs", "a plain file in the way");
  corvane::copy_configs(dir / "a/a.lmx", dir / "b/b.lmx");
  EXPECT_EQ(read("app/Configs/b.cfg"), "setting");
  EXPECT_EQ(read("b/b_configs"), "a plain file in the way");
}

TEST_F(Configs, TemplatesTakeListsWithTAndGiveTheirSettingsFile) {
  write("a/a_configs/a.cfg", "index settings");
  write("a/a_configs/a.abb", "abb");
  write("a/a_configs/a.fws", "fws");
  write("t/old.n2at", "older list");
  // With a template as target, lists go beside it with a t added, so a.abb becomes novel.abbt, and
  // the settings file is left out. The index has no n2a list, and old.n2at belongs to another
  // name, so novel.n2at must not appear.
  corvane::copy_configs(dir / "a/a.lmx", dir / "t/novel.lmxt", true, false);
  EXPECT_FALSE(exists("t/novel.cfg"));
  EXPECT_FALSE(exists("t/novel_configs"));
  EXPECT_EQ(read("t/novel.abbt"), "abb");
  EXPECT_EQ(read("t/novel.fwst"), "fws");
  EXPECT_FALSE(exists("t/novel.n2at"));

  // Template to index; a list the template lacks leaves the index's own in place.
  write("t/novel.lmxt", "template settings");
  write("c/c_configs/c.n2a", "index's own");
  corvane::copy_configs(dir / "t/novel.lmxt", dir / "c/c.lmx", false, true);
  EXPECT_EQ(read("c/c_configs/c.cfg"), "template settings");
  EXPECT_EQ(read("c/c_configs/c.abb"), "abb");
  EXPECT_EQ(read("c/c_configs/c.n2a"), "index's own");

  // A template chosen under another extension still gives the .lmxt of its name.
  fs::create_directories(dir.path / "d");
  corvane::copy_configs(dir / "t/novel.txt", dir / "d/d.lmx", false, true);
  EXPECT_EQ(read("d/d_configs/d.cfg"), "template settings");
}

// The text under test is built from the program's globals. The base SetUp runs first so that the
// data folder already points into the temporary tree when def_configs runs. TearDown restores the
// platform before the defaults, since one test switches it to win32.
class ExitLines : public Configs {
 protected:
  void SetUp() override {
    Configs::SetUp();
    corvane::def_configs();
    corvane::set_defaults();
  }
  void TearDown() override {
    corvane::platform = "linux";
    corvane::set_defaults();
  }
};

// Compared as one block, so both the order and the values matter: a changed default or a new style
// line must be changed here too.
const std::string default_styles =
    "preview_font = Times New Roman\npreview_size = 14\nsub_indent = 0.25\nindent_unit = in\n"
    "preview_background = #ffffff\npreview_fgd = #000000\ninput_font = Courier New\n"
    "input_size = 12\ninput_background = #ffffff\ninput_fgd = #000000\nsyntax_color = #ff0000\n"
    "color_syntax = yes\npreview_highlight = yellow\ninput_highlight = OliveDrab1\n";

TEST_F(ExitLines, KeepsOtherLinesAndWritesRecentFilesStylesAndAccepted) {
  // Only the comment and open_last survive as they were. The blank line, the line without an
  // equals sign and the one with two are dropped; preview_font and file0 are dropped because those
  // lines come from the current globals, here Times New Roman and no recent file.
  std::vector<std::string> old = {"# my settings", "", "open_last = yes", "preview_font = Arial",
                                  "file0 = /gone.lmx", "no equals sign", "a = b = c"};
  EXPECT_EQ(corvane::exit_config_text(old),
            "# my settings\nopen_last = yes\n" + default_styles + "accepted = no\n");
}

TEST_F(ExitLines, RunsTheSameOnItsOwnOutput) {
  // A comment stays even with an equals sign in it. Both preview_font lines go and one current
  // line replaces them, so duplicates cannot pile up over repeated exits.
  std::vector<std::string> old = {"# a comment = with one equals", "preview_font = A",
                                  "preview_font = B", "accepted = yes"};
  std::string once = corvane::exit_config_text(old);
  std::vector<std::string> lines;
  std::stringstream ss(once);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  EXPECT_EQ(corvane::exit_config_text(lines), once);
  EXPECT_EQ(once, "# a comment = with one equals\n" + default_styles + "accepted = no\n");
}

TEST_F(ExitLines, RecentFilesThatExistAndChangedStyles) {
  write("books/a.lmx", "!lexmora\n");
  write("books/b=c.lmx", "!lexmora\n");
  corvane::file0 = dir / "books/a.lmx";
  // This file is never created, so its line is left out, yet file2 keeps its number instead of
  // moving up.
  corvane::file1 = dir / "books/deleted.lmx";
  corvane::file2 = dir / "books/b=c.lmx";
  corvane::color_syntax = false;
  corvane::preview_font = "";
  corvane::input_size = "";
  corvane::preview_fgd = "";
  corvane::sub_indent = "";
  corvane::input_font = "DejaVu Sans Mono";
  corvane::accepted = true;
  std::string out = corvane::exit_config_text({});
  // The slash binds tighter than the plus, so the path is joined first and the prefix is added to
  // the result.
  EXPECT_NE(out.find("file0 = " + dir / "books/a.lmx" + "\n"), std::string::npos);
  EXPECT_EQ(out.find("file1"), std::string::npos);
  EXPECT_NE(out.find("file2 = " + dir / "books/b=c.lmx" + "\n"), std::string::npos);
  EXPECT_NE(out.find("color_syntax = no\n"), std::string::npos);
  EXPECT_EQ(out.find("preview_font"), std::string::npos);
  EXPECT_EQ(out.find("input_size"), std::string::npos);
  EXPECT_EQ(out.find("preview_fgd"), std::string::npos);
  // A cleared indent means no indent, which the next start reads back from the empty value.
  EXPECT_NE(out.find("\nsub_indent = \n"), std::string::npos);
  EXPECT_NE(out.find("input_font = DejaVu Sans Mono\n"), std::string::npos);
  EXPECT_NE(out.find("accepted = yes\n"), std::string::npos);
}

// The recent files written while the program runs: every other line stays as it was, comments,
// blank lines and unreadable lines included, so that exit still finds what it filters.
TEST_F(ExitLines, RecentFileLinesAloneAreRewrittenWhileRunning) {
  write("books/a.lmx", "!lexmora\n");
  write("books/b.lmx", "!lexmora\n");
  struct Case {
    std::vector<std::string> old;
    std::string want;
  };
  const std::string a = dir / "books/a.lmx", b = dir / "books/b.lmx";
  // The order is the reverse of the old file0 line in the second case, so a line carried over
  // instead of rewritten would fail.
  corvane::file0 = b;
  corvane::file1 = a;
  corvane::file2 = dir / "books/deleted.lmx";
  const std::string recent = "file0 = " + b + "\nfile1 = " + a + "\n";
  // Recent lines are removed wherever they stand and the current ones go at the end. The third
  // case shows that a leading space or a trailing carriage return does not hide an old line, and
  // that file3 goes although nothing replaces it.
  const Case cases[] = {
      {{}, recent},
      {{"# mine", "", "style = runin", "file0 = " + a, "a = b = c", "preview_font = Arial"},
       "# mine\n\nstyle = runin\na = b = c\npreview_font = Arial\n" + recent},
      {{"file3 = /gone.lmx", " file1 = " + a + "\r", "open_last = yes"},
       "open_last = yes\n" + recent},
  };
  for (const Case& c : cases) EXPECT_EQ(corvane::recent_files_config_text(c.old), c.want);
  // Written again over its own output, nothing changes.
  const std::string once = corvane::recent_files_config_text(cases[1].old);
  std::vector<std::string> lines;
  std::stringstream ss(once);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  EXPECT_EQ(corvane::recent_files_config_text(lines), once);
}

TEST_F(ExitLines, ValuesWithLineBreaksGiveNoLines) {
  // Written as it is, this value would add a second line that reads as a recent file. The whole
  // setting is left out, not cut at the break, and a lone carriage return is enough for that.
  corvane::input_font = "Courier\nfile0 = /etc/passwd";
  corvane::preview_fgd = "#000000\r";
  std::string out = corvane::exit_config_text({});
  EXPECT_EQ(out.find("input_font"), std::string::npos);
  EXPECT_EQ(out.find("preview_fgd"), std::string::npos);
  EXPECT_EQ(out.find("passwd"), std::string::npos);
}

TEST_F(ExitLines, WindowsWritesBackslashesAndNoAcceptedLine) {
  write("books/a.lmx", "!lexmora\n");
  corvane::file0 = dir / "books/a.lmx";
  corvane::platform = "win32";
  // On this platform an old accepted line is kept like any other setting, and none is added from
  // the globals.
  std::string out = corvane::exit_config_text({"accepted = yes"});
  std::string shown = dir / "books/a.lmx";
  std::replace(shown.begin(), shown.end(), '/', '\\');
  EXPECT_NE(out.find("file0 = " + shown + "\n"), std::string::npos);
  EXPECT_EQ(out.rfind("accepted = yes\n"), 0u);
  // Starting at 5 skips the word at the very start, so any second accepted line, whatever its
  // value, would be found.
  EXPECT_EQ(out.find("accepted", 5), std::string::npos);
}

TEST_F(ExitLines, RewritesDefaultCfgInPlace) {
  std::string path = corvane::default_config_file();
  // The carriage return is gone after rewriting, and preview_size comes back as 14 because the
  // globals, not the old file, supply the styles.
  write_file(path, "# kept\nopen_last = no\r\npreview_size = 20\n");
  corvane::write_default_config();
  EXPECT_EQ(read_file(path), "# kept\nopen_last = no\n" + default_styles + "accepted = no\n");
}

TEST(TemplateLines, LeavesOutRecentFileHighlightAndGroupLines) {
  // Matching starts at the first character and respects case, so the indented and the capitalised
  // highlight lines stay. Kept lines retain their own endings, including a last line that has
  // none.
  std::vector<std::string> cfg = {"file0 = /a.lmx\n",   "highlight3 = 1.0 1.4 yellow\n",
                                  "group_name = g1^A\n", "groupings = x\n",
                                  " highlight3 = 1.0 1.4 yellow\n", "Highlight3 = x\n",
                                  "# file list\n",       "created20240115 = 3.0 4.0\n",
                                  "style = runin\n",     "last without end"};
  EXPECT_EQ(corvane::template_lines(cfg),
            (std::vector<std::string>{" highlight3 = 1.0 1.4 yellow\n", "Highlight3 = x\n",
                                      "# file list\n", "created20240115 = 3.0 4.0\n",
                                      "style = runin\n", "last without end"}));
}

}  // namespace
