// Journey of the two views that edit the pane line by line, the sorted view and group editing.
// When a view ends each of its lines goes back to its own card's place by its position, so text
// of several lines that the Insert key, Pluralize or Paste Formatted puts in goes on a fresh line
// after the pane's last line; and Ctrl+W, like the other keys of the commands the views take
// away, leaves the text alone. Outside the views the Insert key's paste is a paste like any
// other: coloured, dated, and the index marked changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;

// Fruit holds the two main headings of lines 1 and 4, each with a sub-heading under it.
const std::string cards = "zebra#1\n>stripes#5\napple#2\nmango#3\n>ripe#6\n";
const std::string fruit_cfg =
    "group_name = g1^Fruit\ngroup_range = g1 1.0 1.7\ngroup_range = g1 4.0 4.7\n";

enum class View { sorted, group };

class LineViewsJourney;

struct Case {
  std::string name;
  View view;
  std::string platform;
  void (LineViewsJourney::*act)();
  std::string in_view;   // the pane after the act
  std::string reverted;  // the pane once the view has ended
  std::string members;   // the ranges of Fruit then ("" where the view is the sorted one)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The zoo index opened, and each view entered and left from the menus.
class LineViews : public Journey {
 protected:
  void start_on(const std::string& platform) {
    start_as(platform);
    const fs::path index = dir / "zoo.lmx";
    write(index, "!lexmora\n" + cards);
    write(dir / "zoo_configs" / "zoo.cfg", fruit_cfg);
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
  }

  void enter(View v) {
    if (v == View::sorted) {
      menu({"View", "Sort Edit Pane"});
      return;
    }
    menu({"Groups", "Show/Hide Group", "Fruit"});
    menu({"Groups", "Edit Group"});
  }

  void leave(View v) {
    if (v == View::sorted)
      menu({"View", "Revert Edit Pane"});
    else
      menu({"Groups", "Revert to Index"});
  }

  void copy(const std::string& text) {
    tk::call({"clipboard", "clear"});
    tk::call({"clipboard", "append", text});
  }
};

class LineViewsJourney : public LineViews, public testing::WithParamInterface<Case> {
 public:
  // The first line selected with its line break, the cursor moved into the second by a
  // Ctrl+click (which keeps the selection), then Insert.
  void insert_key() {
    click_text(corvane::input_text, "1.0");
    press("Shift-Down");
    click_text(corvane::input_text, "2.3", 1, "Control");
    press("Insert");
  }

  void pluralize() {
    copy("kiwi\nfig");
    click_text(corvane::input_text, "1.3");
    press("Control-F6");
  }

  void paste_formatted() {
    copy("kiwi#4\nfig#8");
    click_text(corvane::input_text, "1.3");
    press("Control-Alt-v");
  }

  // The first card's main heading selected, then the keys of the commands the view takes away.
  void taken_keys() {
    click_text(corvane::input_text, "1.0");
    for (int i = 0; i < 5; ++i) press("Shift-Right");
    std::vector<std::string> keys = {"Control-w",       "Control-Lock-W",  "Control-n",
                                     "Control-o",       "Control-Shift-O", "Control-Shift-D",
                                     "F7",              "Shift-F7",        "Control-4"};
    // Save As is taken away only while a group is edited.
    if (GetParam().view == View::group) keys.push_back("Control-Shift-S");
    for (const std::string& key : keys) {
      press(key);
      settle(20);
    }
  }
};

TEST_P(LineViewsJourney, EveryCardGoesBackToItsOwnPlace) {
  const Case& c = GetParam();
  start_on(c.platform);
  enter(c.view);
  const std::string before = edit_text();
  (this->*c.act)();
  settle(50);
  EXPECT_EQ(edit_text(), c.in_view) << "in the view, from\n" << before;
  leave(c.view);
  EXPECT_EQ(edit_text(), c.reverted);
  if (!c.members.empty()) {
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "g1"}), c.members);
  }
}

// The sorted view writes the omitted main headings out, and keeps them when it ends.
const std::string sorted_pane = "apple#2\nmango#3\nmango>ripe#6\nzebra#1\nzebra>stripes#5\n";
const std::string sorted_back = "zebra#1\nzebra>stripes#5\napple#2\nmango#3\nmango>ripe#6";
const std::string group_pane = "zebra#1\nmango#3";
const std::string group_back = "zebra#1\n>stripes#5\napple#2\nmango#3\n>ripe#6";

const Case cases[] = {
    {"InsertKeyInTheSortedView", View::sorted, "linux", &LineViewsJourney::insert_key,
     sorted_pane + "apple#2\n", sorted_back + "\napple#2", ""},
    {"InsertKeyInAGroup", View::group, "linux", &LineViewsJourney::insert_key,
     group_pane + "\nzebra#1\n", group_back + "\nzebra#1", "1.0 1.7 4.0 4.7 6.0 6.7"},
    {"PluralizeInTheSortedView", View::sorted, "linux", &LineViewsJourney::pluralize,
     sorted_pane + "kiwi\nfigs#", sorted_back + "\nkiwi\nfigs#", ""},
    {"PluralizeInAGroup", View::group, "linux", &LineViewsJourney::pluralize,
     group_pane + "\nkiwi\nfigs#", group_back + "\nkiwi\nfigs#", "1.0 1.7 4.0 4.7 6.0 6.4 7.0 7.5"},
    {"PasteFormattedInTheSortedView", View::sorted, "win32", &LineViewsJourney::paste_formatted,
     sorted_pane + "kiwi#4\nfig#8", sorted_back + "\nkiwi#4\nfig#8", ""},
    {"PasteFormattedInAGroup", View::group, "win32", &LineViewsJourney::paste_formatted,
     group_pane + "\nkiwi#4\nfig#8", group_back + "\nkiwi#4\nfig#8",
     "1.0 1.7 4.0 4.7 6.0 6.6 7.0 7.5"},
    {"TakenKeysInTheSortedView", View::sorted, "linux", &LineViewsJourney::taken_keys,
     sorted_pane, sorted_back, ""},
    {"TakenKeysInAGroup", View::group, "linux", &LineViewsJourney::taken_keys, group_pane,
     group_back, "1.0 1.7 4.0 4.7"},
};

INSTANTIATE_TEST_SUITE_P(Puts, LineViewsJourney, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Outside the views the Insert key's paste goes in at the cursor as every paste does: its card
// is coloured and dated, and the title and Save show the index changed.
TEST_F(LineViewsJourney, InsertKeyPastesTheSelectionAsAPaste) {
  start_on("linux");
  ASSERT_EQ(window_title().find('*'), std::string::npos) << window_title();
  ASSERT_EQ(menu_state({"File", "Save"}), "disabled");
  click_text(corvane::input_text, "1.0");
  press("Shift-Down");
  click_text(corvane::input_text, "3.0", 1, "Control");
  press("Insert");
  settle(50);
  EXPECT_EQ(edit_text(), "zebra#1\n>stripes#5\nzebra#1\napple#2\nmango#3\n>ripe#6");
  const std::vector<std::string> tags = gui::tags_at(corvane::input_text, "3.5");
  EXPECT_NE(std::find(tags.begin(), tags.end(), "syntax"), tags.end()) << "the # is not coloured";
  const std::string created = "created" + corvane::today_stamp();
  EXPECT_NE(std::find(tags.begin(), tags.end(), created), tags.end()) << "the card is not dated";
  EXPECT_NE(window_title().find('*'), std::string::npos) << window_title();
  EXPECT_NE(menu_state({"File", "Save"}), "disabled");
}

// Text put in at the start of a card that was changed in a view is in the view's mark of the
// cards changed today, which Highlight Items Modified Today shows there, whether it was typed,
// pasted or clicked in from the Insert Abbreviation window.
enum class Put { typed, pasted, abbreviation };

struct StartCase {
  std::string name;
  View view;
  Put put;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ViewMarksJourney : public LineViews, public testing::WithParamInterface<StartCase> {
 protected:
  void put_at_start(Put put) {
    const std::string& pane = corvane::input_text;
    click_text(pane, "1.0");
    if (put == Put::typed) {
      type("big ");
    } else if (put == Put::pasted) {
      copy("big ");
      press("Control-v");
    } else {
      const std::string window = insert_abbreviation("insert");
      ASSERT_FALSE(window.empty());
      click(window + ".canvas.table.a0");
      settle(50);
      click(window + ".buttons.close");
      focus_on(pane);
    }
    settle(50);
  }
};

TEST_P(ViewMarksJourney, TextPutInAtTheStartOfAChangedCardIsMarkedWithIt) {
  const StartCase& c = GetParam();
  write(dir / "zoo_configs" / "zoo.abb", "bg = big\n");
  start_on("linux");
  enter(c.view);
  const std::string& pane = corvane::input_text;
  click_text(pane, "1.0 lineend");
  type(", 4");
  const std::string modified = "modified" + corvane::today_stamp();
  ASSERT_EQ(tk::call({pane, "tag", "ranges", modified}),
            "1.0 " + tk::call({pane, "index", "1.0 lineend"}));
  put_at_start(c.put);
  const std::string card = tk::call({pane, "get", "1.0", "1.0 lineend"});
  ASSERT_TRUE(card.find(", 4") != std::string::npos && card.rfind("bg") != 0) << card;
  EXPECT_EQ(tk::call({pane, "tag", "ranges", modified}),
            "1.0 " + tk::call({pane, "index", "1.0 lineend"}))
      << card;
}

const StartCase start_cases[] = {
    {"TypedInTheSortedView", View::sorted, Put::typed},
    {"TypedInAGroup", View::group, Put::typed},
    {"PastedInTheSortedView", View::sorted, Put::pasted},
    {"PastedInAGroup", View::group, Put::pasted},
    {"AbbreviationInTheSortedView", View::sorted, Put::abbreviation},
    {"AbbreviationInAGroup", View::group, Put::abbreviation},
};

INSTANTIATE_TEST_SUITE_P(Starts, ViewMarksJourney, testing::ValuesIn(start_cases),
                         [](const testing::TestParamInfo<StartCase>& i) { return i.param.name; });

}  // namespace
