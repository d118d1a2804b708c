// Exit, Close File and Open while the scratchpad is open: the user keeps working while the command
// waits for the scratchpad, and nothing typed meanwhile is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

// The program ends by exiting the process; an end that the journey did not expect must not pass
// for a test that succeeded.
bool quit_expected = true;
void fail_unexpected_quit() {
  if (!quit_expected) _exit(3);
}

const std::string pad = ".scratchpad";

class ExitJourney : public Journey {
 protected:
};
const std::string scratch_question =
    "The scratchpad is open. Do you want to review/save the contents before exiting?";
const std::string save_question = "Do you want to save changes to the current index?";

TEST_F(ExitJourney, ExitAsksAgainAboutACardTypedWhileTheScratchpadWaits) {
  quit_expected = false;
  std::atexit(fail_unexpected_quit);
  // A saved index, opened from the command line.
  const fs::path book = dir / "book.lex";
  write(book, "!lexmora\nApples#3\n");
  start({book.string()});
  ASSERT_TRUE(wait_for([] { return corvane::cur_path.has_value(); }))
      << testing::PrintToString(messages());
  ASSERT_TRUE(wait_for([&] { return edit_text().rfind("Apples#3", 0) == 0; })) << edit_text();
  menu({"View", "Scratchpad..."});
  ASSERT_TRUE(wait_for([&] { return gui::exists(pad); }));

  answer("tk_messageBox", "yes");     // review the scratchpad first
  answer("tk_messageBox", "cancel");  // then: save the card typed meanwhile? Cancel
  std::size_t boxes_while_waiting = 0;
  later([&] {
    // Exit waits for the scratchpad; the user goes back to the index and types a card.
    click_edit_pane();
    type("\nBananas#5");
    // A second Exit while the first one waits does nothing.
    menu({"File", "Exit"});
    boxes_while_waiting = messages().size();
    push(pad + ".buttons.close");
  }, 300);
  click_edit_pane();  // back to the main window for its menu
  menu({"File", "Exit"});

  EXPECT_EQ(boxes_while_waiting, 1u) << "the second Exit asked nothing";
  EXPECT_EQ(messages(), (std::vector<std::string>{scratch_question, save_question}))
      << "the card typed while the scratchpad waited is asked about";
  EXPECT_FALSE(gui::exists(pad));
  EXPECT_EQ(edit_text().rfind("Apples#3", 0), 0u) << edit_text();
  EXPECT_NE(edit_text().find("\nBananas#5"), std::string::npos) << edit_text();
  EXPECT_EQ(read(book), "!lexmora\nApples#3\n") << "nothing was saved behind the user's back";
  EXPECT_TRUE(gui::exists(corvane::input_text)) << "Cancel keeps the program running";
  quit_expected = true;
}

// Close File and Open answered "save? no" for a saved index, then the scratchpad reviewed: a card
// typed meanwhile is asked about, and Cancel keeps it and the index open.
TEST_F(ExitJourney, CloseFileAndOpenAskAgainAboutACardTypedWhileTheScratchpadWaits) {
  struct Case {
    const char* key;
    std::string scratch_question;
  };
  const Case cases[] = {
      {"Control-w",
       "The scratchpad is open. Do you want to review/save the contents before opening a new "
       "file?"},
      {"Control-o",
       "The scratchpad is open. Do you want to review/save the contents before opening another "
       "file?"},
  };
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nApples#3\n");
  start({book.string()});
  ASSERT_TRUE(wait_for([] { return corvane::cur_path.has_value(); }));
  for (const Case& c : cases) {
    // Each command starts from a saved index.
    press("Control-s");
    settle(50);
    const std::string saved = read(book);
    menu({"View", "Scratchpad..."});
    ASSERT_TRUE(wait_for([&] { return gui::exists(pad); }));
    const std::size_t before = messages().size();
    answer("tk_messageBox", "yes");     // review the scratchpad first
    answer("tk_messageBox", "cancel");  // then: save the card typed meanwhile? Cancel
    later([&] {
      click_edit_pane();
      type("\nBananas#5");
      push(pad + ".buttons.close");
    }, 300);
    click_edit_pane();
    press(c.key);
    settle(50);
    const std::vector<std::string> all = messages();
    const std::vector<std::string> asked(all.begin() + before, all.end());
    EXPECT_EQ(asked, (std::vector<std::string>{c.scratch_question, save_question})) << c.key;
    // The card typed now stands in the pane next to the one of the case before, since saved.
    const std::string text = edit_text();
    std::size_t typed = 0;
    for (std::size_t at = text.find("Bananas#5"); at != std::string::npos;
         at = text.find("Bananas#5", at + 1))
      ++typed;
    EXPECT_EQ(typed, static_cast<std::size_t>(&c - cases + 1)) << c.key << ": " << text;
    EXPECT_EQ(corvane::cur_path.value_or(""), book.string()) << c.key;
    EXPECT_EQ(read(book), saved) << c.key;
  }
}

// A default.cfg that another editor left holding a byte that is not UTF-8: Exit says so in a
// plain sentence and leaves the file as it is. The program ends, so the journey runs in a child
// process of its own, which looks at the box and the file as the process ends.
TEST_F(ExitJourney, ExitNamesASettingsFileThatIsNotUtf8AndLeavesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static decltype(this) self;
        static fs::path cfg;
        self = this;
        cfg = program / "Configs" / "default_configs" / "default.cfg";
        std::atexit([] {
          const std::string said =
              "The configuration file " + cfg.string() +
              " is not valid UTF-8 text, so it was left unchanged.";
          const bool shown = self->messages() == std::vector<std::string>{said};
          const bool kept = read(cfg) == "open_last = no\nshow_tip = no\nnote = caf\xe9\n";
          std::error_code ec;
          fs::remove_all(self->dir, ec);
          if (!shown) std::_Exit(5);
          if (!kept) std::_Exit(6);
        });
        start();
        focus_on(corvane::input_text);
        write(cfg, "open_last = no\nshow_tip = no\nnote = caf\xe9\n");
        menu({"File", "Exit"});
        std::_Exit(4);  // still running
      },
      ::testing::ExitedWithCode(0), "");
}

// Exit during a group edit, the scratchpad reviewed and saved: its notes go beside the index
// and the program ends. The program ends, so the journey runs in a child process of its own,
// which looks at the file as the process ends.
TEST_F(ExitJourney, ExitDuringAGroupEditSavesTheReviewedScratchpadBesideTheIndex) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static decltype(this) self;
        self = this;
        const fs::path index = write_fruit_index();
        std::atexit([] {
          const bool saved = read(self->dir / "fruit.scr") == "notes";
          std::error_code ec;
          fs::remove_all(self->dir, ec);
          if (!saved) std::_Exit(5);
        });
        start({index.string()});
        if (!wait_for([] { return corvane::cur_path.has_value(); })) std::_Exit(6);
        menu({"View", "Scratchpad..."});
        if (!wait_for([] { return gui::exists(pad); })) std::_Exit(6);
        type("notes");
        click_edit_pane();
        menu({"Groups", "Show/Hide Group", "Fruit"});
        press("Control-t");
        if (!corvane::editing_group) std::_Exit(6);
        answer("tk_messageBox", "yes");  // exit anyway, losing the group edit
        answer("tk_messageBox", "yes");  // review the scratchpad first
        later([&] {
          push(pad + ".buttons.save");
          if (gui::exists(pad)) std::_Exit(7);  // Save kept the window: Exit would wait for ever
        }, 300);
        menu({"File", "Exit"});
        std::_Exit(4);  // still running
      },
      ::testing::ExitedWithCode(0), "");
}

// A data folder without its Dictionaries folder: a word added with Ctrl+D is still in the user
// dictionary once the program has ended, and Exit says nothing about it.
TEST_F(ExitJourney, ExitKeepsAWordAddedToTheDictionaryWithoutItsFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static decltype(this) self;
        self = this;
        std::atexit([] {
          const bool kept =
              read(self->program / "Dictionaries" / "lexmora_en.dict") == "Zorblat\n";
          bool quiet = true;
          for (const std::string& m : self->messages())
            if (m.find("lexmora_en.dict") != std::string::npos) quiet = false;
          std::error_code ec;
          fs::remove_all(self->dir, ec);
          if (!kept) std::_Exit(5);
          if (!quiet) std::_Exit(6);
        });
        fs::remove_all(program / "Dictionaries");
        start();
        click_edit_pane();
        type("Zorblat#3");
        click_text(corvane::input_text, "1.2");
        press("Control-d");
        answer("tk_messageBox", "no");  // the index is not saved
        menu({"File", "Exit"});
        std::_Exit(4);  // still running
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
