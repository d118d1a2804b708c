// The word-list windows from the Configuration menu: rows added and edited from the keyboard,
// saved with Return, refused when the list could not read them back, and closed with a question
// when the index they belong to is left; the keyboard staying with the word it is in while the
// rows move under the window's fixed fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class WordlistsJourney : public Journey {
 protected:
  fs::path default_list() const { return program / "Configs" / "default_configs" / "default.abb"; }
  std::string window() const { return *corvane::abbrevs_dlog; }
  bool open() const {
    return corvane::abbrevs_dlog &&
           tk::call({"winfo", "exists", *corvane::abbrevs_dlog}) == "1";
  }
  // Add, then the key and its definition typed into the new row.
  void add_row(const std::string& key, const std::string& value) {
    push(window() + ".buttons.b0");
    type(key);
    press("Tab");
    type(value);
  }
};

TEST_F(WordlistsJourney, RowsAddedFromTheKeyboardAreSavedWithReturn) {
  start();
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  EXPECT_EQ(tk::call({"wm", "title", window()}), "Abbreviations");
  add_row("nyc", "New York");
  press("Return");
  EXPECT_FALSE(open());
  EXPECT_NE(read(default_list()).find("nyc = New York\n"), std::string::npos) << read(default_list());

  // A key holding "=" would be dropped by the list's reader: refused, the window and row stay.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("a=b", "Alpha");
  press("Return");
  EXPECT_TRUE(open());
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("\"=\""), std::string::npos) << messages().back();
  EXPECT_EQ(read(default_list()).find("a=b"), std::string::npos);
  press("Escape");
  EXPECT_FALSE(open());
}

// A list file that could not be read is never written over with the rows the window shows,
// which are not its entries.
TEST_F(WordlistsJourney, AListThatCouldNotBeReadIsLeftAsItIs) {
  const std::string latin1 = "Ste\xE9 = Sainte\nDr = Doctor\nProf = Professor\n";
  write(default_list(), latin1);
  start();
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("US", "United States");
  press("Return");
  EXPECT_TRUE(open()) << "the window closed as if saved";
  ASSERT_FALSE(messages().empty());
  EXPECT_NE(messages().back().find("could not be read"), std::string::npos) << messages().back();
  EXPECT_EQ(read(default_list()), latin1);
  press("Escape");
}

TEST_F(WordlistsJourney, LeavingTheIndexAsksToSaveTheOpenListsChanges) {
  start();
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("sf", "San Francisco");
  // File > Open: the window edits the list of the index being left, so it closes after asking.
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nApples#3\n");
  answer("tk_getOpenFile", book.string());
  answer("tk_messageBox", "yes");
  focus_on(corvane::input_text);
  menu({"File", "Open..."});
  EXPECT_FALSE(open());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "Do you want to save the changes to the Abbreviations list?");
  EXPECT_NE(read(default_list()).find("sf = San Francisco\n"), std::string::npos);
  EXPECT_EQ(edit_text(), "Apples#3");

  // Unchanged, it closes without a question when the next index is opened.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  const std::size_t asked = messages().size();
  const fs::path other = dir / "other.lmx";
  write(other, "!lexmora\nPears#5\n");
  answer("tk_getOpenFile", other.string());
  focus_on(corvane::input_text);
  menu({"File", "Open..."});
  EXPECT_FALSE(open());
  EXPECT_EQ(messages().size(), asked);
  EXPECT_EQ(edit_text(), "Pears#5");

  // File > New Index with changes: answered No, the window closes and its list stays as it was.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("la", "Los Angeles");
  answer("tk_messageBox", "no");
  focus_on(corvane::input_text);
  menu({"File", "New Index"});
  EXPECT_FALSE(open());
  EXPECT_EQ(messages().back(), "Do you want to save the changes to the Abbreviations list?");
  EXPECT_EQ(read(dir / "other_configs" / "other.abb").find("la = "), std::string::npos);
  EXPECT_EQ(edit_text(), "");
}

// Save As carries the index on under a new name with a copy of its lists: an open list window
// would have gone on writing the old name's list, which the new index never reads again.
TEST_F(WordlistsJourney, SaveAsTakesTheOpenListsRowsToTheNewName) {
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nApples#3\n");
  write(dir / "book_configs" / "book.abb", "ed = editor\n");
  start();
  answer("tk_getOpenFile", book.string());
  menu({"File", "Open..."});
  ASSERT_EQ(edit_text(), "Apples#3");
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("sf", "San Francisco");

  // Cancelled at the question, nothing is saved and the window stays.
  const fs::path copy = dir / "copy.lmx";
  answer("tk_getSaveFile", copy.string());
  answer("tk_messageBox", "cancel");
  focus_on(corvane::input_text);
  menu({"File", "Save As..."});
  EXPECT_TRUE(open());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(), "Do you want to save the changes to the Abbreviations list?");
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(read(dir / "book_configs" / "book.abb"), "ed = editor\n");

  answer("tk_getSaveFile", copy.string());
  answer("tk_messageBox", "yes");
  focus_on(corvane::input_text);
  menu({"File", "Save As..."});
  EXPECT_FALSE(open());
  EXPECT_NE(window_title().find("copy.lmx"), std::string::npos) << window_title();
  EXPECT_EQ(read(dir / "copy_configs" / "copy.abb"), "ed = editor\nsf = San Francisco\n");

  // The window opened again edits the new name's list.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("la", "Los Angeles");
  press("Return");
  EXPECT_FALSE(open());
  EXPECT_EQ(read(dir / "copy_configs" / "copy.abb"),
            "ed = editor\nsf = San Francisco\nla = Los Angeles\n");
}

// Applying a template replaces the lists and settings that the open windows edit: they close
// first, asking about their changes, so that no later Save in them puts the old ones back.
TEST_F(WordlistsJourney, ApplyingATemplateClosesTheWindowsOfWhatItReplaces) {
  const fs::path book = dir / "book.lmx";
  const fs::path configs = dir / "book_configs";
  write(book, "!lexmora\nApples#3\n");
  write(configs / "book.cfg", "style = indented\n");
  write(configs / "book.abb", "ed = editor\n");
  write(dir / "tpl" / "house.lmxt", "style = runin\n");
  write(dir / "tpl" / "house.abbt", "vol = volume\n");
  write(dir / "tpl" / "press.lmxt", "alpha = ww\n");
  write(dir / "tpl" / "press.abbt", "op = opus\n");
  start();
  answer("tk_getOpenFile", book.string());
  menu({"File", "Open..."});
  ASSERT_EQ(edit_text(), "Apples#3");
  const auto apply = [&](const std::string& name) {
    answer("tk_getOpenFile", (dir / "tpl" / (name + ".lmxt")).string());
    focus_on(corvane::input_text);
    menu({"Configuration", "Apply Template..."});
  };
  const auto settings_open = [] {
    return corvane::options_dlog && tk::call({"winfo", "exists", *corvane::options_dlog}) == "1";
  };

  // Unchanged, the list window closes without a question, and so does the Settings dialog.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  focus_on(corvane::input_text);
  menu({"Configuration", "Settings..."});
  ASSERT_TRUE(settings_open());
  const std::size_t asked = messages().size();
  apply("house");
  EXPECT_FALSE(open());
  EXPECT_FALSE(settings_open());
  EXPECT_EQ(messages().size(), asked);
  EXPECT_EQ(read(configs / "book.abb"), "vol = volume\n");
  EXPECT_EQ(read(configs / "book.cfg"), "style = runin\n");
  EXPECT_EQ(corvane::style, "runin");

  // With changes, Cancel keeps the window and applies nothing.
  menu({"Configuration", "Abbreviations..."});
  ASSERT_TRUE(open());
  add_row("sf", "San Francisco");
  answer("tk_messageBox", "cancel");
  apply("press");
  EXPECT_TRUE(open());
  EXPECT_EQ(messages().back(), "Do you want to save the changes to the Abbreviations list?");
  EXPECT_EQ(read(configs / "book.abb"), "vol = volume\n");
  EXPECT_EQ(read(configs / "book.cfg"), "style = runin\n");
  EXPECT_EQ(corvane::alpha, "ll");

  // Answered No, the window closes and the template's list takes the place of the index's.
  answer("tk_messageBox", "no");
  apply("press");
  EXPECT_FALSE(open());
  EXPECT_EQ(read(configs / "book.abb"), "op = opus\n");
  EXPECT_EQ(read(configs / "book.cfg"), "alpha = ww\n");
  EXPECT_EQ(corvane::alpha, "ww");
}

// An import leaves the index untitled with the lists of the index it replaced still in force, so
// the windows then edit the default lists. That index's own entries show locked there, and Save
// writes none of them into the default list that every index shares.
TEST_F(WordlistsJourney, AfterAnImportTheDefaultListsGetNoneOfTheFormerIndexsEntries) {
  default_cfg += "realpha = yes\n";
  struct List {
    const char* entry;
    const corvane::Handle* handle;
    const char* extension;
    std::string shared, own;  // a line of the default list, a line of the index's own list
  };
  const List lists[] = {
      {"Abbreviations...", &corvane::abbrevs_dlog, "abb", "us = United States", "bk = Book Only"},
      {"Realphabetizations...", &corvane::realpha_dlog, "n2a", "St = Saint", "Mc = Mac"},
      {"Function Words...", &corvane::fw_dlog, "fws", "upon", "bookword"},
  };
  const fs::path book = dir / "book.lmx";
  write(book, "!lexmora\nApples#12\n");
  const auto shared_list = [this](const List& l) {
    return program / "Configs" / "default_configs" / (std::string("default.") + l.extension);
  };
  const auto own_list = [this](const List& l) {
    return dir / "book_configs" / (std::string("book.") + l.extension);
  };
  for (const List& l : lists) {
    write(shared_list(l), l.shared + "\n");
    write(own_list(l), l.own + "\n");
  }
  start();
  answer("tk_getOpenFile", book.string());
  menu({"File", "Open..."});
  ASSERT_TRUE(preview_idle());
  const fs::path received = dir / "received.tab";
  write(received, "Cherries\t22\n");
  answer("tk_getOpenFile", received.string());
  menu({"File", "Import..."});
  ASSERT_TRUE(wait_for([this] { return edit_text() == "Cherries#22\n"; })) << edit_text();
  ASSERT_TRUE(preview_idle());
  for (const List& l : lists) {
    SCOPED_TRACE(l.entry);
    focus_on(corvane::input_text);
    menu({"Configuration", l.entry});
    ASSERT_TRUE(Journey::open(*l.handle));
    const std::string table = **l.handle + ".list.table";
    const std::string own_key = l.own.substr(0, l.own.find(' '));
    EXPECT_EQ(tk::call({table + ".k2", "get"}), own_key);
    EXPECT_EQ(tk::call({table + ".k2", "cget", "-state"}), "disabled");
    EXPECT_EQ(tk::call({table + ".k1", "cget", "-state"}), "normal");
    push(**l.handle + ".buttons.b2");  // Save
    EXPECT_FALSE(Journey::open(*l.handle));
    EXPECT_EQ(read(shared_list(l)), l.shared + "\n");
    EXPECT_EQ(read(own_list(l)), l.own + "\n");
    // Opened again, the window tells the two kinds of rows apart as before the save.
    focus_on(corvane::input_text);
    menu({"Configuration", l.entry});
    ASSERT_TRUE(Journey::open(*l.handle));
    const std::string again = **l.handle + ".list.table";
    EXPECT_EQ(tk::call({again + ".k1", "cget", "-state"}), "normal");
    EXPECT_EQ(tk::call({again + ".k2", "cget", "-state"}), "disabled");
    press("Escape");
    EXPECT_FALSE(Journey::open(*l.handle));
  }
}

// A word put into the user dictionary with Ctrl+D while the dictionary's window is open joins
// the window's rows, and the window's Save keeps it; also in a data folder that has lost its
// Dictionaries folder, which the Save makes again.
TEST_F(WordlistsJourney, AWordAddedWhileTheDictionaryIsOpenIsSavedWithIt) {
  struct Case {
    const char* at;
    const char* word;
    bool folder_there;
  };
  const Case cases[] = {{"1.2", "Zorblats", true}, {"2.2", "Quuxes", false}};
  start();
  click_edit_pane();
  type("Zorblats#9\nQuuxes#3");
  for (const Case& c : cases) {
    if (!c.folder_there) fs::remove_all(program / "Dictionaries");
    menu({"Configuration", "Edit User Dictionary..."});
    ASSERT_TRUE(corvane::dict_dlog && gui::exists(*corvane::dict_dlog)) << c.word;
    const std::string dict = *corvane::dict_dlog;
    click_text(corvane::input_text, c.at);
    press("Control-d");
    push(dict + ".buttons.b2");
    ASSERT_FALSE(gui::exists(dict)) << c.word << ": Save left the window open";
    std::string saved;
    for (const auto& f : fs::directory_iterator(program / "Dictionaries"))
      if (f.path().filename().string().starts_with("lexmora_")) saved += read(f.path());
    EXPECT_NE(saved.find(std::string(c.word) + "\n"), std::string::npos) << saved;
  }
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ(log_text().find("CRITICAL"), std::string::npos) << log_text();
}

// The Function Words window over the default list, one word a row.
class FunctionWordsJourney : public Journey {
 protected:
  fs::path list() const { return program / "Configs" / "default_configs" / "default.fws"; }
  std::string window() const { return *corvane::fw_dlog; }
  std::string table() const { return window() + ".list.table"; }
  std::string slot(const char* kind, int j) const { return table() + "." + kind + std::to_string(j); }

  // The words of the list file, comments left out.
  std::vector<std::string> words_on_disk() const {
    std::vector<std::string> words;
    std::istringstream in(read(list()));
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') words.push_back(line);
    return words;
  }
  // The key fields on the screen, top to bottom.
  std::vector<std::string> shown_fields() const {
    std::vector<std::string> fields;
    for (int j = 1; tk::call({"winfo", "exists", slot("k", j)}) == "1"; ++j)
      if (tk::call({"winfo", "ismapped", slot("k", j)}) == "1") fields.push_back(slot("k", j));
    return fields;
  }
  // The key field that shows a word, or "".
  std::string field_showing(const std::string& word) const {
    for (const std::string& f : shown_fields())
      if (tk::call({f, "get"}) == word) return f;
    return "";
  }
  // Whether no field on the screen holds this character.
  bool none_holds(char c) const {
    for (const std::string& f : shown_fields())
      if (tk::call({f, "get"}).find(c) != std::string::npos) return false;
    return true;
  }
  // The Delete box on a key field's row of the screen.
  std::string box_beside(const std::string& field) const {
    return table() + ".d" + tk::call({"winfo", "name", field}).substr(1);
  }
  void open_window() {
    menu({"Configuration", "Function Words..."});
    ASSERT_TRUE(open(corvane::fw_dlog));
    tk::update();
    ASSERT_GT(shown_fields().size(), 4u);
  }
  void push_button(int number) { push(window() + ".buttons.b" + std::to_string(number)); }
  // One notch of the mouse wheel over a field: down moves the rows up by three.
  void wheel(const std::string& over, bool down) {
    gui::click(over, 3, 3, down ? 5 : 4);
    gui::pump();
  }
  // The keyboard back in a window, as when the user clicks its title bar: the toolkit gives it to
  // the widget that last had it there.
  void back_to(const std::string& toplevel) { focus_on(tk::call({"focus", "-lastfor", toplevel})); }
  // A click in the scrollbar's trough below its thumb: a page down.
  void page_down_by_trough() {
    const std::string bar = window() + ".scroll";
    tk::update_idletasks();
    const int height = std::stoi(tk::call({"winfo", "height", bar}));
    const int x = std::stoi(tk::call({"winfo", "width", bar})) / 2;
    int from = -1, to = -1;
    for (int y = 0; y < height; ++y)
      if (tk::call({bar, "identify", std::to_string(x), std::to_string(y)}) == "trough2") {
        if (from < 0) from = y;
        to = y;
      }
    ASSERT_GE(from, 0) << "no trough below the thumb";
    gui::click(bar, x, (from + to) / 2);
    gui::pump();
  }
  // The list on disk once Save has written these words in place of the original ones.
  static std::vector<std::string> with(std::vector<std::string> words,
                                       const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [was, now] : edits) {
      auto it = std::find(words.begin(), words.end(), was);
      if (it != words.end()) *it = now;
    }
    return words;
  }
};

TEST_F(FunctionWordsJourney, KeysTypedAfterTheScrollbarMovesTheRowsEditNoOtherWord) {
  start();
  const std::vector<std::string> before = words_on_disk();
  ASSERT_GT(before.size(), 30u);
  open_window();
  const std::string first = field_showing("a");
  ASSERT_FALSE(first.empty());
  click(first);
  press("End");
  type("X");
  page_down_by_trough();
  page_down_by_trough();
  // The word being typed is out of view: the next key goes into no word at all.
  EXPECT_EQ(field_showing("aX"), "");
  EXPECT_EQ(focus(), table());
  type("Y");
  EXPECT_TRUE(none_holds('Y'));
  push_button(2);
  EXPECT_FALSE(open(corvane::fw_dlog));
  EXPECT_EQ(words_on_disk(), with(before, {{"a", "aX"}}));
}

TEST_F(FunctionWordsJourney, TheWheelAndTheArrowsKeepTheCursorInItsWord) {
  start();
  const std::vector<std::string> before = words_on_disk();
  open_window();
  // A notch of the wheel that leaves the word in view: the cursor goes along with it, where it was.
  const std::string edited = before[4].substr(0, before[4].size() - 1) + "Y" + before[4].back();
  const std::string fifth = field_showing(before[4]);
  ASSERT_EQ(fifth, shown_fields()[4]);
  click(fifth);
  press("End");
  press("Left");
  wheel(fifth, true);
  EXPECT_EQ(focus(), field_showing(before[4]));
  type("Y");
  EXPECT_EQ(field_showing(edited), shown_fields()[1]);
  // Two notches more and it is out of view: a key then edits nothing; back in view it is as typed.
  wheel(fifth, true);
  wheel(fifth, true);
  EXPECT_EQ(focus(), table());
  type("Z");
  EXPECT_TRUE(none_holds('Z'));
  for (int i = 0; i < 3; ++i) wheel(shown_fields()[0], false);
  EXPECT_EQ(tk::call({shown_fields()[4], "get"}), edited);

  // Down from the last row in view moves the rows up by one and the cursor onto the next word.
  const std::size_t rows = shown_fields().size();
  click(shown_fields().back());
  press("Down");
  EXPECT_EQ(focus(), field_showing(before[rows]));
  press("End");
  type("W");
  push_button(2);
  EXPECT_FALSE(open(corvane::fw_dlog));
  EXPECT_EQ(words_on_disk(), with(before, {{before[4], edited}, {before[rows], before[rows] + "W"}}));
}

TEST_F(FunctionWordsJourney, TheDeleteBoxAndDeleteMarkedKeepTheKeyboardWithItsRow) {
  start();
  const std::vector<std::string> before = words_on_disk();
  open_window();
  // Tab from the first word reaches the Delete box of the second; the wheel takes that row out of
  // view, so Space ticks no other row.
  click(field_showing(before[0]));
  press("Tab");
  ASSERT_EQ(focus(), slot("d", 2));
  wheel(shown_fields()[0], true);
  EXPECT_EQ(focus(), table());
  press("space");
  for (int j = 1; j <= int(shown_fields().size()); ++j)
    EXPECT_NE(tk::call({"set", "::corvane::delete_fw_value" + std::to_string(j)}), "1") << j;
  for (int i = 0; i < 2; ++i) wheel(shown_fields()[0], false);

  // Rows above the one being typed in go with Delete Marked: the cursor stays in its word.
  click(field_showing(before[4]));
  press("End");
  push(slot("d", 1));
  push(slot("d", 2));
  push_button(1);
  EXPECT_EQ(focus(), field_showing(before[4]));
  type("Y");
  // And the row being typed in going itself takes the keys off the rows.
  const std::string gone = before[6];
  click(field_showing(gone));
  push(box_beside(field_showing(gone)));
  push_button(1);
  EXPECT_EQ(field_showing(gone), "");
  EXPECT_EQ(focus(), table());
  type("Z");
  EXPECT_TRUE(none_holds('Z'));
  push_button(2);
  EXPECT_FALSE(open(corvane::fw_dlog));
  std::vector<std::string> expected = with(before, {{before[4], before[4] + "Y"}});
  expected.erase(expected.begin() + 6);
  expected.erase(expected.begin(), expected.begin() + 2);
  EXPECT_EQ(words_on_disk(), expected);
}

// Return on a row's Delete box saves the list as it stands: the box is not ticked on the way, so
// the word stays, also in the rows the window makes once it is made taller.
TEST_F(FunctionWordsJourney, ReturnOnADeleteBoxSavesTheListWithoutTickingIt) {
  start();
  const std::vector<std::string> before = words_on_disk();
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "the last row shown" : "the first row");
    open_window();
    // The user drags the window's bottom edge down: more rows fit.
    const std::size_t rows = shown_fields().size();
    const std::string width = tk::call({"winfo", "width", window()});
    const int height = std::stoi(tk::call({"winfo", "height", window()}));
    tk::call({"wm", "geometry", window(), width + "x" + std::to_string(height + 200)});
    ASSERT_TRUE(wait_for([&] { return shown_fields().size() > rows + 3; }));
    const std::string field = last ? shown_fields().back() : shown_fields().front();
    click(field);
    press("Shift-Tab");
    ASSERT_EQ(focus(), box_beside(field));
    press("Return");
    EXPECT_FALSE(open(corvane::fw_dlog));
    EXPECT_EQ(words_on_disk(), before);
  }
}

TEST_F(FunctionWordsJourney, TheWheelOverTheHeadingsAndTheGapsScrollsTheRows) {
  start();
  const std::vector<std::string> before = words_on_disk();
  open_window();
  ASSERT_EQ(tk::call({shown_fields()[0], "get"}), before[0]);
  wheel(table() + ".h1", true);
  EXPECT_EQ(tk::call({shown_fields()[0], "get"}), before[3]) << "over the heading";
  wheel(table(), true);
  EXPECT_EQ(tk::call({shown_fields()[0], "get"}), before[6]) << "over the gap between the rows";
  wheel(table() + ".h0", false);
  EXPECT_EQ(tk::call({shown_fields()[0], "get"}), before[3]) << "over the Delete heading, up";
}

TEST_F(FunctionWordsJourney, TheWheelOverTheListLeavesTheKeyboardWhereItIs) {
  start();
  const std::vector<std::string> before = words_on_disk();
  open_window();
  // The cursor left in a word of the list, the user goes on typing cards in the edit pane and
  // turns the wheel over the list: the keyboard stays in the edit pane.
  click(field_showing(before[4]));
  press("End");
  click_edit_pane();
  wheel(shown_fields()[0], true);
  EXPECT_EQ(focus(), corvane::input_text);
  type("Q");
  EXPECT_EQ(edit_text(), "Q");
  // Back in the list, the keyboard is in that word, in the field that shows it now.
  back_to(window());
  EXPECT_EQ(focus(), field_showing(before[4]));
  type("Y");

  // A word taken out of view meanwhile takes no keys when the keyboard comes back.
  click_edit_pane();
  for (int i = 0; i < 3; ++i) wheel(shown_fields()[0], true);
  EXPECT_EQ(focus(), corvane::input_text);
  back_to(window());
  EXPECT_EQ(focus(), table());
  type("Z");
  EXPECT_TRUE(none_holds('Z'));

  // A word clicked meanwhile is where the keyboard goes.
  for (int i = 0; i < 4; ++i) wheel(shown_fields()[0], false);
  click(field_showing(before[1]));
  click_edit_pane();
  wheel(shown_fields()[0], true);
  click(field_showing(before[3]));
  press("End");
  type("V");
  push_button(2);
  EXPECT_FALSE(open(corvane::fw_dlog));
  EXPECT_EQ(words_on_disk(), with(before, {{before[3], before[3] + "V"}, {before[4], before[4] + "Y"}}));
}

// Every word of the list shows whole in its field, the long ones of the default list too: a
// field cut short shows "throughout" as a second "through" beside it.
TEST_F(FunctionWordsJourney, EveryWordShowsWholeInItsField) {
  start();
  const std::vector<std::string> words = words_on_disk();
  ASSERT_NE(std::find(words.begin(), words.end(), "throughout"), words.end());
  open_window();
  std::set<std::string> seen;
  for (int page = 0; page < 100; ++page) {
    for (const std::string& f : shown_fields()) {
      const std::string word = tk::call({f, "get"});
      seen.insert(word);
      EXPECT_EQ(tk::call({f, "xview"}), "0.0 1.0") << "\"" << word << "\" is cut in its field";
    }
    const std::vector<std::string> view = tk::split_list(tk::call({window() + ".scroll", "get"}));
    ASSERT_EQ(view.size(), 2u);
    if (std::stod(view[1]) >= 1.0) break;
    page_down_by_trough();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(seen, std::set<std::string>(words.begin(), words.end()));
}

}  // namespace
