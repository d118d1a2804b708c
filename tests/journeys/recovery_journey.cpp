// Journeys of what outlives a session that ends without Exit: the backups that autosave keeps,
// the recent files on disk, and the word lists of an index that a template must not spoil.
#include <gtest/gtest.h>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

class Recovery : public Journey {
 protected:
  void TearDown() override {
    corvane::autosave_minute_ms = 60000;
    Journey::TearDown();
  }

  void open_with_keys(const fs::path& path) {
    answer("tk_getOpenFile", path.string());
    press("Control-o");
    settle(50);
  }

  fs::path default_cfg_file() const {
    return program / "Configs" / "default_configs" / "default.cfg";
  }

  // The backups in the backup folder that hold a text.
  int backups_holding(const std::string& cards) const {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(program / "Backups", ec))
      n += entry.path().extension() == ".bak" && contains(read(entry.path()), cards);
    return n;
  }

  // An index with its own settings and word lists, as the indexer keeps it.
  fs::path book_with_lists() {
    const fs::path index = dir / "books" / "book.lmx";
    write(index, "!lexmora\nApples#3\nBananas#5\n");
    const fs::path configs = dir / "books" / "book_configs";
    write(configs / "book.cfg", "style = indented\ngroup_name = g1^Fruit\n");
    write(configs / "book.abb", "ed = editor\n");
    write(configs / "book.n2a", "St. = Saint\n");
    write(configs / "book.fws", "of\n");
    return index;
  }
};

// A group edited for longer than the backup interval: the tick that fell meanwhile found backups
// off. Once the group is merged back, the cards typed into the index are backed up again.
TEST_F(Recovery, BackupsGoOnAfterAGroupEditThatOutlastedATick) {
  corvane::autosave_minute_ms = 100;
  default_cfg += "autosave_int = 1\n";
  const fs::path index = write_fruit_index();
  start();
  open_with_keys(index);
  menu({"Groups", "Show/Hide Group", "Fruit"});
  menu({"Groups", "Edit Group"});
  ASSERT_TRUE(contains(window_title(), "Group Fruit")) << window_title();
  settle(350);
  press("F12");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  click_edit_pane();
  type("\nDates#9");
  settle(400);
  EXPECT_GT(backups_holding("Dates#9"), 0);
}

// The recent files reach default.cfg when an index is opened or saved under a new name, not
// only at Exit: a session killed before Exit still leaves its index for the next start, which
// reopens it and offers its newer backup.
TEST_F(Recovery, TheRecentFilesAreOnDiskBeforeExit) {
  const fs::path index = write_fruit_index();
  start();
  open_with_keys(index);
  std::string cfg = read(default_cfg_file());
  EXPECT_TRUE(contains(cfg, "file0 = " + index.string() + "\n")) << cfg;
  // The other lines stay as they were.
  EXPECT_TRUE(contains(cfg, "open_last = no\n")) << cfg;
  EXPECT_TRUE(contains(cfg, "show_tip = no\n")) << cfg;

  const fs::path copy = dir / "copy.lmx";
  answer("tk_getSaveFile", copy.string());
  press("Control-Shift-S");
  settle(50);
  cfg = read(default_cfg_file());
  EXPECT_TRUE(contains(cfg, "file0 = " + copy.string() + "\nfile1 = " + index.string() + "\n"))
      << cfg;
  EXPECT_EQ(cfg.find("file2"), std::string::npos) << cfg;
}

// A template whose abbreviation, re-alphabetization or function-word list cannot be read as a
// word list is refused before it replaces anything: the index keeps its own lists and settings.
TEST_F(Recovery, ATemplateWithAnUnreadableListIsRefused) {
  start();
  const fs::path index = book_with_lists();
  open_with_keys(index);
  const fs::path configs = dir / "books" / "book_configs";
  const std::string cfg = read(configs / "book.cfg");
  for (const char* ext : {".abbt", ".n2at", ".fwst"}) {
    const fs::path folder = dir / ("templates" + std::string(ext));
    const fs::path tpl = folder / "t.lmxt";
    write(tpl, "style = runin\n");
    write(folder / (std::string("t") + ext), "\xe9t\xe9 = summer\n");
    const std::size_t before = messages().size();
    answer("tk_getOpenFile", tpl.string());
    menu({"Configuration", "Apply Template..."});
    settle(100);
    EXPECT_EQ(read(configs / "book.cfg"), cfg) << ext;
    EXPECT_EQ(read(configs / "book.abb"), "ed = editor\n") << ext;
    EXPECT_EQ(read(configs / "book.n2a"), "St. = Saint\n") << ext;
    EXPECT_EQ(read(configs / "book.fws"), "of\n") << ext;
    EXPECT_EQ(corvane::style, "indented") << ext;
    ASSERT_GT(messages().size(), before) << ext;
    EXPECT_TRUE(contains(messages().back(), (folder / (std::string("t") + ext)).string()))
        << ext << ": " << messages().back();

    // New From Template makes no index of it either.
    answer("tk_getOpenFile", tpl.string());
    answer("tk_getSaveFile", (dir / "fresh.lmx").string());
    menu({"File", "New From Template..."});
    settle(100);
    EXPECT_FALSE(fs::exists(dir / "fresh.lmx")) << ext;
    EXPECT_TRUE(contains(window_title(), index.string())) << window_title();
  }
}

}  // namespace
