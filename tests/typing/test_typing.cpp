// The typing aids' pure cores: key classification, separator columns, completion candidates,
// the emphasis refusals and the collapse rewrites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"

namespace {

using corvane::KeyEvent;
using Names = std::vector<std::string>;

// Restores the platform and the locator style a test changes.
class Typing : public ::testing::Test {
 protected:
  std::string old_platform = corvane::platform;
  std::string old_style = corvane::locator_style;
  void TearDown() override {
    corvane::platform = old_platform;
    corvane::locator_style = old_style;
  }
};

TEST(Int2State, NamesTheModifierBitsInOrderAndTheRestInHex) {
  struct Case {
    long long mods;
    Names names;
  } cases[] = {
      {0, {"0x0"}},
      {4, {"Control"}},
      {5, {"Shift", "Control"}},
      {4 | (1LL << 17), {"Control", "0x20000"}},
      {1LL << 13, {"0x2000"}},
      {0x1fff, {"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5", "Button1",
                "Button2", "Button3", "Button4", "Button5"}},
      {-8192 | 1, {"Shift", "-0x2000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(corvane::int2state(c.mods), c.names) << c.mods;
}

TEST(Int2State, TextThatIsNoWholeNumberGivesNothing) {
  EXPECT_FALSE(corvane::int2state(std::string("abc")).has_value());
  EXPECT_FALSE(corvane::int2state(std::string("")).has_value());
  EXPECT_FALSE(corvane::int2state(std::string("4x")).has_value());
  EXPECT_EQ(corvane::int2state(std::string("20")), (Names{"Control", "Mod2"}));
}

TEST_F(Typing, CharTypedFollowsTheRuleOfEachPlatform) {
  struct Case {
    const char* platform;
    KeyEvent event;
    bool typed;
  } cases[] = {
      {"linux", {"", "a", "a", "0"}, true},
      // A chord with Control or Alt never types; Shift alone does.
      {"linux", {"", "a", "\x01", "4"}, false},
      {"linux", {"", "c", "\x03", "4"}, false},
      {"linux", {"", "C", "\x03", "5"}, false},     // Control and Shift
      {"linux", {"", "x", "x", "8"}, false},         // Alt (Mod1)
      {"linux", {"", "x", "x", "131072"}, false},    // Alt, as the toolkit marks it
      {"linux", {"", "8", "8", "4"}, false},
      {"linux", {"", "a", "a", "16"}, true},         // Num Lock (Mod2) is no chord
      {"linux", {"", "at", "@", "128"}, true},       // AltGr (Mod5) types
      {"linux", {"", "a", "a", "2"}, true},          // Caps Lock
      {"linux", {"", "Escape", "\x1b", "4"}, false},
      {"linux", {"", "A", "A", "1"}, true},                // Shift first in the list
      {"linux", {"", "A", "A", "5"}, false},               // Shift with Control: a chord
      {"linux", {"", "eacute", "\xc3\xa9", "0"}, true},   // a named key that types
      {"linux", {"", "BackSpace", "\b", "0"}, false},
      {"linux", {"", "Left", "", "0"}, false},
      {"linux", {"", "", "a", "0"}, false},
      {"linux", {"", "a", "a", "junk"}, true},              // no modifier list: the key set decides
      {"win32", {"", "Left", "", "4"}, false},
      {"win32", {"", "x", "\x18", "4"}, false},
      {"win32", {"", "x", "x", "131072"}, false},    // Alt
      {"win32", {"", "x", "x", "8"}, true},          // Num Lock is Mod1 on Windows
      {"win32", {"", "q", "@", "131076"}, true},     // AltGr: Control with Alt, typing "@"
      {"win32", {"", "X", "X", "1"}, true},
      {"darwin", {"", "c", "c", "8"}, false},        // Command
      {"darwin", {"", "x", "x", "16"}, false},       // Option
      {"darwin", {"", "A", "A", "1"}, true},
      {"darwin", {"", "BackSpace", "\b", "0"}, true},
      {"beos", {"", "a", "a", "0"}, false},
  };
  for (const Case& c : cases) {
    corvane::platform = c.platform;
    EXPECT_EQ(corvane::char_typed(c.event), c.typed) << c.platform << " " << c.event.keysym;
  }
}

// The X server reports a release with the modifiers held at that moment: with Shift or Control
// let go first, the release alone reads as another key, or as typing. Its text stays its own,
// which Windows and macOS judge by.
TEST_F(Typing, AReleaseIsTakenAsItsKeyWasPressed) {
  struct Case {
    const char* platform;
    KeyEvent press, release;
    bool typed;  // char_typed of the release taken as pressed
  } cases[] = {
      {"linux", {".p", "numbersign", "#", "1", "12"}, {".p", "3", "", "0", "12"}, true},
      {"linux", {".p", "c", "\x03", "4", "54"}, {".p", "c", "", "0", "54"}, false},
      {"linux", {".p", "K", "\v", "5", "45"}, {".p", "k", "", "0", "45"}, false},
      {"win32", {".p", "c", "\x03", "4", "67"}, {".p", "c", "c", "0", "67"}, false},
      {"darwin", {".p", "c", "c", "8", "8"}, {".p", "c", "c", "0", "8"}, false},
      {"win32", {".p", "Escape", "\x1b", "0", "27"}, {".p", "Escape", "", "0", "27"}, false},
      {"win32", {".p", "A", "A", "1", "65"}, {".p", "a", "a", "0", "65"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + c.press.keysym);
    corvane::platform = c.platform;
    corvane::remember_key_press(c.press);
    const KeyEvent e = corvane::as_pressed(c.release);
    EXPECT_EQ(e.keysym, c.press.keysym);
    EXPECT_EQ(e.state, c.press.state);
    EXPECT_EQ(e.chars, c.release.chars);
    EXPECT_EQ(e.keycode, c.release.keycode);
    EXPECT_EQ(corvane::char_typed(e), c.typed);
    // Once released, the key's press is forgotten.
    EXPECT_EQ(corvane::as_pressed(c.release).keysym, c.release.keysym);
  }
  // The release goes to the widget it went to, even when the press opened another window.
  corvane::remember_key_press({".p", "k", "\v", "4", "45"});
  EXPECT_EQ(corvane::as_pressed({".dialog.entry", "k", "k", "0", "45"}).widget, ".dialog.entry");
  // A release whose press was not seen, or that names no key code, is taken as it came.
  corvane::remember_key_press({".p", "c", "\x03", "4", "54"});
  EXPECT_EQ(corvane::as_pressed({".p", "a", "a", "0", "38"}).state, "0");
  EXPECT_EQ(corvane::as_pressed({".p", "c", "c", "0", ""}).state, "0");
  EXPECT_EQ(corvane::as_pressed({".p", "c", "c", "0", "54"}).state, "4");
}

TEST(SeparatorColumns, FindsEverySeparatorOrStopsAfterTheFirstHash) {
  using V = std::vector<int>;
  EXPECT_EQ(corvane::separator_columns("main>sub#12", false), (V{4, 8}));
  EXPECT_EQ(corvane::separator_columns("main#a=b+c", false), (V{4, 6, 8}));
  EXPECT_EQ(corvane::separator_columns("site>page#link?b=c+d", true), (V{4, 9}));
  EXPECT_EQ(corvane::separator_columns("cats=dogs+birds", true), (V{4, 9}));
  EXPECT_EQ(corvane::separator_columns("#old>entry#5", true), (V{0}));
  EXPECT_EQ(corvane::separator_columns("#old>entry#5", false), (V{0, 4, 10}));
  EXPECT_EQ(corvane::separator_columns("a<<b>>c", false), (V{1, 2, 4, 5}));
  EXPECT_EQ(corvane::separator_columns("", false), V{});
  // The text widget counts a character above U+FFFF as two columns, "é" as one.
  EXPECT_EQ(corvane::separator_columns("\xf0\x9f\x98\x80>\xc3\xa9#1", false), (V{2, 4}));
}

TEST_F(Typing, CandidatesArePiecesOfTheCardsThatCompleteTheWord) {
  corvane::locator_style = "single";
  const std::string cards = "Smith, Anna>career#12\nSmart cards#5\n_Moby Dick_#40\n";
  EXPECT_EQ(corvane::matches_in(cards, "Sm"), (Names{"Smart cards", "Smith, Anna"}));
  EXPECT_EQ(corvane::matches_in(cards, "sm"), Names{});
  EXPECT_EQ(corvane::matches_in(cards, "Mo"), Names{"Moby Dick"});
  EXPECT_EQ(corvane::matches_in(cards, "Smart cards"), Names{});
  // Blanks around separators stay in the pieces; repeated pieces come once.
  EXPECT_EQ(corvane::matches_in("bird > sub#3\nbird>other#4\nbird>x#5", "bi"),
            (Names{"bird", "bird "}));
  // Pieces that are locators or hold a digit range are not offered, nor non-ASCII starts.
  EXPECT_EQ(corvane::matches_in("p#xii, xiv\n", "xi"), Names{});
  EXPECT_EQ(corvane::matches_in("p#_xii_, civ\n", "ci"), Names{});
  // Headings that would read as annotated roman pages are headings all the same.
  EXPECT_EQ(corvane::matches_in("apple>core#5\nmarine life#7\ncivics#9", "c"),
            (Names{"civics", "core"}));
  EXPECT_EQ(corvane::matches_in("apple>core#5\nmarine life#7", "ma"), Names{"marine life"});
  EXPECT_EQ(corvane::matches_in("x#1\nxii>dim#2", "d"), Names{"dim"});
  EXPECT_EQ(corvane::matches_in("Section 3-4#1\nSection A#2", "Se"), Names{"Section A"});
  EXPECT_EQ(corvane::matches_in("\xc3\x89mile#3", "\xc3\x89"), Names{});
  // "<<" cuts once; the pieces sort by code point, capitals first.
  EXPECT_EQ(corvane::matches_in("ab<<abc\nabD#1\naB#2", "a"),
            (Names{"aB", "ab", "abD", "abc"}));
}

TEST_F(Typing, UrlAndHeadingLocatorsOfferNothing) {
  for (const char* style : {"url", "heading"}) {
    corvane::locator_style = style;
    EXPECT_EQ(corvane::matches_in("Smart cards#5\n", "Sm"), Names{}) << style;
  }
}

TEST(Emphasis, KindsAndRefusals) {
  const auto* bold = corvane::emph_kind_for_type("bold");
  const auto* small = corvane::emph_kind_for_type("small");
  ASSERT_TRUE(bold && small);
  EXPECT_EQ(corvane::emph_kind_for_type("underline"), nullptr);
  EXPECT_STREQ(corvane::emph_kind_for_type("ignore")->opening, "{");
  EXPECT_STREQ(corvane::emph_kind_for_type("ignore")->closing, "}");

  const std::string card = "cats>wild cats#12, 15";
  EXPECT_FALSE(corvane::emph_refused(card, "wild", 5, *bold));
  EXPECT_TRUE(corvane::emph_refused(card, "cats>wild", 0, *bold));
  EXPECT_TRUE(corvane::emph_refused(card, "s#1", 13, *bold));
  EXPECT_FALSE(corvane::emph_refused(card, "12", 15, *bold));
  EXPECT_TRUE(corvane::emph_refused(card, "12", 15, *small));
  EXPECT_TRUE(corvane::emph_refused(card, "12, 15", 15, *bold));
  // At the very column of the "#" the position still belongs to the headings.
  EXPECT_FALSE(corvane::emph_refused(card, "", 14, *small));
  EXPECT_TRUE(corvane::emph_refused(card, "", 15, *small));
}

TEST_F(Typing, HideIsControlHOrCommandU) {
  corvane::platform = "linux";
  EXPECT_STREQ(corvane::emph_kind_for_keysym("h")->type, "hide");
  EXPECT_EQ(corvane::emph_kind_for_keysym("u"), nullptr);
  EXPECT_EQ(corvane::emph_kind_for_keysym("B"), nullptr);
  corvane::platform = "darwin";
  EXPECT_STREQ(corvane::emph_kind_for_keysym("u")->type, "hide");
  EXPECT_EQ(corvane::emph_kind_for_keysym("h"), nullptr);
}

TEST(Collapse, OneCardKeepsItsFirstHeadingAndItsTail) {
  struct Case {
    const char* line;
    std::optional<std::string> collapsed;
  } cases[] = {
      {"main>sub>subsub#12, 15", "main#12, 15"},
      {"main>sub<<Other", "main<<Other"},
      {"main>sub<Other", "main<Other"},
      {"main>sub=Other", "main=Other"},
      {"#main>sub#4", "#main#4"},
      {"main>#12", "main#12"},
      {"main>sub#", "main#"},
      {" Main >sub+x", " Main +x"},
      // The cut is at the card's own separator, not at a later one in its target.
      {"languages>compiled=C++", "languages=C++"},
      {"site>page#http://a.com/?q=1+2", "site#http://a.com/?q=1+2"},
      {"a>b<<c+d", "a<<c+d"},
      {"main#12", std::nullopt},
      {">sub#12", std::nullopt},
      {"main>sub", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(corvane::collapse_line(c.line), c.collapsed) << c.line;
}

TEST(Collapse, AllLikeThisRewritesOnlyCardsWithThatHeadingAndALocatorOrAlso) {
  EXPECT_EQ(corvane::collapse_heading("Main>a#3"), "Main");
  EXPECT_EQ(corvane::collapse_heading("  Main >a#3"), "  Main ");
  EXPECT_EQ(corvane::collapse_heading("#main>sub#1"), "#main");
  EXPECT_EQ(corvane::collapse_heading(""), std::nullopt);
  EXPECT_EQ(corvane::collapse_heading("main"), std::nullopt);

  const std::vector<std::string> lines = {"Main >b#5",    "main>c#6", "Mainframe>d#7",
                                          "Main>e=Other", "Main>f<Other", "Main>#8",
                                          "Main>g",       "",         "Main>a#3",
                                          "Main>h<<See (x)"};
  const auto rewrites = corvane::collapse_all_lines(lines, "Main");
  ASSERT_EQ(rewrites.size(), 3u);
  EXPECT_EQ(rewrites[0].line, 1);
  EXPECT_EQ(rewrites[0].text, "Main#5");
  EXPECT_EQ(rewrites[1].line, 9);
  EXPECT_EQ(rewrites[1].text, "Main#3");
  EXPECT_EQ(rewrites[2].text, "Main<<See (x)");

  // The heading as written on the cursor's line, blanks and all; regular-expression characters
  // in it stand for themselves.
  const auto spaced = corvane::collapse_all_lines({"Main>x#1", "\tMain > y#2"}, "  Main ");
  ASSERT_EQ(spaced.size(), 2u);
  EXPECT_EQ(spaced[1].text, "  Main #2");
  EXPECT_TRUE(corvane::collapse_all_lines({"C++ >x#1", "Cxx>y#2"}, "C++").size() == 1);

  // Separators inside a target neither make a card collapsible nor move the cut.
  const auto targets = corvane::collapse_all_lines(
      {"site>page#http://a.com/?q=1+2", "lang>c=C++", "lang>d<C++ (x)", "lang>e+C#"}, "site");
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].text, "site#http://a.com/?q=1+2");
  const auto refs = corvane::collapse_all_lines({"lang>c=C++", "lang>d<C++ (x)", "lang>e+C#"}, "lang");
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0].line, 3);
  EXPECT_EQ(refs[0].text, "lang+C#");
}

}  // namespace
