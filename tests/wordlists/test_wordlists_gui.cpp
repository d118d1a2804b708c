// The word-list windows: their tables, Add, Delete Marked and Save.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "corvane/dialogs/dialogs.h"
#include "corvane/spelling/spelling.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

// Gives each test two abbreviations of different origin: "ny" is inherited from the default list
// and "la" belongs to an index's own list. Which of the two can be edited depends on whether
// cur_path names an open index, and the tests below switch between these states.
class Wordlists : public preview_gui::App {
 protected:
  // Saves made while no index is open are expected in this folder.
  fs::path defaults;
  void SetUp() override {
    App::SetUp();
    defaults = dir / "program" / "Configs" / "default_configs";
    abbrev_map = WordMap{};
    // The flag is the entry's local mark: false for an inherited entry, true for one of the
    // index's own.
    abbrev_map->put("ny", {"New York", false});
    abbrev_map->put("la", {"Los Angeles", true});
    tk::call({"wm", "geometry", ".", "1000x700+100+50"});
    gui::pump();
  }
  void TearDown() override {
    // Cleared after every test, so that neither an open index nor a list reaches the next one.
    cur_path.reset();
    abbrev_map.reset();
    fw_map.reset();
    fw_pat.reset();
    realpha = false;
    App::TearDown();
  }
  // Binary mode keeps line ends as written, so the expected texts can be compared exactly. A file
  // that cannot be opened reads as empty text too.
  static std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string table(const Handle& h) { return *h + ".list.table"; }
  // Row 0 holds the headings and entries start at row 1. Column 0 is the tick box, 1 the key and 2
  // the value where the list has one. The result is empty when nothing occupies the cell, as with
  // the missing tick box of a locked row.
  opt_str cell(const Handle& h, int row, int col) {
    auto s = tk::split_list(tk::call({"grid", "slaves", table(h), "-row", std::to_string(row),
                                      "-column", std::to_string(col)}));
    if (s.empty()) return std::nullopt;
    return s.front();
  }
  // The cell has to exist, because the optional is dereferenced without a check.
  std::string field(const Handle& h, int row, int col) { return tk::call({*cell(h, row, col), "get"}); }
  // Buttons count from 0: Add, Delete Marked, Save. Invoking the button runs its command without
  // any pointer events.
  void press(const Handle& h, int button) {
    tk::call({*h + ".buttons.b" + std::to_string(button), "invoke"});
    gui::pump();
  }
};

// The geometry of a window of this size centred on the main window's inside (below its menu
// bar), fractions dropped toward zero.
std::string centred(int width, int height) {
  auto at = [](const char* what) { return std::stoi(tk::call({"winfo", what, "."})); };
  // Dividing by 2.0 keeps the half until the sum is cut. With the main window 1000 wide at x 100,
  // a width of 575 gives 100 + 212.5, which becomes 312.
  const int x = static_cast<int>(at("x") + (at("width") - width) / 2.0);
  const int y = static_cast<int>(at("y") + (at("height") - height) / 2.0);
  return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
         std::to_string(y);
}

// centred() for a window whose widgets may ask for more than that size in the running font: it
// grows to what they ask for and keeps its middle, so that it stays centred.
std::string centred_at_least(const std::string& window, int width, int height) {
  const std::string place = centred(width, height);
  // The second plus is searched for after the first, so "575x350+312+225" splits into 312 and 225,
  // and a negative offset such as "+-5" still parses.
  const std::size_t plus = place.find('+'), second = place.find('+', plus + 1);
  const int x = std::stoi(place.substr(plus + 1, second - plus - 1));
  const int y = std::stoi(place.substr(second + 1));
  const int w = std::max(width, std::stoi(tk::call({"winfo", "reqwidth", window})));
  const int h = std::max(height, std::stoi(tk::call({"winfo", "reqheight", window})));
  // Half of the growth is taken off each coordinate: a window that needs 600 instead of 575 starts
  // 25 / 2 = 12 pixels further left.
  return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x - (w - width) / 2) +
         "+" + std::to_string(y - (h - height) / 2);
}

TEST_F(Wordlists, AbbreviationsWithoutIndexEditTheDefaultList) {
  show_abbrevs();
  gui::pump();
  // Both conditions matter, since the handle can go on holding a path after its window has been
  // destroyed.
  ASSERT_TRUE(abbrevs_dlog && gui::exists(*abbrevs_dlog));
  EXPECT_EQ(gui::title(*abbrevs_dlog), "Abbreviations");
  EXPECT_EQ(tk::call({"wm", "geometry", *abbrevs_dlog}), centred_at_least(*abbrevs_dlog, 575, 350));
  EXPECT_EQ(gui::option(*cell(abbrevs_dlog, 0, 1), "-text"), "Name");
  EXPECT_EQ(gui::option(*cell(abbrevs_dlog, 0, 2), "-text"), "Definition");
  // Rows in the map's order. While no index is open the default list's rows are the ones to
  // edit; a row of an index's own list, which an import leaves in force, stays locked.
  EXPECT_EQ(field(abbrevs_dlog, 1, 1), "ny");
  EXPECT_EQ(field(abbrevs_dlog, 2, 2), "Los Angeles");
  EXPECT_TRUE(cell(abbrevs_dlog, 1, 0).has_value());
  EXPECT_FALSE(cell(abbrevs_dlog, 2, 0).has_value());
  EXPECT_EQ(gui::option(*cell(abbrevs_dlog, 2, 1), "-state"), "disabled");
  const std::string first = *abbrevs_dlog;
  show_abbrevs();
  // A second call while the window is open keeps that window and does not build another.
  EXPECT_EQ(*abbrevs_dlog, first);
  press(abbrevs_dlog, 2);  // Save
  EXPECT_FALSE(gui::exists(first));
  // The locked "la" is left out of the default file, yet it stays in the map with its flag
  // unchanged.
  EXPECT_EQ(read(defaults / "default.abb"), "ny = New York\n");
  EXPECT_FALSE(abbrev_map->find("ny")->local);
  EXPECT_TRUE(abbrev_map->find("la")->local);
}

TEST_F(Wordlists, WithAnIndexInheritedRowsAreLockedAndNotWritten) {
  // The index's lists are saved in a folder named after it, which has to exist beforehand for the
  // save to succeed.
  fs::create_directories(dir / "My Book_configs");
  cur_path = (dir / "My Book.lmx").string();
  show_abbrevs();
  gui::pump();
  // With an index open the roles are reversed: the inherited "ny" is locked and the index's own
  // "la" can be edited.
  EXPECT_FALSE(cell(abbrevs_dlog, 1, 0).has_value());
  EXPECT_EQ(gui::option(*cell(abbrevs_dlog, 1, 1), "-state"), "disabled");
  EXPECT_EQ(field(abbrevs_dlog, 1, 1), "ny");
  EXPECT_EQ(gui::option(*cell(abbrevs_dlog, 2, 1), "-state"), "normal");
  press(abbrevs_dlog, 0);  // Add
  // The blanks around the key are deliberate and must survive. In the file " sf " is followed by "
  // = ", which is why two spaces stand before the equals sign.
  tk::call({*cell(abbrevs_dlog, 3, 1), "insert", "0", " sf "});
  tk::call({*cell(abbrevs_dlog, 3, 2), "insert", "0", "San Francisco"});
  // Return pressed and released in a field saves.
  const std::string value_field = *cell(abbrevs_dlog, 3, 2);
  gui::pump();
  // Tk sends key events to the widget that has the focus, so the field must own it before Return
  // is generated.
  tk::call({"focus", "-force", value_field});
  gui::pump();
  // Queuing at the tail lets the event loop handle press and release in this order, as it would
  // for real keystrokes.
  tk::call({"event", "generate", value_field, "<KeyPress-Return>", "-when", "tail"});
  tk::call({"event", "generate", value_field, "<KeyRelease-Return>", "-when", "tail"});
  gui::pump();
  EXPECT_FALSE(gui::exists(*abbrevs_dlog));
  EXPECT_EQ(read(dir / "My Book_configs" / "My Book.abb"), "la = Los Angeles\n sf  = San Francisco\n");
  // The map keeps the inherited entry in its old place although it was not written to the index's
  // file.
  ASSERT_EQ(abbrev_map->keys, (std::vector<std::string>{"ny", "la", " sf "}));
  EXPECT_FALSE(abbrev_map->find("ny")->local);
  EXPECT_FALSE(fs::exists(defaults / "default.abb"));
}

TEST_F(Wordlists, DeleteMarkedTakesTheTickedRowsOut) {
  abbrev_map = WordMap{};
  for (const char* k : {"a", "b", "c", "d", "e"}) abbrev_map->put(k, {std::string(k) + k, false});
  show_abbrevs();
  // Ticks live in Tcl variables numbered by table row, so setting one ticks the box without a
  // click. Rows 2 and 4 are "b" and "d".
  tk::set_var("::corvane::delete_abbr_value2", "1");
  tk::set_var("::corvane::delete_abbr_value4", "1");
  press(abbrevs_dlog, 1);
  EXPECT_EQ(table_keys(table(abbrevs_dlog)), (std::vector<std::string>{"a", "c", "e"}));
  // The remaining rows close up: "c" moves from row 3 to 2 and "e" from row 5 to 3.
  EXPECT_EQ(field(abbrevs_dlog, 2, 1), "c");
  EXPECT_EQ(field(abbrevs_dlog, 3, 1), "e");
  EXPECT_FALSE(cell(abbrevs_dlog, 4, 1));
  // Row 2 now shows "c", so the old tick has to be cleared or the next deletion would take the
  // wrong entry.
  EXPECT_EQ(tk::get_var("::corvane::delete_abbr_value2"), "0");
  // A ticked row that was not deleted is dropped by the save all the same.
  tk::set_var("::corvane::delete_abbr_value3", "1");
  // Row 3 holds "e" by now, so the save writes just "a" and "c".
  press(abbrevs_dlog, 2);
  EXPECT_EQ(read(defaults / "default.abb"), "a = aa\nc = cc\n");
  EXPECT_EQ(abbrev_map->keys, (std::vector<std::string>{"a", "c"}));
}

TEST_F(Wordlists, EmptyListShowsOnePlaceholderRow) {
  abbrev_map.reset();
  show_abbrevs();
  // grid size reports columns before rows, so "3 2" means the heading and one blank row.
  EXPECT_EQ(tk::call({"grid", "size", table(abbrevs_dlog)}), "3 2");
  EXPECT_EQ(field(abbrevs_dlog, 1, 1), "");
  tk::set_var("::corvane::delete_abbr_value1", "1");
  press(abbrevs_dlog, 1);
  EXPECT_EQ(tk::call({"grid", "size", table(abbrevs_dlog)}), "3 1");
  press(abbrevs_dlog, 0);
  EXPECT_EQ(tk::call({"grid", "size", table(abbrevs_dlog)}), "3 2");
  // The new row takes over number 1 and must not inherit the tick of the deleted one.
  EXPECT_EQ(tk::get_var("::corvane::delete_abbr_value1"), "0");
  press(abbrevs_dlog, 2);
  EXPECT_EQ(read(defaults / "default.abb"), "");
  // Saving with nothing filled in leaves a map that exists but is empty, not an absent one.
  ASSERT_TRUE(abbrev_map.has_value());
  EXPECT_TRUE(abbrev_map->empty());
}

TEST_F(Wordlists, SaveThatCannotWriteKeepsListAndWindow) {
  // The folder "nowhere" is not created, so opening the file for writing has to fail.
  cur_path = (dir / "nowhere" / "idx.lmx").string();
  show_abbrevs();
  const std::string fname = (dir / "nowhere" / "idx_configs" / "idx.abb").string();
  // The reply is arranged before the save, since the message box would otherwise wait for a user.
  // The returned record then counts the calls.
  const gui::DialogRecord& boxes = gui::answer_dialog("tk_messageBox", "ok");
  // Calling save_entries directly gives access to its result, which a press of the Save button
  // would not show.
  EXPECT_FALSE(
      save_entries(table(abbrevs_dlog), fname, "delete_abbr_value", "abbrev", *abbrevs_dlog));
  // The user hears of it, and keeps the window with its rows.
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_TRUE(gui::exists(*abbrevs_dlog));
  EXPECT_EQ(abbrev_map->size(), 2u);
}

TEST_F(Wordlists, FunctionWordsRebuildThePattern) {
  fw_map = WordMap{};
  fw_map->put("the", {"", false});
  show_fws();
  EXPECT_EQ(gui::title(*fw_dlog), "Function Words");
  // Function words have no definition, so the table has two columns, the tick box and the word.
  EXPECT_EQ(tk::call({"grid", "size", table(fw_dlog)}), "2 2");
  tk::set_var("::corvane::delete_fw_value1", "1");
  press(fw_dlog, 2);
  EXPECT_TRUE(fw_map->empty());
  // An empty list leaves no pattern at all, not an empty one.
  EXPECT_FALSE(fw_pat.has_value());
  show_fws();
  tk::call({*cell(fw_dlog, 1, 1), "insert", "0", "of"});
  press(fw_dlog, 2);
  // Without a value the line holds just the word, with no equals sign.
  EXPECT_EQ(read(defaults / "default.fws"), "of\n");
  ASSERT_TRUE(fw_pat.has_value());
  // The first letter is accepted in both cases, so "of" becomes "[Oo]f" inside the pattern.
  EXPECT_NE(fw_pat->find("[Oo]f"), std::string::npos) << *fw_pat;
}

TEST_F(Wordlists, RealphabetizationsNeedTheSetting) {
  show_realphas();
  // The handle may be empty here, so it is tested before it is dereferenced.
  EXPECT_FALSE(realpha_dlog && gui::exists(*realpha_dlog));
  EXPECT_NE(boxes().find("Realphabetization is currently disabled."), std::string::npos);
  realpha = true;
  realpha_map.reset();
  show_realphas();
  ASSERT_TRUE(realpha_dlog && gui::exists(*realpha_dlog));
  EXPECT_EQ(gui::option(*cell(realpha_dlog, 0, 2), "-text"), "Realphabetization");
  EXPECT_EQ(field(realpha_dlog, 1, 1), "");
}

TEST_F(Wordlists, DictionaryEditsTheWordsAndTheChecker) {
  fs::create_directories(dir / "program" / "Dictionaries");
  dict_words = DictWords{"en", {"zorblax", "flurbo", "zorblax"}};
  // The checker gets the same words, so their removal from it can be observed after the save.
  spell->word_frequency.load_words(dict_words->words);
  show_dict();
  EXPECT_EQ(gui::title(*dict_dlog), "Dictionary [en]");
  EXPECT_EQ(tk::call({"grid", "size", table(dict_dlog)}), "2 3");  // one row per distinct word
  EXPECT_EQ(gui::option(*cell(dict_dlog, 1, 1), "-width"), "20");
  tk::set_var("::corvane::delete_dict_value1", "1");
  press(dict_dlog, 2);
  // Deleting the single row shown for "zorblax" removes both of its occurrences from the stored
  // words.
  EXPECT_EQ(dict_words->words, (std::vector<std::string>{"flurbo"}));
  EXPECT_FALSE(spell->contains("zorblax"));
  EXPECT_TRUE(spell->contains("flurbo"));
  EXPECT_EQ(read(dir / "program" / "Dictionaries" / "lexmora_en.dict"), "flurbo\n");
}

TEST_F(Wordlists, ALongListShowsOnlyTheRowsThatFitAndKeepsEditsWhileScrolling) {
  dict_words = DictWords{"en", {}};
  for (int i = 0; i < 10000; ++i) dict_words->words.push_back("word" + std::to_string(i));
  show_dict();
  gui::pump();
  const std::string t = table(dict_dlog);
  // A handful of row widgets, whatever the length of the list.
  const auto children = tk::split_list(tk::call({"winfo", "children", t}));
  EXPECT_LT(children.size(), 100u);
  EXPECT_EQ(field(dict_dlog, 1, 1), "word0");
  // An edit in a field survives the rows moving under it.
  tk::call({*cell(dict_dlog, 1, 1), "insert", "end", "x"});
  // The arguments have the form in which a Tk scrollbar passes them; moveto 1 goes to the end of
  // the list.
  wordlist_scroll(t, {"moveto", "1"});
  gui::pump();
  const auto rows = tk::split_list(tk::call({"grid", "size", t}));
  ASSERT_EQ(rows.size(), 2u);
  // The row count includes the heading, so with 16 grid rows the last entry is in row 15.
  const int last = std::stoi(rows[1]) - 1;
  EXPECT_EQ(field(dict_dlog, last, 1), "word9999");
  wordlist_scroll(t, {"scroll", "-1", "pages"});
  wordlist_scroll(t, {"moveto", "0"});
  // The field was reused for other words in between, so the "x" can only come back if the edit was
  // stored when its row scrolled away.
  EXPECT_EQ(field(dict_dlog, 1, 1), "word0x");
  // Down from the last shown row moves the rows up by one.
  const std::string bottom = *cell(dict_dlog, last, 1);
  tk::call({"focus", "-force", bottom});
  gui::pump();
  tk::call({"event", "generate", bottom, "<Key-Down>"});
  gui::pump();
  EXPECT_EQ(field(dict_dlog, 1, 1), "word1");
  // Focus stays on the same widget, which now shows the next word, because the words move through
  // a fixed set of fields.
  EXPECT_EQ(tk::call({"focus"}), bottom);
  // Ticked rows far apart go at once; Add appends a row at the end and shows it.
  tk::set_var("::corvane::delete_dict_value1", "1");
  press(dict_dlog, 1);
  press(dict_dlog, 0);
  const std::vector<std::string> keys = table_keys(t);
  // One word deleted and one blank row added bring the count back to 10000.
  ASSERT_EQ(keys.size(), 10000u);
  EXPECT_EQ(keys[0], "word0x");
  EXPECT_EQ(keys[1], "word2");
  EXPECT_EQ(keys.back(), "");
  tk::call({"destroy", *dict_dlog});
}

TEST_F(Wordlists, SaveRefusesRowsTheReaderWouldDrop) {
  struct Case {
    std::string key, value;
  };
  // The equals sign separates key and value, and a line break ends an entry, so such text would
  // not read back as typed. A key starting with a hash sign is refused as well.
  const Case cases[] = {{"a=b", "Alpha"}, {"nyc", "New = York"}, {"#x", "Hash"}, {"k", "two\nlines"}};
  for (const Case& c : cases) {
    abbrev_map = WordMap{};
    // "la" is a locked row 1 here, so the row that Add creates is row 2.
    abbrev_map->put("la", {"Los Angeles", true});
    show_abbrevs();
    press(abbrevs_dlog, 0);
    tk::call({*cell(abbrevs_dlog, 2, 1), "insert", "0", c.key});
    tk::call({*cell(abbrevs_dlog, 2, 2), "insert", "0", c.value});
    const std::size_t before = boxes().size();
    press(abbrevs_dlog, 2);
    EXPECT_TRUE(gui::exists(*abbrevs_dlog)) << c.key;
    // boxes() gives the text of the messages shown so far, so a greater length means that another
    // one appeared.
    EXPECT_GT(boxes().size(), before) << c.key;
    EXPECT_FALSE(fs::exists(defaults / "default.abb")) << c.key;
    EXPECT_EQ(field(abbrevs_dlog, 2, 1), c.key);
    EXPECT_EQ(abbrev_map->size(), 1u);
    // The refused window is still open and show_abbrevs() would reuse it, so it is destroyed
    // before the next case.
    tk::call({"destroy", *abbrevs_dlog});
    gui::pump();
  }
}

TEST_F(Wordlists, ALanguageChangeClosesOnlyTheDictionaryWindowAfterAsking) {
  fs::create_directories(dir / "program" / "Dictionaries");
  dict_words = DictWords{"en", {"zorblax"}};
  show_dict();
  show_abbrevs();
  gui::pump();
  // Unchanged: no question.
  const std::size_t before = boxes().size();
  // The argument true limits the closing to the dictionary window, and a true result lets the
  // caller go ahead.
  EXPECT_TRUE(close_wordlist_windows(true));
  EXPECT_FALSE(gui::exists(*dict_dlog));
  EXPECT_TRUE(gui::exists(*abbrevs_dlog));
  EXPECT_EQ(boxes().size(), before);
  // Changed: the question, and a Yes saves the words of the language being left.
  show_dict();
  gui::pump();
  tk::call({*cell(dict_dlog, 1, 1), "insert", "end", "s"});
  // The reply is set in advance, so the question about saving is answered without a user.
  tk::set_var("::answer", "yes");
  EXPECT_TRUE(close_wordlist_windows(true));
  EXPECT_FALSE(gui::exists(*dict_dlog));
  EXPECT_NE(boxes().find("Do you want to save the changes to the Dictionary list?"), std::string::npos);
  EXPECT_EQ(read(dir / "program" / "Dictionaries" / "lexmora_en.dict"), "zorblaxs\n");
  tk::call({"destroy", *abbrevs_dlog});
}

TEST_F(Wordlists, WindowsCentreByPlatform) {
  platform = "win32";
  show_abbrevs();
  gui::pump();
  // On win32 the window asks for 425 by 325 where the other tests expect 575 by 350.
  EXPECT_EQ(tk::call({"wm", "geometry", *abbrevs_dlog}), centred_at_least(*abbrevs_dlog, 425, 325));
  tk::call({"destroy", *abbrevs_dlog});
  platform = "plan9";
  show_fws();
  gui::pump();
  // Four characters cover the width and its "x", so this shows that a platform without a size of
  // its own does not get the width of 575.
  EXPECT_NE(tk::call({"wm", "geometry", *fw_dlog}).substr(0, 4), "575x");
  // TearDown does not reset the platform, so the value is put back here for the tests that follow.
  platform = "linux";
}

}  // namespace
