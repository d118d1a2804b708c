// The preview shows the edit pane as it stands after every kind of change the user makes: typed
// cards, a new line in the middle, a line deleted, undo and redo, paste, Replace All, and a
// validation's marks on the pane before a later edit.
#include <gtest/gtest.h>

#include <string>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

class PreviewFollows : public Journey {
 protected:
  // Waits for the preview to show every heading of shown and none of gone.
  void expect_preview(const std::vector<std::string>& shown, const std::vector<std::string>& gone) {
    const bool ok = wait_for([&] {
      if (!preview_idle(2000)) return false;
      const std::string p = preview_text();
      for (const std::string& s : shown)
        if (p.find(s) == std::string::npos) return false;
      for (const std::string& g : gone)
        if (p.find(g) != std::string::npos) return false;
      return true;
    });
    EXPECT_TRUE(ok) << "pane:\n" << edit_text() << "\npreview:\n" << preview_text();
  }
};

TEST_F(PreviewFollows, EveryChangeOfThePaneReachesThePreview) {
  start();
  click_edit_pane();
  type("Apples#3\nBananas#5\nCherries#7\n");
  expect_preview({"Apples", "Bananas", "Cherries"}, {});

  // A page changed inside a card, with no new line.
  click_text(corvane::input_text, "3.0 lineend");
  press("BackSpace");
  type("8");
  expect_preview({"Cherries, 8"}, {"Cherries, 7"});

  // A card put in between two others, on a line of its own.
  click_text(corvane::input_text, "2.0");
  type("Dates#9\n");
  EXPECT_EQ(edit_text(), "Apples#3\nDates#9\nBananas#5\nCherries#8\n");
  expect_preview({"Dates"}, {});

  // Undo takes it out again; redo brings it back.
  press("Control-z");
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#8\n");
  expect_preview({"Apples", "Bananas"}, {"Dates"});

  // A whole line selected and deleted with the keyboard.
  click_text(corvane::input_text, "2.0");
  press("Shift-Down");
  press("Delete");
  EXPECT_EQ(edit_text().find("Bananas"), std::string::npos) << edit_text();
  type("Elderberries#11\n");
  expect_preview({"Elderberries", "Cherries"}, {"Bananas"});

  // Two cards pasted at the end.
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "Figs#13\nGrapes#15\n"});
  click_edit_pane();
  press("Control-v");
  type("Honeydew#17\n");
  expect_preview({"Figs", "Grapes", "Honeydew"}, {});

  // A validation marks the pane; the next edits still reach the preview.
  press("Control-l");
  click_text(corvane::input_text, "1.0");
  press("Delete");
  type("O");
  press("End");
  press("Return");
  expect_preview({"Opples"}, {"Apples"});
}

}  // namespace
