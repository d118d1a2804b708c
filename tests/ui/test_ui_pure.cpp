// The recent-files order, the context menu's entry states and the key names, without a display.
#include <gtest/gtest.h>

#include "corvane/ui/ui.h"

namespace {

using corvane::RecentSlots;

// Runs functions that need no window through inputs with known results: the recent-files order,
// two entries of the context menu and the key sequences meant for Tk. The platform is passed as an
// argument, so the tests set and restore no globals. The helper here builds the lists for the
// recents cases: a null pointer leaves its place empty, so p1, null, p3 puts p3 in the third slot.
// It does not check the index, so a list must not outgrow the slots.
RecentSlots slots(std::initializer_list<const char*> paths) {
  RecentSlots s;
  std::size_t i = 0;
  for (const char* p : paths) {
    if (p) s[i] = p;
    ++i;
  }
  return s;
}

TEST(Recents, PathMovesToTheFront) {
  struct Case {
    RecentSlots before;
    corvane::opt_str file;
    RecentSlots after;
  };
  // A listed file moves to the front and only those ahead of it shift down: p4 gives p4, p1, p2,
  // p3, p5. A new one shifts them all and pushes the last out, as p6 does p5. No file, or an empty
  // path, changes nothing.
  const Case cases[] = {
      {slots({"p1", "p2", "p3", "p4", "p5"}), "p3", slots({"p3", "p1", "p2", "p4", "p5"})},
      {slots({"p1", "p2", "p3", "p4", "p5"}), "p6", slots({"p6", "p1", "p2", "p3", "p4"})},
      {slots({"p1", "p2", "p3", "p4", "p5"}), "p1", slots({"p1", "p2", "p3", "p4", "p5"})},
      {slots({"p1", "p2", "p3", "p4", "p5"}), "p4", slots({"p4", "p1", "p2", "p3", "p5"})},
      {slots({"p1", nullptr, nullptr, nullptr, nullptr}), "p2",
       slots({"p2", "p1", nullptr, nullptr, nullptr})},
      // An empty slot between filled ones moves down like a value.
      {slots({"p1", nullptr, "p3", nullptr, nullptr}), "p9",
       slots({"p9", "p1", nullptr, "p3", nullptr})},
      {slots({"p1", "p2", nullptr, nullptr, nullptr}), std::nullopt,
       slots({"p1", "p2", nullptr, nullptr, nullptr})},
      {slots({"p1", "p2", nullptr, nullptr, nullptr}), "", slots({"p1", "p2", nullptr, nullptr, nullptr})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(corvane::recents_after(c.before, c.file, "linux"), c.after) << c.file.value_or("-");
}

TEST(Recents, WindowsStoresBackslashes) {
  const RecentSlots after =
      corvane::recents_after(slots({"C:\\a.lmx", nullptr, nullptr, nullptr, nullptr}),
                             "C:/b/c.lmx", "win32");
  EXPECT_EQ(after[0], "C:\\b\\c.lmx");
  EXPECT_EQ(after[1], "C:\\a.lmx");
  // Elsewhere the path is stored as given.
  EXPECT_EQ(corvane::recents_after({}, "/b/c.lmx", "linux")[0], "/b/c.lmx");
}

TEST(InputPopup, EntryStatesFollowTheCursorLine) {
  struct Case {
    const char* whole;
    const char* line;
    int column;
    bool view, abbrev;
  };
  // The view entry needs more than blanks on the cursor's line; abbrev goes off once the cursor is
  // past the "#". In apple#12 the "#" is at column 5, so column 5 leaves it on and 6 turns it off.
  const Case cases[] = {
      {"\n", "", 0, false, true},                        // an empty pane
      {"apple#12\n\n", "", 0, false, true},              // cursor on the empty last line
      {"apple#12\n  \t\n", "  \t", 2, false, true},      // a blank line
      {"  \n\n", "  ", 1, false, true},                  // a pane of blanks only
      {"apple#12\n", "apple#12", 6, true, false},        // right after the "#"
      {"apple#12\n", "apple#12", 5, true, true},         // directly before it
      {"apple#12\n", "apple#12", 0, true, true},
      {"apple>pear\n", "apple>pear", 10, true, true},    // no locator part
      // Columns count as the text widget does: an emoji takes two of them.
      {"\U0001F600a#1\n", "\U0001F600a#1", 3, true, true},
      {"\U0001F600a#1\n", "\U0001F600a#1", 4, true, false},
  };
  for (const Case& c : cases) {
    // Both results are bool, so taking them in the wrong order would still compile.
    const auto [view, abbrev] = corvane::input_popup_states(c.whole, c.line, c.column);
    EXPECT_EQ(view, c.view) << c.line << " @" << c.column;
    EXPECT_EQ(abbrev, c.abbrev) << c.line << " @" << c.column;
  }
}

// Only the key at the end is renamed; the modifiers stay. A bare character outside angle brackets
// is already a valid Tk pattern, and letters and digits are their own keysym names.
TEST(Keys, CharacterKeysGetTheirKeysymNames) {
  EXPECT_EQ(corvane::toolkit_sequence("<Control-Shift-Key-!>"), "<Control-Shift-Key-exclam>");
  EXPECT_EQ(corvane::toolkit_sequence("<Control-Shift-Key-@>"), "<Control-Shift-Key-at>");
  EXPECT_EQ(corvane::toolkit_sequence("<Control-Shift-Key-\">"), "<Control-Shift-Key-quotedbl>");
  EXPECT_EQ(corvane::toolkit_sequence("<Command-Key-'>"), "<Command-Key-apostrophe>");
  EXPECT_EQ(corvane::toolkit_sequence("<Control-Key-;>"), "<Control-Key-semicolon>");
  // Plain keys and named keysyms stay as they are.
  for (const char* s : {";", "{", "^", "<Control-x>", "<Control-Key-0>", "<<Paste>>"})
    EXPECT_EQ(corvane::toolkit_sequence(s), s);
}

TEST(Keys, FunctionKeysAndTheirModifiersAreToldApart) {
  const struct {
    const char* sequence;
    // Takes digits after the F and single angle brackets: <Fx> and <F> lack the first, F8 and the
    // virtual event <<F8>> the second.
    bool function_key;
    // Key and KeyPress name the event type and do not count as modifiers; Shift does.
    bool modified;
  } cases[] = {
      {"<F8>", true, false},           {"<Key-F8>", true, false},
      {"<KeyPress-F12>", true, false}, {"<Control-F1>", true, true},
      {"<Control-Key-F7>", true, true}, {"<Shift-F7>", true, true},
      {"<Command-F9>", true, true},    {"<Control-f>", false, false},
      {"<Control-Shift-F>", false, false}, {"<Fx>", false, false},
      {"<F>", false, false},           {"F8", false, false},
      {"<<F8>>", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(corvane::names_function_key(c.sequence), c.function_key) << c.sequence;
    EXPECT_EQ(corvane::modified_function_key(c.sequence), c.modified) << c.sequence;
  }
}

TEST(Keys, TablesDifferByPlatform) {
  // Compares the text exactly. Tk treats <Control-x> and <Control-Key-x> alike, but here only the
  // table's own spelling matches.
  auto has = [](const std::string& platform, const std::string& seq) {
    for (const auto& b : corvane::key_bindings(platform))
      if (b.sequence == seq) return true;
    return false;
  };
  EXPECT_TRUE(has("win32", "<Control-Shift-Key-exclam>"));
  EXPECT_FALSE(has("linux", "<Control-Shift-Key-exclam>"));
  EXPECT_TRUE(has("linux", "<Control-Shift-Key-J>"));
  EXPECT_FALSE(has("win32", "<Control-Shift-Key-J>"));
  EXPECT_TRUE(has("linux", "<Control-Right>"));
  EXPECT_TRUE(has("win32", "<Control-Right>"));
  // A platform that is neither gets only the rows both share.
  EXPECT_FALSE(has("sunos", "<Control-Right>"));
  EXPECT_FALSE(has("sunos", "<Control-Shift-Key-J>"));
  EXPECT_TRUE(has("sunos", "<Control-x>"));
  EXPECT_TRUE(has("darwin", "<Command-Key-F6>"));
  // darwin lacks even this row, which an unknown platform gets.
  EXPECT_FALSE(has("darwin", "<Control-x>"));
}

}  // namespace
