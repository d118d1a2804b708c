// Journeys of the document commands: a new index typed and saved, an index opened, edited and
// saved, Close File and Exit on unsaved changes, the start-up arguments, a first start on a fresh
// install, and the preview by page number.
#include <gtest/gtest.h>

#include <cstdlib>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

class DocumentJourney : public Journey {
 protected:
  // An index file on disk, as the program writes it.
  fs::path index(const std::string& name, const std::string& cards) {
    const fs::path path = dir / name;
    write(path, "!lexmora\n" + cards);
    return path;
  }

  // Opens an index from the keyboard: Ctrl+O, then the chooser answered.
  void open_with_keys(const fs::path& path) {
    answer("tk_getOpenFile", path.string());
    press("Control-o");
    settle(50);
  }

  static bool options_open() {
    return corvane::options_dlog && gui::exists(*corvane::options_dlog);
  }

  bool asked(const std::string& text) const {
    for (const std::string& m : messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

const char* const save_question = "Do you want to save changes to the current index?";

TEST_F(DocumentJourney, ThreeCardsTypedAndCtrlSWriteTheFileChosenInSaveAs) {
  start();
  click_edit_pane();
  type("Apples#3\nBananas#5\nCherries#7");
  const fs::path target = dir / "fruit.lmx";
  answer("tk_getSaveFile", target.string());
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(target), "!lexmora\nApples#3\nBananas#5\nCherries#7\n");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + target.string());
  EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
}

TEST_F(DocumentJourney, AnOpenedIndexEditedAndSavedWithCtrlS) {
  const fs::path path = index("garden.lmx", "Roses#4\nTulips#9\n");
  start();
  open_with_keys(path);
  ASSERT_EQ(edit_text(), "Roses#4\nTulips#9");
  EXPECT_EQ(menu_state({"File", "Save"}), "disabled");
  click_edit_pane();
  type("\nDaisies#12");
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(path), "!lexmora\nRoses#4\nTulips#9\nDaisies#12\n");
  EXPECT_EQ(window_title().find('*'), std::string::npos) << window_title();
  // A backup of the unsaved state was written before the file.
  EXPECT_FALSE(fs::is_empty(program / "Backups"));
}

TEST_F(DocumentJourney, CloseFileOnAModifiedIndexAsksFirst) {
  const fs::path path = index("garden.lmx", "Roses#4\n");
  start();
  open_with_keys(path);
  click_edit_pane();
  type("\nTulips#9");
  answer("tk_messageBox", "cancel");
  menu({"File", "Close File"});
  EXPECT_TRUE(asked(save_question));
  EXPECT_EQ(edit_text(), "Roses#4\nTulips#9") << "Cancel keeps the index";
  // Yes saves, then closes.
  answer("tk_messageBox", "yes");
  menu({"File", "Close File"});
  EXPECT_EQ(read(path), "!lexmora\nRoses#4\nTulips#9\n");
  EXPECT_EQ(edit_text(), "");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - Untitled");
}

TEST_F(DocumentJourney, ExitWithChangesAsksAndSaves) {
  // The program ends in a child process of its own; the file it saves is named by the parent, so
  // that the parent finds it when the child has gone.
  const char* named = std::getenv("LEXMORA_EXIT_JOURNEY_FILE");
  const fs::path target = named ? fs::path(named) : dir / "exit.lmx";
  setenv("LEXMORA_EXIT_JOURNEY_FILE", target.c_str(), 1);
  start();
  click_edit_pane();
  type("Apples#3\nPears#8");
  answer("tk_messageBox", "yes");
  answer("tk_getSaveFile", target.string());
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(menu({"File", "Exit"}), ::testing::ExitedWithCode(0), "");
  unsetenv("LEXMORA_EXIT_JOURNEY_FILE");
  // Only a Yes to "Save changes" saves before the program ends.
  EXPECT_EQ(read(target), "!lexmora\nApples#3\nPears#8\n");
}

TEST_F(DocumentJourney, ExitWithChangesAndCancelKeepsTheProgramRunning) {
  start();
  click_edit_pane();
  type("Apples#3");
  answer("tk_messageBox", "cancel");
  menu({"File", "Exit"});
  EXPECT_TRUE(asked(save_question));
  EXPECT_EQ(edit_text(), "Apples#3");
}

TEST_F(DocumentJourney, OneStartUpArgumentOpensThatIndex) {
  const fs::path path = index("garden.lmx", "Roses#4\n");
  start({path.string()});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Roses#4"; }, 3000)) << edit_text();
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + path.string());
  EXPECT_NE(menu_state({"File", "Export..."}), "disabled");
}

TEST_F(DocumentJourney, ThreeStartUpArgumentsAreIgnoredForTheLastIndex) {
  const fs::path last = index("last.lmx", "Last#1\n");
  const fs::path other = index("other.lmx", "Other#2\n");
  default_cfg = "open_last = yes\nshow_tip = no\nfile0 = " + last.string() + "\n";
  start({other.string(), other.string()});
  ASSERT_TRUE(wait_for([&] { return edit_text() == "Last#1"; }, 3000)) << edit_text();
}

TEST_F(DocumentJourney, TheStartUpOpenTakesTheLastIndexWhenItsTimerFires) {
  const fs::path last = index("last.lmx", "Last#1\n");
  const fs::path quick = index("quick.lmx", "Quick#2\n");
  default_cfg = "open_last = yes\nshow_tip = no\nfile0 = " + last.string() + "\n";
  start();
  // Opened before the start-up open fires: it is now the last index, and stays open.
  open_with_keys(quick);
  ASSERT_EQ(edit_text(), "Quick#2");
  settle(800);
  EXPECT_EQ(edit_text(), "Quick#2");
  EXPECT_EQ(window_title(), "Lexmora 2.1 - " + quick.string());
}

TEST_F(DocumentJourney, AFirstStartSavesTheSettingsAsTheyAre) {
  default_cfg.clear();
  fs::remove_all(program / "Backups");
  start();
  menu({"Configuration", "Settings..."});
  ASSERT_TRUE(options_open());
  answer("tk_messageBox", "yes");
  press("Return");
  settle(50);
  EXPECT_FALSE(asked("The backup folder must be an existing folder."));
  EXPECT_FALSE(options_open()) << "Save closes the settings";
  EXPECT_TRUE(fs::is_directory(program / "Backups"));
}

TEST_F(DocumentJourney, PreviewByPageNumberFromTheKeysAndTheMenu) {
  start();
  click_edit_pane();
  type("Zebras#2\nApes#9");
  press("Control-Shift-P");
  ASSERT_TRUE(preview_idle());
  settle(100);
  std::string page = preview_text();
  ASSERT_NE(page.find("Zebras"), std::string::npos) << page;
  EXPECT_LT(page.find("Zebras"), page.find("Apes")) << "page 2 comes before page 9";
  menu({"View", "Preview"});
  ASSERT_TRUE(preview_idle());
  settle(100);
  page = preview_text();
  EXPECT_LT(page.find("Apes"), page.find("Zebras")) << "the alphabetical preview again";
  menu({"View", "Preview By Page Number"});
  ASSERT_TRUE(preview_idle());
  settle(100);
  page = preview_text();
  EXPECT_LT(page.find("Zebras"), page.find("Apes"));
}

}  // namespace
