// Exit, Close File and Open while the scratchpad or the card dialog is open: the user keeps
// working while the command waits for the scratchpad, nothing typed meanwhile is lost, and a card
// typed in the dialog and not yet saved is asked about before it is dropped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/cards/cards.h"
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

const std::string close_question =
    "The item being edited has changes that are not saved in the edit pane. If you close this "
    "index now, they will be lost. Close it anyway?";
const std::string open_question =
    "The item being edited has changes that are not saved in the edit pane. If you open another "
    "file now, they will be lost. Open anyway?";
const std::string import_question =
    "The item being edited has changes that are not saved in the edit pane. If you import a file "
    "now, they will be lost. Import anyway?";
const std::string exit_question =
    "The item being edited has changes that are not saved in the edit pane. If you exit now, "
    "they will be lost. Exit anyway?";

class LeavingCardJourney : public Journey {
 protected:
  fs::path book, other, plain;

  void start_on_book() {
    book = dir / "book.lmx";
    other = dir / "other.lmx";
    plain = dir / "other.txt";
    write(book, "!lexmora\nApples#3\nBananas#5\n");
    write(other, "!lexmora\nDates#8\n");
    write(plain, "Dates, 8\n");
    start({book.string()});
    ASSERT_TRUE(wait_for([] { return corvane::cur_path.has_value(); }));
  }

  static std::string field(const std::string& var) { return tk::get_var(var).value_or(""); }

  // Back to the index's pane with the dialog left open, as the user's click on the pane's frame
  // does; the cursor stays on the card the dialog was filled from.
  void back_to_pane() {
    focus_on(corvane::input_text);
    settle(50);
  }

  // The boxes shown since `before`.
  std::vector<std::string> asked_since(std::size_t before) const {
    const std::vector<std::string> all = messages();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
};

// Close File, Open and Import with Edit Item holding a changed heading, and with New Item
// holding a typed one: "no" keeps the index and the dialog as they were, "yes" leaves the index
// and closes the dialog. A dialog holding nothing unsaved closes without a question.
TEST_F(LeavingCardJourney, CloseFileAndOpenAskBeforeDroppingTheItemBeingEdited) {
  struct Case {
    const char* dialog_key;  // Ctrl+E edits the card at the cursor, Ctrl+K makes a new one
    bool type_heading;
    const char* key;  // "Import": File > Import...
    bool opens;
    const std::string* question;  // nullptr: nothing to ask
  };
  // The import leaves the index untitled and changed, so that the next case would be asked to
  // save it: the imports come last.
  const Case cases[] = {
      {"Control-e", true, "Control-w", false, &close_question},
      {"Control-e", true, "Control-o", true, &open_question},
      {"Control-k", true, "Control-w", false, &close_question},
      {"Control-k", true, "Control-o", true, &open_question},
      {"Control-e", false, "Control-w", false, nullptr},
      {"Control-e", false, "Control-o", true, nullptr},
      {"Control-k", false, "Control-o", true, nullptr},
      {"Control-k", true, "Import", true, &import_question},
  };
  const auto leave = [this](const Case& c) {
    if (std::string_view(c.key) == "Import")
      menu({"File", "Import..."});
    else
      press(c.key);
  };
  start_on_book();
  for (const Case& c : cases) {
    const std::string what = std::string(c.dialog_key) + " then " + c.key;
    if (corvane::cur_path.value_or("") != book.string()) {
      answer("tk_getOpenFile", book.string());
      press("Control-o");
      ASSERT_TRUE(wait_for([&] { return corvane::cur_path.value_or("") == book.string(); }))
          << what;
    }
    click_text(corvane::input_text, "1.0");
    press(c.dialog_key);
    ASSERT_TRUE(wait_for([] { return corvane::edit_dlog_open(); })) << what;
    if (c.type_heading) type("Red ");
    const std::string typed = field(corvane::main_str);
    back_to_pane();

    if (c.question) {
      const std::size_t before = messages().size();
      const bool imports = std::string_view(c.key) == "Import";
      if (c.opens) answer("tk_getOpenFile", (imports ? plain : other).string());
      answer("tk_messageBox", "no");
      leave(c);
      settle(100);
      EXPECT_EQ(asked_since(before), std::vector<std::string>{*c.question}) << what;
      EXPECT_EQ(corvane::cur_path.value_or(""), book.string()) << what << ": the index stays";
      EXPECT_EQ(edit_text(), "Apples#3\nBananas#5") << what;
      ASSERT_TRUE(corvane::edit_dlog_open()) << what << ": the dialog stays";
      EXPECT_EQ(field(corvane::main_str), typed) << what << ": with what was typed";
      back_to_pane();
    }

    const std::size_t before = messages().size();
    const bool imports = std::string_view(c.key) == "Import";
    if (c.opens) answer("tk_getOpenFile", (imports ? plain : other).string());
    if (c.question) answer("tk_messageBox", "yes");
    leave(c);
    settle(100);
    // The import's validation tells its result after the question.
    std::vector<std::string> asked = asked_since(before);
    if (imports && asked.size() > 1) asked.resize(1);
    EXPECT_EQ(asked, c.question ? std::vector<std::string>{*c.question} : std::vector<std::string>{})
        << what;
    EXPECT_FALSE(corvane::edit_dlog_open()) << what << ": the dialog went with its index";
    EXPECT_EQ(corvane::cur_path.value_or(""), c.opens && !imports ? other.string() : "") << what;
    EXPECT_EQ(edit_text(), c.opens ? (imports ? "Dates#8\n" : "Dates#8") : "") << what;
  }
  EXPECT_EQ(read(book), "!lexmora\nApples#3\nBananas#5\n") << "nothing saved unasked";
}

// Close File with the scratchpad open and Edit Item holding a changed heading: the scratchpad is
// reviewed, a card typed meanwhile is kept by Cancel at the save question, and so is the dialog,
// whose Save then writes its card; nothing is asked about the dialog before the index is left.
TEST_F(LeavingCardJourney, CloseFileKeptAfterTheScratchpadKeepsTheItemBeingEdited) {
  start_on_book();
  click_text(corvane::input_text, "1.0");
  press("Control-e");
  ASSERT_TRUE(wait_for([] { return corvane::edit_dlog_open(); }));
  type("Red ");
  const std::string typed = field(corvane::main_str);
  back_to_pane();
  menu({"View", "Scratchpad..."});
  ASSERT_TRUE(wait_for([&] { return gui::exists(pad); }));
  const std::size_t before = messages().size();
  answer("tk_messageBox", "yes");     // review the scratchpad first
  answer("tk_messageBox", "cancel");  // then: save the card typed meanwhile? Cancel
  later([&] {
    back_to_pane();
    press("Control-End");
    type("\nCherries#7");
    push(pad + ".buttons.close");
  }, 300);
  back_to_pane();
  press("Control-w");
  settle(50);
  EXPECT_EQ(asked_since(before),
            (std::vector<std::string>{
                "The scratchpad is open. Do you want to review/save the contents before opening "
                "a new file?",
                save_question}));
  EXPECT_EQ(corvane::cur_path.value_or(""), book.string());
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7");
  ASSERT_TRUE(corvane::edit_dlog_open()) << "the dialog stays with the index";
  EXPECT_EQ(field(corvane::main_str), typed);
  push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
  settle(100);
  EXPECT_EQ(edit_text(), typed + "#3\nBananas#5\nCherries#7");
}

// Exit with Edit Item holding a changed heading: "no" keeps the program and the dialog, whose
// Save then writes the card into the pane.
TEST_F(LeavingCardJourney, ExitAsksBeforeDroppingTheItemBeingEdited) {
  quit_expected = false;
  std::atexit(fail_unexpected_quit);
  start_on_book();
  click_text(corvane::input_text, "1.0");
  press("Control-e");
  ASSERT_TRUE(wait_for([] { return corvane::edit_dlog_open(); }));
  type("Red ");
  const std::string typed = field(corvane::main_str);
  back_to_pane();
  answer("tk_messageBox", "no");
  menu({"File", "Exit"});
  EXPECT_EQ(messages(), std::vector<std::string>{exit_question});
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), typed);
  push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
  settle(100);
  EXPECT_EQ(edit_text().substr(0, edit_text().find('\n')), typed + "#3") << edit_text();
  quit_expected = true;
}

// Exit with the dialog holding nothing unsaved asks nothing about it and ends the program; with
// a changed heading, "yes" ends it too, with no other question. The program ends, so each runs in
// a child process of its own.
TEST_F(LeavingCardJourney, ExitEndsAfterTheItemIsGivenUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool changed : {false, true}) {
    EXPECT_EXIT(
        {
          static decltype(this) self;
          static bool expect_question;
          self = this;
          expect_question = changed;
          std::atexit([] {
            const std::vector<std::string> want =
                expect_question ? std::vector<std::string>{exit_question}
                                : std::vector<std::string>{};
            const bool asked_right = self->messages() == want;
            std::error_code ec;
            fs::remove_all(self->dir, ec);
            if (!asked_right) std::_Exit(5);
          });
          start_on_book();
          click_text(corvane::input_text, "1.0");
          press("Control-e");
          if (!wait_for([] { return corvane::edit_dlog_open(); })) std::_Exit(6);
          if (changed) type("Red ");
          back_to_pane();
          answer("tk_messageBox", "yes");
          menu({"File", "Exit"});
          std::_Exit(4);  // still running
        },
        ::testing::ExitedWithCode(0), "")
        << (changed ? "changed" : "unchanged");
  }
}

// An open or an import whose file is refused, or a new index from a template that cannot be
// written, leaves the index open: the card dialog stays with what was typed in it, and its Save
// writes the card into the pane. Open and Import ask about the dialog only once they have cards
// to put in place of the index; the new index asks before it writes, and leaves the dialog open
// when writing fails.
TEST_F(LeavingCardJourney, AFailedOpenImportOrNewIndexKeepsTheItemBeingEdited) {
  struct Case {
    const char* name;
    bool type_heading;
    std::vector<std::string> command;
    const char* file;  // the file chosen to open or import, or the template
    const char* content;
    const std::string* question;  // asked before the failure, answered "yes"
  };
  const std::vector<std::string> open = {"File", "Open..."};
  const std::vector<std::string> import = {"File", "Import..."};
  const std::vector<std::string> from_template = {"File", "New From Template..."};
  const Case cases[] = {
      {"open, no index, changed", true, open, "notes.txt", "Dates, 8\n", nullptr},
      {"import, unknown type, unchanged", false, import, "list.csv", "Dates, 8\n", nullptr},
      {"import, unknown type, changed", true, import, "list.csv", "Dates, 8\n", nullptr},
      {"import, no records, changed", true, import, "list.ixml", "<root/>\n", nullptr},
      {"template, unwritable index", true, from_template, "plain.lmxt", "style = indented\n",
       &close_question},
  };
  start_on_book();
  for (const Case& c : cases) {
    write(dir / c.file, c.content);
    click_text(corvane::input_text, "1.0");
    press("Control-e");
    ASSERT_TRUE(wait_for([] { return corvane::edit_dlog_open(); })) << c.name;
    if (c.type_heading) type("Red ");
    const std::string typed = field(corvane::main_str);
    back_to_pane();

    const std::size_t before = messages().size();
    answer("tk_getOpenFile", (dir / c.file).string());
    if (c.question) answer("tk_messageBox", "yes");
    // A folder that is a file: the new index cannot be written there.
    if (c.command == from_template)
      answer("tk_getSaveFile", (dir / "other.txt" / "fresh.lmx").string());
    menu(c.command);
    settle(100);
    const std::vector<std::string> asked = asked_since(before);
    ASSERT_EQ(asked.size(), c.question ? 2u : 1u) << c.name;
    if (c.question) EXPECT_EQ(asked.front(), *c.question) << c.name;
    EXPECT_NE(asked.back(), import_question) << c.name << ": the failure is told";
    EXPECT_NE(asked.back(), open_question) << c.name << ": the failure is told";
    EXPECT_EQ(corvane::cur_path.value_or(""), book.string()) << c.name << ": the index stays";
    ASSERT_TRUE(corvane::edit_dlog_open()) << c.name << ": the dialog stays";
    EXPECT_EQ(field(corvane::main_str), typed) << c.name << ": with what was typed";
    push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
    settle(100);
    EXPECT_EQ(edit_text(), typed + "#3\nBananas#5") << c.name;
    // Back to the card as it was, for the next case.
    focus_on(corvane::input_text);
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), "Apples#3\nBananas#5") << c.name;
    press("Control-s");
    settle(50);
  }
}

}  // namespace
