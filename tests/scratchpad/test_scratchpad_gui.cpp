// The scratchpad, the About window and the print command in the running application.
#include <fstream>
#include <sstream>
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// Only the last extension is replaced, so war.v2.lmx keeps its ".v2", and the folder stays as it
// is.
TEST(ScratchpadPath, BesideTheIndex) {
  EXPECT_EQ(scratchpad_path("/books/war.lmx"), "/books/war.scr");
  EXPECT_EQ(scratchpad_path("/war.lmx"), "/war.scr");
  EXPECT_EQ(scratchpad_path("war.v2.lmx"), "war.v2.scr");
}

// Gives each test an index path inside its own folder, so the scratchpad's file is war.scr next to
// it. The index file itself is not written.
class Scratchpad : public preview_gui::App {
 protected:
  std::string index;
  void SetUp() override {
    App::SetUp();
    // The message box is replaced by one that notes its arguments and returns ::answer, so a test
    // chooses the user's reply in advance. This comes after App::SetUp so that it is the
    // definition in force.
    tk::eval("proc tk_messageBox args {lappend ::boxes $args; return $::answer}");
    tk::eval("set ::answer yes");
    index = (dir / "war.lmx").string();
    cur_path = index;
  }
  void TearDown() override {
    cur_path.reset();
    platform = "linux";
    App::TearDown();
  }
  // A missing file reads as empty text too, so tests that expect no file ask fs::exists instead.
  std::string file() {
    std::ifstream in(dir / "war.scr");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  const std::string text = ".scratchpad.frame.text";
};

TEST_F(Scratchpad, AnIndexWithoutAFileHasNone) {
  cur_path.reset();
  do_scratchpad();
  EXPECT_FALSE(gui::exists(".scratchpad"));
  EXPECT_NE(boxes().find("The index must be saved to a file before you can write to the "
                         "scratchpad."),
            std::string::npos);
}

TEST_F(Scratchpad, ShowsTheFileAndSaveWritesItBack) {
  std::ofstream(dir / "war.scr") << "old notes";
  do_scratchpad();
  ASSERT_TRUE(gui::exists(".scratchpad"));
  EXPECT_EQ(gui::text(text), "old notes");
  do_scratchpad();  // raised, still one window
  tk::call({text, "insert", "end", "\nmore"});
  // Saving writes the text without adding a line end, and closes the window.
  save_scratchpad();
  EXPECT_FALSE(gui::exists(".scratchpad"));
  EXPECT_EQ(file(), "old notes\nmore");
}

// Three ways out: unchanged text closes without a question, "no" closes and writes nothing, "yes"
// writes the file. The last window opens without the refused "note", so the file holds just
// "kept".
TEST_F(Scratchpad, CloseAsksOnlyWhenTheTextChanged) {
  do_scratchpad();
  close_scratchpad_window();
  EXPECT_FALSE(gui::exists(".scratchpad"));
  EXPECT_EQ(boxes(), "");

  do_scratchpad();
  tk::call({text, "insert", "end", "note"});
  tk::eval("set ::answer no");
  close_scratchpad_window();
  EXPECT_FALSE(gui::exists(".scratchpad"));
  EXPECT_NE(boxes().find("The contents of the scratchpad have been changed."), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "war.scr"));

  do_scratchpad();
  tk::call({text, "insert", "end", "kept"});
  tk::eval("set ::answer yes");
  close_scratchpad_window();
  EXPECT_EQ(file(), "kept");
}

// ::answer is still "yes" here, so a question on Escape would have led to a save; the absent file
// shows that none did.
TEST_F(Scratchpad, EscapeClosesWithoutSaving) {
  do_scratchpad();
  tk::call({text, "insert", "end", "lost"});
  gui::pump();
  gui::key(text, "Escape");
  gui::pump();
  EXPECT_FALSE(gui::exists(".scratchpad"));
  EXPECT_FALSE(fs::exists(dir / "war.scr"));
}

TEST_F(Scratchpad, AFailedSaveKeepsTheWindowAndItsText) {
  // The folder does not exist, so the file cannot be created. The window must survive this, as it
  // holds the only copy of the text.
  cur_path = (dir / "no-such-folder" / "war.lmx").string();
  do_scratchpad();
  tk::call({text, "insert", "end", "precious"});
  EXPECT_FALSE(save_scratchpad());
  EXPECT_TRUE(gui::exists(".scratchpad"));
  EXPECT_EQ(gui::text(text), "precious");
  EXPECT_NE(boxes().find("Could not save the scratchpad"), std::string::npos);
}

TEST_F(Scratchpad, AboutOpensOnce) {
  do_about();
  // The second call must not add a window: one Escape below leaves none.
  do_about();
  gui::pump();
  EXPECT_EQ(gui::title(".about"), "About Lexmora");
  tk::call({"focus", "-force", ".about"});
  gui::pump();
  tk::call({"event", "generate", ".about", "<Escape>"});
  gui::pump();
  EXPECT_FALSE(gui::exists(".about"));
}

// The blank pane is reported first, even where printing is not available at all; only with text
// present does the answer turn to the system.
TEST_F(Scratchpad, PrintingSaysWhatItCannotDo) {
  set_cards("");
  print_dialog();
  EXPECT_NE(boxes().find("There is nothing to print."), std::string::npos);
  set_cards("alpha#1");
  tk::eval("set ::boxes {}");
  print_dialog(std::nullopt, "edit");
  EXPECT_NE(boxes().find("Windows only"), std::string::npos);
}

}  // namespace
