// Validation in the running window: error marks, the validation of all cards and of the current
// card, the check while typing and the steps from mark to mark.
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "corvane/validation/validation.h"
#include "tests/preview/gui_app.h"

namespace {

using namespace corvane;
using Validation = preview_gui::App;

std::vector<std::string> tags(const std::string& index) { return gui::tags_at(input_text, index); }
bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
std::string cursor() { return tk::call({input_text, "index", "insert"}); }
void put_cursor(const std::string& index) { tk::call({input_text, "mark", "set", "insert", index}); }
// The message window the pointer opens over the character at index ("" for none).
std::string message_over(const std::string& index) {
  error_tooltip_window.reset();
  show_mark_tooltip(index);
  if (!error_tooltip_window || !gui::exists(*error_tooltip_window)) return "";
  return tk::call({*error_tooltip_window + ".label", "cget", "-text"});
}
// The names of the text marks at index.
std::vector<std::string> marks_at(const std::string& index) {
  std::vector<std::string> out;
  const auto dump = tk::split_list(tk::call({input_text, "dump", "-mark", index, index + " + 1 chars"}));
  for (std::size_t i = 0; i + 2 < dump.size(); i += 3)
    if (tk::call({input_text, "compare", dump[i + 2], "==", index}) == "1") out.push_back(dump[i + 1]);
  return out;
}

TEST_F(Validation, ErrorMarksAreNumberedAndReplaceTheMarksAtTheirStart) {
  set_cards("apple#1\npear#2\n");
  tk::call({input_text, "tag", "add", "spell", "2.0", "2.3"});
  tk::call({input_text, "tag", "add", "spell", "1.4", "1.5"});
  tk::call({input_text, "tag", "add", "invalid_xyzzy", "1.0", "1.7"});
  add_error_tag("first", "1.0", "1.7", "page");
  add_error_tag("second", "1.0", "1.7");
  EXPECT_EQ(error_num, 2);
  const auto at = tags("1.0");
  EXPECT_TRUE(has(at, "invalid"));
  EXPECT_TRUE(has(marks_at("1.0"), "invalid2"));
  EXPECT_TRUE(has(marks_at("1.7"), "invalid2_end"));
  EXPECT_FALSE(has(marks_at("1.0"), "page1"));
  EXPECT_TRUE(has(at, "invalid_xyzzy"));
  // A misspelling that begins inside the range stays; one on its first character goes.
  EXPECT_TRUE(has(tags("1.4"), "spell"));
  add_error_tag("third", "2.0", "2.6");
  EXPECT_FALSE(has(tags("2.1"), "spell"));
  EXPECT_EQ(tk::call({input_text, "tag", "cget", "invalid", "-background"}), "Pink");
  EXPECT_EQ(message_over("1.3"), "second");
  EXPECT_EQ(message_over("2.5"), "third");
  EXPECT_EQ(message_over("1.8"), "");
  // An empty range is counted all the same.
  add_error_tag("empty", "2.0", "2.0");
  EXPECT_EQ(error_num, 4);

  tk::call({input_text, "tag", "add", "highlight", "2.0", "2.2"});
  tk::call({input_text, "tag", "add", "jump", "2.0", "2.2"});
  remove_marks();
  EXPECT_EQ(error_num, 0);
  const std::string names = tk::call({input_text, "tag", "names"});
  for (const char* gone : {"invalid", "spell", "highlight", "jump"})
    EXPECT_EQ((" " + names + " ").find(std::string(" ") + gone + " "), std::string::npos) << gone;
  EXPECT_TRUE(marks_at("1.0").empty());
  EXPECT_TRUE(has(tags("1.0"), "invalid_xyzzy"));
  add_error_tag("again", "1.0", "1.3");
  EXPECT_TRUE(has(marks_at("1.0"), "invalid1"));
  EXPECT_EQ(message_over("1.0"), "again");
}

// The message follows its card as the pane is edited around it and in it, and a mark whose
// text is deleted shows nothing over the card that takes its place.
TEST_F(Validation, MarkMessagesFollowTheirCards) {
  set_cards("apple#1\npear#2\nplum#3\n");
  add_error_tag("of pear", "2.0", "2.end");
  add_error_tag("of plum", "3.0", "3.end");
  tk::call({input_text, "insert", "1.0", "fig#9\n"});
  tk::call({input_text, "insert", "3.2", "x"});
  EXPECT_EQ(message_over("3.0"), "of pear");
  EXPECT_EQ(message_over("3.6"), "of pear");
  EXPECT_EQ(message_over("4.1"), "of plum");
  // Text typed just before a mark is not part of it.
  tk::call({input_text, "insert", "4.0", "y"});
  EXPECT_EQ(message_over("4.0"), "");
  tk::call({input_text, "delete", "4.0"});
  // Joining two marked cards: each part keeps its own message.
  tk::call({input_text, "delete", "3.end"});
  EXPECT_EQ(message_over("3.2"), "of pear");
  EXPECT_EQ(message_over("3.end - 2 chars"), "of plum");
  // A deleted card's mark is gone with it.
  set_cards("apple#1\npear#2\nplum#3\n");
  remove_marks();
  add_error_tag("of apple", "1.0", "1.end");
  add_error_tag("of pear", "2.0", "2.end");
  tk::call({input_text, "delete", "1.0", "2.0"});
  EXPECT_EQ(message_over("1.1"), "of pear");
  // Checking the card again takes its old mark off, also when text typed at its start moved the
  // mark's start inside the line.
  remove_error_marks("1.0", "1.end");
  EXPECT_EQ(message_over("1.1"), "");
  EXPECT_FALSE(has(tags("1.1"), "invalid"));
  add_error_tag("of plum", "2.0", "2.end");
  tk::call({input_text, "insert", "2.0", "y"});
  EXPECT_TRUE(has(marks_at("2.1"), "invalid" + std::to_string(error_num)));
  remove_error_marks("2.0", "2.end");
  EXPECT_EQ(message_over("2.3"), "");
  EXPECT_TRUE(marks_at("2.1").empty());
}

// Marks made together over many lines each get both ends on their own line, and follow edits as
// a single mark does: text typed at a line's end or start stays out of that line's mark.
TEST_F(Validation, LineMarksMadeTogetherFollowTheirLines) {
  set_cards("apple#1\npear#2\nplum#3\nfig#4\n");
  remove_marks();
  const std::vector<LineMark> lines{{1, "of apple"}, {3, "of plum"}, {4, "of fig"}};
  const std::vector<LineMarkState> made = add_error_marks(lines);
  ASSERT_EQ(made.size(), 3u);
  auto name = [&](std::size_t i) { return "invalid" + std::to_string(made[i].number); };
  for (std::size_t i = 0; i < made.size(); ++i) {
    const std::string line = std::to_string(lines[i].line);
    EXPECT_TRUE(has(marks_at(line + ".0"), name(i))) << line;
    EXPECT_EQ(tk::call({input_text, "index", name(i) + "_end"}),
              tk::call({input_text, "index", line + ".end"}))
        << line;
  }
  tk::call({input_text, "insert", "1.end", "x"});
  tk::call({input_text, "insert", "3.0", "y"});
  tk::call({input_text, "insert", "4.end", "z"});
  EXPECT_EQ(tk::call({input_text, "index", name(0) + "_end"}), "1.7");
  EXPECT_EQ(tk::call({input_text, "index", name(1)}), "3.1");
  EXPECT_EQ(tk::call({input_text, "index", name(2) + "_end"}), "4.5");
  EXPECT_EQ(message_over("1.3"), "of apple");
  EXPECT_EQ(message_over("2.1"), "");
  EXPECT_EQ(message_over("3.3"), "of plum");
  EXPECT_EQ(message_over("4.2"), "of fig");
}

TEST_F(Validation, MessageWindowOpensAndCloses) {
  show_tooltip("Syntax problem");
  gui::pump();
  ASSERT_TRUE(error_tooltip_window);
  const std::string w = *error_tooltip_window;
  EXPECT_EQ(gui::option(w + ".label", "-text"), "Syntax problem");
  EXPECT_EQ(gui::option(w + ".label", "-wraplength"), "112");
  EXPECT_EQ(tk::call({"wm", "overrideredirect", w}), "1");
  hide_tooltip();
  hide_tooltip();
  EXPECT_FALSE(gui::exists(w));
}

TEST_F(Validation, ValidateAllMarksFaultyCardsAndGoesToTheFirst) {
  set_cards(">pie#3\napple#12\n#ignored x#\n   \nbanana#x5\npear#*7\n");
  put_cursor("2.0");
  do_validate();
  // The first line that leaves a level out cannot be completed.
  EXPECT_TRUE(has(tags("1.0"), "invalid"));
  EXPECT_FALSE(has(tags("2.0"), "invalid"));
  EXPECT_FALSE(has(tags("3.0"), "invalid"));
  EXPECT_FALSE(has(tags("4.0"), "invalid"));
  EXPECT_TRUE(has(tags("5.0"), "invalid"));
  EXPECT_TRUE(has(tags("6.0"), "invalid"));
  std::string page2;
  for (const std::string& t : marks_at("1.0"))
    if (t.rfind("page", 0) == 0) page2 = t;
  ASSERT_FALSE(page2.empty());
  EXPECT_NE(message_over("1.1").find("Cannot infer missing heading"), std::string::npos);
  EXPECT_EQ(cursor(), "1.6");
  EXPECT_EQ(boxes(), "");
}

// A pane of thousands of cards is checked in stretches on several threads: every faulty card,
// and only those, is marked with its own message, numbered from the top.
TEST_F(Validation, ALargePaneHasEachFaultyCardMarked) {
  std::string cards;
  std::vector<int> faulty;
  for (int line = 1; line <= 12000; ++line) {
    if (line % 7 == 0) {
      cards += "banana " + std::to_string(line) + "#x5\n";
      faulty.push_back(line);
    } else if (line % 11 == 0) {
      cards += "pear " + std::to_string(line) + "#*7\n";
      faulty.push_back(line);
    } else {
      cards += "apple " + std::to_string(line) + "#" + std::to_string(line % 900 + 1) + "\n";
    }
  }
  set_cards(cards);
  put_cursor("1.0");
  do_validate();
  std::vector<int> marked;
  const std::vector<std::string> ranges =
      tk::split_list(tk::call({input_text, "tag", "ranges", "invalid"}));
  for (std::size_t i = 0; i < ranges.size(); i += 2) {
    const int first = std::stoi(ranges[i]), last = std::stoi(ranges[i + 1]);
    for (int line = first; line <= last; ++line) marked.push_back(line);
  }
  EXPECT_EQ(marked, faulty);
  EXPECT_NE(message_over("7.2").find("Invalid page number(s)"), std::string::npos);
  EXPECT_NE(message_over("11990.2").find("Invalid formatting"), std::string::npos);
  EXPECT_EQ(message_over("8.2"), "");
  auto number_at = [&](int line) {
    for (const std::string& t : marks_at(std::to_string(line) + ".0"))
      if (t.rfind("page", 0) == 0) return std::stoi(t.substr(4));
    return 0;
  };
  EXPECT_LT(number_at(faulty.front()), number_at(faulty.back()));
  EXPECT_GT(number_at(faulty.front()), 0);
}

TEST_F(Validation, ValidIndexIsReported) {
  set_cards("");
  put_cursor("1.0");
  do_validate();
  EXPECT_NE(boxes().find("The input is valid."), std::string::npos);
  EXPECT_NE(boxes().find("-title Validate"), std::string::npos);
  EXPECT_EQ(error_num, 0);
  EXPECT_EQ(gui::focus(), input_text);
}

TEST_F(Validation, CheckItemMarksTheCursorCard) {
  set_cards("apple#12\npear#x12\n#note\n");
  put_cursor("1.2");
  validate_card();
  EXPECT_TRUE(has(tags("1.0"), "valid"));
  EXPECT_EQ(tk::call({input_text, "tag", "cget", "valid", "-background"}), "LightGreen");
  // Return's check leaves a green mark where it is and adds none.
  put_cursor("2.1");
  validate_card(std::nullopt, false);
  EXPECT_TRUE(has(marks_at("2.0"), "invalid1"));
  EXPECT_FALSE(has(tags("2.0"), "valid"));
  // A faulty card loses its green mark; an ignored line is never touched.
  tk::call({input_text, "insert", "1.6", "x"});
  put_cursor("1.0");
  validate_card();
  EXPECT_FALSE(has(tags("1.0"), "valid"));
  EXPECT_TRUE(has(marks_at("1.0"), "invalid2"));
  put_cursor("3.0");
  validate_card();
  EXPECT_TRUE(tags("3.0").empty());
}

TEST_F(Validation, CheckWhileTyping) {
  set_cards("apple#\n");
  put_cursor("1.end");
  validate_typing();
  EXPECT_FALSE(has(tags("1.0"), "invalid"));
  // A comma after "#" runs the full check.
  set_cards("apple#x1,\n");
  put_cursor("1.end");
  validate_typing();
  EXPECT_TRUE(has(tags("1.0"), "invalid"));
  // Typing through the pane reaches the check through the edit pane's hook.
  remove_marks();
  set_cards("");
  check_typing = true;
  gui::type(input_text, "a<<<");
  gui::pump();
  EXPECT_TRUE(has(tags("1.0"), "invalid")) << tk::call({input_text, "get", "1.0", "end"});
}

TEST_F(Validation, StepsFollowThePriorityOfTheMarks) {
  std::string lines;
  for (int i = 1; i <= 60; ++i) lines += "card" + std::to_string(i) + "#" + std::to_string(i) + "\n";
  set_cards(lines);
  add_error_tag("e", "10.0", "10.end");
  add_error_tag("e", "50.0", "50.end");
  for (int l : {5, 20, 60})
    tk::call({input_text, "tag", "add", "spell", std::to_string(l) + ".0", std::to_string(l) + ".4"});
  int highlighted = 0;
  validation_services.highlight_card = [&](bool raise_tag) {
    EXPECT_TRUE(raise_tag);
    ++highlighted;
  };
  put_cursor("1.0");
  EXPECT_EQ(next_error(), "break");
  EXPECT_EQ(cursor(), "10.0");
  next_error();
  EXPECT_EQ(cursor(), "50.0");
  next_error();
  EXPECT_EQ(cursor(), "60.0");
  EXPECT_EQ(boxes(), "");
  next_error();
  EXPECT_EQ(cursor(), "60.0");
  EXPECT_NE(boxes().find("No more hits found."), std::string::npos);
  EXPECT_EQ(highlighted, 3);
  prev_error();
  EXPECT_EQ(cursor(), "50.0");
  // A current group goes before error marks, and shown date marks come last.
  tk::call({input_text, "tag", "add", "grp", "55.0", "55.end"});
  current_group = "grp";
  put_cursor("51.0");
  next_error();
  EXPECT_EQ(cursor(), "55.0");
  current_group.reset();
  validation_services = {};
}

TEST_F(Validation, ShownDateMarksAreVisitedHiddenOnesNot) {
  set_cards("a#1\nb#2\nc#3\n");
  const std::string tag = "created" + today_stamp();
  tk::call({input_text, "tag", "add", tag, "3.0", "3.end"});
  tk::call({input_text, "tag", "configure", tag, "-background", input_background});
  put_cursor("1.0");
  next_error();
  EXPECT_EQ(cursor(), "1.0");
  tk::call({input_text, "tag", "configure", tag, "-background", "#4df4f0"});
  next_error();
  EXPECT_EQ(cursor(), "3.0");
  remove_marks();
  EXPECT_EQ(tk::call({input_text, "tag", "cget", tag, "-background"}), input_background);
}

}  // namespace
