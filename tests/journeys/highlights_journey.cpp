// Add Highlight from its key and palette: the stretch selected in the edit pane takes the colour
// chosen, also when choosing it took the screen's selection from the pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/highlights/highlights.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

TEST_F(Journey, AColourTypedIntoTheChooserHighlightsTheStretchSelectedBefore) {
  start_with_cards();
  const std::string pane = corvane::input_text;
  click_text(pane, "2.1");
  press("Control-Shift-A");  // the card under the cursor selected
  const std::vector<std::string> selected = gui::tag_ranges(pane, "sel");
  ASSERT_EQ(selected.size(), 2u);
  press("F7");
  settle(50);
  ASSERT_TRUE(open(corvane::add_highlights_popup));
  // The user selects the text of one of the chooser's fields and types a colour there: its field
  // takes the screen's selection, and the pane's goes.
  answer("tk_chooseColor", "#ffa500");
  tk::eval(
      "rename tk_chooseColor ::journey_chooser\n"
      "proc tk_chooseColor args {\n"
      "  entry .chooser_field; .chooser_field insert 0 {#ffa500}\n"
      "  .chooser_field selection range 0 end; update\n"
      "  destroy .chooser_field\n"
      "  return [::journey_chooser {*}$args]\n"
      "}");
  click(*corvane::add_highlights_popup + ".colors.r0");
  settle(100);
  tk::eval("rename tk_chooseColor {}; rename ::journey_chooser tk_chooseColor");
  EXPECT_TRUE(messages().empty()) << messages().front();
  std::vector<std::string> coloured;
  for (const std::string& tag : tk::split_list(tk::call({pane, "tag", "names"})))
    if (tag.rfind("highlight", 0) == 0 && tag != "highlight" &&
        tk::call({pane, "tag", "cget", tag, "-background"}) == "#ffa500")
      coloured = gui::tag_ranges(pane, tag);
  EXPECT_EQ(coloured, selected);
}

}  // namespace
