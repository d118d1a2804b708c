// Renumbering pages and flipping headings from the keyboard and the menus: the cards keep their
// groups and date marks, and one Ctrl+Z takes the whole rewrite back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

const std::string bananas_group = "heading_xyzzy_Bananas";
const std::string fish_group = "heading_xyzzy_fish";

std::vector<std::string> ranges(const std::string& tag) {
  return tk::split_list(tk::call({corvane::input_text, "tag", "ranges", tag}));
}

std::vector<std::string> line_span(int line) {
  const std::string at = std::to_string(line);
  return {tk::call({corvane::input_text, "index", at + ".0"}),
          tk::call({corvane::input_text, "index", at + ".end"})};
}

bool tagged_at(const std::string& index, const std::string& tag) {
  for (const std::string& t :
       tk::split_list(tk::call({corvane::input_text, "tag", "names", index})))
    if (t == tag) return true;
  return false;
}

std::string created_today() { return "created" + corvane::today_stamp(); }

class RenumberJourney : public Journey {
 protected:
  // The cursor on a line, then Groups > Group on Heading..., accepted with Return.
  void group_on_heading_of(int line) {
    click_text(corvane::input_text, std::to_string(line) + ".0");
    menu({"Groups", "Group on Heading..."});
    press("Return");
    settle(50);
  }

  // Tools > Insert/Delete Pages..., the Insert line filled in, then Update.
  void ask_to_insert(const std::string& count, const std::string& before) {
    menu({"Tools", "Insert/Delete Pages..."});
    ASSERT_TRUE(wait_for([&] { return gui::exists(pages_dialog); }));
    focus_on(pages_dialog + ".id.ins.num");
    type(count);
    focus_on(pages_dialog + ".id.ins.before");
    type(before);
    push(pages_dialog + ".buttons.update");
  }

  void insert_pages(const std::string& count, const std::string& before) {
    ask_to_insert(count, before);
    ASSERT_TRUE(wait_for([&] { return !gui::exists(pages_dialog); }))
        << "the dialog closes after Update: " << testing::PrintToString(messages());
  }

  // The index book.lmx with these cards and these lines of its configuration, opened with
  // File > Open....
  void open_book(const std::string& cards, const std::string& config) {
    const fs::path book = dir / "book.lmx";
    write(book, "!lexmora\n" + cards);
    if (!config.empty()) write(dir / "book_configs" / "book.cfg", config);
    start();
    answer("tk_getOpenFile", book.string());
    menu({"File", "Open..."});
    ASSERT_TRUE(preview_idle());
  }

  const std::string pages_dialog = ".insert_delete_dlog";
};

TEST_F(RenumberJourney, InsertedPagesKeepTheCardsGroupsAndUndoInOneStep) {
  start();
  click_edit_pane();
  const std::string typed = "Apples#3\nBananas#15\nCherries#20, 40\nBananas>ripe#30";
  type(typed);
  group_on_heading_of(2);
  ASSERT_EQ(ranges(bananas_group).size(), 4u) << "both Bananas cards are in the group";

  insert_pages("2", "10");
  const std::string renumbered = "Apples#3\nBananas#17\nCherries#22,42\nBananas>ripe#32";
  EXPECT_EQ(edit_text(), renumbered);
  std::vector<std::string> both = line_span(2);
  for (const std::string& i : line_span(4)) both.push_back(i);
  EXPECT_EQ(ranges(bananas_group), both) << "each renumbered card is still wholly in its group";
  for (int line : {2, 3, 4})
    EXPECT_TRUE(tagged_at(std::to_string(line) + ".0", created_today())) << line;

  click_edit_pane();
  press("Control-z");
  EXPECT_EQ(edit_text(), typed) << "one Ctrl+Z takes back the whole renumbering";
  EXPECT_TRUE(tagged_at("2.0", bananas_group));
  EXPECT_TRUE(tagged_at("4.0", bananas_group));
  press("Control-z");
  const std::string earlier = edit_text();
  EXPECT_EQ(typed.compare(0, earlier.size(), earlier), 0)
      << "the next Ctrl+Z goes back into the typing, never to a half-renumbered card: "
      << earlier;
}

// Sections of one letter with ":" chosen as the input range separator: a range typed with a
// hyphen is still a range to Validate Index, and deleting pages moves both of its ends, as it
// moves those of a range typed with ":".
TEST_F(RenumberJourney, ALetterRangeTypedWithAHyphenMovesAtBothEnds) {
  open_book("Central Intelligence Agency#B12-B15n\nCIA#B12:B15\n",
            "locator_style = multi\nmulti_sep = \ninput_sep = other\ninput_other = :\n");
  if (HasFatalFailure()) return;
  click_edit_pane();
  press("Control-l");
  ASSERT_FALSE(messages().empty());
  ASSERT_EQ(messages().back(), "The input is valid.");

  delete_pages("2", "B10");
  EXPECT_EQ(edit_text(), "Central Intelligence Agency#B10-B13n\nCIA#B10:B13");
  EXPECT_EQ(messages().back(), "The input is valid.") << "nothing to look at after the rewrite";
  ASSERT_TRUE(wait_for([&] { return journey::contains(preview_text(), "B10-B13n"); }))
      << preview_text();
  EXPECT_FALSE(journey::contains(preview_text(), "B15")) << preview_text();
}

// A card whose every locator was deleted goes with its line, so the cards below move up: the
// lines the user is asked to look at afterwards are those of the renumbered pane.
TEST_F(RenumberJourney, TheLinesToCheckAreCountedInTheRenumberedPane) {
  open_book("Xylem#B1\nYarrow#A30-B2\nZinnia#B7\n", "locator_style = multi\nmulti_sep = \n");
  if (HasFatalFailure()) return;
  click_edit_pane();

  delete_pages("2", "B3");
  ASSERT_EQ(edit_text(), "Yarrow#A30-B2\nZinnia#B5");
  ASSERT_FALSE(messages().empty());
  const std::string told = messages().back();
  EXPECT_TRUE(journey::contains(told, "these lines: 1.")) << told;
}

// In the heading-link style the menu entry is on, but the targets are headings of the book: one
// named "xii" is a link, not a roman page, and stays as typed; the user is told so.
TEST_F(RenumberJourney, HeadingLinksAreNotRenumbered) {
  open_book("Preface#xii\nAppendix#A1\n", "locator_style = heading\n");
  if (HasFatalFailure()) return;
  click_edit_pane();

  ask_to_insert("2", "x");
  settle(50);
  EXPECT_EQ(edit_text(), "Preface#xii\nAppendix#A1");
  ASSERT_FALSE(messages().empty());
  EXPECT_TRUE(journey::contains(messages().back(), "links, not pages")) << messages().back();
  EXPECT_TRUE(gui::exists(pages_dialog)) << "the dialog stays open with what was typed";
}

// Cards that leave a heading level empty take it from the card above; renumbered, they keep
// the empty level and so stay under the heading they were typed for.
TEST_F(RenumberJourney, CardsWithEmptyLevelsStayUnderTheirHeadings) {
  open_book("Apples>red>dark#5\nApples>red>#18\n>#20\n", "");
  if (HasFatalFailure()) return;
  click_edit_pane();
  ASSERT_TRUE(wait_for([&] { return journey::contains(preview_text(), "dark, 5, 18"); }))
      << preview_text();

  insert_pages("3", "10");
  EXPECT_EQ(edit_text(), "Apples>red>dark#5\nApples>red>#21\n>#23");
  EXPECT_TRUE(wait_for([&] { return journey::contains(preview_text(), "dark, 5, 21"); }))
      << preview_text();
  EXPECT_TRUE(journey::contains(preview_text(), "red, 23")) << preview_text();
}

// A slip in a card's locators ("12-15-18") is not renumbered from the part that can be read:
// the card keeps what was typed, so nothing of it is lost, and the user is told to look at it.
TEST_F(RenumberJourney, ACardWithAnUnreadableLocatorKeepsWhatWasTyped) {
  start();
  click_edit_pane();
  type("Apples#5, 12-15-18, 20\nBananas#12");

  insert_pages("3", "10");
  EXPECT_EQ(edit_text(), "Apples#5, 12-15-18, 20\nBananas#15");
  ASSERT_FALSE(messages().empty());
  EXPECT_TRUE(journey::contains(messages().back(), "these lines: 1.")) << messages().back();
}

// Pages in mark-up with an annotation keep it, and a range whose closing marker stands before
// its end moves as one range, in the pane, the preview and the saved index.
TEST_F(RenumberJourney, MarkedUpLocatorsKeepTheirAnnotations) {
  open_book("Apples#_12_n, _14-16_ passim\nBananas#_12_-15, 3\n", "");
  if (HasFatalFailure()) return;
  click_edit_pane();

  insert_pages("3", "10");
  const std::string renumbered = "Apples#_15_n,_17-19_ passim\nBananas#_15-18_,3";
  EXPECT_EQ(edit_text(), renumbered);
  EXPECT_TRUE(messages().empty()) << messages().back();
  EXPECT_TRUE(wait_for([&] { return journey::contains(preview_text(), "15n, 17–19 passim"); }))
      << preview_text();
  EXPECT_TRUE(journey::contains(preview_text(), "Bananas, 3, 15–18")) << preview_text();
  press("Control-s");
  EXPECT_TRUE(wait_for([&] { return read(dir / "book.lmx") == "!lexmora\n" + renumbered + "\n"; }))
      << read(dir / "book.lmx");

  // Text from a digit on behind the marker is no annotation: that locator stays as typed and
  // its card is named.
  click_edit_pane();
  press("Control-End");
  type("\nCherries#_12_15, 20");
  delete_pages("2", "10");
  EXPECT_EQ(edit_text(), "Apples#_13_n,_15-17_ passim\nBananas#_13-16_,3\nCherries#_12_15,18");
  ASSERT_FALSE(messages().empty());
  EXPECT_TRUE(journey::contains(messages().back(), "these lines: 3.")) << messages().back();
}

// Deleted pages that only take cards out still change the index: the title shows it and Ctrl+S
// writes the file without them.
TEST_F(RenumberJourney, ARunThatOnlyTakesCardsOutCanBeSaved) {
  open_book("Apples#12\nBananas#18\nCherries#5\nDates#17-19\n", "");
  if (HasFatalFailure()) return;
  ASSERT_FALSE(journey::contains(window_title(), "*")) << window_title();
  click_edit_pane();

  delete_pages("3", "20");
  EXPECT_EQ(edit_text(), "Apples#12\nCherries#5");
  EXPECT_TRUE(journey::contains(window_title(), "*")) << window_title();
  press("Control-s");
  EXPECT_TRUE(wait_for([&] { return read(dir / "book.lmx") == "!lexmora\nApples#12\nCherries#5\n"; }))
      << read(dir / "book.lmx");
}

TEST_F(RenumberJourney, FlipHeadingsKeepsTheGroupAndIsOneUndoStep) {
  start();
  click_edit_pane();
  type("fish>salmon#12\ntrout#4");
  group_on_heading_of(1);
  ASSERT_EQ(ranges(fish_group), line_span(1));

  click_text(corvane::input_text, "1.2");
  press("Control-1");
  EXPECT_EQ(edit_text(), "salmon>fish#12\ntrout#4");
  EXPECT_EQ(ranges(fish_group), line_span(1)) << "the flipped card stays wholly in its group";
  EXPECT_TRUE(tagged_at("1.0", created_today()));

  press("Control-z");
  EXPECT_EQ(edit_text(), "fish>salmon#12\ntrout#4") << "one Ctrl+Z takes the flip back";
  EXPECT_EQ(ranges(fish_group), line_span(1)) << "and the card is still in its group";
}

TEST_F(RenumberJourney, DuplicateAndFlipIsOneUndoStep) {
  start();
  click_edit_pane();
  type("fish>salmon#12");
  press("Control-9");
  EXPECT_EQ(edit_text(), "fish>salmon#12\nsalmon>fish#12");
  press("Control-z");
  EXPECT_EQ(edit_text(), "fish>salmon#12");
}

}  // namespace
