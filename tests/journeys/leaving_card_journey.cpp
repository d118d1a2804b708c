// Leaving an index while the card dialog is open: a card typed there and not yet saved is asked
// about before Exit, Close File or Open drops it, and the dialog does not outlive the index whose
// card it edits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

// Exit ends the process; an end that the journey did not expect must not pass for a success.
bool quit_expected = true;
void fail_unexpected_quit() {
  if (!quit_expected) _exit(3);
}

const std::string close_question =
    "The item being edited has changes that are not saved in the edit pane. If you close this "
    "index now, they will be lost. Close it anyway?";
const std::string open_question =
    "The item being edited has changes that are not saved in the edit pane. If you open another "
    "file now, they will be lost. Open anyway?";
const std::string exit_question =
    "The item being edited has changes that are not saved in the edit pane. If you exit now, "
    "they will be lost. Exit anyway?";

class LeavingCardJourney : public Journey {
 protected:
  fs::path book, other;

  void start_on_book() {
    book = dir / "book.lmx";
    other = dir / "other.lmx";
    write(book, "!lexmora\nApples#3\nBananas#5\n");
    write(other, "!lexmora\nDates#8\n");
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

// Close File and Open with Edit Item holding a changed heading, and with New Item holding a
// typed one: "no" keeps the index and the dialog as they were, "yes" leaves the index and closes
// the dialog. A dialog holding nothing unsaved closes without a question.
TEST_F(LeavingCardJourney, CloseFileAndOpenAskBeforeDroppingTheItemBeingEdited) {
  struct Case {
    const char* dialog_key;  // Ctrl+E edits the card at the cursor, Ctrl+K makes a new one
    bool type_heading;
    const char* key;
    bool opens;
    const std::string* question;  // nullptr: nothing to ask
  };
  const Case cases[] = {
      {"Control-e", true, "Control-w", false, &close_question},
      {"Control-e", true, "Control-o", true, &open_question},
      {"Control-k", true, "Control-w", false, &close_question},
      {"Control-k", true, "Control-o", true, &open_question},
      {"Control-e", false, "Control-w", false, nullptr},
      {"Control-e", false, "Control-o", true, nullptr},
      {"Control-k", false, "Control-o", true, nullptr},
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
      if (c.opens) answer("tk_getOpenFile", other.string());
      answer("tk_messageBox", "no");
      press(c.key);
      settle(100);
      EXPECT_EQ(asked_since(before), std::vector<std::string>{*c.question}) << what;
      EXPECT_EQ(corvane::cur_path.value_or(""), book.string()) << what << ": the index stays";
      EXPECT_EQ(edit_text(), "Apples#3\nBananas#5") << what;
      ASSERT_TRUE(corvane::edit_dlog_open()) << what << ": the dialog stays";
      EXPECT_EQ(field(corvane::main_str), typed) << what << ": with what was typed";
      back_to_pane();
    }

    const std::size_t before = messages().size();
    if (c.opens) answer("tk_getOpenFile", other.string());
    if (c.question) answer("tk_messageBox", "yes");
    press(c.key);
    settle(100);
    EXPECT_EQ(asked_since(before),
              c.question ? std::vector<std::string>{*c.question} : std::vector<std::string>{})
        << what;
    EXPECT_FALSE(corvane::edit_dlog_open()) << what << ": the dialog went with its index";
    EXPECT_EQ(corvane::cur_path.value_or(""), c.opens ? other.string() : "") << what;
    EXPECT_EQ(edit_text(), c.opens ? "Dates#8" : "") << what;
  }
  EXPECT_EQ(read(book), "!lexmora\nApples#3\nBananas#5\n") << "nothing saved unasked";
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

}  // namespace
