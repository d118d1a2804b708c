// The word-list windows from the Configuration menu: rows added and edited from the keyboard,
// saved with Return, refused when the list could not read them back, and closed with a question
// when the index they belong to is left.
#include <gtest/gtest.h>

#include <string>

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
    // The pointer comes onto the button, then presses and releases it there.
    tk::call({"event", "generate", window() + ".buttons.b0", "<Enter>", "-x", "2", "-y", "2"});
    click(window() + ".buttons.b0");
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

}  // namespace
