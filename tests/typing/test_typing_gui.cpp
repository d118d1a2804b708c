// The typing aids in the running application on the virtual display: the edit pane's keys bound
// the way the key tables bind them, the date marks, the current card, the collapse commands, the
// card dialog's fields and the commands that follow the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"
#include "tests/preview/gui_app.h"

namespace {

using corvane::input_text;
using Strings = std::vector<std::string>;

const std::string key_words = " %W %K %A %s";

class TypingGui : public preview_gui::App {
 protected:
  std::string today = corvane::today_stamp();
  Strings group_adds;  // "id index" of every add_to_group call
  int removes = 0;

  void SetUp() override {
    preview_gui::App::SetUp();
    corvane::type_preview = false;
    corvane::check_typing = false;
    corvane::use_autocomplete = true;
    corvane::color_syntax = true;
    corvane::locator_style = "single";
    corvane::editing_group = corvane::editing_sorted = false;
    corvane::groups.clear();
    corvane::current_group.reset();
    corvane::editpane_services.add_to_group = [this](const std::string& id,
                                                     const std::string& index, bool silent,
                                                     bool set_current) {
      EXPECT_TRUE(silent);
      EXPECT_FALSE(set_current);
      group_adds.push_back(id + " " + index);
    };
    corvane::editpane_services.remove_marks = [this] { ++removes; };
    const struct {
      const char* sequence;
      std::string script;
    } keys[] = {
        {"<Any-KeyRelease>", "::corvane::handle_keyrelease" + key_words + " %k"},
        {"<Escape>", "::corvane::handle_esc" + key_words},
        {"<Tab>", "::corvane::handle_tab" + key_words},
        {"<KeyPress-BackSpace>", "::corvane::handle_backspace" + key_words},
        {"<KeyPress-Return>", "::corvane::handle_return %W"},
        {"<Key-semicolon>", "::corvane::enter_pages %W"},
        {"<Button-1>", "::corvane::handle_mouse %W"},
        {"<ButtonRelease-1>", "::corvane::highlight_card %W"},
        {"<Control-b>", "::corvane::do_emph %W {} %K %A %s"},
        {"<Control-m>", "::corvane::do_emph %W {} %K %A %s"},
        {"<Key-braceleft>", "::corvane::handle_sortchars %W"},
    };
    for (const auto& k : keys) tk::call({"bind", input_text, k.sequence, k.script});
    tk::eval("proc ::corvane::beep_count args {incr ::beeps}; set ::beeps 0");
  }
  void TearDown() override {
    corvane::editpane_services.add_to_group = nullptr;
    corvane::editpane_services.remove_marks = nullptr;
    corvane::editpane_services.group_on_marks = nullptr;
    corvane::editpane_services.apply_groups_menu_only = nullptr;
    corvane::groups.clear();
    preview_gui::App::TearDown();
  }

  void put(const std::string& text, const std::string& cursor = "end") {
    set_cards(text);
    tk::call({input_text, "mark", "set", "insert", cursor});
    tk::call({"focus", "-force", input_text});
    gui::pump();
  }
  std::string pane() { return gui::text(input_text); }
  Strings ranges(const std::string& tag) { return gui::tag_ranges(input_text, tag); }
  std::string cursor() { return tk::call({input_text, "index", "insert"}); }
  std::string get(const std::string& a, const std::string& b) {
    return tk::call({input_text, "get", a, b});
  }
  // A click on the character at index, far enough in time from the last one that the toolkit
  // never takes two for a double-click.
  void click_at(const std::string& index) {
    tk::call({input_text, "see", index});
    gui::pump();
    const auto box = tk::split_list(tk::call({input_text, "bbox", index}));
    ASSERT_EQ(box.size(), 4u);
    const std::string x = std::to_string(std::stoi(box[0]) + 1);
    const std::string y = std::to_string(std::stoi(box[1]) + std::stoi(box[3]) / 2);
    click_time += 5000;
    for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
      tk::call({"event", "generate", input_text, ev, "-x", x, "-y", y, "-time",
                std::to_string(click_time)});
    gui::pump();
  }
  long click_time = 100000;
  std::string background(const std::string& tag) {
    return tk::call({input_text, "tag", "cget", tag, "-background"});
  }
};

TEST_F(TypingGui, TypingACardStampsTheLineAndColoursItsSeparators) {
  put("old#1\n");
  gui::type(input_text, "walrus>tusk;12");
  EXPECT_EQ(pane(), "old#1\nwalrus>tusk#12");
  EXPECT_EQ(ranges("syntax"), (Strings{"2.6", "2.7", "2.11", "2.12"}));
  EXPECT_EQ(ranges("created" + today), (Strings{"2.0", "2.14"}));
  EXPECT_EQ(ranges("modified" + today), (Strings{"2.0", "2.14"}));
  EXPECT_EQ(tk::call({"wm", "title", "."}), "Lexmora 2.1 - Untitled*");
  EXPECT_TRUE(group_adds.empty());

  // Typing on an old line marks it modified only, and joins today's modified group.
  corvane::groups.put("modified" + today + "_xyzzy", "Modified today");
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  gui::type(input_text, "x");
  EXPECT_EQ(ranges("created" + today), (Strings{"2.0", "2.14"}));
  EXPECT_EQ(ranges("modified" + today), (Strings{"1.0", "1.6", "2.0", "2.14"}));
  EXPECT_EQ(group_adds, Strings{"modified" + today + "_xyzzy 1.4"});
}

// A moved cursor takes the colour off a character that took it from the separator after it; a
// separator before the cursor keeps its own.
TEST_F(TypingGui, AMovedCursorTakesTheColourOffTheCharacterBeforeASeparator) {
  put("ab>c\n", "1.0");
  corvane::do_color_syntax();
  tk::call({input_text, "tag", "add", "syntax", "1.1"});  // as a "b" typed before the ">" takes it
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  gui::key(input_text, "Left");  // now between the "b" and the ">"
  EXPECT_EQ(ranges("syntax"), (Strings{"1.2", "1.3"}));

  put("a<<b\n", "1.0");
  corvane::do_color_syntax();
  EXPECT_EQ(ranges("syntax"), (Strings{"1.1", "1.3"}));
  tk::call({input_text, "mark", "set", "insert", "1.3"});
  gui::key(input_text, "Left");  // now between the two "<"
  EXPECT_EQ(ranges("syntax"), (Strings{"1.1", "1.3"}));
}

TEST_F(TypingGui, AutocompleteOffersCyclesAcceptsAndDiscards) {
  put("Smith, Anna>career#12\nSmart cards#5\n");
  gui::type(input_text, "Sm");
  EXPECT_EQ(get("3.0", "3.end"), "Smart cards");
  EXPECT_EQ(cursor(), "3.2");
  EXPECT_EQ(ranges("autocomplete"), (Strings{"3.2", "3.11"}));
  EXPECT_EQ(ranges("sel"), (Strings{"3.2", "3.11"}));

  // The release of Escape, which the toolkit may give a character, keeps the new candidate.
  tk::call({"event", "generate", input_text, "<KeyPress>", "-keysym", "Escape"});
  gui::pump();
  corvane::handle_keyrelease({input_text, "Escape", "\x1b", "0"});
  EXPECT_EQ(get("3.0", "3.end"), "Smith, Anna");
  EXPECT_EQ(corvane::match_num, 1);
  gui::key(input_text, "Escape");
  EXPECT_EQ(get("3.0", "3.end"), "Smart cards");
  gui::key(input_text, "Escape");
  EXPECT_EQ(get("3.0", "3.end"), "Smith, Anna");

  gui::key(input_text, "Tab");
  EXPECT_EQ(get("3.0", "3.end"), "Smith, Anna");
  EXPECT_EQ(cursor(), "3.11");
  EXPECT_TRUE(ranges("autocomplete").empty());

  // BackSpace takes a suggestion away together with the character typed before it; its release
  // offers the first candidate for the shorter word again.
  tk::call({input_text, "insert", "insert", "\n"});
  gui::type(input_text, "Smi");
  EXPECT_EQ(get("4.0", "4.end"), "Smith, Anna");
  gui::key(input_text, "BackSpace");
  EXPECT_EQ(get("4.0", "4.end"), "Smart cards");
  EXPECT_EQ(cursor(), "4.2");
}

// A completion goes in only where the word ends at the cursor: before a separator or a blank it
// is offered, inside a word never, so it cannot split a word of the card.
TEST_F(TypingGui, ACompletionIsOfferedOnlyWhereTheWordEndsAtTheCursor) {
  put("Smart cards#5\n#7", "2.0");
  gui::type(input_text, "Sm");
  EXPECT_EQ(get("2.0", "2.end"), "Smart cards#7");
  EXPECT_EQ(ranges("autocomplete"), (Strings{"2.2", "2.11"}));
  gui::key(input_text, "Tab");

  put("Smart cards#5\nSmrt#7", "2.2");
  gui::type(input_text, "a");
  EXPECT_EQ(get("2.0", "2.end"), "Smart#7");
  EXPECT_TRUE(ranges("autocomplete").empty());
  EXPECT_TRUE(ranges("sel").empty());

  put("Smart cards#5\n", "1.0");
  corvane::new_card();
  gui::pump();
  const std::string main = corvane::main_entry;
  tk::call({main, "insert", "0", "Smrt Anna"});
  tk::call({main, "icursor", "2"});
  gui::type(main, "a");
  EXPECT_EQ(tk::call({main, "get"}), "Smart Anna");
  EXPECT_EQ(tk::call({main, "selection", "present"}), "0");
  // Right before a blank the word ends, and the completion goes between it and the blank.
  tk::call({main, "delete", "0", "end"});
  tk::call({main, "insert", "0", "Sm Anna"});
  tk::call({main, "icursor", "2"});
  gui::type(main, "a");
  EXPECT_EQ(tk::call({main, "get"}), "Smart cards Anna");
  EXPECT_EQ(tk::call({main, "index", "sel.first"}), "3");
  EXPECT_EQ(tk::call({main, "index", "sel.last"}), "11");
  tk::call({main, "selection", "clear"});
  gui::key(main, "Escape");
}

TEST_F(TypingGui, TabTypesALevelWithoutASuggestion) {
  put("", "1.0");
  gui::type(input_text, "9");
  gui::key(input_text, "Tab");
  EXPECT_EQ(pane(), "9>");
  EXPECT_EQ(ranges("syntax"), (Strings{"1.1", "1.2"}));
}

TEST_F(TypingGui, BackSpaceNeverJoinsCardsInTheGroupAndSortedViews) {
  for (bool* view : {&corvane::editing_group, &corvane::editing_sorted}) {
    put("a#1\nb#2", "2.0");
    *view = true;
    tk::call({"event", "generate", input_text, "<KeyPress>", "-keysym", "BackSpace"});
    gui::pump();
    EXPECT_EQ(pane(), "a#1\nb#2");
    EXPECT_TRUE(corvane::prev_newline);
    // Its release consumes the flag and marks nothing.
    tk::call({"event", "generate", input_text, "<KeyRelease>", "-keysym", "BackSpace"});
    gui::pump();
    EXPECT_FALSE(corvane::prev_newline);
    EXPECT_TRUE(ranges("modified" + today).empty());
    *view = false;
  }
  // Outside them the join happens, and its release stamps nothing.
  put("a#1\nb#2", "2.0");
  gui::key(input_text, "BackSpace");
  EXPECT_EQ(pane(), "a#1b#2");
  EXPECT_FALSE(corvane::prev_newline);
  EXPECT_TRUE(ranges("modified" + today).empty());
}

TEST_F(TypingGui, ReturnInTheSpecialViewsStartsTheNewLineAtTheEnd) {
  put("a#1\nbee#2", "1.1");
  corvane::editing_group = true;
  gui::key(input_text, "Return");
  corvane::editing_group = false;
  EXPECT_EQ(pane(), "a#1\nbee#2\n");
  EXPECT_EQ(tk::call({input_text, "edit", "modified"}), "1");
}

TEST_F(TypingGui, DateMarksStampRestoreAndSnapshot) {
  put("one#1\n\nthree#3\nfour#4");
  corvane::groups.put("created" + today + "_xyzzy", "Created");
  corvane::tag_created_modified(1, 3, true);
  EXPECT_EQ(ranges("created" + today), (Strings{"1.0", "1.5", "3.0", "3.7"}));
  EXPECT_EQ(ranges("modified" + today), (Strings{"1.0", "1.5", "3.0", "3.7"}));
  // The empty line joins the group too; the stamps were never configured, so they show nothing.
  EXPECT_EQ(group_adds, (Strings{"created" + today + "_xyzzy 1.0",
                                 "created" + today + "_xyzzy 2.0",
                                 "created" + today + "_xyzzy 3.0"}));
  EXPECT_EQ(background("created" + today), "");

  corvane::tag_created_modified(4, 0, false);
  EXPECT_EQ(ranges("created" + today).size(), 4u);
  EXPECT_EQ(ranges("modified" + today).back(), "4.6");

  corvane::backup_date_tags();
  ASSERT_EQ(corvane::date_tags.size(), 5u);
  EXPECT_EQ(corvane::date_tags[0].name, "created" + today);
  EXPECT_EQ(corvane::date_tags[4].index1, "4.0");

  put("one#1\ntwo#2");
  corvane::date_tags = {{"created20000101", "1.0", "1.5"},
                        {"modified" + today, "2.0", "2.5"},
                        {"modifiedjunk", "1.0", "1.1"},
                        {"modified" + today, "bogus", "2.5"}};
  corvane::apply_date_tags();
  EXPECT_TRUE(ranges("created20000101").empty());
  EXPECT_EQ(ranges("modified" + today), (Strings{"2.0", "2.5"}));
  EXPECT_EQ(background("modified" + today), corvane::input_background);
  EXPECT_TRUE(corvane::date_tags.empty());
}

TEST_F(TypingGui, ShowingTodaysMarksClearsTheOthersAndHidingOnlyHides) {
  put("one#1\ntwo#2\nthree#3", "1.2");
  corvane::show_hide_created();  // nothing created today: only a beep
  EXPECT_EQ(removes, 0);
  EXPECT_EQ(cursor(), "1.2");

  corvane::tag_created_modified(2, 3, true);
  bool rebuilt_current = true;
  int rebuilds = 0;
  corvane::editpane_services.group_on_marks = [&](bool set_current) {
    ++rebuilds;
    rebuilt_current = set_current;
  };
  corvane::groups.put("created" + today + "_xyzzy", "Created");
  corvane::show_hide_created();
  EXPECT_EQ(removes, 1);
  EXPECT_EQ(background("created" + today), "#4df4f0");
  EXPECT_EQ(cursor(), "2.0");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_FALSE(rebuilt_current);

  tk::call({input_text, "mark", "set", "insert", "1.1"});
  corvane::show_hide_created();
  EXPECT_EQ(background("created" + today), corvane::input_background);
  EXPECT_EQ(cursor(), "1.1");
  EXPECT_EQ(removes, 1);
  EXPECT_EQ(rebuilds, 1);
  // Hidden marks lie below every other tag.
  EXPECT_EQ(tk::split_list(tk::call({input_text, "tag", "names"})).front(), "created" + today);
}

TEST_F(TypingGui, AClickMakesItsLineTheCurrentCard) {
  corvane::scroll_preview = false;
  put("alpha#1\nbeta#2\ngamma#3", "1.0");
  click_at("2.2");
  EXPECT_EQ(ranges("curcard"), (Strings{"2.0", "2.6"}));
  EXPECT_EQ(background("curcard"), corvane::input_highlight);
  click_at("2.2");
  EXPECT_EQ(ranges("curcard"), (Strings{"2.0", "2.6"}));
  // Error navigation that lands on the current card switches it off.
  corvane::highlight_card(std::nullopt, true);
  EXPECT_TRUE(ranges("curcard").empty());
  corvane::highlight_card(std::nullopt, true);
  EXPECT_EQ(ranges("curcard"), (Strings{"2.0", "2.6"}));
  // A selection that starts on the cursor's line leaves the current card where it is.
  tk::call({input_text, "mark", "set", "insert", "3.1"});
  tk::call({input_text, "tag", "add", "sel", "3.0", "3.3"});
  corvane::highlight_card();
  EXPECT_EQ(ranges("curcard"), (Strings{"2.0", "2.6"}));
  corvane::select_card();
  EXPECT_EQ(ranges("sel"), (Strings{"3.0", "3.7"}));
  EXPECT_EQ(corvane::index2line("end"), 4);
  EXPECT_EQ(corvane::index2line("70.2"), 70);
  EXPECT_EQ(corvane::index2line("insert"), 3);
}

TEST_F(TypingGui, DeleteAndCollapseRewriteOnlyTheirLines) {
  put("main>sub>subsub#12, 15\nother#3\nlast#4", "1.3");
  corvane::collapse_one();
  EXPECT_EQ(get("1.0", "1.end"), "main#12, 15");
  EXPECT_EQ(ranges("syntax"), (Strings{"1.4", "1.5"}));
  EXPECT_EQ(ranges("modified" + today), (Strings{"1.0", "1.11"}));
  EXPECT_TRUE(ranges("created" + today).empty());

  tk::call({input_text, "mark", "set", "insert", "2.1"});
  corvane::collapse_one();  // no sub-heading: reported, nothing changes
  EXPECT_EQ(get("2.0", "2.end"), "other#3");
  EXPECT_NE(boxes().find("Unable to collapse."), std::string::npos);

  tk::call({input_text, "mark", "set", "insert", "3.1"});
  corvane::delete_card();
  EXPECT_EQ(pane(), "main#12, 15\nother#3");

  put("Main>a#3\nMain >b#5\nmain>c#6\nMain>e=Other\n", "1.0");
  tk::call({input_text, "edit", "modified", "0"});
  corvane::collapse_all();
  EXPECT_EQ(pane(), "Main#3\nMain#5\nmain>c#6\nMain>e=Other\n");
  EXPECT_EQ(ranges("modified" + today), (Strings{"1.0", "1.6", "2.0", "2.6"}));
}

TEST_F(TypingGui, EmphasisWrapsTheSelectionOrRefuses) {
  put("cats>wild cats#12, 15", "1.5");
  tk::call({input_text, "tag", "add", "sel", "1.5", "1.9"});
  gui::key(input_text, "b", "Control");
  EXPECT_EQ(pane(), "cats>*wild* cats#12, 15");
  EXPECT_EQ(ranges("sel"), (Strings{"1.6", "1.10"}));
  corvane::do_emph(std::nullopt, std::string("ignore"));
  EXPECT_EQ(pane(), "cats>*{wild}* cats#12, 15");

  // A separator in the selection, or small caps among the locators: nothing is inserted.
  tk::call({input_text, "tag", "remove", "sel", "1.0", "end"});
  tk::call({input_text, "tag", "add", "sel", "1.0", "1.6"});
  corvane::do_emph(std::nullopt, std::string("bold"));
  tk::call({input_text, "tag", "remove", "sel", "1.0", "end"});
  tk::call({input_text, "mark", "set", "insert", "1.22"});
  gui::key(input_text, "m", "Control");
  EXPECT_EQ(pane(), "cats>*{wild}* cats#12, 15");
  gui::key(input_text, "braceleft");
  EXPECT_EQ(pane(), "cats>*{wild}* cats#12, 15");
  tk::call({input_text, "mark", "set", "insert", "1.2"});
  gui::key(input_text, "braceleft");
  EXPECT_EQ(pane(), "ca{ts>*{wild}* cats#12, 15");
}

TEST_F(TypingGui, ColouringFollowsItsSettingAndItsRange) {
  put("a>b\nc>d\ne>f");
  corvane::do_color_syntax(2, 2);
  EXPECT_EQ(ranges("syntax"), (Strings{"2.1", "2.2"}));
  corvane::do_color_syntax(3, 1);  // no line, but the tag is configured
  EXPECT_EQ(tk::call({input_text, "tag", "cget", "syntax", "-foreground"}), corvane::syntax_color);
  corvane::color_syntax = false;
  corvane::do_color_syntax(1, 1);
  EXPECT_TRUE(ranges("syntax").empty());
  corvane::color_char();
  EXPECT_TRUE(ranges("syntax").empty());
}

// The pending blocks of a whole-pane colouring, as the event loop would run them, one each time.
static std::vector<std::string> pending_colour_blocks() {
  std::vector<std::string> out;
  for (const std::string& id : tk::split_list(tk::call({"after", "info"}))) {
    const std::vector<std::string> info = tk::split_list(tk::call({"after", "info", id}));
    if (!info.empty() && info[0].find("color_syntax_rest") != std::string::npos) out.push_back(id);
  }
  return out;
}

static void run_one_colour_block() {
  const std::vector<std::string> ids = pending_colour_blocks();
  ASSERT_EQ(ids.size(), 1u);
  const std::string script = tk::split_list(tk::call({"after", "info", ids[0]}))[0];
  tk::call({"after", "cancel", ids[0]});
  tk::eval(script.c_str());
}

TEST_F(TypingGui, ALargePaneIsColouredInViewAtOnceAndElsewhereAsTheEventLoopRuns) {
  std::string cards;
  for (int i = 1; i <= 12000; ++i) cards += "main" + std::to_string(i) + ">sub#" + std::to_string(i) + "\n";
  put(cards, "1.0");
  tk::update();
  corvane::do_color_syntax();
  // The top of the pane is in view: its separators are coloured before any block has run.
  EXPECT_EQ(tk::call({input_text, "tag", "names", "1.5"}), "syntax");
  EXPECT_EQ(tk::call({input_text, "tag", "names", "9000.8"}), "");
  // Cards taken out and put in while the blocks wait: the rest still gets its colour.
  run_one_colour_block();
  tk::call({input_text, "delete", "1.0", "101.0"});
  tk::call({input_text, "insert", "6000.0", "new>card#1\nnext>card#2\n"});
  tk::update();
  EXPECT_TRUE(pending_colour_blocks().empty());
  const std::vector<std::string> lines = tk::text_lines(input_text);
  std::size_t separators = 0, missed = 0;
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (int col : corvane::separator_columns(lines[l], false)) {
      ++separators;
      const std::string at = std::to_string(l + 1) + "." + std::to_string(col);
      if (tk::call({input_text, "tag", "names", at}).find("syntax") == std::string::npos) ++missed;
    }
  EXPECT_EQ(separators, 2u * 11902);
  EXPECT_EQ(missed, 0u);
  // A new whole-pane colouring drops the blocks of the old one; colouring switched off drops
  // them and the tag.
  corvane::do_color_syntax();
  corvane::do_color_syntax();
  EXPECT_EQ(pending_colour_blocks().size(), 2u);
  corvane::color_syntax = false;
  corvane::do_color_syntax();
  tk::update();
  EXPECT_TRUE(ranges("syntax").empty());
}

TEST_F(TypingGui, TheCardDialogFieldsCompleteAndCollapse) {
  put("Smart cards#5\n", "1.0");
  corvane::new_card();
  gui::pump();
  const std::string main = corvane::main_entry;
  gui::type(main, "Sm");
  EXPECT_EQ(tk::call({main, "get"}), "Smart cards");
  EXPECT_EQ(tk::call({main, "index", "insert"}), "2");
  EXPECT_EQ(tk::call({main, "selection", "present"}), "1");
  gui::key(main, "Tab");
  EXPECT_EQ(tk::call({main, "index", "insert"}), "11");
  EXPECT_EQ(tk::call({main, "selection", "present"}), "0");
  EXPECT_EQ(gui::focus(), main);

  // Bold around a selection, whichever way it was dragged.
  tk::call({main, "selection", "range", "0", "5"});
  tk::call({main, "icursor", "5"});
  gui::key(main, "b", "Control");
  EXPECT_EQ(tk::call({main, "get"}), "*Smart* cards");

  tk::call({corvane::sub_entry, "insert", "0", "sub"});
  gui::key(main, "5", "Control");
  EXPECT_EQ(tk::call({corvane::sub_entry, "get"}), "");
  // Escape without a selection reaches the dialog, which closes.
  tk::call({main, "selection", "clear"});
  gui::key(main, "Escape");
  EXPECT_FALSE(corvane::edit_dlog_open());
}

TEST_F(TypingGui, FocusSwitchesTheEditingCommandsButRespectsTheViews) {
  // Menus and glyphs as the menu code builds them.
  for (const char* m : {".tm_edit", ".tm_item", ".tm_tools", ".tm_groups", ".tm_macros"}) {
    tk::call({"menu", m, "-tearoff", "0"});
    for (int k = 0; k < 19; ++k) tk::call({m, "add", "command", "-label", std::to_string(k)});
  }
  corvane::edit_menu = ".tm_edit";
  corvane::item_menu = ".tm_item";
  corvane::tools_menu = ".tm_tools";
  corvane::groups_menu = ".tm_groups";
  corvane::macros_menu = ".tm_macros";
  tk::call({"label", ".tm_bold", "-text", "B"});
  tk::call({"label", ".tm_hi", "-text", "H"});
  corvane::bold_tool = ".tm_bold";
  corvane::highlight_tool = ".tm_hi";
  int menu_refreshes = 0;
  corvane::editpane_services.apply_groups_menu_only = [&] { ++menu_refreshes; };
  auto state = [](const std::string& m, int p) {
    return gui::entry_option(m, std::to_string(p), "-state");
  };

  corvane::focus_out_input();
  EXPECT_EQ(state(".tm_edit", 0), "normal");
  EXPECT_EQ(state(".tm_edit", 11), "disabled");
  EXPECT_EQ(state(".tm_edit", 12), "normal");  // Linux has no "Paste Formatted"
  EXPECT_EQ(state(".tm_item", 15), "disabled");
  EXPECT_EQ(state(".tm_item", 16), "normal");
  EXPECT_EQ(state(".tm_tools", 2), "normal");
  EXPECT_EQ(state(".tm_tools", 13), "disabled");
  EXPECT_EQ(state(".tm_groups", 6), "disabled");
  EXPECT_EQ(state(".tm_macros", 11), "disabled");
  EXPECT_EQ(gui::option(".tm_bold", "-foreground"), "gray");
  EXPECT_EQ(tk::call({"bind", ".tm_bold", "<Button-1>"}), "");

  corvane::editing_group = true;
  corvane::focus_in_input();
  corvane::focus_in_input();
  corvane::editing_group = false;
  EXPECT_NE(state(".tm_edit", 1), "disabled");
  EXPECT_EQ(state(".tm_item", 3), "disabled");
  EXPECT_NE(state(".tm_item", 4), "disabled");
  EXPECT_EQ(state(".tm_tools", 9), "disabled");
  EXPECT_NE(state(".tm_macros", 0), "disabled");
  EXPECT_EQ(gui::option(".tm_hi", "-foreground"), "gray");
  EXPECT_EQ(menu_refreshes, 0);
  EXPECT_EQ(gui::option(".tm_bold", "-foreground"), "orange");
  EXPECT_EQ(tk::call({"bind", ".tm_bold", "<Button-1>"}), "::corvane::do_emph {} bold");

  corvane::focus_in_input();
  EXPECT_NE(state(".tm_item", 8), "disabled");
  EXPECT_NE(state(".tm_tools", 13), "disabled");
  EXPECT_EQ(gui::option(".tm_hi", "-foreground"), "orange");
  EXPECT_EQ(menu_refreshes, 1);

  // While a group is edited, focus-out leaves the Groups menu alone.
  corvane::editing_group = true;
  tk::call({".tm_groups", "entryconfigure", "2", "-state", "active"});
  corvane::focus_out_input();
  corvane::editing_group = false;
  EXPECT_NE(state(".tm_groups", 2), "disabled");
  // A closed Add to Group palette: focus-in logs and goes on.
  corvane::groups_popup = ".tm_gone";
  corvane::focus_in_input();
  EXPECT_NE(state(".tm_macros", 11), "disabled");
  corvane::groups_popup.reset();
  for (std::string* h : {&corvane::edit_menu, &corvane::item_menu, &corvane::tools_menu,
                         &corvane::groups_menu, &corvane::macros_menu, &corvane::bold_tool,
                         &corvane::highlight_tool})
    h->clear();
}

TEST_F(TypingGui, BlankPaneAndSelectAll) {
  put(" \n\t\n");
  corvane::show_tip = true;
  EXPECT_TRUE(corvane::isBlank());
  EXPECT_TRUE(corvane::show_intro());
  corvane::show_tip = false;
  EXPECT_FALSE(corvane::show_intro());
  corvane::show_tip = true;
  put("a#1\nb#2\n");
  EXPECT_FALSE(corvane::show_intro());
  EXPECT_EQ(corvane::select_all_input(), "break");
  EXPECT_EQ(cursor(), "1.0");
  EXPECT_EQ(ranges("sel").front(), "1.0");
}

}  // namespace
