// The card dialog from the keyboard and the mouse: a dialog filled from a preview pick or from a
// card of the edit pane, refilled the other way, rewrites only the cards it was filled from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/htmlview/htmlview.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/journeys/journey.h"

namespace {

using journey::contains;
using journey::Journey;

const std::string four_cards = "Apples#3\nBananas#5\nCherries#7\nApples#9";

class CardDialogJourney : public Journey {
 protected:
  std::string preview_widget() const { return htmlview::text_path(corvane::html_frame); }

  // The text-widget index where the preview shows `text`.
  std::string in_preview(const std::string& text) {
    EXPECT_TRUE(wait_for([&] { return preview_text().find(text) != std::string::npos; }))
        << preview_text();
    preview_idle();
    return tk::call({preview_widget(), "search", "--", text, "1.0"});
  }

  // Moves the mouse pointer over the preview's text at index, as the hand on the mouse does.
  void point_at(const std::string& index) {
    const std::string w = preview_widget();
    tk::call({w, "see", index});
    tk::update();
    const auto box = tk::split_list(tk::call({w, "bbox", index}));
    ASSERT_EQ(box.size(), 4u) << index;
    gui::move(w, std::stoi(box[0]) + 2, std::stoi(box[1]) + std::stoi(box[3]) / 2);
    settle(50);
  }

  std::string field(const std::string& var) const { return tk::get_var(var).value_or(""); }

  // A card typed into a new index and shown in the preview, then Item > New Item...
  void new_item_after_a_card() {
    start();
    click_edit_pane();
    type("Apples>red#1");
    ASSERT_TRUE(preview_idle());
    menu({"Item", "New Item..."});
    settle(100);
  }

  // Opens an index of these cards from the File menu, with the cursor on the last card.
  void open_cards(const std::string& cards) {
    const std::filesystem::path file = dir / "fruit.txt";
    write(file, std::string(corvane::input_header) + "\n" + cards);
    start();
    answer("tk_getOpenFile", file.string());
    menu({"File", "Open..."});
    settle(100);
    click_text(corvane::input_text, "end - 1 lines linestart");
  }

  // Opens an index of these cards and Edit Item on the last of them with Ctrl+E.
  void edit_last_card(const std::string& cards) {
    open_cards(cards);
    press("Control-e");
    settle(100);
    ASSERT_TRUE(corvane::edit_dlog_open());
  }

  // Picks the preview's entry showing `text` with Ctrl+Shift+E, the pointer over it.
  void pick(const std::string& text) {
    point_at(in_preview(text));
    press("Control-Shift-E");
    settle(100);
  }

  // Opens an index of these cards, shows the preview by page number and picks the entry
  // showing `text`.
  void pick_from_page_order(const std::string& cards, const std::string& text) {
    open_cards(cards);
    press("Control-Shift-P");
    pick(text);
  }

  // A View menu command given while the dialog is open: the menu bar is the main window's.
  void view(const std::string& command) {
    focus_on(preview_widget());
    menu({"View", command});
    settle(100);
    preview_idle();
  }

  void retype(const std::string& entry, const std::string& text) {
    click(entry);
    press("Control-slash");
    type(text);
  }

  // Replaces the locator field's text from the keyboard: End takes the focus there and selects
  // what it shows, the typed text replaces it.
  void retype_locator(const std::string& text) {
    press("End");
    settle(50);
    EXPECT_EQ(focus(), corvane::locator_entry);
    type(text);
  }

  void type_cards() {
    click_edit_pane();
    type(four_cards);
    ASSERT_EQ(edit_text(), four_cards);
  }
};

TEST_F(CardDialogJourney, APreviewPickRefilledFromTheEditPaneRewritesOnlyThatCard) {
  start();
  type_cards();
  point_at(in_preview("Apples"));
  press("Control-Shift-E");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "Apples");
  EXPECT_EQ(field(corvane::locator_str), "3,9");

  // A click on Apples#3 in the edit pane refills the open dialog with that card.
  click_text(corvane::input_text, "1.2");
  settle(100);
  EXPECT_EQ(field(corvane::locator_str), "3");
  retype_locator("4");
  EXPECT_EQ(field(corvane::locator_str), "4");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Apples#4\nBananas#5\nCherries#7\nApples#9");
  EXPECT_TRUE(messages().empty());
}

TEST_F(CardDialogJourney, AnEditDialogRefilledByAPreviewClickLeavesTheCursorsCardAlone) {
  // The edit pane does not follow clicks in the preview: the cursor stays on Bananas#5.
  default_cfg += "scroll_input = no\n";
  start();
  type_cards();
  click_text(corvane::input_text, "2.2");
  menu({"Item", "Edit Item..."});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "Bananas");

  // A click on the Apples entry of the preview refills the dialog with the picked card.
  click_text(preview_widget(), in_preview("Apples"));
  settle(100);
  EXPECT_EQ(field(corvane::main_str), "Apples");
  EXPECT_EQ(field(corvane::locator_str), "3,9");
  click(corvane::main_entry);
  retype_locator("3, 10");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Apples#3, 10\nBananas#5\nCherries#7");
}

// Ctrl+E or Ctrl+K from the edit pane while the dialog is open brings the dialog back with the
// focus in the field left, so that what is typed next goes into it.
TEST_F(CardDialogJourney, TheOpenDialogCalledBackTakesKeysInTheFieldLeft) {
  open_cards("Apples#3\nBananas>ripe#5\n");
  for (const char* key : {"Control-e", "Control-k"}) {
    SCOPED_TRACE(key);
    press("Control-e");
    settle(100);
    ASSERT_TRUE(corvane::edit_dlog_open());
    click(corvane::sub_entry);
    ASSERT_EQ(focus(), corvane::sub_entry);
    focus_on(corvane::input_text);
    press(key);
    settle(100);
    EXPECT_EQ(focus(), corvane::sub_entry);
    type("9");
    EXPECT_EQ(field(corvane::sub_str), "ripe9");
    press("BackSpace");
    press("Escape");
    settle(100);
    ASSERT_FALSE(corvane::edit_dlog_open());
    focus_on(corvane::input_text);
  }
}

// Ctrl+A in a field of the dialog is the field's own key: the preview behind it keeps its
// selection as it was.
TEST_F(CardDialogJourney, ControlAInAFieldLeavesThePreviewAlone) {
  new_item_after_a_card();
  ASSERT_TRUE(corvane::edit_dlog_open());
  ASSERT_EQ(focus(), corvane::main_entry);
  type("Pears");
  press("Control-a");
  type("X");
  EXPECT_EQ(field(corvane::main_str).size(), 6u) << field(corvane::main_str);
  EXPECT_EQ(htmlview::selected_text(corvane::html_frame), "");
  // In the preview itself the key still selects the whole page.
  press("Escape");
  settle(50);
  click(htmlview::text_path(corvane::html_frame));
  press("Control-a");
  EXPECT_NE(htmlview::selected_text(corvane::html_frame).find("Apples"), std::string::npos);
}

// Ctrl+Shift+B in a field puts the clipboard in bold marks and does nothing else: under X the
// field's own class would extend the selection with the same key. The card then saved is one
// undo step, apart from the typing before the dialog.
TEST_F(CardDialogJourney, BoldClipboardInAFieldIsTheKeysOnlyAnswer) {
  start();
  click_edit_pane();
  type("Apples>red#1\nPe");
  const std::string typed = edit_text();
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "5"});
  menu({"Item", "New Item..."});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  type("Pears");
  press("End");
  ASSERT_EQ(focus(), corvane::locator_entry);
  press("Control-Shift-B");
  EXPECT_EQ(tk::call({corvane::locator_entry, "selection", "present"}), "0");
  type("6");
  EXPECT_EQ(field(corvane::locator_str), "*5*6");
  tk::call({corvane::locator_entry, "delete", "0", "end"});
  type("7");
  press("Return");
  settle(100);
  ASSERT_EQ(edit_text(), typed + "\nPears#7\n");
  focus_on(corvane::input_text);
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), typed) << "the card and the typing before it went as one";
}

// With Caps Lock on, X gives a chord's letter in the other case: Ctrl+B in a field moved the
// cursor back through the field's class instead of putting in the bold marks, and Ctrl+K in the
// preview opened nothing.
TEST_F(CardDialogJourney, ChordsUnderCapsLockInAFieldAndInThePreviewRunTheirCommands) {
  new_item_after_a_card();
  ASSERT_TRUE(corvane::edit_dlog_open());
  type("Pears");
  press("Control-Lock-b");
  type("X");
  EXPECT_EQ(field(corvane::main_str), "Pears**X");
  press("Escape");
  settle(100);
  ASSERT_FALSE(corvane::edit_dlog_open());
  click(preview_widget());
  press("Control-Lock-k");
  settle(100);
  EXPECT_TRUE(corvane::edit_dlog_open());
}

TEST_F(CardDialogJourney, NewItemWithASubSubHeadingButNoSubHeadingIsRefused) {
  start();
  click_edit_pane();
  type("Apples>red#1");
  menu({"Item", "New Item..."});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(focus(), corvane::main_entry);
  type("Apples");
  click(corvane::subsub_entry);
  type("green");
  click(corvane::locator_entry);
  type("3");
  press("Return");
  settle(100);
  // Written as "Apples>>green#3" it would read back as Apples > red > green.
  EXPECT_EQ(edit_text(), "Apples>red#1");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "You must enter a sub-heading to go with the sub-sub-heading.");
  EXPECT_EQ(field(corvane::subsub_str), "green");
  // With the sub-heading given the card is written.
  click(corvane::sub_entry);
  type("yellow");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Apples>red#1\nApples>yellow>green#3\n");
}

TEST_F(CardDialogJourney, ACardInsertedAfterTheLastCardShowsInThePreview) {
  start();
  click_edit_pane();
  type("Pears#1\nPlums#2");
  in_preview("Plums");
  menu({"Item", "New Item..."});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  click(*corvane::edit_dlog + ".insert_frame.current_radio");
  click(corvane::main_entry);
  type("Quinces");
  click(corvane::locator_entry);
  type("7");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Pears#1\nPlums#2\nQuinces#7\n");
  EXPECT_NE(in_preview("Quinces"), "");
}

TEST_F(CardDialogJourney, APickOfThePageOrderPreviewIsSavedIntoEveryCopyAndNeverSplit) {
  pick_from_page_order("apple#12\napple#12\nkiwi#1\n", "apple");
  ASSERT_EQ(edit_text(), "apple#12\napple#12\nkiwi#1");
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "apple");
  EXPECT_EQ(field(corvane::locator_str), "12");
  auto retype_main = [&](const std::string& text) {
    retype(corvane::main_entry, text);
    EXPECT_EQ(field(corvane::main_str), text);
  };
  // A ">" in the Main field would make the main heading a sub-heading.
  retype_main("Pears>Plums");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "apple#12\napple#12\nkiwi#1");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            "Headings, pages, and references cannot contain the characters #, +, =, <, and >.");
  retype_main("pome");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "kiwi#1\npome#12\npome#12");
  EXPECT_EQ(corvane::preview_style, "page");
}

// A locator changed in a card picked from the page-order preview is written into its line in
// place; the line keeps its separators' colour.
TEST_F(CardDialogJourney, ALocatorChangedFromThePageOrderPreviewKeepsItsLineColoured) {
  pick_from_page_order("apples>storage#15-17\nkiwi#1\n", "storage");
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::locator_str), "15-17");
  retype(corvane::locator_entry, "16-18");
  press("Return");
  settle(100);
  ASSERT_EQ(edit_text(), "apples>storage#16-18\nkiwi#1");
  const std::vector<std::string> coloured =
      tk::split_list(tk::call({corvane::input_text, "tag", "ranges", "syntax"}));
  for (const char* at : {"1.6", "1.14"})
    EXPECT_NE(std::find(coloured.begin(), coloured.end(), at), coloured.end()) << at;
}

// The preview's context menu edits the entry the right click was on, also where the window
// manager grabs the button: its grab's Leave comes before the click.
TEST_F(CardDialogJourney, TheContextMenusEditTakesTheEntryUnderTheRightClick) {
  start();
  click_edit_pane();
  type(four_cards);
  const std::string w = preview_widget();
  point_at(in_preview("Bananas"));
  const auto box = tk::split_list(tk::call({w, "bbox", in_preview("Bananas")}));
  const std::string x = std::to_string(std::stoi(box[0]) + 2);
  const std::string y = std::to_string(std::stoi(box[1]) + std::stoi(box[3]) / 2);
  tk::call({"event", "generate", w, "<Leave>", "-mode", "NotifyGrab", "-x", x, "-y", y});
  tk::call({"event", "generate", w, "<ButtonPress-3>", "-x", x, "-y", y});
  tk::call({"event", "generate", w, "<ButtonRelease-3>", "-x", x, "-y", y});
  settle(50);
  const std::string menu = corvane::preview_popup;
  std::string edit;
  for (int i = 0; i <= std::stoi(tk::call({menu, "index", "end"})); ++i)
    if (tk::call({menu, "entrycget", std::to_string(i), "-label"}) == "Edit") edit = std::to_string(i);
  ASSERT_FALSE(edit.empty());
  tk::call({menu, "unpost"});
  tk::call({menu, "invoke", edit});
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "Bananas");
  EXPECT_EQ(field(corvane::locator_str), "5");
}

// A pick is saved in the order it was picked in, whichever order the preview shows by the time
// of the save: one locator of a page-order pick, every copy of an alphabetical one.
struct PickOrder {
  const char* name;
  std::string picked_in, shown, switched_to, locator, saved;
};

void PrintTo(const PickOrder& c, std::ostream* os) { *os << c.name; }

class PickOrderJourney : public CardDialogJourney,
                         public testing::WithParamInterface<PickOrder> {};

TEST_P(PickOrderJourney, APickIsSavedInTheOrderItWasPickedIn) {
  const PickOrder& c = GetParam();
  open_cards("apple#12, 40-45\napple>red#3\nbanana#5\napple#9");
  view(c.picked_in);
  pick(c.shown);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "apple");
  view(c.switched_to);
  retype(corvane::locator_entry, c.locator);
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), c.saved);
  EXPECT_TRUE(messages().empty());
}

const PickOrder pick_orders[] = {
    {"PageOrderPickSavedUnderTheAlphabeticalPreview", "Preview By Page Number", "apple, 9",
     "Preview", "10", "apple#12, 40-45\napple>red#3\nbanana#5\napple#10"},
    {"AlphabeticalPickSavedUnderThePageOrderPreview", "Preview", "apple",
     "Preview By Page Number", "9, 12, 40-46", "apple#9, 12, 40-46\napple>red#3\nbanana#5"},
};

INSTANTIATE_TEST_SUITE_P(Orders, PickOrderJourney, testing::ValuesIn(pick_orders),
                         [](const testing::TestParamInfo<PickOrder>& i) { return i.param.name; });

// A card that takes its main heading from the card whose locator goes to a new heading keeps
// the heading it had.
TEST_F(CardDialogJourney, AHeadingChangedFromThePageOrderPreviewLeavesTheCardBelowItsHeading) {
  pick_from_page_order("banana#5\napple#9\n>green#11", "apple, 9");
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::main_entry, "apricot");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "banana#5\napple>green#11\napricot#9");
  preview_idle();
  EXPECT_TRUE(contains(preview_text(), "apple\ngreen, 11")) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "banana\ngreen")) << preview_text();
}

// A second save of a pick rewrites the cards the first one wrote, here after a typo of the new
// heading, carried to the cards under the old one, is mended.
struct SecondSave {
  const char* name;
  std::string order, shown, first, second;
};

void PrintTo(const SecondSave& c, std::ostream* os) { *os << c.name; }

class SecondSaveJourney : public CardDialogJourney,
                          public testing::WithParamInterface<SecondSave> {};

TEST_P(SecondSaveJourney, ASecondSaveOfAPickRewritesTheCardsTheFirstWrote) {
  const SecondSave& c = GetParam();
  open_cards("apple#12, 40-45\napple#9\n>green#11");
  view(c.order);
  pick(c.shown);
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::main_entry, "apricto");
  click(*corvane::edit_dlog + ".insert_frame.prop_box");
  ASSERT_EQ(field(corvane::propagate_var), "1");
  press("Return");
  settle(100);
  ASSERT_EQ(edit_text(), c.first);
  retype(corvane::main_entry, "apricot");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), c.second);
  EXPECT_TRUE(messages().empty());
}

// Every copy gives way to the card; the later copy stays as a card of its own because the card
// below takes its main heading from it. In page order the one locator goes to a new card.
const SecondSave second_saves[] = {
    {"Alphabetical", "Preview", "apple",
     "apricto#9,12,40-45\napricto#9,12,40-45\n>green#11",
     "apricot#9,12,40-45\napricot#9,12,40-45\n>green#11"},
    {"PageOrder", "Preview By Page Number", "apple, 9",
     "apricto#12, 40-45\n>green#11\napricto#9", "apricot#12, 40-45\n>green#11\napricot#9"},
};

INSTANTIATE_TEST_SUITE_P(Orders, SecondSaveJourney, testing::ValuesIn(second_saves),
                         [](const testing::TestParamInfo<SecondSave>& i) { return i.param.name; });

// A card without a main heading of its own stands under the one it takes from the cards above:
// a sub-heading changed on it with Propagate ticked carries over to the cards under that main
// heading alone, and ignored cards and comments of the same sub-heading stay as they were.
TEST_F(CardDialogJourney, APropagatedChangeOfACardWithoutAMainHeadingStaysUnderItsHeading) {
  open_cards("Apples#3\n>red#5\n>red#7\n#Eggs>red#4\n# note: red sauce\nBananas>red#9\n"
             "Apples>red#8");
  click_text(corvane::input_text, "2.1");
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(field(corvane::main_str), "");
  ASSERT_EQ(field(corvane::sub_str), "red");
  retype(corvane::sub_entry, "scarlet");
  click(*corvane::edit_dlog + ".insert_frame.prop_box");
  ASSERT_EQ(field(corvane::propagate_var), "1");
  push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
  settle(100);
  const std::string saved =
      "Apples#3\n>scarlet#5\nApples>scarlet#7\n#Eggs>red#4\n# note: red sauce\n"
      "Bananas>red#9\nApples>scarlet#8";
  EXPECT_EQ(edit_text(), saved);
  EXPECT_TRUE(messages().empty());
  focus_on(corvane::input_text);
  press("Control-s");
  settle(50);
  EXPECT_EQ(read(dir / "fruit.txt"), std::string(corvane::input_header) + "\n" + saved + "\n");
}

// A heading changed between two separators, on the saved card and on the cards it is carried
// to, shows as typed: only the separators around it are coloured.
TEST_F(CardDialogJourney, AChangedHeadingBetweenSeparatorsIsNotColouredAsOne) {
  open_cards("Apples>red>ripe#3\nApples>red>dry#5");
  click_text(corvane::input_text, "1.2");
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::sub_entry, "crimson");
  click(*corvane::edit_dlog + ".insert_frame.prop_box");
  ASSERT_EQ(field(corvane::propagate_var), "1");
  push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
  settle(100);
  const std::string saved = "Apples>crimson>ripe#3\nApples>crimson>dry#5";
  const std::vector<std::string> saved_colours{"1.6",  "1.7",  "1.14", "1.15", "1.19", "1.20",
                                               "2.6",  "2.7",  "2.14", "2.15", "2.18", "2.19"};
  ASSERT_EQ(edit_text(), saved);
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"), saved_colours);
  // Taken back and brought back again, in one step each.
  press("Control-z");
  settle(50);
  ASSERT_EQ(edit_text(), "Apples>red>ripe#3\nApples>red>dry#5");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"),
            (std::vector<std::string>{"1.6", "1.7", "1.10", "1.11", "1.15", "1.16", "2.6", "2.7",
                                      "2.10", "2.11", "2.14", "2.15"}));
  press("Control-y");
  settle(50);
  ASSERT_EQ(edit_text(), saved);
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "syntax"), saved_colours);
}

// A card rewritten from the dialog keeps its marks: its group, the highlight over its heading,
// the current card's band, in the pane and in the configuration the save writes.
TEST_F(CardDialogJourney, ASavedCardKeepsItsGroupAndHighlight) {
  write(dir / "fruit_configs" / "fruit.cfg",
        "group_name = g1^Fruit\ngroup_range = g1 1.0 1.8\ngroup_range = g1 3.0 3.10\n"
        "highlight0 = 3.0 3.8 #00ff00\n");
  open_cards("Apples#3\nBananas#5\nCherries#7");
  click_text(corvane::input_text, "3.2");
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::locator_entry, "7, 9");
  push(*corvane::edit_dlog + ".control_buttons_frame.save_btn");
  settle(100);
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#7, 9");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "g1"),
            (std::vector<std::string>{"1.0", "1.8", "3.0", "3.13"}));
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "highlight0"),
            (std::vector<std::string>{"3.0", "3.8"}));
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "curcard"),
            (std::vector<std::string>{"3.0", "3.13"}));
  focus_on(corvane::input_text);
  press("Control-s");
  settle(50);
  const std::string cfg = read(dir / "fruit_configs" / "fruit.cfg");
  EXPECT_NE(cfg.find("group_range = g1 3.0 3.13"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("3.0 3.8 #00ff00"), std::string::npos) << cfg;
}

// A card typed today and given another heading in the dialog is still a card created today, all
// of it, as the line the key-release marks and the saved marks read it.
TEST_F(CardDialogJourney, ACardTypedTodayAndRetypedInTheDialogStaysMarkedCreatedWhole) {
  start();
  click_edit_pane();
  type("Kiwi#1");
  const std::string today =
      tk::call({"clock", "format", tk::call({"clock", "seconds"}), "-format", "%Y%m%d"});
  const std::string created = "created" + today;
  ASSERT_EQ(gui::tag_ranges(corvane::input_text, created),
            (std::vector<std::string>{"1.0", "1.6"}));
  press("Control-e");
  settle(100);
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::main_entry, "Plum");
  press("Return");
  settle(100);
  ASSERT_EQ(edit_text(), "Plum#1");
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, created),
            (std::vector<std::string>{"1.0", "1.6"}));
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "modified" + today),
            (std::vector<std::string>{"1.0", "1.6"}));
}

// A cross-reference picked in the preview and given another target: its own card takes the new
// target, and the old reference is gone from the edit pane and from the preview.
TEST_F(CardDialogJourney, APickedSeeReferenceGivenAnotherTargetReplacesItsCard) {
  open_cards("Apples#3\nBananas=Plantains\nCherries#7");
  pick("Bananas");
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(tk::get_var(corvane::temp_locator_type).value_or(""), "see");
  EXPECT_EQ(field(corvane::locator_str), "Plantains");
  retype_locator("Plantain");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Apples#3\nBananas=Plantain\nCherries#7");
  EXPECT_TRUE(wait_for([&] { return contains(preview_text(), "Plantain)"); })) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "Plantains")) << preview_text();
}

// A cross-reference of several targets, one card each, picked in the preview and retyped: the
// dialog shows them as one phrase, and its save replaces all those cards with the one it writes,
// leaving the cards of other headings with the same targets. One Undo gives the old cards back.
TEST_F(CardDialogJourney, APickedReferenceOfSeveralTargetsReplacesAllItsCards) {
  const std::string cards =
      "Cherries=Plums\nApples#3\nCherries=Apricots\nCherries>wild=Sloes\nDamsons+Plums";
  open_cards(cards);
  pick("Cherries");
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(tk::get_var(corvane::temp_locator_type).value_or(""), "see");
  EXPECT_EQ(field(corvane::locator_str), "Apricots; Plums");
  retype_locator("Apricots; Peaches");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "Cherries=Apricots; Peaches\nApples#3\nCherries>wild=Sloes\nDamsons+Plums");
  EXPECT_TRUE(wait_for([&] { return contains(preview_text(), "Peaches"); })) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "Apricots; Peaches; Plums")) << preview_text();
  focus_on(corvane::input_text);
  press("Control-z");
  settle(50);
  EXPECT_EQ(edit_text(), cards);
}

}  // namespace

// A card that takes its main heading from a later copy of the picked entry across a blank or an
// ignored line keeps a parent there, as it does right below the copy: it stays under the entry's
// new heading instead of moving under the card above.
struct ReaderBelowACopy {
  const char* name;
  std::string between;
};

void PrintTo(const ReaderBelowACopy& c, std::ostream* os) { *os << c.name; }

class ReaderBelowACopyJourney : public CardDialogJourney,
                                public testing::WithParamInterface<ReaderBelowACopy> {};

TEST_P(ReaderBelowACopyJourney, ACardReadingItsHeadingFromALaterCopyFollowsTheNewHeading) {
  const ReaderBelowACopy& c = GetParam();
  open_cards("apple#12\nbanana#5\napple#9\n" + c.between + ">green#11");
  pick("apple");
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype(corvane::main_entry, "apricot");
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), "apricot#9,12\nbanana#5\napricot#9,12\n" + c.between + ">green#11");
  view("Preview");
  EXPECT_TRUE(contains(preview_text(), "apricot, 9, 12\ngreen, 11")) << preview_text();
  EXPECT_FALSE(contains(preview_text(), "banana, 5\ngreen")) << preview_text();
}

const ReaderBelowACopy readers_below_a_copy[] = {
    {"RightBelow", ""},
    {"PastABlankLine", "\n"},
    {"PastAnIgnoredLine", "#see the orchard\n"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ReaderBelowACopyJourney, testing::ValuesIn(readers_below_a_copy),
                         [](const testing::TestParamInfo<ReaderBelowACopy>& i) {
                           return i.param.name;
                         });

// A heading below the main level picked in the run-in preview opens the dialog with its own
// locators, as in the indented layout: saving it rewrites every card of that heading with what
// the locator field holds, so a field left empty there would take the pages of all those cards
// away with the one page typed into it.
struct RunInPick {
  const char* name;
  std::string cards;
  std::string picked;    // the preview text pointed at
  std::string type;      // the type chosen in the dialog
  std::string locators;  // what the locator field shows
  std::string retyped;   // what the user types over it
  std::string saved;     // the edit pane after Save
};

void PrintTo(const RunInPick& c, std::ostream* os) { *os << c.name; }

class RunInPickJourney : public CardDialogJourney,
                         public testing::WithParamInterface<RunInPick> {};

TEST_P(RunInPickJourney, APickedHeadingBelowTheMainLevelKeepsItsLocators) {
  const RunInPick& c = GetParam();
  default_cfg += "style = runin\n";
  open_cards(c.cards);
  pick(c.picked);
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(tk::get_var(corvane::temp_locator_type).value_or(""), c.type);
  EXPECT_EQ(field(corvane::locator_str), c.locators);
  retype_locator(c.retyped);
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), c.saved);
  EXPECT_TRUE(messages().empty());
}

const RunInPick runin_picks[] = {
    {"SubHeading", "Apples#3\nApples>red#5\nApples>red#9\nBananas#2", "red", "pages", "5,9",
     "5,9,12", "Apples#3\nApples>red#5,9,12\nBananas#2"},
    {"SubSubHeading", "Apples>red>dark#4\nApples>red>dark#6\nApples>green#7", "dark", "pages",
     "4,6", "4,6,8", "Apples>red>dark#4,6,8\nApples>green#7"},
    {"SeeUnderReference", "Cherries>pie#40\nCherries>tart<Tarts", "tart", "under", "Tarts",
     "Pastries", "Cherries>pie#40\nCherries>tart<Pastries"},
};

INSTANTIATE_TEST_SUITE_P(Levels, RunInPickJourney, testing::ValuesIn(runin_picks),
                         [](const testing::TestParamInfo<RunInPick>& i) { return i.param.name; });

// A card picked in the preview and saved: its new line takes the place of the old one, the last
// card's after the card above it and not run on to its end, and keeps what the line belongs to,
// its group and the highlight over its heading, however many copies give way to it.
struct LastCardPick {
  const char* name;
  std::string cards;
  std::string picked;
  std::string retyped;
  std::string saved;
  std::string marks = "";  // group and highlight lines of the configuration file
  std::vector<std::string> group = {}, highlight = {};
};

void PrintTo(const LastCardPick& c, std::ostream* os) { *os << c.name; }

class LastCardPickJourney : public CardDialogJourney,
                            public testing::WithParamInterface<LastCardPick> {};

TEST_P(LastCardPickJourney, ThePickedCardKeepsItsLineAndItsMarks) {
  const LastCardPick& c = GetParam();
  if (!c.marks.empty())
    write(dir / "fruit_configs" / "fruit.cfg", "group_name = g1^Fruit\n" + c.marks);
  open_cards(c.cards);
  pick(c.picked);
  ASSERT_TRUE(corvane::edit_dlog_open());
  retype_locator(c.retyped);
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), c.saved);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "g1"), c.group);
  EXPECT_EQ(gui::tag_ranges(corvane::input_text, "highlight0"), c.highlight);
}

const LastCardPick last_card_picks[] = {
    {"Pages", "Apples#3\nBananas#5", "Bananas", "6", "Apples#3\nBananas#6"},
    {"TwoCopies", "Bananas#5\nApples#3\nBananas#9", "Bananas", "5,9,12",
     "Bananas#5,9,12\nApples#3"},
    {"SeeReference", "Apples#3\nBananas=Plantains", "Bananas", "Plantain",
     "Apples#3\nBananas=Plantain"},
    {"FirstLineInAGroup", "Apples#3\nBananas#5\nCherries#7", "Apples", "4",
     "Apples#4\nBananas#5\nCherries#7", "group_range = g1 1.0 1.8\nhighlight0 = 1.0 1.6 #00ff00\n",
     {"1.0", "1.8"}, {"1.0", "1.6"}},
    {"MiddleLineInAGroup", "Apples#3\nBananas#5\nCherries#7", "Bananas", "6",
     "Apples#3\nBananas#6\nCherries#7", "group_range = g1 2.0 2.9\nhighlight0 = 2.0 2.7 #00ff00\n",
     {"2.0", "2.9"}, {"2.0", "2.7"}},
    {"LastLineInAGroup", "Apples#3\nBananas#5\nCherries#7", "Cherries", "8",
     "Apples#3\nBananas#5\nCherries#8",
     "group_range = g1 3.0 3.10\nhighlight0 = 3.0 3.8 #00ff00\n", {"3.0", "3.10"}, {"3.0", "3.8"}},
    {"TwoCopiesInAGroup", "Bananas#5\nApples#3\nBananas#9", "Bananas", "5,9,12",
     "Bananas#5,9,12\nApples#3", "group_range = g1 1.0 1.9\nhighlight0 = 1.0 1.7 #00ff00\n",
     {"1.0", "1.14"}, {"1.0", "1.7"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, LastCardPickJourney, testing::ValuesIn(last_card_picks),
                         [](const testing::TestParamInfo<LastCardPick>& i) {
                           return i.param.name;
                         });

// The locator field selects all it holds when it gets the focus, wherever its cursor stands:
// the emphasis keys then enclose the whole text, as they do any selection, instead of opening
// at the cursor and taking in the blank after the text.
struct MarksOverAFocusSelection {
  const char* name;
  // Brings the focus into the locator field holding "123", its cursor between 1 and 2.
  void (*focus_locator)(CardDialogJourney&);
  const char* key;
  const char* marked;
};

void PrintTo(const MarksOverAFocusSelection& c, std::ostream* os) { *os << c.name; }

class MarksOverAFocusSelectionJourney
    : public CardDialogJourney,
      public testing::WithParamInterface<MarksOverAFocusSelection> {
 public:
  // A click on the character at index of an entry field, the cursor landing before it.
  void click_char(const std::string& entry, int index) {
    tk::update_idletasks();
    const auto box = tk::split_list(tk::call({entry, "bbox", std::to_string(index)}));
    ASSERT_EQ(box.size(), 4u);
    gui::click(entry, std::stoi(box[0]) + 1, std::stoi(box[1]) + std::stoi(box[3]) / 2);
    gui::pump();
    settle(50);
  }
  using CardDialogJourney::click;
  using CardDialogJourney::press;
};

TEST_P(MarksOverAFocusSelectionJourney, TheMarksEncloseTheWholeLocator) {
  const MarksOverAFocusSelection& c = GetParam();
  edit_last_card("Apples#3\nPears#123");
  ASSERT_EQ(field(corvane::locator_str), "123");
  c.focus_locator(*this);
  ASSERT_EQ(focus(), corvane::locator_entry);
  ASSERT_EQ(tk::call({corvane::locator_entry, "index", "insert"}), "1");
  ASSERT_EQ(tk::call({corvane::locator_entry, "selection", "present"}), "1");
  press(c.key);
  EXPECT_EQ(field(corvane::locator_str), c.marked);
  press("Return");
  settle(100);
  EXPECT_EQ(edit_text(), std::string("Apples#3\nPears#") + c.marked);
}

const MarksOverAFocusSelection marks_over_a_focus_selection[] = {
    {"ClickedBetweenTwoDigits",
     [](CardDialogJourney& j) {
       static_cast<MarksOverAFocusSelectionJourney&>(j).click_char(corvane::locator_entry, 1);
     },
     "Control-i", "_123_"},
    {"ReachedWithEndFromAHeading",
     [](CardDialogJourney& j) {
       auto& m = static_cast<MarksOverAFocusSelectionJourney&>(j);
       m.click_char(corvane::locator_entry, 1);
       m.click(corvane::main_entry);
       m.press("End");
     },
     "Control-b", "*123*"},
};

INSTANTIATE_TEST_SUITE_P(Focus, MarksOverAFocusSelectionJourney,
                         testing::ValuesIn(marks_over_a_focus_selection),
                         [](const testing::TestParamInfo<MarksOverAFocusSelection>& i) {
                           return i.param.name;
                         });

// With Caps Lock on, a letter key gives the symbol of its other case: the fields' chords still
// do what they do without it, and the field's own class does nothing of its own with them (Ctrl+B
// moved the cursor back, Ctrl+Shift+V pasted plainly).
struct UnderCapsLock {
  const char* name;
  const char* clipboard;
  const char* typed;  // into the empty Sub field first
  bool select_all;
  const char* modifiers;
  const char* letter;
  const char* sub;  // what the Sub field then holds
};

void PrintTo(const UnderCapsLock& c, std::ostream* os) { *os << c.name; }

class UnderCapsLockJourney : public CardDialogJourney,
                             public testing::WithParamInterface<UnderCapsLock> {};

TEST_P(UnderCapsLockJourney, AFieldsChordDoesItsCommandAlone) {
  const UnderCapsLock& c = GetParam();
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", c.clipboard});
  edit_last_card("Pears#12");
  click(corvane::sub_entry);
  type(c.typed);
  if (c.select_all) press("Control-slash");
  gui::key_under_caps_lock(focus(), c.letter, c.modifiers);
  settle(50);
  EXPECT_EQ(field(corvane::sub_str), c.sub);
  EXPECT_EQ(field(corvane::main_str), "Pears");
  EXPECT_EQ(edit_text(), "Pears#12");
}

const UnderCapsLock under_caps_lock[] = {
    {"BoldOverTheSelection", "x", "ripe", true, "Control", "b", "*ripe*"},
    {"BoldAtTheCursor", "x", "ripe", false, "Control", "b", "ripe**"},
    {"ItalicAtTheCursor", "x", "ripe", false, "Control", "i", "ripe__"},
    {"ClipboardInBold", "soft", "", false, "Control-Shift", "b", "*soft*"},
    {"SmartPaste", "Ripe  pears.", "", false, "Control-Shift", "v", "ripe pears"},
    {"UnicodeEntry", "x", "00e9", false, "Alt", "x", "\u00e9"},
};

INSTANTIATE_TEST_SUITE_P(Keys, UnderCapsLockJourney, testing::ValuesIn(under_caps_lock),
                         [](const testing::TestParamInfo<UnderCapsLock>& i) {
                           return i.param.name;
                         });
