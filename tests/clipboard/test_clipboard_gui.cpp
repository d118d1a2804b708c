// The clipboard commands in the running application: the clipboard filled with the toolkit's
// own command, the commands run as the menus and keys run them, the edit pane read back.
#include <string>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "tests/preview/gui_app.h"

namespace {

using corvane::input_text;

// Fixture that replaces the message boxes with a recorder and puts the global editing state the
// tests change back to known values. Its helpers speak to Tk directly, so that the clipboard, the
// cursor and the fields are set and read without the commands under test.
class Clipboard : public preview_gui::App {
 protected:
  void SetUp() override {
    App::SetUp();
    corvane::type_preview = false;
    corvane::suppress_preview = true;
    tk::eval("proc tk_messageBox args {lappend ::boxes $args; return $::answer}");
    tk::eval("set ::answer ok");
    corvane::editing_group = false;
    corvane::editing_sorted = false;
  }
  void TearDown() override {
    // Some tests switch to win32 and install a keyboard; both are undone here so that they do not
    // reach the next test.
    corvane::platform = "linux";
    corvane::keyboard.reset();
    corvane::editing_group = false;
    corvane::editing_sorted = false;
    // The catch keeps a failing clear from stopping the rest of the teardown.
    tk::eval("catch {clipboard clear}");
    App::TearDown();
  }
  // Appending adds to what the clipboard already holds, so it is cleared first. The -- ends the
  // options, which lets the text begin with a hyphen.
  void copy(const std::string& s) {
    tk::call({"clipboard", "clear"});
    tk::call({"clipboard", "append", "--", s});
  }
  // Leaves the clipboard without any text to fetch, which is a different case from a clipboard
  // holding blanks only.
  void empty_clipboard() { tk::call({"clipboard", "clear"}); }
  std::string pane() { return gui::text(input_text); }
  // Tk counts lines from 1 and columns from 0, so "1.0" is the very start of the pane.
  std::string cursor() { return tk::call({input_text, "index", "insert"}); }
  void cursor_at(const std::string& index) {
    tk::call({input_text, "mark", "set", "insert", index});
  }
  // Creates the field but does not place it in the window; a test that needs the focus in it has
  // to pack it first. The name must be new within the running application.
  std::string entry(const std::string& name) {
    const std::string w = ".clipboard_test_" + name;
    tk::call({"entry", w});
    return w;
  }
};

TEST_F(Clipboard, DoubleQuoteTrimsTheTextAndEndsTheCardInTheSeparator) {
  set_cards("");
  copy("  John Smith  \n");
  corvane::do_double_quote();
  EXPECT_EQ(pane(), "\"John Smith\"#");
  // Two quotes, ten characters and the # make 13, so the cursor stands behind the separator, ready
  // for the page.
  EXPECT_EQ(cursor(), "1.13");
  EXPECT_EQ(boxes(), "");
}

// The cursor is in the middle of alpha, yet that line is not split: the card gets a line of its
// own below it, and the cursor ends behind its #.
TEST_F(Clipboard, NewCardGoesBelowANonEmptyLineLeftWhole) {
  set_cards("alpha#1\nbeta#2");
  cursor_at("1.2");
  copy("word");
  corvane::do_embolden(input_text);
  EXPECT_EQ(pane(), "alpha#1\n*word*#\nbeta#2");
  EXPECT_EQ(cursor(), "2.7");
}

// A line of blanks counts as empty, so no new line is opened. The card goes in at column 0
// although the cursor is at column 2, and the three blanks end up behind it.
TEST_F(Clipboard, LineOfSpacesTakesTheCardAtItsStart) {
  set_cards("   ");
  cursor_at("1.2");
  copy("it's");
  corvane::do_single_quote();
  EXPECT_EQ(pane(), "'it's'#   ");
}

TEST_F(Clipboard, EmptyClipboardGivesTheNoticeThenTheWarning) {
  set_cards("alpha#1");
  copy(" \n\t");
  corvane::do_italicize();
  EXPECT_EQ(pane(), "alpha#1");
  const std::string b = boxes();
  const auto notice = b.find("Couldn't access the clipboard");
  const auto warning = b.find("The clipboard is empty--nothing to insert.");
  ASSERT_NE(notice, std::string::npos);
  ASSERT_NE(warning, std::string::npos);
  // Two boxes appear for one command, and their order is part of the expectation.
  EXPECT_LT(notice, warning);
  EXPECT_NE(b.find("Italicize"), std::string::npos);
}

// The limit lies between 200 and 201 characters: 200 go in without a question, 201 raise it, and
// the answer "no" leaves the pane empty.
TEST_F(Clipboard, SizeQuestionAtTwoHundredAndOneCharacters) {
  set_cards("");
  copy(std::string(200, 'a'));
  corvane::do_embolden();
  EXPECT_EQ(boxes(), "");
  EXPECT_EQ(pane(), "*" + std::string(200, 'a') + "*#");

  set_cards("");
  copy(std::string(201, 'a'));
  tk::eval("set ::answer no");
  corvane::do_embolden();
  EXPECT_EQ(pane(), "");
  EXPECT_NE(boxes().find("Bold"), std::string::npos);
  EXPECT_NE(boxes().find("a lot of data"), std::string::npos);
}

// While a group is edited the cursor position is ignored and the card is added after the last
// line.
TEST_F(Clipboard, GroupEditingPutsTheCardAtTheEnd) {
  set_cards("alpha#1\nbeta#2");
  cursor_at("1.0");
  corvane::editing_group = true;
  copy("Jane Doe");
  corvane::invert_initialize();
  EXPECT_EQ(pane(), "alpha#1\nbeta#2\nDoe, J.#");
}

// In a field the text goes in at the cursor without the closing #, since the locator has a field
// of its own, and the focus moves on to that field. The pane must stay empty.
TEST_F(Clipboard, FieldGetsTheTextAtItsCursorAndThePageFieldTheFocus) {
  const std::string sub = entry("sub");
  corvane::locator_entry = entry("locator");
  tk::call({"pack", sub, corvane::locator_entry});
  tk::call({sub, "insert", "0", "abcdef"});
  tk::call({sub, "icursor", "3"});
  // The -force takes the focus even when the window system has given it to another application;
  // the pump after it lets the focus events be handled before the command looks.
  tk::call({"focus", "-force", sub});
  gui::pump();
  copy("John Smith");
  corvane::do_double_quote(sub);
  gui::pump();
  EXPECT_EQ(tk::call({sub, "get"}), "abc\"John Smith\"def");
  EXPECT_EQ(gui::focus(), corvane::locator_entry);
  EXPECT_EQ(pane(), "");

  corvane::invert_clipboard(corvane::locator_entry);
  EXPECT_EQ(tk::call({corvane::locator_entry, "get"}), "Smith, John");
}

TEST_F(Clipboard, OneWordQuestionAndReturnToThePreviousApplication) {
  corvane::platform = "win32";
  // This keyboard notes the keys in sent, which makes the return to the previous application
  // checkable as text.
  corvane::keyboard = desktop::Keyboard{};
  set_cards("");
  copy("Surname");
  tk::eval("set ::answer no");
  EXPECT_EQ(corvane::invert_clipboard(), "break");
  EXPECT_EQ(pane(), "");
  EXPECT_NE(boxes().find("only one word"), std::string::npos);
  // Refusing the question sends the keys that switch windows. Accepting it, further down, must
  // insert the card and send none.
  EXPECT_EQ(corvane::keyboard->sent, "Control-up Alt Tab Tab-up Alt-up Alt-up ");

  // Emptied so that the second check sees only the keys of the second run.
  corvane::keyboard->sent.clear();
  tk::eval("set ::answer yes");
  corvane::invert_clipboard();
  EXPECT_EQ(pane(), "Surname#");
  EXPECT_EQ(corvane::keyboard->sent, "");
}

TEST_F(Clipboard, SplitAsksForOnePageForTheWholeList) {
  set_cards("alpha#1");
  cursor_at("1.3");
  copy("John Smith, Mary Ann Jones");
  // The prompt runs its own event loop: the page is typed and the prompt closed from a timer.
  tk::eval(
      "after 50 {foreach w [winfo children .] {if {[string match .enter_page* $w]} {"
      "$w.frame.entry insert end 12; event generate $w.frame.entry <KeyPress-Return>; "
      "event generate $w.frame.entry <KeyRelease-Return>}}}");
  // Does not return until the prompt has closed, so the timer that fills it in has to be set up
  // beforehand. The one answer, 12, goes on both cards.
  corvane::split_on_commas_invert_ask_page();
  EXPECT_EQ(pane(), "alpha#1\nSmith, John#12\nJones, Mary Ann#12\n");
  // The list ends with a line break, so the cursor waits on the empty fourth line.
  EXPECT_EQ(cursor(), "4.0");
  EXPECT_EQ(*tk::get_var(corvane::macro_page_number), "12");
}

TEST_F(Clipboard, PagePromptClosedWithEscapeStartsEmptyNextTime) {
  tk::eval(
      "after 50 {foreach w [winfo children .] {if {[string match .enter_page* $w]} {"
      "lappend ::prompt [$w.frame.entry get] [wm title $w]; $w.frame.entry insert end { 7}; "
      "event generate $w <Escape>}}}");
  // Escape still returns what was typed, with its leading blank. The timer has noted the field's
  // content and the window title before typing.
  EXPECT_EQ(corvane::ask_page(), " 7");
  tk::eval(
      "after 50 {foreach w [winfo children .] {if {[string match .enter_page* $w]} {"
      "lappend ::prompt [$w.frame.entry get]; destroy $w}}}");
  EXPECT_EQ(corvane::ask_page(), "");
  // The first field was empty, the title was "Enter page", and the second field was empty again,
  // so the 7 was not carried over.
  EXPECT_EQ(*tk::get_var("::prompt"), "{} {Enter page} {}");
}

TEST_F(Clipboard, SplitWithNothingToSplitStillOpensALine) {
  set_cards("alpha#1");
  copy(",,");
  corvane::split_on_commas();
  // Two commas hold no names, so no card is written, but the line break after alpha#1 is still
  // added.
  EXPECT_EQ(pane(), "alpha#1\n");
}

TEST_F(Clipboard, RightToLeftGoesWhereTheFocusIs) {
  set_cards("");
  copy("First Last");
  tk::call({"focus", "-force", input_text});
  gui::pump();
  // In a Tk binding the result "break" keeps later bindings, such as the built-in ones, from
  // acting on the same key.
  EXPECT_EQ(corvane::paste_rtl_name(), "break");
  EXPECT_EQ(pane(), "@Last@, @First@#");

  // With the focus on the preview nothing is inserted.
  tk::call({"focus", "-force", htmlview::text_path(corvane::html_frame)});
  gui::pump();
  set_cards("");
  corvane::paste_rtl();
  EXPECT_EQ(pane(), "");
}

TEST_F(Clipboard, SmartPasteAndPluralizeStayInTheLine) {
  set_cards("abc>def#1");
  cursor_at("1.4");
  copy("Causes  of war?!");
  corvane::smart_paste();
  // The first letter is lowered, the double blank becomes one and the final ?! goes. No # is
  // added, as the line already continues with def#1.
  EXPECT_EQ(pane(), "abc>causes of wardef#1");
  // Column 22 is the end of the whole line, not the end of the pasted words, which is column 17.
  EXPECT_EQ(cursor(), "1.22");

  set_cards("x>");
  cursor_at("1.2");
  copy("church \n");
  corvane::pluralize();
  // Here the line has no locator yet, so the plural is followed by a #.
  EXPECT_EQ(pane(), "x>churches#");

  const std::string field = entry("heading");
  tk::call({field, "insert", "0", "ab"});
  tk::call({field, "icursor", "1"});
  copy("glass");
  corvane::pluralize_entry(field);
  EXPECT_EQ(tk::call({field, "get"}), "aglassesb");
  // The seven letters of glasses went in at position 1, so the cursor is right behind them at 8.
  EXPECT_EQ(tk::call({field, "index", "insert"}), "8");
}

// The copied text ends in a line break, so the paste reaches the start of the line that alpha#1
// now occupies, and that line is marked as well: 3.0 to 3.7. Each range stops before its line
// break, which is why there are three of them.
TEST_F(Clipboard, PasteMarksEveryPastedLineCreatedToday) {
  set_cards("alpha#1\nbeta#2");
  cursor_at("1.0");
  copy("one#1\ntwo#2\n");
  EXPECT_EQ(corvane::handle_paste(input_text), "break");
  EXPECT_EQ(pane(), "one#1\ntwo#2\nalpha#1\nbeta#2");
  const std::string tag = "created" + corvane::today_stamp();
  EXPECT_EQ(tk::call({input_text, "tag", "ranges", tag}), "1.0 1.5 2.0 2.5 3.0 3.7");
}

TEST_F(Clipboard, PasteOfSeveralLinesInTheSortedViewGoesAfterTheLastLine) {
  set_cards("alpha#1\nbeta#2");
  cursor_at("1.2");
  // Switched on after the cards are loaded, so that it affects the paste alone. Several lines then
  // go below the last one, whatever the cursor position.
  corvane::editing_sorted = true;
  copy("one#1\ntwo#2");
  corvane::handle_paste(input_text);
  EXPECT_EQ(pane(), "alpha#1\nbeta#2\none#1\ntwo#2");
  // One line goes in at the cursor even there.
  cursor_at("1.2");
  copy("X");
  corvane::handle_paste(input_text);
  EXPECT_EQ(pane(), "alXpha#1\nbeta#2\none#1\ntwo#2");
}

TEST_F(Clipboard, PasteOfAnEmptyClipboardIsOnlyLogged) {
  set_cards("alpha#1");
  empty_clipboard();
  lg::capture(true);
  lg::clear_captured();
  // The empty result, unlike "break", lets further bindings run. The failure goes to the log and
  // no message box is shown.
  EXPECT_EQ(corvane::handle_paste(input_text), "");
  EXPECT_NE(lg::captured().find("handle_paste: Could not get text from the clipboard"),
            std::string::npos);
  lg::capture(false);
  EXPECT_EQ(pane(), "alpha#1");
  EXPECT_EQ(boxes(), "");
}

TEST_F(Clipboard, FormattedPasteOnWindowsOnly) {
  set_cards("ab");
  cursor_at("1.1");
  tk::call({"clipboard", "clear"});
  // Offers the text as HTML only, with no plain form beside it.
  tk::call({"clipboard", "append", "-type", "text/html", "--", "<p><b>bold</b> and <i>it</i></p>"});
  // Away from Windows the command declines with an empty result and leaves the pane alone.
  EXPECT_EQ(corvane::paste_formatted(), "");
  EXPECT_EQ(pane(), "ab");

  corvane::platform = "win32";
  EXPECT_EQ(corvane::paste_formatted(), "break");
  EXPECT_EQ(pane(), "a*bold* and _it_b");
  // The converted text is 15 characters long and stands between a and b, so column 17 is the end
  // of the line.
  EXPECT_EQ(cursor(), "1.17");

  // Copying clears the HTML first, so the same command now finds plain text and inserts it as it
  // is.
  copy("plain *text*");
  cursor_at("1.0");
  corvane::paste_formatted();
  EXPECT_EQ(pane(), "plain *text*a*bold* and _it_b");
}

}  // namespace

namespace {

// Another text window with the focus (the scratchpad) takes the text itself: the index gains no
// line and is not marked changed.
TEST_F(Clipboard, RightToLeftIntoAnotherTextWindowLeavesTheIndexAlone) {
  set_cards("Apples#3");
  cursor_at("1.end");
  // Loading the cards may have set the flag, so it is cleared here; the check at the end then
  // speaks for the paste alone.
  tk::call({input_text, "edit", "modified", "0"});
  tk::call({"toplevel", ".rtl_pad"});
  tk::call({"text", ".rtl_pad.text"});
  tk::call({"pack", ".rtl_pad.text"});
  // The insertion cursor moves along with the text inserted at it, so the name is expected after
  // "note ".
  tk::call({".rtl_pad.text", "insert", "1.0", "note "});
  copy("First Last");
  tk::call({"focus", "-force", ".rtl_pad.text"});
  gui::pump();
  EXPECT_EQ(corvane::paste_rtl_name(), "break");
  EXPECT_EQ(gui::text(".rtl_pad.text"), "note @Last@, @First@#");
  EXPECT_EQ(pane(), "Apples#3");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "0");
  tk::call({"destroy", ".rtl_pad"});
}

}  // namespace
