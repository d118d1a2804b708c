// Journeys of the Settings dialog: options chosen with the mouse, saved with Return, and what the
// preview and the exported files then print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

class OptionsJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    default_cfg +=
        "export_text = yes\nexport_html = no\nexport_rtf = yes\nexport_rtfp = yes\n";
    fs::create_directories(program / "Backups");  // Save asks for an existing backup folder
  }

  // The cards typed into the edit pane and saved as fruit.lmx with Ctrl+S.
  void save_cards(const std::string& cards) {
    click_edit_pane();
    type(cards);
    answer("tk_getSaveFile", (dir / "fruit.lmx").string());
    press("Control-s");
    settle(50);
  }

  // Configuration > Settings..., the clicks of `choose` in the open dialog, then Return.
  void settings(const std::function<void(const std::string& tabs)>& choose) {
    menu({"Configuration", "Settings..."});
    settle(100);
    ASSERT_TRUE(open(corvane::options_dlog));
    choose(*corvane::options_dlog + ".tabs");
    press("Return");  // Save
    settle(100);
    ASSERT_FALSE(open(corvane::options_dlog)) << "the dialog saved and closed";
  }

  // The plain text, styled RTF and plain RTF files that File > Export... writes into dir/out.
  std::vector<std::string> export_files() {
    const fs::path out = dir / "out";
    fs::create_directories(out);
    answer("tk_chooseDirectory", out.string());
    menu({"File", "Export..."});
    settle(100);
    return {read(out / "fruit.txt"), read(out / "fruit.rtf"), read(out / "fruit_p.rtf")};
  }
};

// A run-in main heading with sub-headings carries its see-also after the last of them. With a
// punctuation mark of the indexer's own, the mark parts the phrase from the words before it in
// the preview and in every file, as it does after locators.
TEST_F(OptionsJourney, RunInSeeAlsoAfterTheSubHeadingsKeepsItsOwnMark) {
  start();
  save_cards("fruit#3\nfruit>red#5\nfruit+Pears\nPears#2\nplums#4\nplums+Pears");
  settings([&](const std::string& tabs) {
    click_tab(tabs, 0);  // Pages
    click(corvane::options_widget("run_radio"));
    click_tab(tabs, 2);  // References
    click(corvane::options_widget("also_other_radio"));
    click(corvane::options_widget("also_other_entry"));
    type(";");
  });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "fruit, 3; red, 5;\u00a0see also Pears")) << shown;
  EXPECT_TRUE(contains(shown, "plums, 4;\u00a0see also Pears")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(contains(files[0], "fruit, 3; red, 5; see also Pears")) << files[0];
  EXPECT_TRUE(contains(files[0], "plums, 4; see also Pears")) << files[0];
  EXPECT_TRUE(contains(files[1], "fruit, 3; red, 5; {\\cs24 \\i see also} Pears")) << files[1];
  EXPECT_TRUE(contains(files[2], "fruit, 3; red, 5; see also Pears")) << files[2];
}

// Placed as a sub-heading, the see-also of a run-in heading follows the "; " after its locators:
// the indexer's mark is not written a second time in front of it.
TEST_F(OptionsJourney, RunInSeeAlsoAsASubHeadingIsNotMarkedTwice) {
  start();
  save_cards("fruit#3\nfruit>red#5\nfruit+Pears\nPears#2");
  settings([&](const std::string& tabs) {
    click_tab(tabs, 0);  // Pages
    click(corvane::options_widget("run_radio"));
    click_tab(tabs, 2);  // References
    click(corvane::options_widget("also_other_radio"));
    click(corvane::options_widget("also_other_entry"));
    type(";");
    click(corvane::options_widget("subhead_radio"));
  });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "fruit, 3;\u00a0see also Pears; red, 5")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(contains(files[0], "fruit, 3; see also Pears; red, 5")) << files[0];
  EXPECT_TRUE(contains(files[1], "fruit, 3; {\\cs24 \\i see also} Pears; red, 5")) << files[1];
  EXPECT_TRUE(contains(files[2], "fruit, 3; see also Pears; red, 5")) << files[2];
  for (const std::string& file : files) EXPECT_FALSE(contains(file, "; ;")) << file;
}

// A run-in sub-heading's see-also, at the end where the settings put it by default, stays with
// its sub-heading: the "; " before the next sub-heading follows it, in the preview as in the files.
TEST_F(OptionsJourney, RunInSubHeadingKeepsItsSeeAlsoBeforeTheNextOne) {
  start();
  save_cards("plums#4\nplums>dried#6\nplums>dried+Apples\nplums>fresh#9\nApples#1");
  settings([&](const std::string& tabs) {
    click_tab(tabs, 0);  // Pages
    click(corvane::options_widget("run_radio"));
  });
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  EXPECT_TRUE(contains(shown, "plums, 4; dried, 6\u00a0(see also Apples); fresh, 9")) << shown;

  const std::vector<std::string> files = export_files();
  EXPECT_TRUE(contains(files[0], "plums, 4; dried, 6 (see also Apples); fresh, 9")) << files[0];
  EXPECT_TRUE(contains(files[1], "plums, 4; dried, 6 ({\\cs24 \\i see also} Apples); fresh, 9"))
      << files[1];
  EXPECT_TRUE(contains(files[2], "plums, 4; dried, 6 (see also Apples); fresh, 9")) << files[2];
}

}  // namespace
