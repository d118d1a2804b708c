// The introductory tip over the edit pane: it shows while the pane is blank, and goes as soon as
// the pane holds cards, even while the pointer rests in the pane.
#include <gtest/gtest.h>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class IntroTip : public Journey {
 protected:
  // The tip's window over the edit pane while it shows, else "".
  static std::string tip() {
    for (const std::string& w : tk::split_list(tk::call({"winfo", "children", corvane::input_text})))
      if (w.find(".tooltip") != std::string::npos && tk::call({"winfo", "ismapped", w}) == "1")
        return w;
    return "";
  }
  // The pointer comes to rest inside the edit pane.
  static void pointer_into_pane() {
    tk::call({"event", "generate", corvane::input_text, "<Enter>", "-x", "60", "-y", "60"});
    gui::pump();
  }
};

TEST_F(IntroTip, GoesWhenTheIndexOfTheStartUpOpensUnderTheRestingPointer) {
  default_cfg = "open_last = no\nshow_tip = yes\n";
  const fs::path file = dir / "fruit.lmx";
  write(file, "!lexmora\nApples#3\nBananas#5\n");
  start({file.string()});
  // The index given at start-up opens a moment after the window shows; the pointer is in the
  // pane before that and stays there.
  ASSERT_EQ(edit_text(), "");
  pointer_into_pane();
  ASSERT_TRUE(wait_for([] { return !tip().empty(); }, 400)) << "the tip shows over a blank pane";
  ASSERT_TRUE(wait_for([this] { return !edit_text().empty(); }, 3000));
  EXPECT_TRUE(wait_for([] { return tip().empty(); }, 1000))
      << "the tip still covers the cards of the opened index";
  // Resting on, or entering again, over a pane with cards: no tip.
  pointer_into_pane();
  settle(300);
  EXPECT_EQ(tip(), "");
}

TEST_F(IntroTip, ShowsOnlyOverABlankPane) {
  default_cfg = "open_last = no\nshow_tip = yes\n";
  start();
  pointer_into_pane();
  ASSERT_TRUE(wait_for([] { return !tip().empty(); }, 400));
  // Typing a card hides it; once the pane is emptied again it may show again.
  click_edit_pane();
  type("Apples#3");
  pointer_into_pane();
  settle(300);
  EXPECT_EQ(tip(), "");
  press("Control-a");
  press("Delete");
  ASSERT_EQ(edit_text(), "");
  tk::call({"event", "generate", corvane::input_text, "<Leave>"});
  pointer_into_pane();
  EXPECT_TRUE(wait_for([] { return !tip().empty(); }, 400));
}

// Read as shown: a line the label has to wrap ends its paragraph, so that no stub of a sentence
// stands on a line of its own; the examples each fit on one line.
TEST_F(IntroTip, ReadsWithoutStubLinesOrWrappedExamples) {
  default_cfg = "open_last = no\nshow_tip = yes\n";
  start();
  pointer_into_pane();
  ASSERT_TRUE(wait_for([] { return !tip().empty(); }, 400));
  const std::string label = tip() + ".text";
  const std::string font = tk::call({label, "cget", "-font"});
  const int room = std::stoi(tk::call({label, "cget", "-wraplength"}));
  const std::vector<std::string> lines = tk::split_list(
      tk::call({"split", tk::call({label, "cget", "-text"}), "\n"}));
  ASSERT_GT(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::stoi(tk::call({"font", "measure", font, lines[i]})) <= room) continue;
    EXPECT_NE(lines[i].rfind("  ", 0), 0u) << "an example wraps: " << lines[i];
    EXPECT_TRUE(i + 1 == lines.size() || lines[i + 1].empty())
        << "the wrapped line goes on in the next one: " << lines[i] << " / " << lines[i + 1];
  }
}

}  // namespace
