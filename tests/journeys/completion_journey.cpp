// Completions as the indexer meets them: a word typed at its end is completed, but a letter typed
// or taken away inside a word stays alone, in the edit pane, in a group being edited (whose card
// is merged back and saved as typed) and in the card dialog's fields; a word typed inside a piece
// is not offered that piece again; and a letter typed with a completion on offer is saved.
#include <gtest/gtest.h>

#include <string>

#include "corvane/cards/cards.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::contains;
using journey::Journey;

class CompletionJourney : public Journey {
 protected:
  std::string selected() const {
    return gui::tag_ranges(corvane::input_text, "sel").empty() ? "" : "a selection";
  }
  std::string insert() const { return tk::call({corvane::input_text, "index", "insert"}); }
};

TEST_F(CompletionJourney, ALetterTypedOrTakenInsideAWordStaysAlone) {
  start();
  click_edit_pane();
  type("birds>blue jays#4\nbl");
  // At a word's end the completion is offered as before.
  EXPECT_EQ(edit_text(), "birds>blue jays#4\nblue jays");
  EXPECT_EQ(insert(), "2.2");
  press("BackSpace");
  press("BackSpace");
  ASSERT_EQ(edit_text(), "birds>blue jays#4\n");

  // After the "b" of "blue".
  click_text(corvane::input_text, "1.7");
  type("X");
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4\n");
  EXPECT_EQ(insert(), "1.8");
  EXPECT_EQ(selected(), "");

  // BackSpace after the "u" leaves the rest of the word as it was.
  click_text(corvane::input_text, "1.10");
  press("BackSpace");
  EXPECT_EQ(edit_text(), "birds>bXle jays#4\n");
  EXPECT_EQ(insert(), "1.9");
  EXPECT_EQ(selected(), "");
}

// Typed inside a piece of a card, before the blank or comma that goes on with it, a word is not
// offered the piece itself: the rest of it already stands after the cursor.
TEST_F(CompletionJourney, AWordTypedInsideAPieceIsNotOfferedThePiecesOwnRest) {
  const struct {
    const char* at;  // where the click puts the cursor
    const char* typed;
    const char* line;
  } cases[] = {
      {"1.9", "er", "cats>wilder cats#12"},
      {"2.5", "Q", "SmithQ, Anna>career#12"},
  };
  start();
  click_edit_pane();
  type("cats>wild cats#12\nSmith, Anna>career#12");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    click_text(corvane::input_text, c.at);
    type(c.typed);
    EXPECT_EQ(selected(), "");
    press("End");
    EXPECT_EQ(tk::call({corvane::input_text, "get", "insert linestart", "insert lineend"}), c.line);
  }
}

// A letter typed while a completion stays on offer has changed the index: the title says so and
// Save writes it; the preview follows the next change once the completion is left.
TEST_F(CompletionJourney, ALetterTypedWithACompletionOnOfferIsSaved) {
  const fs::path index = dir / "cards.lmx";
  write(index, "!lexmora\nSmart cards#5\nSmith, Anna>career#12\nS#7\n");
  start({index.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  ASSERT_EQ(window_title().find('*'), std::string::npos) << window_title();
  click_text(corvane::input_text, "3.1");
  type("m");
  ASSERT_EQ(edit_text(), "Smart cards#5\nSmith, Anna>career#12\nSmart cards#7");
  ASSERT_EQ(selected(), "a selection");
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_EQ(menu_state({"File", "Save"}), "normal");
  press("End");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\nSmart cards#5\nSmith, Anna>career#12\nSmart cards#7\n");

  click_text(corvane::input_text, "3.end");
  type("0");
  EXPECT_TRUE(wait_for([&] { return preview_idle(2000) && contains(preview_text(), "5, 70"); }))
      << preview_text();
}

TEST_F(CompletionJourney, AGroupCardEditedInsideAWordIsSavedAsTyped) {
  const fs::path index = dir / "birds.lmx";
  write(index, "!lexmora\nbirds>blue jays#4\nfish>salmon#12\n");
  write(dir / "birds_configs" / "birds.cfg", "group_name = g1^Birds\ngroup_range = g1 1.0 1.17\n");
  start();
  answer("tk_getOpenFile", index.string());
  press("Control-o");
  settle(50);
  menu({"Groups", "Show/Hide Group", "Birds"});
  press("Control-t");
  ASSERT_EQ(edit_text(), "birds>blue jays#4");

  click_text(corvane::input_text, "1.7");
  type("X");
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4");
  click_text(corvane::input_text, "1.0");
  menu({"Groups", "Revert to Index"});
  EXPECT_EQ(edit_text(), "birds>bXlue jays#4\nfish>salmon#12");
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(index), "!lexmora\nbirds>bXlue jays#4\nfish>salmon#12\n");
}

TEST_F(CompletionJourney, ALetterTypedInsideAWordOfTheCardDialogStaysAlone) {
  start();
  click_edit_pane();
  type("Smart cards#5");
  menu({"Item", "New Item..."});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  ASSERT_EQ(focus(), corvane::main_entry);
  type("Smrt");
  ASSERT_EQ(tk::call({corvane::main_entry, "get"}), "Smrt");
  press("Left");
  press("Left");
  type("a");
  EXPECT_EQ(tk::call({corvane::main_entry, "get"}), "Smart");
  EXPECT_EQ(tk::call({corvane::main_entry, "selection", "present"}), "0");
  click(corvane::locator_entry);
  type("9");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Smart cards#5\nSmart#9\n");
}

}  // namespace
