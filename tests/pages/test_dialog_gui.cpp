// The Insert / Delete Pages dialog and the rewrite on the running application's edit pane.
#include <gtest/gtest.h>

#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/pages/pages.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "tests/preview/gui_app.h"

using namespace corvane;

namespace {

// Runs against the live application and puts the locator style back before the base class cleans
// up. Each change of locator_style or multi_sep is followed by set_range_seps, so that the range
// separators match the new style.
class PagesDialog : public preview_gui::App {
 protected:
  const std::string d = ".insert_delete_dlog";
  void TearDown() override {
    locator_style = "single";
    multi_sep = "";
    set_range_seps();
    preview_gui::App::TearDown();
  }
  std::string state(const std::string& w) { return gui::option(w, "-state"); }
  // Sets the variables behind the fields instead of typing. Call it once the dialog is open,
  // because opening it anew empties them.
  void fill(const std::string& count_var, const std::string& count, const std::string& before_var,
            const std::string& before) {
    tk::set_var(count_var, count);
    tk::set_var(before_var, before);
  }
  void update() {
    tk::call({d + ".buttons.update", "invoke"});
    gui::pump();
  }
};

TEST_F(PagesDialog, FirstOpeningShowsInsertWithEmptyFields) {
  // The choice between insert and delete outlives the dialog, so an earlier test may have left
  // one; catch covers the case where it was never set.
  tk::eval("catch {unset ::ins_del}");
  insert_delete_pages();
  gui::pump();
  EXPECT_EQ(gui::title(d), "Insert / Delete Pages");
  EXPECT_EQ(*tk::get_var(ins_del_var), "insert");
  EXPECT_EQ(state(d + ".id.ins.num"), "normal");
  EXPECT_EQ(state(d + ".id.del.num"), "disabled");
  EXPECT_EQ(state(d + ".id.del.label"), "disabled");
  EXPECT_EQ(state(d + ".id.del.before"), "disabled");
  EXPECT_EQ(*tk::get_var(ins_num_pages_var), "");
  EXPECT_EQ(gui::option(d + ".id.ins.label", "-text"), " pages before page ");
}

TEST_F(PagesDialog, ChoiceOutlivesTheDialogButNotTheFields) {
  insert_delete_pages();
  gui::pump();
  tk::call({d + ".id.del.radio", "invoke"});
  fill(del_before_num_pages_var, "2", del_before_page_var, "10");
  EXPECT_EQ(state(d + ".id.del.num"), "normal");
  EXPECT_EQ(state(d + ".id.ins.num"), "disabled");
  gui::key(d, "Escape");
  gui::pump();
  EXPECT_FALSE(gui::exists(d));
  insert_delete_pages();
  gui::pump();
  EXPECT_EQ(*tk::get_var(ins_del_var), "deletebefore");
  EXPECT_EQ(state(d + ".id.del.num"), "normal");
  EXPECT_EQ(*tk::get_var(del_before_num_pages_var), "");
  // Opening again while open keeps the same window and its texts.
  tk::set_var(del_before_page_var, "7");
  insert_delete_pages();
  EXPECT_EQ(*tk::get_var(del_before_page_var), "7");
}

TEST_F(PagesDialog, UpdateRenumbersThePaneAndCloses) {
  // With 3 pages inserted before page 10, 12 becomes 15 and 17 becomes 20, while 4 stays. The
  // range 9-11 is split around the new pages into 9 and 13-14. "c=d" holds no pages and stays.
  set_cards("a#4, 12\nb#9-11\nc=d\nx#17");
  tk::set_var(ins_del_var, "insert");
  insert_delete_pages();
  gui::pump();
  fill(ins_num_pages_var, " 3", ins_before_page_var, "10");
  update();
  EXPECT_EQ(gui::text(input_text), "a#4,15\nb#9,13-14\nc=d\nx#20");
  EXPECT_FALSE(gui::exists(d));
  EXPECT_EQ(boxes(), "");
  const std::string modified = "modified" + today_stamp();
  // Only the renumbered cards are marked modified, and their separators are coloured again (the
  // fixture puts the cards in uncoloured, so the untouched card has none).
  EXPECT_EQ(gui::tag_ranges(input_text, modified),
            (std::vector<std::string>{"1.0", "1.6", "2.0", "2.9", "4.0", "4.4"}));
  // The ranges cover just the "#" of each rewritten card, at column 1.
  EXPECT_EQ(gui::tag_ranges(input_text, "syntax"),
            (std::vector<std::string>{"1.1", "1.2", "2.1", "2.2", "4.1", "4.2"}));
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");
}

// Deleting 3 pages before page 20 takes out 17 to 19. The first two cards have no other pages, so
// their lines go, and 25 moves down to 22.
TEST_F(PagesDialog, DeletionRemovesEmptiedCards) {
  set_cards("a#18\nb#17-19\nc#25");
  tk::set_var(ins_del_var, "deletebefore");
  insert_delete_pages();
  gui::pump();
  fill(del_before_num_pages_var, "3", del_before_page_var, "20");
  update();
  EXPECT_EQ(gui::text(input_text), "c#22");
}

TEST_F(PagesDialog, BadFieldsWarnAndKeepTheDialog) {
  struct Case {
    const char *count, *before, *message;
  };
  // The count is checked first: "2.5" with no page gives the count message. In the single style
  // "B4" is no page number, and uppercase "XII" is refused too.
  const Case cases[] = {
      {"", "10", "Please enter a valid number of pages to insert/delete."},
      {"0", "10", "Please enter a valid number of pages to insert/delete."},
      {"-2", "10", "Please enter a valid number of pages to insert/delete."},
      {"2.5", "", "Please enter a valid number of pages to insert/delete."},
      {"2", "", "Please enter a valid page number to insert/delete before."},
      {"2", "XII", "Please enter a valid page number to insert/delete before."},
      {"2", "0", "Please enter a valid page number to insert/delete before."},
      {"2", "B4", "Please enter a valid page number to insert/delete before."},
  };
  set_cards("a#12");
  tk::set_var(ins_del_var, "insert");
  insert_delete_pages();
  gui::pump();
  for (const Case& c : cases) {
    // Emptied for each case, or a warning from an earlier one would satisfy the search below.
    tk::eval("set ::boxes {}");
    fill(ins_num_pages_var, c.count, ins_before_page_var, c.before);
    update();
    EXPECT_NE(boxes().find(c.message), std::string::npos) << c.count << " / " << c.before;
    EXPECT_TRUE(gui::exists(d));
    EXPECT_EQ(gui::text(input_text), "a#12");
  }
}

// With "." as separator a page needs exactly one section before it, so "12" has too few parts and
// "3.1.2" too many. Lowercase roman numerals are accepted without a section.
TEST_F(PagesDialog, SectionStyleAcceptsSectionPagesAndRomanOnly) {
  locator_style = "multi";
  multi_sep = ".";
  set_range_seps();
  EXPECT_TRUE(validate_before_page("3.12"));
  EXPECT_TRUE(validate_before_page("B.4"));
  EXPECT_TRUE(validate_before_page("xii"));
  tk::eval("set ::boxes {}");
  EXPECT_FALSE(validate_before_page("12"));
  EXPECT_FALSE(validate_before_page("3.1.2"));
  EXPECT_NE(boxes().find("Please enter a valid page number"), std::string::npos);
}

TEST_F(PagesDialog, AnUnreadableSectionChangesNothingAndIsShown) {
  locator_style = "multi";
  multi_sep = ".";
  set_range_seps();
  // Two pages inserted before 3.3 would turn 3.5 into 3.7, but "2A" is neither an integer nor a
  // single uppercase letter. The run is refused as a whole, so even the card above the bad one
  // keeps its text.
  set_cards("a#3.5\nb#2A.4\nc#3.9");
  tk::set_var(ins_del_var, "insert");
  insert_delete_pages();
  gui::pump();
  fill(ins_num_pages_var, "2", ins_before_page_var, "3.3");
  update();
  EXPECT_EQ(gui::text(input_text), "a#3.5\nb#2A.4\nc#3.9");
  EXPECT_TRUE(gui::exists(d));
  EXPECT_NE(boxes().find("Section numbers must be integers or uppercase letters."),
            std::string::npos);
}

TEST_F(PagesDialog, HelpGoesToItsTopic) {
  std::string topic;
  pages_services.show_help = [&](const std::string& t) { topic = t; };
  insert_delete_pages();
  gui::pump();
  tk::call({d + ".buttons.help", "invoke"});
  EXPECT_EQ(topic, "insdel");
  EXPECT_TRUE(gui::exists(d));
  // The handler refers to the local topic, so it must be gone before the test ends.
  pages_services.show_help = nullptr;
}

}  // namespace

namespace {

// Each card keeps every tag through a renumbering: its groups and highlights, whole or on a part
// of the line; the whole run is one undo step, emptied cards included.
TEST_F(PagesDialog, RenumberingKeepsTagsAndIsOneUndoStep) {
  const std::string cards = "a#4, 22\nb#25\nc#18\nd#30";
  set_cards(cards);
  // Empties the undo stack, so that putting the cards in is not a step the second undo below could
  // take back.
  tk::call({input_text, "edit", "reset"});
  tk::call({input_text, "tag", "add", "grp", "2.0", "2.end"});
  tk::call({input_text, "tag", "add", "grp", "4.0", "4.end"});
  tk::call({input_text, "tag", "add", "highlight1", "1.0", "1.1"});
  // Covers just "30", the very digits that are rewritten; the tag has to end up on "29".
  tk::call({input_text, "tag", "add", "highlight2", "4.2", "4.end"});
  tk::set_var(ins_del_var, "deletebefore");
  insert_delete_pages();
  gui::pump();
  fill(del_before_num_pages_var, "1", del_before_page_var, "19");
  update();
  ASSERT_EQ(gui::text(input_text), "a#4,21\nb#24\nd#29");
  EXPECT_EQ(gui::tag_ranges(input_text, "grp"),
            (std::vector<std::string>{"2.0", "2.4", "3.0", "3.4"}));
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight1"), (std::vector<std::string>{"1.0", "1.1"}));
  EXPECT_EQ(gui::tag_ranges(input_text, "highlight2"), (std::vector<std::string>{"3.2", "3.4"}));

  tk::call({input_text, "edit", "undo"});
  EXPECT_EQ(gui::text(input_text), cards) << "one undo step takes the whole run back";
  // Tk raises an error when there is nothing to undo, which try_call reports as an empty result.
  EXPECT_FALSE(tk::try_call({input_text, "edit", "undo"}).has_value())
      << "and nothing of the run is left for a second one";
}

}  // namespace
