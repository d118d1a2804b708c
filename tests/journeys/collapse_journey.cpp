// Collapse and Collapse All Like This from their keys: the sub-headings go, the card's own
// locator or reference stays whole, separators inside it included.
#include <gtest/gtest.h>

#include <string>

#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

TEST_F(Journey, CollapseCutsAtTheCardsOwnSeparator) {
  struct Case {
    std::string card, collapsed;
  };
  const Case cases[] = {
      {"languages>compiled=C++", "languages=C++"},
      {"site>page#http://a.com/?q=1+2", "site#http://a.com/?q=1+2"},
      {"main>sub>subsub#12, 15", "main#12, 15"},
  };
  start();
  click_edit_pane();
  for (const Case& c : cases) {
    press("Control-a");
    press("Delete");
    type(c.card);
    press("Control-5");
    settle(50);
    EXPECT_EQ(edit_text(), c.collapsed) << c.card;
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(Journey, CollapseAllLeavesReferencesAndTargetsWhole) {
  start();
  click_edit_pane();
  type("site>a#1\nsite>b#http://a.com/?q=1+2\nsite>c=C++\nsite>d+C#");
  click_text(corvane::input_text, "1.1");
  press("Control-6");
  settle(50);
  EXPECT_EQ(edit_text(), "site#1\nsite#http://a.com/?q=1+2\nsite>c=C++\nsite+C#");
}

}  // namespace
