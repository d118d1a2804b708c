// Journey of today's date marks on disk: cards typed and split with Return, saved, and the
// created and modified lines the index's configuration file holds for them, one for each marked
// line; a file that an older version wrote with one range over several lines still reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Journey;
using Strings = std::vector<std::string>;

class DateMarksJourney : public Journey {
 protected:
  fs::path write_index(const std::string& base, const std::string& cards, const std::string& cfg) {
    const fs::path index = dir / (base + ".lmx");
    write(index, "!lexmora\n" + cards);
    write(dir / (base + "_configs") / (base + ".cfg"), cfg);
    return index;
  }

  void open_index(const fs::path& index) {
    answer("tk_getOpenFile", index.string());
    press("Control-o");
    settle(50);
  }

  // The created and modified lines of an index's configuration file, in the file's order.
  Strings date_mark_lines(const std::string& base) const {
    Strings marks;
    std::istringstream cfg(read(dir / (base + "_configs") / (base + ".cfg")));
    for (std::string line; std::getline(cfg, line);)
      if (line.starts_with("created") || line.starts_with("modified")) marks.push_back(line);
    return marks;
  }

  static bool marked(const std::string& index, const std::string& tag) {
    const Strings tags = tk::split_list(tk::call({corvane::input_text, "tag", "names", index}));
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  }

  // The lines whose line break wears one of today's marks, which shown marks colour to the
  // pane's edge.
  static std::vector<int> marked_line_breaks() {
    std::vector<int> out;
    const int lines = std::stoi(tk::call({corvane::input_text, "index", "end"})) - 1;
    for (int n = 1; n <= lines; ++n) {
      const std::string end = std::to_string(n) + ".0 lineend";
      if (marked(end, "created" + corvane::today_stamp()) ||
          marked(end, "modified" + corvane::today_stamp()))
        out.push_back(n);
    }
    return out;
  }
};

TEST_F(DateMarksJourney, EachMarkedLineIsSavedAsALineOfItsOwn) {
  const std::string today = corvane::today_stamp();
  const std::string created = "created" + today + " = ";
  const std::string modified = "modified" + today + " = ";
  struct Case {
    std::string base, cards, cfg;
    std::function<void()> keys;
    Strings marks;  // what the configuration file holds after the save
    bool typed = true;  // the marks come from the keys alone, so no line break wears one
  };
  const std::vector<Case> cases = {
      // A card typed at the very start of the first card, then Return: the typed card is the
      // changed line, and the card it was typed into stays marked as the line it was part of.
      {"abbeys", "Abbeys#12\n", "",
       [&] {
         click_text(corvane::input_text, "1.0");
         type("Aachen>synods of#200");
         press("Return");
       },
       {modified + "1.0 1.20", modified + "2.0 2.9"}},
      // A card typed on a new line and split with Return: both halves are new today.
      {"dates", "Abbeys#12\n", "",
       [&] {
         click_edit_pane();
         press("Control-End");
         press("Return");
         type("Dates#9");
         press("Left");
         press("Return");
       },
       {created + "2.0 2.6", created + "3.0 3.1", modified + "2.0 2.6", modified + "3.0 3.1"}},
      // A new card finished by a completion that Tab accepts: the completed letters are part
      // of the card created today.
      {"completed", "Bananas#3\n", "",
       [&] {
         click_edit_pane();
         press("Control-End");
         press("Return");
         type("Ban");
         press("Tab");
         type("#44");
       },
       {created + "2.0 2.10", modified + "2.0 2.10"}},
      // A card created today and then typed into at its start stays created whole.
      {"retyped", "Abbeys#12\n", "",
       [&] {
         click_edit_pane();
         press("Control-End");
         press("Return");
         type("Dates#9");
         click_text(corvane::input_text, "2.0");
         type("Old ");
       },
       {created + "2.0 2.11", modified + "2.0 2.11"}},
      // A card changed today, typed into at its start: the whole card is the one changed.
      {"changed", "Abbeys#12\nBananas#5\n", modified + "1.0 1.9\n",
       [&] {
         click_text(corvane::input_text, "1.0");
         type("Old ");
       },
       {modified + "1.0 1.13"}},
      // One range over two lines, as older versions wrote it, marks both lines when read, and
      // the next save gives each of them its own line.
      {"older", "Abbeys#12\nBananas#5\nCherries#7\n", modified + "1.0 2.9\n",
       [&] {
         EXPECT_TRUE(marked("1.1", "modified" + today) && marked("2.1", "modified" + today));
         click_text(corvane::input_text, "3.10");
         type("0");
       },
       {modified + "1.0 1.9", modified + "2.0 2.9", modified + "3.0 3.11"},
       false},
  };

  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const fs::path index = write_index(c.base, c.cards, c.cfg);
    open_index(index);
    focus_on(corvane::input_text);
    c.keys();
    if (c.typed) EXPECT_EQ(marked_line_breaks(), std::vector<int>{});
    press("Control-s");
    settle(50);
    EXPECT_EQ(date_mark_lines(c.base), c.marks) << edit_text();
  }
}

// Today's created marks shown on one index are the old index's view: the next index opened
// shows its own new cards unmarked until they are asked for, and the command then shows them.
TEST_F(DateMarksJourney, MarksShownOnOneIndexAreNotShownOnTheNext) {
  const std::string created = "created" + corvane::today_stamp();
  const auto shown = [&] {
    return tk::call({corvane::input_text, "tag", "cget", created, "-background"}) == "#4df4f0";
  };
  start();
  for (const char* base : {"first", "second"}) {
    SCOPED_TRACE(base);
    open_index(write_index(base, "Abbeys#12\n", ""));
    click_edit_pane();
    press("Control-End");
    press("Return");
    type("Dates#9");
    ASSERT_TRUE(marked("2.1", created));
    EXPECT_FALSE(shown()) << "the new card shows as marked before the marks were asked for";
    menu({"View", "Highlight Items Created Today"});
    settle(50);
    EXPECT_TRUE(shown()) << "the command hid the marks it should show";
    press("Control-s");
    settle(50);
  }
}

// A fast typist starts a card by pressing its second letter before letting go of the first: the
// card is new today all the same. Keys held together on a card that was already there, or let go
// on another line than the one they went down on, make no card new.
TEST_F(DateMarksJourney, ACardBegunWithKeysHeldTogetherIsCreatedToday) {
  const std::string created = "created" + corvane::today_stamp() + " = ";
  // Each step is a key going down (+) or coming up (-), queued and then handled in that order.
  using Steps = std::vector<std::pair<char, std::string>>;
  struct Case {
    std::string base, cards;
    bool new_line;  // Return at the end of the first card first: the keys start a card below it
    Steps steps;
    std::string then_type;
    Strings created_lines;  // the created lines of the configuration file after the save
  };
  const std::vector<Case> cases = {
      {"rolled", "Abbeys#12\n", true,
       {{'+', "c"}, {'+', "h"}, {'-', "c"}, {'-', "h"}}, "erries#7", {created + "2.0 2.10"}},
      {"overtaken", "Abbeys#12\n", true,
       {{'+', "c"}, {'+', "h"}, {'-', "h"}, {'-', "c"}}, "erries#7", {created + "2.0 2.10"}},
      // Three keys under the fingers at once.
      {"three", "Abbeys#12\n", true,
       {{'+', "c"}, {'+', "h"}, {'+', "e"}, {'-', "c"}, {'-', "h"}, {'-', "e"}}, "rries#7",
       {created + "2.0 2.10"}},
      {"one_by_one", "Abbeys#12\n", true,
       {{'+', "c"}, {'-', "c"}, {'+', "h"}, {'-', "h"}}, "erries#7", {created + "2.0 2.10"}},
      // Keys rolled at the end of a card that was there before: it is changed, not new.
      {"old_card", "Abbeys#12\n", false,
       {{'+', "3"}, {'+', "4"}, {'-', "3"}, {'-', "4"}}, "", {}},
      // The letter goes into the empty line, but its key comes up on the card below: the new
      // card is the letter's line, not the card the cursor went on to.
      {"moved_on", "Abbeys#12\nBananas#5\n", true,
       {{'+', "c"}, {'+', "Down"}, {'-', "c"}, {'-', "Down"}}, "", {created + "2.0 2.1"}},
  };

  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    open_index(write_index(c.base, c.cards, ""));
    click_text(corvane::input_text, "1.9");
    if (c.new_line) press("Return");
    const std::string target = focus();
    for (const auto& [way, keysym] : c.steps)
      tk::call({"event", "generate", target, way == '+' ? "<KeyPress>" : "<KeyRelease>",
                "-keysym", keysym, "-when", "tail"});
    tk::update();
    type(c.then_type);
    press("Control-s");
    settle(50);
    Strings created_lines;
    for (const std::string& line : date_mark_lines(c.base))
      if (line.starts_with("created")) created_lines.push_back(line);
    EXPECT_EQ(created_lines, c.created_lines) << edit_text();
  }
}

// The last key of a card is often still down when Return goes down: the card it was typed into
// is marked, old or new, and the new line below is not.
TEST_F(DateMarksJourney, AKeyRolledIntoReturnMarksTheCardItTyped) {
  const std::string today = corvane::today_stamp();
  const std::string created = "created" + today + " = ";
  const std::string modified = "modified" + today + " = ";
  struct Case {
    std::string base;
    bool new_card;  // typed on a new line below the card, else at the end of the card
    std::string typed;
    Strings marks;
  };
  const std::vector<Case> cases = {
      {"old_card", false, "", {modified + "1.0 1.10"}},
      {"longer", false, ", 4", {modified + "1.0 1.13"}},
      {"new_card", true, "Dates#", {created + "2.0 2.7", modified + "2.0 2.7"}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    open_index(write_index(c.base, "Abbeys#12\n", ""));
    click_text(corvane::input_text, "1.9");
    if (c.new_card) press("Return");
    type(c.typed);
    const std::string target = focus();
    for (const auto& [type, keysym] : std::vector<std::pair<const char*, const char*>>{
             {"<KeyPress>", "5"}, {"<KeyPress>", "Return"}, {"<KeyRelease>", "5"},
             {"<KeyRelease>", "Return"}})
      tk::call({"event", "generate", target, type, "-keysym", keysym, "-when", "tail"});
    tk::update();
    press("Control-s");
    settle(50);
    EXPECT_EQ(date_mark_lines(c.base), c.marks) << edit_text();
  }
}

// A key pressed in one window and let go in another typed nothing where it came up: the last
// letter typed in the card dialog, still down when Escape closed the dialog, marks no card of
// the pane as changed, and Ctrl+K, let go in the dialog it opened, leaves nothing behind that a
// later release takes for its press.
TEST_F(DateMarksJourney, AKeyLetGoInAnotherWindowMarksNoCard) {
  start();
  open_index(write_index("keys", "Apples#3\nBananas#5\n", ""));
  const std::string& pane = corvane::input_text;
  click_text(pane, "2.0");
  press("Control-k");
  settle(100);
  const std::string field = focus();
  ASSERT_NE(field, pane) << "Ctrl+K opened no card dialog";
  type("Fig");
  tk::call({"event", "generate", field, "<KeyPress>", "-keysym", "s", "-when", "tail"});
  tk::update();
  press("Escape");
  settle(100);
  ASSERT_EQ(focus(), pane);
  tk::call({"event", "generate", pane, "<KeyRelease>", "-keysym", "s", "-when", "tail"});
  tk::update();
  settle(50);
  EXPECT_EQ(tk::call({pane, "tag", "ranges", "modified" + corvane::today_stamp()}), "");
  EXPECT_EQ(edit_text(), "Apples#3\nBananas#5");
  for (const std::string& mark : tk::split_list(tk::call({pane, "mark", "names"})))
    EXPECT_FALSE(mark.starts_with("keypress")) << mark << " left in the pane";
  press("Control-s");
  settle(50);
  EXPECT_EQ(date_mark_lines("keys"), Strings{});
}

}  // namespace
