// The preview in the running window, with the real HTML view under the virtual display.
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/preview/gui_app.h"

namespace {

using namespace preview_gui;
using namespace corvane;
using Preview = App;

// Typing alone has to start this render: the test makes no do_preview call and waits until the
// typed heading turns up in the view.
TEST_F(Preview, TypedCardsAppearSortedAndMerged) {
  set_cards("pear#5\napple#7\napple#3\n");
  tk::call({input_text, "mark", "set", "insert", "end"});
  gui::type(input_text, "banana#2");
  ASSERT_TRUE(wait_for([&] { return shown().find("banana") != std::string::npos; }));
  ASSERT_TRUE(idle());
  const std::string page = shown();
  // The two apple cards merge into one entry and their locators come out ascending: 7 was written
  // first and 3 second, yet the page reads 3, 7.
  const auto apple = page.find("apple, 3, 7");
  const auto banana = page.find("banana, 2");
  const auto pear = page.find("pear, 5");
  // The offsets are checked before they are compared, because npos is the largest value and a
  // missing banana would let the first comparison below pass.
  ASSERT_NE(apple, std::string::npos) << page;
  ASSERT_NE(banana, std::string::npos) << page;
  ASSERT_NE(pear, std::string::npos) << page;
  EXPECT_LT(apple, banana);
  EXPECT_LT(banana, pear);
  EXPECT_NE(messages.find("No syntax or invalid page(s) problems were found.\n\nPreview completed at "),
            std::string::npos);
  // The typed card is the one marked.
  EXPECT_EQ(id_for_preview_jump, "banana");
  EXPECT_EQ(preview_style, "alpha");
}

TEST_F(Preview, ClickOnAnEntryPutsTheCursorOnItsCard) {
  set_cards("pear#5\napple>core#4\napple#3\nbanana#2\napple+fruit\n");
  do_preview();
  ASSERT_TRUE(idle());
  const std::string index = index_of_id("apple");
  ASSERT_FALSE(index.empty()) << shown();
  // One character past the entry's start puts the click inside its text instead of on its edge.
  gui::click_index(htmlview::text_path(html_frame), index + " + 1 chars");
  gui::pump();
  // Both cards that write the heading apple are tagged, the sub-entry's card is not.
  EXPECT_EQ(gui::tag_ranges(input_text, "jump"),
            (std::vector<std::string>{"3.0", "3.7", "5.0", "5.11"}));
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "3.0");
  // The jump request is used up by the click, so it cannot be followed a second time.
  EXPECT_FALSE(text_for_jump.has_value());
}

TEST_F(Preview, ClickOnAHeadingWithoutLocatorsFindsItsSubEntries) {
  set_cards("apple>core#5\npear#2\napple>skin#6\n");
  do_preview();
  ASSERT_TRUE(idle());
  const std::string index = index_of_id("apple");
  ASSERT_FALSE(index.empty()) << shown();
  gui::click_index(htmlview::text_path(html_frame), index + " + 1 chars");
  gui::pump();
  EXPECT_EQ(gui::tag_ranges(input_text, "jump"),
            (std::vector<std::string>{"1.0", "1.12", "3.0", "3.12"}));
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.0");
}

TEST_F(Preview, ClickOnASubEntryFindsTheCardThatLeavesItsHeadingOut) {
  set_cards("apple#3\n>core#5\npear#2\n>core#7\n");
  do_preview();
  ASSERT_TRUE(idle());
  // The id of a sub-entry joins heading and sub-entry with an underscore.
  const std::string index = index_of_id("apple_core");
  ASSERT_FALSE(index.empty()) << shown();
  gui::click_index(htmlview::text_path(html_frame), index + " + 1 chars");
  gui::pump();
  EXPECT_EQ(gui::tag_ranges(input_text, "jump"), (std::vector<std::string>{"2.0", "2.7"}));
}

TEST_F(Preview, ClickOnNoEntryDoesNothing) {
  set_cards("apple#3\n");
  do_preview();
  ASSERT_TRUE(idle());
  tk::call({input_text, "mark", "set", "insert", "1.2"});
  // The text "null" stands for a click that hit no entry. jump_to_input is called directly, so no
  // mouse event is involved in either half of this test.
  text_for_jump = "null";
  jump_to_input();
  EXPECT_TRUE(gui::tag_ranges(input_text, "jump").empty());
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.2");
  // A path that no card writes: the old tags and the cursor stay.
  text_for_jump = "banana";
  jump_to_input();
  // The request is cleared even though nothing matched; left in place, it would still be pending
  // at the next jump.
  EXPECT_FALSE(text_for_jump.has_value());
  EXPECT_EQ(tk::call({input_text, "index", "insert"}), "1.2");
}

// This is the way from input to page: the card under the cursor gives the id, and that entry turns
// yellow. The column within the card does not matter, so 1.3 and 2.1 serve as well as the line
// start.
TEST_F(Preview, MovingToACardMarksItsEntry) {
  set_cards("apple>core#12\nbanana#3\n");
  do_preview();
  ASSERT_TRUE(idle());
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  jump_to_preview();
  EXPECT_EQ(id_for_preview_jump, "apple_core");
  gui::pump();
  EXPECT_NE(backgrounds_at(index_of_id("apple_core")).find("yellow"), std::string::npos);
  tk::call({input_text, "mark", "set", "insert", "2.1"});
  jump_to_preview();
  gui::pump();
  EXPECT_EQ(id_for_preview_jump, "banana");
  EXPECT_NE(backgrounds_at(index_of_id("banana")).find("yellow"), std::string::npos);
  // Marking banana must take the colour off apple_core again, so that one entry is marked at a
  // time.
  EXPECT_EQ(backgrounds_at(index_of_id("apple_core")).find("yellow"), std::string::npos);
}

TEST_F(Preview, JumpStopsOnLinesThatAreNoCards) {
  set_cards(">core#5\n>\n#note\n");
  do_preview();
  ASSERT_TRUE(idle());
  // A value no card could produce here tells "left alone" apart from "emptied": the first two
  // lines must keep it, the third must replace it with an empty id.
  id_for_preview_jump = "old";
  tk::call({input_text, "mark", "set", "insert", "1.0"});
  jump_to_preview();  // nothing above to complete it: the beep only
  EXPECT_EQ(id_for_preview_jump, "old");
  tk::call({input_text, "mark", "set", "insert", "2.0"});
  jump_to_preview();
  EXPECT_EQ(id_for_preview_jump, "old");
  tk::call({input_text, "mark", "set", "insert", "3.0"});
  jump_to_preview();  // an ignored card has no heading
  EXPECT_EQ(id_for_preview_jump, "");
}

// While a page is loading, further renders collapse into one flag. The deferred render reads the
// pane when it runs, not when it was asked for, so zebra appears although its text is set after
// the last do_preview.
TEST_F(Preview, BurstWhileLoadingEndsInOneDeferredRenderOfTheNewestText) {
  set_cards("apple#1\n");
  do_preview();
  // The rest of the test needs the first load still running; with the lock already free, the next
  // do_preview would render at once and nothing would be deferred.
  ASSERT_TRUE(html_lock);
  // The count is taken after the first render has started but before its load is counted, which is
  // why that load is part of the difference of 2 below.
  const int before = loads();
  set_cards("apple#1\nbanana#2\n");
  do_preview();
  set_cards("apple#1\nbanana#2\ncherry#3\n");
  do_preview();
  do_preview();
  EXPECT_TRUE(preview_queued);
  set_cards("apple#1\nbanana#2\ncherry#3\nzebra#26\n");
  ASSERT_TRUE(wait_for([&] { return shown().find("zebra, 26") != std::string::npos; }));
  ASSERT_TRUE(idle());
  // A surplus render would arrive late, so the count is read only after a pause long enough for it
  // to show.
  settle(1200);
  // The first render's load and the one deferred render's load, nothing more.
  EXPECT_EQ(loads() - before, 2);
  EXPECT_FALSE(html_lock);
  EXPECT_FALSE(preview_queued);
  EXPECT_NE(shown().find("cherry, 3"), std::string::npos);
}

// A jump asked for while the page loads has no entry to mark yet, so it is held in the queue. Once
// the load ends it is replayed with the cursor at 2.2, on the banana card.
TEST_F(Preview, JumpsWaitForThePageAndReplayInOrder) {
  set_cards("apple#1\nbanana#2\n");
  tk::call({input_text, "mark", "set", "insert", "2.2"});
  go_to_change(std::nullopt, "insert", true);
  EXPECT_EQ(jumps_queued, 1);
  EXPECT_EQ(jump_queue, std::vector<std::string>{"insert"});
  ASSERT_TRUE(idle());
  EXPECT_EQ(jumps_queued, 0);
  EXPECT_EQ(id_for_preview_jump, "banana");
}

// A render worked out ahead (for a Replace All) is shown, its page file written, only when the
// pane holds the lines it was made from when the render comes; otherwise the pane is rendered.
TEST_F(Preview, ARenderWorkedOutAheadServesOnlyTheLinesItWasMadeFrom) {
  set_cards("apple#1\nbanana#2\n");
  // The pane's own lines are handed over, so the comparison at render time succeeds and the
  // prepared page is used.
  start_preview_ahead(tk::text_lines(input_text));
  finish_preview_ahead();
  do_preview();
  // Dropping the prepared render before the page has finished loading checks that the view no
  // longer depends on it.
  drop_preview_ahead();
  ASSERT_TRUE(idle());
  EXPECT_NE(shown().find("banana, 2"), std::string::npos) << shown();
  EXPECT_NE(messages.find("Preview completed at "), std::string::npos) << messages;
  // The file is read back from disk because a prepared render must leave the same page file behind
  // as an ordinary one.
  std::ifstream file(preview_page_path());
  std::stringstream page;
  page << file.rdbuf();
  EXPECT_NE(page.str().find("banana"), std::string::npos);

  set_cards("apple#1\ncherry#3\n");
  // These lines differ from the pane in the second card only. The empty last string is the line
  // after the final line end, so the mismatch cannot come from a different number of lines.
  start_preview_ahead({"apple#1", "zebra#26", ""});
  finish_preview_ahead();
  do_preview();
  drop_preview_ahead();
  ASSERT_TRUE(idle());
  EXPECT_NE(shown().find("cherry, 3"), std::string::npos) << shown();
  EXPECT_EQ(shown().find("zebra"), std::string::npos) << shown();
}

// An empty line, a bare ">" and a heading without a locator are unfinished input; rendering at
// each of them would reload the page while the user is still typing.
TEST_F(Preview, LinesThatAreNoCardsCauseNoRender) {
  set_cards("apple#1\n");
  do_preview();
  ASSERT_TRUE(idle());
  const int before = loads();
  for (const char* line : {"", ">", "heading being typed"}) {
    set_cards(line);
    tk::call({input_text, "mark", "set", "insert", "1.0"});
    go_to_change(std::nullopt, "insert", true);
  }
  // An unwanted load would come after the calls return, so an unchanged count means something only
  // after a wait.
  settle(300);
  EXPECT_EQ(loads(), before);
  // With this flag set, even a complete card such as pear#4 must not start a load.
  suppress_preview = true;
  set_cards("pear#4\n");
  go_to_change(std::nullopt, "insert", true);
  settle(300);
  EXPECT_EQ(loads(), before);
  // The flag outlives the test body, so it is switched back by hand.
  suppress_preview = false;
}

TEST_F(Preview, BlankPaneWarnsAndFreesTheLock) {
  // Lines of spaces count as blank too.
  set_cards("\n  \n");
  do_preview();
  // The early return must give the lock back; if it were kept, later renders would be queued
  // behind a load that is not coming.
  EXPECT_FALSE(html_lock);
  EXPECT_NE(boxes().find("The input is blank."), std::string::npos);
  EXPECT_NE(boxes().find("-title Preview"), std::string::npos);
}

// The first render succeeds and the second finds its folder gone. As "Preview completed" is then
// absent, the messages must have been started afresh by the second render, not added to.
TEST_F(Preview, AnUnwritablePageIsReportedNotCompleted) {
  set_cards("apple#1\n");
  do_preview();
  ASSERT_TRUE(idle());
  std::filesystem::remove_all(appdata + "/Previews");
  do_preview();
  ASSERT_TRUE(idle());
  EXPECT_EQ(messages.find("Preview completed"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Could not open " + preview_page_path() + " for writing."),
            std::string::npos);
}

// A page that cannot be written leaves the view on the page file as it stands, the last one
// written. Needs root, to make the folder read-only for the program.
TEST_F(Preview, AnUnwritablePageLeavesTheLastPageShown) {
  if (::geteuid() != 0) GTEST_SKIP() << "a read-only folder needs root";
  set_cards("apple#1\n");
  do_preview();
  ASSERT_TRUE(idle());
  const std::string folder = appdata + "/Previews";
  std::ostringstream page;
  // The page is copied into memory first, because the mount below hides what the folder holds.
  page << std::ifstream(preview_page_path(), std::ios::binary).rdbuf();
  // Permission bits do not stop root from writing, so a read-only file system is put over the
  // folder instead.
  ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
  struct Unmount {
    std::string at;
    // The destructor also runs when an ASSERT returns early, so the mount does not outlive the
    // test. MNT_DETACH takes it out of the tree even while a file on it is open.
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{folder};
  // The saved page goes back while the new file system is still writable; only then is it
  // remounted read-only.
  std::ofstream(preview_page_path(), std::ios::binary) << page.str();
  ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0)
      << std::strerror(errno);
  set_cards("pear#2\n");
  do_preview();
  ASSERT_TRUE(idle());
  EXPECT_NE(messages.find("Could not open " + preview_page_path() + " for writing."),
            std::string::npos) << messages;
  // This local hides the helper of the same name for the rest of the test, so the view's text is
  // read through gui::text.
  const std::string shown = gui::text(htmlview::text_path(html_frame));
  EXPECT_NE(shown.find("apple"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("pear"), std::string::npos) << shown;
  EXPECT_FALSE(html_lock);
}

TEST_F(Preview, AFailedRenderReleasesTheLock) {
  set_cards("apple#1\n");
  const std::string view = html_frame;
  // A path with no widget behind it makes the render throw after it was asked for. The real path
  // is put back before the checks, as the second render needs it.
  html_frame = view + "_missing";
  EXPECT_ANY_THROW(do_preview());
  html_frame = view;
  EXPECT_FALSE(html_lock);
  // The next render goes ahead at once instead of waiting for ever.
  do_preview();
  // Lock held and nothing queued together show that this render started itself instead of being
  // deferred.
  EXPECT_TRUE(html_lock);
  EXPECT_FALSE(preview_queued);
  ASSERT_TRUE(idle());
}

TEST_F(Preview, ErrorReportShowsMessages) {
  messages = "Badly formed input [x]\nsecond line\n";
  show_feedback();
  gui::pump();
  ASSERT_TRUE(error_dlog && error_text);
  EXPECT_EQ(tk::call({"wm", "title", *error_dlog}), "Error Report");
  EXPECT_EQ(gui::text(*error_text), messages);
  EXPECT_EQ(gui::option(*error_text, "-state"), "disabled");
  EXPECT_EQ(tk::split_list(tk::call({"wm", "geometry", *error_dlog})).size(), 1u);
  // 700x500, or larger where the report's hundred columns and thirty lines need more in the
  // running font.
  const int wide = std::max(700, std::stoi(tk::call({"winfo", "reqwidth", *error_dlog})));
  const int high = std::max(500, std::stoi(tk::call({"winfo", "reqheight", *error_dlog})));
  // rfind with position 0 tests for a prefix: the size must match, for example "700x500+", while
  // the position on the screen is left open.
  EXPECT_EQ(tk::call({"wm", "geometry", *error_dlog})
                .rfind(std::to_string(wide) + "x" + std::to_string(high) + "+", 0),
            0u);

  messages = "shorter\n";
  update_error_report();
  EXPECT_EQ(gui::text(*error_text), "shorter\n");
  EXPECT_EQ(gui::option(*error_text, "-state"), "disabled");

  // Clear empties the window only. The messages stay, so the next update can fill the report
  // again.
  tk::call({*error_dlog + ".button_frame.clear_btn", "invoke"});
  EXPECT_EQ(gui::text(*error_text), "");
  EXPECT_EQ(messages, "shorter\n");

  // A second show_feedback opens another window and error_dlog moves on to it. Updates then reach
  // the newest one only, and the first stays empty as Clear left it.
  const std::string first = *error_dlog;
  show_feedback();
  EXPECT_NE(*error_dlog, first);
  messages = "newest\n";
  update_error_report();
  EXPECT_EQ(gui::text(*error_text), "newest\n");
  EXPECT_EQ(gui::text(first + ".feedback_frame.error_text"), "");

  gui::key(*error_text, "Escape");
  gui::pump();
  EXPECT_EQ(tk::call({"winfo", "exists", *error_dlog}), "0");
  EXPECT_EQ(tk::call({"winfo", "exists", first}), "1");
  // error_dlog still holds the path of the closed window, so the update has to notice that the
  // widget is gone.
  update_error_report();  // a closed window: nothing happens
}

TEST_F(Preview, RenderRefreshesTheOpenErrorReport) {
  show_feedback();
  set_cards("apple#1\nnot a card\n");
  do_preview();
  ASSERT_TRUE(idle());
  EXPECT_NE(gui::text(*error_text).find("Badly formed input"), std::string::npos);
  EXPECT_NE(gui::text(*error_text).find("Preview completed at"), std::string::npos);
}

// Each page number gets its own listing, so Apples appears twice. Roman ix comes before Arabic 3,
// entries on the same page go by heading (Apples before Pears), and 12 comes last. Dogs=Cats has
// no page and is left out.
TEST_F(Preview, PageOrderListsEntriesByPage) {
  set_cards("Apples#12\nPears#3\nFigs#ix\nApples#3\nDogs=Cats\n");
  do_preview(std::nullopt, true, false, "page");
  EXPECT_EQ(preview_style, "page");
  // This call returns with the lock free, so the test waits for the text itself rather than for a
  // load to end.
  EXPECT_FALSE(html_lock);
  ASSERT_TRUE(wait_for([&] { return shown().find("Figs") != std::string::npos; }));
  const std::string page = shown();
  const auto figs = page.find("Figs, ix");
  const auto apples3 = page.find("Apples, 3");
  const auto pears = page.find("Pears, 3");
  const auto apples12 = page.find("Apples, 12");
  // Checking the first and last is enough: a missing entry in the middle gives npos, which fails
  // the comparison where it stands on the left.
  ASSERT_NE(figs, std::string::npos) << page;
  ASSERT_NE(apples12, std::string::npos) << page;
  EXPECT_LT(figs, apples3);
  EXPECT_LT(apples3, pears);
  EXPECT_LT(pears, apples12);
  EXPECT_EQ(page.find("Dogs"), std::string::npos);
  // The mode stays until it is switched back.
  do_preview();
  EXPECT_EQ(preview_style, "page");
}

TEST_F(Preview, LinkClicks) {
  set_cards("Fruit#1\napple=Fruit\n");
  do_preview();
  ASSERT_TRUE(idle());
  load_link("#Fruit");
  gui::pump();
  EXPECT_NE(backgrounds_at(index_of_id("Fruit")).find("yellow"), std::string::npos);
  // Only web and mail addresses leave the program; others are refused with a box.
  load_link("javascript:alert(1)");
  EXPECT_NE(boxes().find("Could not open javascript:alert(1)"), std::string::npos);
  // A clicked see reference in the page goes to its target.
  const std::string t = htmlview::text_path(html_frame);
  // The search starts at the apple entry, so its first hit is the word Fruit in that entry's see
  // reference and not the Fruit entry further down.
  const std::string where = tk::call({t, "search", "Fruit", index_of_id("apple")});
  ASSERT_FALSE(where.empty());
  // Another target in between separates the coming click from the earlier jump to the same entry.
  load_link("#top");
  gui::click_index(t, where + " + 1 chars");
  gui::pump();
  EXPECT_NE(backgrounds_at(index_of_id("Fruit")).find("yellow"), std::string::npos);
}

// Without an argument failure shows its general sentence, with one it shows the given reason. The
// boxes add up, so each check looks for its own text.
TEST_F(Preview, FailureOnLinuxShowsItsReason) {
  failure();
  EXPECT_NE(boxes().find("Could not complete the requested operation."), std::string::npos);
  failure("No more results found.");
  EXPECT_NE(boxes().find("No more results found."), std::string::npos);
  EXPECT_NE(boxes().find("-title Lexmora"), std::string::npos);
  my_beep("ignored");
  EXPECT_FALSE(preview_one());
  EXPECT_FALSE(Xpreview_one("x"));
}

}  // namespace
