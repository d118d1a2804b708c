/*
 * Checks the fixture's helpers against real Tk widgets: typing, modifiers, clicks, drags, state
 * readers, clear() and replaced dialogs. The widget tests build what they need under ".", drive it
 * through gui:: calls and compare what Tk reports. They can reuse names such as .t because GuiTest
 * clears the window tree after each one. Only the keysym name test needs no interpreter.
 */
#include "tests/gui_fixture/gui_fixture.h"

namespace {

using FixtureTest = gui::GuiTest;

// The name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation other than the underscore.
struct TypingCase {
  const char* name;
  const char* typed;
  const char* expected;
};

class TypingTest : public gui::GuiTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, KeyPressesReachTheTextBindings) {
  tk::call({"text", ".t"});
  tk::call({"pack", ".t"});
  gui::pump();
  gui::type(".t", GetParam().typed);
  EXPECT_EQ(gui::text(".t"), GetParam().expected);
}

// The last two cases hold characters beyond ASCII. Where the keyboard has no key for them, each
// one in turn is mapped onto the same spare key code, so they also check that a remapping takes
// effect before the next press.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypingTest,
    ::testing::Values(TypingCase{"ascii", "Hello, world!", "Hello, world!"},
                      TypingCase{"punctuation", "[a] {b} $c \\d ~e", "[a] {b} $c \\d ~e"},
                      TypingCase{"lines", "one\ntwo\tthree", "one\ntwo\tthree"},
                      TypingCase{"accented", "caf\xC3\xA9 \xCE\xB1\xD0\xB0", "caf\xC3\xA9 \xCE\xB1\xD0\xB0"},
                      TypingCase{"non_bmp", "x\xF0\x9F\x98\x80y", "x\xF0\x9F\x98\x80y"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixtureTest, KeysWithModifiersRunBindings) {
  tk::call({"text", ".t"});
  tk::call({"pack", ".t"});
  gui::pump();
  gui::type(".t", "abc");
  gui::key(".t", "BackSpace");
  EXPECT_EQ(gui::text(".t"), "ab");
  // Control-a moves to the line start, so the next character goes first.
  gui::key(".t", "a", "Control");
  gui::type(".t", "X");
  EXPECT_EQ(gui::text(".t"), "Xab");
}

TEST_F(FixtureTest, ClickAtAnIndexPlacesTheCursor) {
  tk::call({"text", ".t", "-font", "TkFixedFont"});
  tk::call({"pack", ".t"});
  tk::call({".t", "insert", "end", "first line\nsecond line"});
  gui::pump();
  // Index 2.3 is the "o" of "second", so the underscore typed below goes between "sec" and "ond".
  gui::click_index(".t", "2.3");
  EXPECT_EQ(tk::call({".t", "index", "insert"}), "2.3");
  gui::type(".t", "_");
  EXPECT_EQ(gui::text(".t"), "first line\nsec_ond line");
}

TEST_F(FixtureTest, ReadsTagsAndOptions) {
  tk::call({"text", ".t", "-width", "30"});
  tk::call({"pack", ".t"});
  tk::call({".t", "insert", "end", "plain ", "", "bold", "strong"});
  // "plain " fills columns 0 to 5, so "bold" starts at 1.6; the end of a range is exclusive, which
  // gives 1.10.
  EXPECT_EQ(gui::tag_ranges(".t", "strong"), (std::vector<std::string>{"1.6", "1.10"}));
  EXPECT_EQ(gui::tags_at(".t", "1.7"), std::vector<std::string>{"strong"});
  EXPECT_TRUE(gui::tags_at(".t", "1.1").empty());
  EXPECT_EQ(gui::option(".t", "-width"), "30");
}

TEST_F(FixtureTest, DragDeliversMotionWithTheButtonHeld) {
  tk::call({"frame", ".f", "-width", "200", "-height", "200"});
  tk::call({"pack", ".f"});
  gui::pump();
  std::vector<std::string> seen;
  tk::command("record_motion", [&](const tk::Args& a) {
    seen.push_back(a[1] + "," + a[2]);
    return std::string();
  });
  tk::call({"bind", ".f", "<B1-Motion>", "record_motion %x %y"});
  gui::drag(".f", 10, 10, 50, 30, 2);
  // From 10,10 to 50,30 in two steps, the first stop is 10 + 40 * 1 / 2 = 30 and 10 + 20 * 1 / 2 =
  // 20. The press at 10,10 is not recorded, since only motion is bound.
  EXPECT_EQ(seen, (std::vector<std::string>{"30,20", "50,30"}));
  // The command captures a local by reference and clear() removes only dialog replacements, so it
  // has to be deleted here.
  tk::delete_command("record_motion");
}

TEST_F(FixtureTest, ClearRemovesWidgetsAndTimers) {
  tk::call({"frame", ".gone"});
  // The delay of 100 seconds keeps the timer pending until clear() cancels it.
  tk::call({"after", "100000", "set never 1"});
  gui::clear();
  EXPECT_EQ(tk::call({"winfo", "exists", ".gone"}), "0");
  EXPECT_EQ(tk::call({"after", "info"}), "");
}

TEST_F(FixtureTest, DialogsAnswerAtOnceAndComeBackAfterClear) {
  // The reference points into the dialog records, which clear() empties, so it may be read only
  // before that call.
  auto& box = gui::answer_dialog("tk_messageBox", "no");
  EXPECT_EQ(tk::call({"tk_messageBox", "-message", "Save {changes}?", "-type", "yesno"}), "no");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0], (tk::Args{"tk_messageBox", "-message", "Save {changes}?", "-type",
                                    "yesno"}));
  int asked = 0;
  // The first call picks a file and later ones return an empty string, which is what Tk's dialog
  // gives when the user cancels.
  gui::answer_dialog("tk_getOpenFile", [&](const tk::Args&) {
    return ++asked == 1 ? std::string("/tmp/first.lmx") : std::string();
  });
  EXPECT_EQ(tk::call({"tk_getOpenFile"}), "/tmp/first.lmx");
  EXPECT_EQ(tk::call({"tk_getOpenFile"}), "");
  gui::clear();
  // The toolkit's own dialogs are back.
  EXPECT_NE(tk::call({"info", "procs", "::tk_messageBox"}), "");
  EXPECT_NE(tk::call({"info", "procs", "::tk_getOpenFile"}), "");
}

TEST_F(FixtureTest, ReadsWindowState) {
  tk::call({"toplevel", ".w"});
  // The brackets would run a command if the title were evaluated as a script, so this also checks
  // that words reach Tcl unchanged.
  tk::call({"wm", "title", ".w", "Lexmora [test]"});
  tk::call({"menu", ".w.m", "-tearoff", "0"});
  tk::call({".w.m", "add", "command", "-label", "Open...", "-state", "disabled"});
  tk::call({"entry", ".w.e"});
  tk::call({"pack", ".w.e"});
  gui::pump();
  tk::call({"focus", "-force", ".w.e"});
  gui::pump();
  EXPECT_TRUE(gui::exists(".w.m"));
  EXPECT_FALSE(gui::exists(".w.none"));
  EXPECT_EQ(gui::title(".w"), "Lexmora [test]");
  EXPECT_EQ(gui::entry_option(".w.m", "Open...", "-state"), "disabled");
  EXPECT_EQ(gui::focus(), ".w.e");
}

// Covers the three ways to a name: the character itself, the table, and the U form, padded to four
// digits for 0xE9 and five digits long for 0x1F600.
TEST(KeysymTest, NamesOfCharacters) {
  struct Case {
    char32_t c;
    const char* keysym;
  };
  const std::vector<Case> cases = {{'a', "a"},           {'Z', "Z"},          {'7', "7"},
                                   {' ', "space"},       {'{', "braceleft"},  {'\n', "Return"},
                                   {0xE9, "U00E9"},      {0x1F600, "U1F600"}, {'\\', "backslash"}};
  for (const auto& c : cases) EXPECT_EQ(gui::keysym_for(c.c), c.keysym) << c.keysym;
}

}  // namespace
