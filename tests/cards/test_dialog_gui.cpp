// The card dialog in the running application: opened with the program's own functions, filled
// by typing, saved with its button or the Return key, and checked on the edit pane.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/preview/gui_app.h"

namespace {

using corvane::edit_dlog;

// Drives the card dialog through its real Tk widgets and compares the edit pane's text afterwards.
// The usual path is set_cards, then new_card, edit_card or edit_from_preview, then fields set by
// typed keys or through their Tk variables, then press_save and a look at the pane, the line tags
// and the message boxes listed in ::boxes. Cards and cursor have to be in place before the dialog
// opens, because opening fills it from them. The state is global, in namespace corvane and in the
// Tcl interpreter: SetUp resets part of it, while tests that change the platform, preview style or
// sorted mode put those back themselves.
class CardDialog : public preview_gui::App {
 protected:
  // The base set-up runs first, so the values set here win over whatever it leaves behind.
  void SetUp() override {
    App::SetUp();
    // The preview is not what these tests look at.
    corvane::type_preview = false;
    corvane::suppress_preview = true;
    // Closing a dialog stores its position here for the next one; clearing both makes a test start
    // from default placement.
    corvane::edit_x.reset();
    corvane::edit_y.reset();
    // The last choices of locator type and place carry over into the next new-card dialog, so they
    // are removed to keep tests independent of their order. Tcl's unset fails on a variable that
    // does not exist, hence the catch.
    tk::eval("catch {unset ::temp_locator_type}; catch {unset ::temp_insert_pos}");
    gui::pump();
  }

  // Replaces the whole pane and puts the cursor at `cursor`, a Tk index of line and column with
  // lines counted from 1 and columns from 0. The mark is set last because inserting text moves it;
  // its line decides which card edit_card opens and where a "current" card goes.
  void set_cards(const std::string& text, const std::string& cursor = "1.0") {
    tk::call({corvane::input_text, "delete", "1.0", "end"});
    tk::call({corvane::input_text, "insert", "1.0", text});
    tk::call({corvane::input_text, "mark", "set", "insert", cursor});
  }
  // The final newline that a Tk text widget keeps by itself is not part of the result, so a
  // trailing "\n" in an expectation is one really present in the cards.
  std::string pane() { return gui::text(corvane::input_text); }
  std::string var(const std::string& name) { return tk::get_var(name).value_or("<none>"); }
  // Keys reach a dialog only once its window is mapped.
  void fill(const std::string& entry, const std::string& text) {
    // The old content is deleted before typing, since an edit dialog opens with its fields filled.
    // An empty `text` therefore just clears the field.
    gui::pump();
    tk::call({entry, "delete", "0", "end"});
    gui::type(entry, text);
  }
  void press_save() {
    // Invoking the button runs its command without a pointer event. The dialog must be open, as
    // the path is built from `*edit_dlog`.
    tk::call({*edit_dlog + ".control_buttons_frame.save_btn", "invoke"});
    gui::pump();
  }
  // Compares whole tag names at column 0 of the line, made of the prefix and today's stamp, so a
  // card tagged "created" does not pass for "modified".
  bool has_tag(int line, const std::string& prefix) {
    for (const std::string& t : gui::tags_at(corvane::input_text, std::to_string(line) + ".0"))
      if (t == prefix + corvane::today_stamp()) return true;
    return false;
  }
};

// The dialog's size: the one given for the platform, larger where its widgets ask for more in
// the running font.
std::string least_size(int width, int height) {
  // Each dimension is raised separately: for 590x360 and widgets that request 640x300 the result
  // is 640x360. Call it while the dialog exists, because winfo fails on a destroyed window.
  const int rw = std::stoi(tk::call({"winfo", "reqwidth", *corvane::edit_dlog}));
  const int rh = std::stoi(tk::call({"winfo", "reqheight", *corvane::edit_dlog}));
  return std::to_string(std::max(width, rw)) + "x" + std::to_string(std::max(height, rh));
}

TEST_F(CardDialog, NewCardTypedAndSavedAtTheBottom) {
  set_cards("pear#1");
  corvane::new_card();
  gui::pump();
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(gui::title(*edit_dlog), "New Item");
  EXPECT_EQ(var(corvane::temp_locator_type), "pages");
  EXPECT_EQ(var(corvane::temp_insert_pos), "bottom");
  EXPECT_FALSE(gui::exists(*edit_dlog + ".insert_frame.prop_box"));
  EXPECT_EQ(gui::focus(), corvane::main_entry);
  // rfind with position 0 tests for a prefix: the size has to match up to the first "+", while the
  // offsets are left open because the window manager may choose them.
  EXPECT_EQ(tk::call({"wm", "geometry", *edit_dlog}).rfind(least_size(590, 360) + "+", 0), 0u);

  gui::type(corvane::main_entry, "apple");
  gui::type(corvane::sub_entry, "red");
  gui::type(corvane::locator_entry, "12");
  press_save();
  // The last card had no line break, so one is added before the new card, and another ends the new
  // card itself.
  EXPECT_EQ(pane(), "pear#1\napple>red#12\n");
  EXPECT_TRUE(has_tag(2, "created"));
  // Ready for the next card: headings empty, the locator kept, focus in Main.
  EXPECT_EQ(var(corvane::main_str), "");
  EXPECT_EQ(var(corvane::sub_str), "");
  EXPECT_EQ(var(corvane::locator_str), "12");
  EXPECT_EQ(gui::focus(), corvane::main_entry);

  // The release of Return saves wherever the focus is.
  gui::type(corvane::main_entry, "kiwi");
  // Only the main heading was typed here. The locator 12 is left from the previous save, and the
  // empty sub-heading adds no ">", which gives kiwi#12.
  gui::key(corvane::main_entry, "Return");
  EXPECT_EQ(pane(), "pear#1\napple>red#12\nkiwi#12\n");
  EXPECT_EQ(boxes(), "");
}

TEST_F(CardDialog, WidgetsFollowThePlatform) {
  // The widths are what Tk counts in characters for a text button. `join_key` must be bound on
  // this platform and `other_join_key` must not be.
  struct Case {
    const char* platform;
    const char* pages_width;
    const char* alsounder_width;
    const char* prop_width;
    const char* join_key;
    const char* other_join_key;
  };
  const std::vector<Case> cases = {
      {"linux", "7", "11", "50", "<Control-Key-8>", "<Command-Key-8>"},
      {"darwin", "9", "16", "25", "<Command-Key-8>", "<Control-Key-8>"},
  };
  set_cards("apple#1");
  for (const Case& c : cases) {
    corvane::platform = c.platform;
    corvane::edit_card();
    // Restored as soon as the dialog is built: the checks below show that edit_card had already
    // settled the platform's widths and bindings.
    corvane::platform = "linux";
    const std::string d = *edit_dlog;
    const std::string radios = d + ".locator_frame.loc_buttons_frame.";
    // The widths given are least widths: a text wider in the running font widens its button.
    EXPECT_GE(std::stoi(gui::option(radios + "pages_radio", "-width")), std::stoi(c.pages_width));
    EXPECT_GE(std::stoi(gui::option(radios + "alsounder_radio", "-width")),
              std::stoi(c.alsounder_width));
    EXPECT_EQ(gui::option(radios + "alsounder_radio", "-text"), "See also under");
    EXPECT_GE(std::stoi(gui::option(d + ".insert_frame.prop_box", "-width")),
              std::stoi(c.prop_width));
    // Tk's bind with a window and a sequence but no script returns the bound script, or an empty
    // string when there is none.
    EXPECT_NE(tk::call({"bind", d, c.join_key}), "");
    EXPECT_EQ(tk::call({"bind", d, c.other_join_key}), "");
    // The labels are padded with no-break spaces, so a comparison against ordinary blanks would
    // fail: "Main" carries six of them and "Sub-sub" one.
    EXPECT_EQ(gui::option(d + ".headings_frame.main_frame.main_label", "-text"),
              "Main\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0");
    EXPECT_EQ(gui::option(d + ".headings_frame.subsub_frame.subsub_label", "-text"),
              "Sub-sub\u00a0");
    EXPECT_FALSE(gui::exists(d + ".insert_frame.bottom_radio"));
    corvane::close_edit();
  }
}

TEST_F(CardDialog, NewCardAfterTheCurrentCard) {
  set_cards("a#1\nb#2\nc#3", "1.1");
  corvane::new_card();
  // Sets the variable behind the radio buttons directly, after new_card, so that opening the
  // dialog cannot overwrite the choice.
  tk::set_var(corvane::temp_insert_pos, "current");
  tk::set_var(corvane::temp_locator_type, "see");
  fill(corvane::main_entry, "x");
  fill(corvane::locator_entry, "b");
  press_save();
  EXPECT_EQ(pane(), "a#1\nx=b\nb#2\nc#3");
  EXPECT_TRUE(has_tag(2, "created"));
  corvane::close_edit();
  // The choices carry over into the next new-card dialog.
  corvane::new_card();
  EXPECT_EQ(var(corvane::temp_insert_pos), "current");
  EXPECT_EQ(var(corvane::temp_locator_type), "see");
  corvane::close_edit();
  // Sorted mode overrides the remembered "current": the dialog falls back to "bottom" and disables
  // the other choice.
  corvane::editing_sorted = true;
  corvane::new_card();
  EXPECT_EQ(var(corvane::temp_insert_pos), "bottom");
  EXPECT_EQ(gui::option(*edit_dlog + ".insert_frame.current_radio", "-state"), "disabled");
  // The flag is global and SetUp does not reset it, so it is switched off here for later tests.
  corvane::editing_sorted = false;
}

TEST_F(CardDialog, PlacesOfANewCard) {
  struct Case {
    std::string text, cursor, pos, after;
  };
  // An empty pane gets no blank line before the card, and a last line without a break gets one.
  // For "current" on a card, the new one goes below it, with trailing blank lines kept after it.
  // On a line of blanks the card takes that line itself: two blanks at cursor 2.1 become "x#1"
  // followed by the same two blanks.
  const std::vector<Case> cases = {
      {"", "1.0", "bottom", "x#1\n"},
      {"a#1", "1.0", "bottom", "a#1\nx#1\n"},
      {"a#1\nb#2", "1.2", "current", "a#1\nx#1\nb#2"},
      {"a#1\nb#2\n\n", "2.0", "current", "a#1\nb#2\nx#1\n\n\n"},
      {"a#1\n  \nb#2", "2.1", "current", "a#1\nx#1  \nb#2"},
  };
  for (const Case& c : cases) {
    set_cards(c.text, c.cursor);
    corvane::new_card();
    tk::set_var(corvane::temp_insert_pos, c.pos);
    fill(corvane::main_entry, "x");
    fill(corvane::locator_entry, "1");
    press_save();
    EXPECT_EQ(pane(), c.after) << c.text << " " << c.pos;
    corvane::close_edit();
  }
}

TEST_F(CardDialog, RefusedCardsChangeNothing) {
  struct Case {
    std::string main, locator, type, warning;
  };
  const std::vector<Case> cases = {
      {"", "12", "pages", "You must enter at least one heading."},
      {"apple", "", "pages", "You must enter a page or reference."},
      {"a<b", "12", "pages",
       "Headings, pages, and references cannot contain the characters #, +, =, <, and >."},
      {"apple", "zz", "pages",
       "The page(s) entered are invalid. Please enter valid pages or page ranges and try again."},
  };
  for (const Case& c : cases) {
    set_cards("pear#1");
    // The list of boxes grows over the test, so it is emptied for each case; otherwise the count
    // of one below would include earlier warnings.
    tk::eval("set ::boxes {}");
    corvane::new_card();
    tk::set_var(corvane::temp_locator_type, c.type);
    fill(corvane::main_entry, c.main);
    fill(corvane::locator_entry, c.locator);
    press_save();
    EXPECT_EQ(pane(), "pear#1") << c.warning;
    // ::boxes is a Tcl list with one element per message box. Exactly one element means that a
    // refused save reports a single problem.
    const std::vector<std::string> calls = tk::split_list(boxes());
    ASSERT_EQ(calls.size(), 1u) << c.warning;
    EXPECT_NE(calls[0].find("Save Item"), std::string::npos);
    EXPECT_NE(calls[0].find(c.warning), std::string::npos) << calls[0];
    // The dialog stays on top again and keeps what was typed.
    EXPECT_EQ(tk::call({"wm", "attributes", *edit_dlog, "-topmost"}), "1");
    EXPECT_EQ(var(corvane::main_str), c.main);
    corvane::close_edit();
  }
}

TEST_F(CardDialog, EditReplacesTheCursorLineAndPropagates) {
  set_cards("apple>red#1\npear#2\napple>green#3\n>blue#4", "1.3");
  corvane::edit_card();
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_EQ(gui::title(*edit_dlog), "Edit Item");
  EXPECT_EQ(var(corvane::main_str), "apple");
  EXPECT_EQ(var(corvane::sub_str), "red");
  EXPECT_EQ(var(corvane::locator_str), "1");
  EXPECT_EQ(var(corvane::temp_insert_pos), "replace");
  EXPECT_EQ(var(corvane::propagate_var), "0");
  fill(corvane::main_entry, "pome");
  // Invoking the check box toggles it from the "0" checked above to on.
  tk::call({*edit_dlog + ".insert_frame.prop_box", "invoke"});
  press_save();
  EXPECT_EQ(pane(), "pome>red#1\npear#2\npome>green#3\n>blue#4");
  EXPECT_TRUE(has_tag(1, "modified"));
  EXPECT_TRUE(has_tag(3, "modified"));
  EXPECT_FALSE(has_tag(2, "modified"));
  // After a propagating save `new_main` holds the replacement heading; without propagation it
  // stays empty, as the next test checks.
  EXPECT_EQ(corvane::current_item.new_main, "pome");
  // The dialog now edits the card as saved.
  EXPECT_EQ(corvane::current_item.main, "pome");
  // The dialog stays open with the saved values.
  EXPECT_TRUE(corvane::edit_dlog_open());
  // Saving an edit moves the focus to the pane, whereas saving a new card returns it to the Main
  // field.
  EXPECT_EQ(gui::focus(), corvane::input_text);
}

TEST_F(CardDialog, EditWithoutPropagationTouchesOneLine) {
  set_cards("apple#1\napple#2", "2.0");
  corvane::edit_card();
  fill(corvane::main_entry, "pome");
  press_save();
  EXPECT_EQ(pane(), "apple#1\npome#2");
  EXPECT_FALSE(corvane::current_item.new_main);
}

TEST_F(CardDialog, EditCardLinesOfEveryKind) {
  struct Case {
    std::string line, answer;
    bool opens;
    std::string main, sub, type, locator;
  };
  // The separator decides the locator type: "<<" is alsounder, "<" under, "+" also, "=" see and
  // "#" pages. Leading "#" signs bring up a question, and the dialog opens or not by the answer. A
  // line with no locator, or with a locator but no heading, opens nothing.
  const std::vector<Case> cases = {
      {"apple<<fruit", "ok", true, "apple", "", "alsounder", "fruit"},
      {"apple<fruit", "ok", true, "apple", "", "under", "fruit"},
      {"apple+fruit", "ok", true, "apple", "", "also", "fruit"},
      {"apple=fruit", "ok", true, "apple", "", "see", "fruit"},
      {">sub#12", "ok", true, "", "sub", "pages", "12"},
      {"##apple#12", "yes", true, "apple", "", "pages", "12"},
      {"#apple#12", "no", false, "", "", "", ""},
      {"apple", "ok", false, "", "", "", ""},
      {">>#12", "ok", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    set_cards(c.line);
    // Sets the reply that the message box gives, and has to be in place before edit_card asks.
    tk::set_var("::answer", c.answer);
    tk::eval("set ::boxes {}");
    corvane::edit_card();
    ASSERT_EQ(corvane::edit_dlog_open(), c.opens) << c.line;
    // Opening never writes to the pane: even "##apple#12", read as apple, keeps its leading signs
    // there.
    EXPECT_EQ(pane(), c.line);
    if (!c.opens) {
      EXPECT_EQ(tk::split_list(boxes()).size(), 1u) << c.line;
      continue;
    }
    EXPECT_EQ(var(corvane::main_str), c.main) << c.line;
    EXPECT_EQ(var(corvane::sub_str), c.sub) << c.line;
    EXPECT_EQ(var(corvane::temp_locator_type), c.type) << c.line;
    EXPECT_EQ(var(corvane::locator_str), c.locator) << c.line;
    corvane::close_edit();
  }
  // A blank cursor line opens a new card.
  set_cards(" \t");
  // The last argument asks for an open dialog to be refilled. With none open and only blanks on
  // the cursor line, the call goes on to a new card.
  corvane::edit_card(std::nullopt, std::nullopt, true);
  EXPECT_EQ(gui::title(*edit_dlog), "New Item");
}

TEST_F(CardDialog, OpenDialogIsBroughtForwardOrRefilled) {
  set_cards("apple#1\npear=fruit");
  corvane::edit_card();
  // Asking for a new card while an edit dialog is open leaves that dialog and its fields as they
  // are.
  corvane::new_card();
  EXPECT_EQ(gui::title(*edit_dlog), "Edit Item");
  EXPECT_EQ(var(corvane::main_str), "apple");
  // The cursor moves first, because the refill reads the card on the cursor's line.
  tk::call({corvane::input_text, "mark", "set", "insert", "2.0"});
  corvane::edit_card(std::nullopt, std::nullopt, true);
  EXPECT_EQ(var(corvane::main_str), "pear");
  EXPECT_EQ(var(corvane::temp_locator_type), "see");
  EXPECT_EQ(corvane::current_item.main, "pear");
  corvane::card_dialog("x", {}, {}, {}, "2", false, false, true);
  // The previous refill left the type at "see"; this one names no type and must not inherit it.
  EXPECT_EQ(var(corvane::temp_locator_type), "pages");
  corvane::close_edit();
  // A new-card dialog is never refilled.
  corvane::new_card();
  // The cursor still stands on pear=fruit, so a refill would have put "pear" into the Main field.
  corvane::edit_card(std::nullopt, std::nullopt, true);
  EXPECT_EQ(var(corvane::main_str), "");
}

TEST_F(CardDialog, ClosingRemembersThePosition) {
  corvane::new_card();
  gui::pump();
  const std::string dlog = *edit_dlog;
  gui::key(corvane::main_entry, "Escape");
  EXPECT_FALSE(corvane::edit_dlog_open());
  // Closing leaves the old path in `edit_dlog`, so a value there does not mean that a dialog
  // exists; edit_dlog_open() is the question to ask.
  EXPECT_EQ(edit_dlog, dlog);
  ASSERT_TRUE(corvane::edit_x && corvane::edit_y);
  corvane::edit_x = 120;
  corvane::edit_y = 80;
  corvane::new_card();
  gui::pump();
  EXPECT_EQ(tk::call({"wm", "geometry", *edit_dlog}), least_size(590, 360) + "+120+80");
  corvane::close_edit();
  corvane::platform = "win32";
  // A stored x of 0 counts as no stored position, which sends the dialog to the middle of the main
  // window.
  corvane::edit_x = 0;
  // The odd width exercises rounding. If the window lands at 10, 20 with this size, x is 10 +
  // (1001 - 500) / 2.0 = 260.5, cut to 260, and y is 20 + 175 = 195. The real numbers are read
  // back below because a window manager may alter the request.
  tk::call({"wm", "geometry", ".", "1001x700+10+20"});
  gui::pump();
  const int x = std::stoi(tk::call({"winfo", "x", "."}));
  const int y = std::stoi(tk::call({"winfo", "y", "."}));
  const int w = std::stoi(tk::call({"winfo", "width", "."}));
  const int h = std::stoi(tk::call({"winfo", "height", "."}));
  corvane::new_card();
  corvane::platform = "linux";
  gui::pump();
  // Centred; grown to its widgets in the running font, it keeps its middle.
  const std::string size = least_size(500, 350);
  // Growth beyond 500x350 is split between both sides with integer division: 31 extra pixels move
  // the left edge 15 to the left.
  const int grown_w = std::stoi(size) - 500;
  const int grown_h = std::stoi(size.substr(size.find('x') + 1)) - 350;
  const std::string expected =
      size + "+" + std::to_string(static_cast<int>(x + (w - 500) / 2.0) - grown_w / 2) + "+" +
      std::to_string(static_cast<int>(y + (h - 350) / 2.0) - grown_h / 2);
  EXPECT_EQ(tk::call({"wm", "geometry", *edit_dlog}), expected);
}

TEST_F(CardDialog, FieldKeys) {
  corvane::new_card();
  tk::set_var(corvane::main_str, "a");
  tk::set_var(corvane::sub_str, "");
  tk::set_var(corvane::subsub_str, "c");
  gui::pump();
  gui::key(corvane::main_entry, "8", "Control");
  // The three levels are joined with a blank between neighbours, the empty one included, so "a",
  // "" and "c" give two blanks.
  EXPECT_EQ(var(corvane::main_str), "a  c");
  EXPECT_EQ(var(corvane::subsub_str), "");
  tk::set_var(corvane::locator_str, "12");
  gui::key(corvane::main_entry, "End");
  gui::pump();
  EXPECT_EQ(gui::focus(), corvane::locator_entry);
  // The locator was filled beforehand because an empty entry has nothing to select.
  EXPECT_EQ(tk::call({corvane::locator_entry, "selection", "present"}), "1");
}

TEST_F(CardDialog, EditFromPreviewReplacesEveryCopy) {
  set_cards("apple>red#1\nkiwi#2\napple>red#3\n>blue#4");
  // A picked heading arrives as its levels joined by "|". These three globals are the input of
  // edit_from_preview, which clears `text_for_jump` once it has used it.
  corvane::text_for_jump = "apple|red";
  corvane::type_for_edit = "pages";
  // The picked target has an en dash in its range; the field must show a plain hyphen, as the
  // cards use.
  corvane::target_for_edit = "1, 3\u20135";
  corvane::edit_from_preview();
  ASSERT_TRUE(corvane::edit_dlog_open());
  EXPECT_FALSE(corvane::text_for_jump);
  EXPECT_EQ(var(corvane::locator_str), "1, 3-5");
  EXPECT_EQ(var(corvane::temp_insert_pos), "replaceall");
  fill(corvane::sub_entry, "crimson");
  press_save();
  // Both copies of apple>red take the complete locator from the field, not their former single
  // pages, and >blue#4 stays below the second.
  EXPECT_EQ(pane(), "apple>crimson#1, 3-5\nkiwi#2\napple>crimson#1, 3-5\n>blue#4");
  EXPECT_TRUE(has_tag(1, "modified"));
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "1.0");
}

TEST_F(CardDialog, EditFromThePageOrderPreview) {
  set_cards("apple#5, 12, 20\nkiwi#1");
  // The style stays "page" until after the save, since the save itself behaves differently in page
  // order.
  corvane::preview_style = "page";
  corvane::text_for_jump = "apple";
  corvane::type_for_edit = "pages";
  corvane::target_for_edit = "12";
  corvane::edit_from_preview();
  fill(corvane::main_entry, "pome");
  press_save();
  corvane::preview_style = "alpha";
  // The picked locator 12 leaves its card, which keeps 5 and 20, and returns in a card of its own
  // at the end under the new heading.
  EXPECT_EQ(pane(), "apple#5, 20\nkiwi#1\npome#12");
  EXPECT_EQ(boxes(), "");
}

// Saving without headings or locator would take the locator out of the index.
TEST_F(CardDialog, PageOrderSaveKeepsTheLocatorWhenFieldsAreEmpty) {
  for (const std::string field : {"main", "locator"}) {
    set_cards("apple#5, 12");
    tk::eval("set ::boxes {}");
    corvane::preview_style = "page";
    corvane::text_for_jump = "apple";
    corvane::type_for_edit = "pages";
    corvane::target_for_edit = "12";
    corvane::edit_from_preview();
    fill(field == "main" ? corvane::main_entry : corvane::locator_entry, "");
    press_save();
    corvane::preview_style = "alpha";
    // Shows that the fields are checked before the locator is removed: the other order would leave
    // apple#5.
    EXPECT_EQ(pane(), "apple#5, 12") << field;
    EXPECT_EQ(tk::split_list(boxes()).size(), 1u) << field;
    corvane::close_edit();
  }
}

TEST_F(CardDialog, PreviewFollowsSavedCards) {
  corvane::type_preview = true;
  corvane::suppress_preview = false;
  set_cards("pear#1");
  corvane::new_card();
  fill(corvane::main_entry, "quince");
  fill(corvane::locator_entry, "7");
  press_save();
  // Replaces the pane behind the open dialog's back, so the next edit starts from known text with
  // the cursor on pear.
  set_cards("pear#1\nquince#7", "1.0");
  corvane::close_edit();
  corvane::edit_card();
  fill(corvane::main_entry, "medlar");
  press_save();
  auto shown = [] { return htmlview::page_text(corvane::html_frame); };
  // Waits for the preview, which is rendered after the save returns. There are at most 500 rounds
  // of 10 ms, about five seconds plus event handling, and the check after the loop fails if the
  // word never appears.
  for (int i = 0; i < 500 && (corvane::html_lock || corvane::preview_queued ||
                              shown().find("medlar") == std::string::npos);
       ++i) {
    tk::call({"after", "10"});
    gui::pump();
  }
  EXPECT_NE(shown().find("medlar"), std::string::npos);
  EXPECT_EQ(pane(), "medlar#1\nquince#7");
}

TEST_F(CardDialog, EditFromPreviewWithNothingPicked) {
  corvane::text_for_jump.reset();
  corvane::edit_from_preview();
  EXPECT_FALSE(corvane::edit_dlog_open());
}

TEST_F(CardDialog, PaneLineOperations) {
  struct Case {
    std::string text, cursor, after, insert;
  };
  // From a card, a blank line is opened below it and the cursor goes there. A line that is already
  // blank is reused unchanged, with the cursor moved to its column 0.
  const std::vector<Case> newline_cases = {
      {"a#1\nb#2\nc#3", "2.1", "a#1\nb#2\n\nc#3", "3.0"},
      {"a#1", "1.0", "a#1\n", "2.0"},
      {"a#1\n   \nc#3", "2.2", "a#1\n   \nc#3", "2.0"},
  };
  for (const Case& c : newline_cases) {
    set_cards(c.text, c.cursor);
    corvane::goto_newline();
    EXPECT_EQ(pane(), c.after) << c.text;
    EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), c.insert) << c.text;
  }
  // A ">" and the blanks around it shrink to one blank, and "<" is left alone. Even a#1, where
  // nothing is replaced, is tagged as modified.
  const std::vector<std::pair<std::string, std::string>> join_cases = {
      {"a > b>c#1", "a b c#1"}, {">b#1", " b#1"}, {"a<b>c", "a<b c"}, {"a#1", "a#1"}};
  for (const auto& [before, after] : join_cases) {
    set_cards(before);
    corvane::join();
    EXPECT_EQ(pane(), after);
    EXPECT_TRUE(has_tag(1, "modified")) << before;
  }
}

// Picks an entry in the preview as a click or the Edit key would, and opens or refills the dialog.
void pick_in_preview(const std::string& heading, const std::string& target, bool refresh) {
  // All three globals are set again for every pick, because edit_from_preview consumes the
  // heading.
  corvane::text_for_jump = heading;
  corvane::type_for_edit = "pages";
  corvane::target_for_edit = target;
  corvane::edit_from_preview(std::nullopt, refresh);
}

// A dialog rewrites only the cards it was filled from, whichever way it was refilled.
TEST_F(CardDialog, RefilledDialogRewritesOnlyItsOwnCards) {
  const std::string cards = "Apples#3\nBananas#5\nCherries#7\nApples#9";
  // Picked in the preview, then refilled from a card of the edit pane (the current-card
  // tracking refreshes the dialog on every click there).
  set_cards(cards);
  pick_in_preview("Apples", "3, 9", false);
  EXPECT_EQ(var(corvane::temp_insert_pos), "replaceall");
  tk::call({corvane::input_text, "mark", "set", "insert", "1.2"});
  corvane::edit_card(std::nullopt, std::nullopt, true);
  EXPECT_EQ(var(corvane::locator_str), "3");
  EXPECT_EQ(var(corvane::temp_insert_pos), "replace");
  fill(corvane::locator_entry, "4");
  press_save();
  EXPECT_EQ(pane(), "Apples#4\nBananas#5\nCherries#7\nApples#9");
  corvane::close_edit();

  // Opened on a card of the edit pane, then refilled by a pick in the preview while the cursor
  // stays where it was: every copy of the picked card is rewritten, the cursor's card is not.
  set_cards(cards, "2.0");
  corvane::edit_card();
  EXPECT_EQ(var(corvane::temp_insert_pos), "replace");
  pick_in_preview("Apples", "3, 9", true);
  EXPECT_EQ(var(corvane::main_str), "Apples");
  EXPECT_EQ(var(corvane::temp_insert_pos), "replaceall");
  fill(corvane::locator_entry, "3, 10");
  press_save();
  // The cursor never left Bananas, yet that card is intact. The two picked cards, 3 and 9, end as
  // one card with the field's locators.
  EXPECT_EQ(pane(), "Apples#3, 10\nBananas#5\nCherries#7");
  corvane::close_edit();

  // The page-order save of a pick applies only while the dialog holds a pick.
  set_cards(cards);
  corvane::preview_style = "page";
  pick_in_preview("Apples", "9", false);
  tk::call({corvane::input_text, "mark", "set", "insert", "2.0"});
  corvane::edit_card(std::nullopt, std::nullopt, true);
  fill(corvane::locator_entry, "6");
  press_save();
  corvane::preview_style = "alpha";
  EXPECT_EQ(pane(), "Apples#3\nBananas#6\nCherries#7\nApples#9");
}

// The line an Edit Item dialog was filled from is the only line it writes over.
TEST_F(CardDialog, EditSavesOverItsOwnLineOnly) {
  // Lines typed above the card move it; the save follows it.
  set_cards("Apples#3\nBananas#5", "2.0");
  corvane::edit_card();
  tk::call({corvane::input_text, "insert", "1.0", "Kiwi#1\n"});
  tk::call({corvane::input_text, "mark", "set", "insert", "1.0"});
  fill(corvane::locator_entry, "6");
  press_save();
  EXPECT_EQ(pane(), "Kiwi#1\nApples#3\nBananas#6");
  // A second save writes over the card just saved.
  fill(corvane::locator_entry, "8");
  press_save();
  EXPECT_EQ(pane(), "Kiwi#1\nApples#3\nBananas#8");
  corvane::close_edit();

  // The card's line deleted or changed in the edit pane: nothing is written over the line
  // that took its place, and the dialog keeps what was typed.
  for (const std::string change : {"delete", "retype"}) {
    set_cards("Apples#3\nBananas#5\nCherries#7", "2.0");
    tk::eval("set ::boxes {}");
    corvane::edit_card();
    // Deleting from 2.0 to 3.0 takes the line break too, so Cherries moves up into the place where
    // Bananas was.
    if (change == "delete") tk::call({corvane::input_text, "delete", "2.0", "3.0"});
    else tk::call({corvane::input_text, "insert", "2.0", "x"});
    // Taken after the change, so the comparison isolates what the save does.
    const std::string before = pane();
    fill(corvane::locator_entry, "6");
    press_save();
    EXPECT_EQ(pane(), before) << change;
    const std::vector<std::string> calls = tk::split_list(boxes());
    ASSERT_EQ(calls.size(), 1u) << change;
    EXPECT_NE(calls[0].find("has been changed or deleted in the Edit pane"), std::string::npos)
        << calls[0];
    EXPECT_EQ(var(corvane::locator_str), "6");
    corvane::close_edit();
  }
}

// What the dialog writes is read back as the user gave it: one line, every level in its place.
TEST_F(CardDialog, CardsThatWouldReadBackOtherwiseAreRefused) {
  struct Case {
    std::string main, sub, subsub, locator, warning;
  };
  const std::vector<Case> cases = {
      {"Apples", "", "green", "3", "You must enter a sub-heading to go with the sub-sub-heading."},
      {"Apples\nPears", "", "", "3", "Headings, pages, and references cannot contain line breaks."},
      {"Apples", "red\r\n", "", "3", "Headings, pages, and references cannot contain line breaks."},
      {"Apples", "", "", "3\n4", "Headings, pages, and references cannot contain line breaks."},
  };
  for (const Case& c : cases) {
    set_cards("Apples>red#1");
    tk::eval("set ::boxes {}");
    corvane::new_card();
    // The fields are set through their variables because pressing Return in an entry saves the
    // card and could not enter a line break.
    tk::set_var(corvane::main_str, c.main);
    tk::set_var(corvane::sub_str, c.sub);
    tk::set_var(corvane::subsub_str, c.subsub);
    tk::set_var(corvane::locator_str, c.locator);
    press_save();
    EXPECT_EQ(pane(), "Apples>red#1") << c.warning;
    const std::vector<std::string> calls = tk::split_list(boxes());
    ASSERT_EQ(calls.size(), 1u) << c.warning;
    EXPECT_NE(calls[0].find(c.warning), std::string::npos) << calls[0];
    EXPECT_EQ(var(corvane::main_str), c.main);
    corvane::close_edit();
  }
  // Main and sub-sub-heading without a sub-heading are accepted for a card written so in the
  // edit pane, and saved in the same form.
  set_cards("Apples>red#1\nApples>>green#3", "2.0");
  tk::eval("set ::boxes {}");
  corvane::edit_card();
  EXPECT_EQ(var(corvane::sub_str), "");
  fill(corvane::locator_entry, "4");
  press_save();
  // The empty middle level survives as ">>", so green stays a sub-sub-heading instead of moving up
  // a level.
  EXPECT_EQ(pane(), "Apples>red#1\nApples>>green#4");
  EXPECT_EQ(boxes(), "");
}

TEST_F(CardDialog, PageOrderSaveRefusesFieldsThatMakeAnotherCard) {
  // Written to the pane, these would read back as a heading with a sub-heading, a "see" reference,
  // a sub-sub-heading without its parent, and two lines.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Pears>Plums", ""}, {"Pears=Plums", ""}, {"Pears", "green"}, {"Pears\nPlums", ""}};
  for (const auto& [main, subsub] : cases) {
    set_cards("apple#5, 12");
    tk::eval("set ::boxes {}");
    corvane::preview_style = "page";
    pick_in_preview("apple", "12", false);
    tk::set_var(corvane::main_str, main);
    tk::set_var(corvane::subsub_str, subsub);
    press_save();
    corvane::preview_style = "alpha";
    EXPECT_EQ(pane(), "apple#5, 12") << main;
    EXPECT_EQ(tk::split_list(boxes()).size(), 1u) << main;
    corvane::close_edit();
  }
}

TEST_F(CardDialog, PageOrderSaveRewritesEveryCopy) {
  set_cards("apple#12\napple#12\nkiwi#1\napple#3, 12");
  corvane::preview_style = "page";
  pick_in_preview("apple", "12", false);
  fill(corvane::main_entry, "pome");
  press_save();
  corvane::preview_style = "alpha";
  // Three cards held 12, so three pome cards are added at the end. The two that held nothing else
  // disappear, and the fourth keeps its 3.
  EXPECT_EQ(pane(), "kiwi#1\napple#3\npome#12\npome#12\npome#12");
}

TEST_F(CardDialog, PreviewShowsACardInsertedAfterTheLastCard) {
  corvane::type_preview = true;
  corvane::suppress_preview = false;
  auto shown = [] { return htmlview::page_text(corvane::html_frame); };
  // Returns whether the word appeared within the same limit of 500 rounds, so a timeout shows as a
  // failed expectation at the caller.
  auto wait_for = [&](const std::string& word) {
    for (int i = 0; i < 500 && (corvane::html_lock || corvane::preview_queued ||
                                shown().find(word) == std::string::npos);
         ++i) {
      tk::call({"after", "10"});
      gui::pump();
    }
    return shown().find(word) != std::string::npos;
  };
  set_cards("pear#1\nplum#2", "1.0");
  // The first rendering is awaited before the new card is made, so "quince" can reach the preview
  // through the save alone.
  corvane::do_preview();
  ASSERT_TRUE(wait_for("plum"));
  tk::call({corvane::input_text, "mark", "set", "insert", "2.1"});
  corvane::new_card();
  tk::set_var(corvane::temp_insert_pos, "current");
  fill(corvane::main_entry, "quince");
  fill(corvane::locator_entry, "7");
  press_save();
  // Inserting after the current card when it is the last one adds a break before and after the new
  // card, as "bottom" does.
  EXPECT_EQ(pane(), "pear#1\nplum#2\nquince#7\n");
  EXPECT_TRUE(wait_for("quince"));
}

}  // namespace
