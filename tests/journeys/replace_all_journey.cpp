// Replace All from the Find & Replace window: every hit replaced, the cards it does not touch
// keep their marks and their group, the cursor and the preview follow the replacements; and Find
// Next with "Add to group", which makes its group of the text searched for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class ReplaceAllJourney : public Journey {
 protected:
  std::string field(const std::string& name) const {
    return *corvane::find_dlog + ".entry_frame." + name;
  }

  // The Find & Replace window from the Edit menu, filled in as the user types.
  void fill(const std::string& find, const std::string& replace) {
    menu({"Edit", "Find..."});
    ASSERT_TRUE(corvane::find_dlog.has_value());
    EXPECT_EQ(focus(), field("find_frame.find_entry"));
    type(find);
    focus_on(field("replace_frame.replace_entry"));
    type(replace);
  }

  // The Find & Replace window from the Edit menu with "Regular expressions" ticked.
  void open_with_regex() {
    menu({"Edit", "Find..."});
    ASSERT_TRUE(corvane::find_dlog.has_value());
    push(field("check_frame.regex_btn"));
  }

  // An entry's text selected and typed over, as the user would.
  void retype(const std::string& entry, const std::string& text) {
    focus_on(field(entry));
    press("Control-slash");
    type(text);
  }

  bool line_has(int line, const std::string& tag) const {
    const auto names =
        tk::split_list(tk::call({corvane::input_text, "tag", "names", std::to_string(line) + ".0"}));
    return std::find(names.begin(), names.end(), tag) != names.end();
  }
};

TEST_F(ReplaceAllJourney, EveryHitIsReplacedAndUntouchedCardsKeepMarksAndGroup) {
  start();
  click_edit_pane();
  type("Apple>red#3\nLone>one#4\nApple pie#5\nPears#6\nApple>green#7");
  // Lone>one is marked as faulty and put in the group of marked cards.
  press("Control-l");
  ASSERT_TRUE(line_has(2, "invalid"));
  menu({"Groups", "Group on Marks"});
  ASSERT_TRUE(line_has(2, "invalid_xyzzy"));

  fill("Apple", "Quince");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(edit_text(), "Quince>red#3\nLone>one#4\nQuince pie#5\nPears#6\nQuince>green#7");
  EXPECT_TRUE(line_has(2, "invalid"));
  EXPECT_TRUE(line_has(2, "invalid_xyzzy"));
  // The untouched card's mark still tells its fault, and the rewritten cards carry none.
  EXPECT_EQ(corvane::mark_message_at("2.1").value_or(""),
            "Heading \"Lone\" has no pages and a single subheading");
  EXPECT_FALSE(corvane::mark_message_at("1.1"));
  EXPECT_FALSE(corvane::mark_message_at("3.1"));
  // On a touched card the separators keep their colour, moved with the text around them.
  auto tags_at = [](const std::string& index) {
    return tk::split_list(tk::call({corvane::input_text, "tag", "names", index}));
  };
  for (const char* at : {"1.6", "1.10", "5.6"}) {
    const auto names = tags_at(at);
    EXPECT_NE(std::find(names.begin(), names.end(), "syntax"), names.end()) << at;
  }
  const auto plain = tags_at("1.5");
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "syntax"), plain.end());
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "highlight"}), "");
  // The cursor after the last replacement, the preview showing the new headings.
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), "5.6");
  EXPECT_NE(preview_text().find("Quince"), std::string::npos);
  EXPECT_EQ(preview_text().find("Apple"), std::string::npos);
  EXPECT_NE(window_title().find('*'), std::string::npos);

  // One undo takes the whole run back, and the cards keep their mark and group.
  focus_on(corvane::input_text);
  press("Control-z");
  EXPECT_EQ(edit_text(), "Apple>red#3\nLone>one#4\nApple pie#5\nPears#6\nApple>green#7");
  EXPECT_TRUE(line_has(2, "invalid"));
  EXPECT_TRUE(line_has(2, "invalid_xyzzy"));
}

// The preview follows Replace All however the hits lie on their lines: several on one line,
// after a character the widget counts twice, and alone on a line.
TEST_F(ReplaceAllJourney, ThePreviewShowsThePaneAsTheReplacementsLeftIt) {
  start();
  click_edit_pane();
  // The first character is typed as an input method gives an emoji; the search that follows
  // ignores case, as the window starts.
  type("\U0001F600 ab>ab#1\nxab#2\nzz ab#3");
  ASSERT_EQ(edit_text(), "\U0001F600 ab>ab#1\nxab#2\nzz ab#3");
  fill("ab", "Quince");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(edit_text(), "\U0001F600 Quince>Quince#1\nxQuince#2\nzz Quince#3");
  const std::string shown = preview_text();
  for (const char* entry : {"\U0001F600 Quince", "Quince, 1", "xQuince, 2", "zz Quince, 3"})
    EXPECT_NE(shown.find(entry), std::string::npos) << entry << " in " << shown;
  EXPECT_EQ(shown.find("ab"), std::string::npos) << shown;
}

TEST_F(ReplaceAllJourney, RegularExpressionsAndTheCasesAtTheEdges) {
  start();
  click_edit_pane();
  type("Smith, John#1\nbanana#2\nJones, Ann#3");
  open_with_regex();
  struct Case {
    std::string find, replace, text;
  };
  const Case cases[] = {
      // Groups of the pattern in the template; a line's start anchors each hit.
      {"^(\\w+), (\\w+)", "\\2 \\1", "John Smith#1\nbanana#2\nAnn Jones#3"},
      // A replacement that holds the text searched for is not searched again.
      {"a", "aa", "John Smith#1\nbaanaanaa#2\nAnn Jones#3"},
  };
  for (const Case& c : cases) {
    retype("find_frame.find_entry", c.find);
    retype("replace_frame.replace_entry", c.replace);
    push(*corvane::find_dlog + ".button_frame.repl_all_btn");
    ASSERT_TRUE(preview_idle());
    EXPECT_EQ(edit_text(), c.text) << c.find;
  }
  // No hit: the box says so and the text stays.
  const std::size_t before = messages().size();
  retype("find_frame.find_entry", "zzz");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_EQ(messages().size(), before + 1);
  EXPECT_EQ(messages().back(), "No results found.");
  EXPECT_EQ(edit_text(), "John Smith#1\nbaanaanaa#2\nAnn Jones#3");
}

// A pattern that takes line breaks replaces those between the cards, both ways, and never the
// pane's own line break after the last card: no replacement is left stuck onto it.
TEST_F(ReplaceAllJourney, LineBreaksAreReplacedBetweenCardsOnlyBothWays) {
  start();
  click_edit_pane();
  type("Apples#1\nPears#2\nKiwi#99");
  open_with_regex();
  struct Case {
    bool backwards;
    std::string find, replace, text;
  };
  const Case cases[] = {
      {false, "\\n", " ~ ", "Apples#1 ~ Pears#2 ~ Kiwi#99"},
      {true, "\\n", " ~ ", "Apples#1 ~ Pears#2 ~ Kiwi#99"},
      {false, "9\\s", "9;", "Apples#1\nPears#2\nKiwi#99"},
      {true, "\\d\\s", "0 ", "Apples#0 Pears#0 Kiwi#99"},
  };
  bool backwards = false;
  for (const Case& c : cases) {
    while (backwards != c.backwards) {
      push(field("check_frame.bwd_btn"));
      backwards = !backwards;
    }
    retype("find_frame.find_entry", c.find);
    retype("replace_frame.replace_entry", c.replace);
    push(*corvane::find_dlog + ".button_frame.repl_all_btn");
    settle(50);
    ASSERT_TRUE(preview_idle());
    EXPECT_EQ(edit_text(), c.text) << c.find << (c.backwards ? " backwards" : "");
    // Each case starts from the typed cards again: one undo takes a Replace All back.
    if (edit_text() != "Apples#1\nPears#2\nKiwi#99") {
      click_edit_pane();
      press("Control-z");
      ASSERT_EQ(edit_text(), "Apples#1\nPears#2\nKiwi#99");
    }
  }
}

// In a regular-expression Replace Text, \0 is the whole hit, for Replace, Replace/Next and
// Replace All alike: no invisible NUL character goes into the card, nor into the saved file.
TEST_F(ReplaceAllJourney, BackslashZeroInTheReplaceTextIsTheWholeHit) {
  const fs::path path = dir / "names.lmx";
  write(path, "!lexmora\nSmith, John#1\nJones, Ann#2\nSmith, Jo#3\n");
  start({path.string()});
  ASSERT_TRUE(wait_for([&] { return !edit_text().empty(); }, 3000));
  open_with_regex();
  retype("find_frame.find_entry", "Smith|Jones");
  retype("replace_frame.replace_entry", "[\\0]");
  click_text(corvane::input_text, "1.0");
  focus_on(field("find_frame.find_entry"));
  push(*corvane::find_dlog + ".button_frame.find_btn");
  push(*corvane::find_dlog + ".button_frame.replace_btn");
  settle(50);
  EXPECT_EQ(edit_text(), "[Smith], John#1\nJones, Ann#2\nSmith, Jo#3");
  // With no hit marked, Replace/Next only finds; the next press replaces what it found.
  push(*corvane::find_dlog + ".button_frame.next_btn");
  push(*corvane::find_dlog + ".button_frame.next_btn");
  settle(50);
  EXPECT_EQ(edit_text(), "[Smith], John#1\n[Jones], Ann#2\nSmith, Jo#3");
  retype("find_frame.find_entry", "(\\w+), (\\w+)#");
  retype("replace_frame.replace_entry", "\\2 \\0");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(edit_text(), "[Smith], John#1\n[Jones], Ann#2\nJo Smith, Jo#3");
  click_text(corvane::input_text, "1.0");
  press("Control-s");
  settle(200);
  EXPECT_EQ(read(path), "!lexmora\n[Smith], John#1\n[Jones], Ann#2\nJo Smith, Jo#3\n");
}

// A Replace, and the replacement of a Replace/Next, is one step of the undo history: one Ctrl+Z
// gives the hit back, and Ctrl+Y puts the replacement in again.
TEST_F(ReplaceAllJourney, OneUndoGivesBackTheHitOfAReplace) {
  const char* const buttons[] = {"replace_btn", "next_btn"};
  const std::string typed = "Pears#1\nPlums#2\nPears#3";
  start();
  click_edit_pane();
  type(typed);
  fill("Pears", "Quinces");
  for (const char* button : buttons) {
    click_text(corvane::input_text, "1.0");
    focus_on(field("find_frame.find_entry"));
    push(*corvane::find_dlog + ".button_frame.find_btn");
    push(*corvane::find_dlog + ".button_frame." + button);
    settle(50);
    ASSERT_EQ(edit_text(), "Quinces#1\nPlums#2\nPears#3") << button;
    click_text(corvane::input_text, "2.0");
    press("Control-z");
    settle(50);
    EXPECT_EQ(edit_text(), typed) << button;
    press("Control-y");
    settle(50);
    EXPECT_EQ(edit_text(), "Quinces#1\nPlums#2\nPears#3") << button;
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), typed) << button;
  }
}

// With link locators only a card's first "#" is a separator: a Replace All that takes it out
// leaves the next "#" the card's separator, coloured as one, though the replacement holds none.
TEST_F(ReplaceAllJourney, AHashLeftTheFirstByAReplacementIsColoured) {
  default_cfg += "locator_style = url\n";
  start();
  click_edit_pane();
  type("Site#a.html#part");
  ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), "1.4 1.5");
  fill("Site#", "Site ");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  settle(50);
  ASSERT_EQ(edit_text(), "Site a.html#part");
  EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), "1.11 1.12");
}

// The separators that a replacement writes are coloured as typed ones are, by Replace and by
// Replace All, forwards and backwards.
TEST_F(ReplaceAllJourney, TheSeparatorsOfAReplacementAreColoured) {
  struct Case {
    const char* button;
    bool backwards;
    const char* find;
    const char* replace;
    const char* text;       // the cards after the replacement
    const char* separator;  // where a separator of the replacement stands
  };
  const Case cases[] = {
      {"repl_all_btn", false, "#8", "#18", "Pie#18\nTart#9", "1.3"},
      {"replace_btn", false, "#9", "#19", "Pie#18\nTart#19", "2.4"},
      {"repl_all_btn", true, "Tart", "Tart>jam", "Pie#18\nTart>jam#19", "2.4"},
      {"replace_btn", true, "Pie", "Pie>crust", "Pie>crust#18\nTart>jam#19", "1.3"},
  };
  start();
  click_edit_pane();
  type("Pie#8\nTart#9");
  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  bool backwards = false;
  for (const Case& c : cases) {
    if (c.backwards != backwards) {
      push(field("check_frame.bwd_btn"));
      backwards = c.backwards;
    }
    retype("find_frame.find_entry", c.find);
    retype("replace_frame.replace_entry", c.replace);
    if (std::string(c.button) == "replace_btn")
      push(*corvane::find_dlog + ".button_frame.find_btn");
    push(*corvane::find_dlog + ".button_frame." + c.button);
    settle(50);
    ASSERT_TRUE(preview_idle());
    ASSERT_EQ(edit_text(), c.text) << c.find;
    const auto names =
        tk::split_list(tk::call({corvane::input_text, "tag", "names", c.separator}));
    EXPECT_TRUE(std::find(names.begin(), names.end(), "syntax") != names.end())
        << c.find << ": " << c.separator << " is not coloured";
  }
}

// A word replaced between two separators, a card's subheading, takes none of their colour: only
// the separators stay coloured, after the replacement and after its Undo and Redo.
TEST_F(ReplaceAllJourney, AReplacementBetweenTwoSeparatorsTakesNoneOfTheirColour) {
  struct Case {
    const char* button;
    const char* find;
    const char* replace;
    const char* text;     // the card after the replacement
    const char* colored;  // the separators' colour after it
  };
  const Case cases[] = {
      {"replace_btn", "x", "crust", "Pie>crust#8", "1.3 1.4 1.9 1.10"},
      {"next_btn", "x", "crust", "Pie>crust#8", "1.3 1.4 1.9 1.10"},
      {"repl_all_btn", "x", "crust", "Pie>crust#8", "1.3 1.4 1.9 1.10"},
      {"replace_btn", "x#", "jam>x#", "Pie>jam>x#8", "1.3 1.4 1.7 1.8 1.9 1.10"},
  };
  const std::string typed = "Pie>x#8";
  start();
  click_edit_pane();
  type(typed);
  ASSERT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), "1.3 1.4 1.5 1.6");
  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  for (const Case& c : cases) {
    retype("find_frame.find_entry", c.find);
    retype("replace_frame.replace_entry", c.replace);
    click_text(corvane::input_text, "1.0");
    focus_on(field("find_frame.find_entry"));
    if (std::string(c.button) != "repl_all_btn")
      push(*corvane::find_dlog + ".button_frame.find_btn");
    push(*corvane::find_dlog + ".button_frame." + c.button);
    settle(50);
    ASSERT_EQ(edit_text(), c.text) << c.button;
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), c.colored) << c.button;
    click_edit_pane();
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), typed) << c.button;
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), "1.3 1.4 1.5 1.6")
        << c.button;
    press("Control-y");
    settle(50);
    ASSERT_EQ(edit_text(), c.text) << c.button;
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "ranges", "syntax"}), c.colored) << c.button;
    press("Control-z");
    settle(50);
    ASSERT_EQ(edit_text(), typed) << c.button;
  }
}

// Find Next with a pattern that takes line breaks passes over the pane's own line break after
// the last card, wrapping round to the first hit, both ways; Replace then leaves the last card whole.
TEST_F(ReplaceAllJourney, FindNextAndReplacePassOverThePanesClosingLineBreak) {
  start();
  click_edit_pane();
  type("Apples#1\nPears#2\nKiwi#99");
  open_with_regex();
  retype("find_frame.find_entry", "\\d\\s");
  retype("replace_frame.replace_entry", "0;");
  auto hit = [] { return tk::call({corvane::input_text, "tag", "ranges", "highlight"}); };
  const std::string find = *corvane::find_dlog + ".button_frame.find_btn";
  for (const char* expected : {"1.7 2.0", "2.6 3.0", "1.7 2.0"}) {
    push(find);
    EXPECT_EQ(hit(), expected);
  }
  push(field("check_frame.bwd_btn"));
  click_text(corvane::input_text, "3.end");
  focus_on(field("find_frame.find_entry"));
  for (const char* expected : {"2.6 3.0", "1.7 2.0", "2.6 3.0"}) {
    push(find);
    EXPECT_EQ(hit(), expected);
  }
  push(*corvane::find_dlog + ".button_frame.replace_btn");
  settle(50);
  EXPECT_EQ(edit_text(), "Apples#1\nPears#0;Kiwi#99");
}

// A Replace All that changes entries all through the preview (a word part in every sixth card,
// the cards' headings spread over the alphabet): every entry shows its new heading once, no old
// heading stays, and the preview keeps its lines.
TEST_F(ReplaceAllJourney, ThePreviewFollowsAReplacementInEntriesAllThroughIt) {
  start();
  click_edit_pane();
  auto heading = [](int k, const char* part) {
    return std::string(1, static_cast<char>('a' + k * 7 % 26)) + (k % 6 == 0 ? part : "vat") + " " +
           std::to_string(k);
  };
  std::string cards;
  for (int k = 1; k <= 90; ++k)
    cards += heading(k, "ver") + ">sub" + std::to_string(k) + "#" + std::to_string(k) + "\n";
  cards.pop_back();
  type(cards);
  ASSERT_TRUE(preview_idle());
  const std::string before = preview_text();
  fill("er", "ER");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  const std::string shown = preview_text();
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = shown.find(what); at != std::string::npos; at = shown.find(what, at + 1))
      ++n;
    return n;
  };
  for (int k = 1; k <= 90; ++k)
    EXPECT_EQ(count(heading(k, "vER") + "\n"), 1) << k << " in " << shown;
  EXPECT_EQ(count("ver"), 0) << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), std::count(before.begin(), before.end(), '\n'));
  // Each heading is in one style, the replaced characters as the others.
  const std::string w = htmlview::text_path(corvane::html_frame);
  auto styles = [&](const std::string& index) {
    std::vector<std::string> t = tk::split_list(tk::call({w, "tag", "names", index}));
    std::erase_if(t, [](const std::string& n) { return n.rfind("hv", 0) != 0; });
    return t;
  };
  for (int k = 1; k <= 90; ++k) {
    const std::string h = heading(k, "vER");
    const std::string at = tk::call({w, "search", "-regexp", "--", "^" + h + "$", "1.0"});
    ASSERT_FALSE(at.empty()) << h;
    const std::string line = at.substr(0, at.find('.'));
    const std::vector<std::string> heading_style = styles(at);
    EXPECT_FALSE(heading_style.empty()) << h;
    for (std::size_t c = 1; c < h.size(); ++c)
      EXPECT_EQ(styles(line + "." + std::to_string(c)), heading_style) << h << " at " << c;
  }
}

// A Replace All with thousands of hits, forwards and backwards, in an index opened from its file:
// the pane holds every replacement, and the preview shows what a fresh render of the pane shows,
// with hits several to a line and after a character the widget counts twice.
TEST_F(ReplaceAllJourney, ThousandsOfHitsLeaveThePreviewAFreshRenderGives) {
  start();
  std::string cards;
  for (int k = 0; k < 1500; ++k)
    cards += (k % 5 == 0 ? "\U0001F600 ab" : "ab") + std::to_string(k) + ">sub ab#" +
             std::to_string(k % 300 + 1) + "\n";
  const fs::path file = dir / "book.lmx";
  write(file, "!lexmora\n" + cards);
  answer("tk_getOpenFile", file.string());
  menu({"File", "Open..."});
  ASSERT_TRUE(preview_idle());
  click_edit_pane();
  cards.pop_back();
  auto replaced = [&](const std::string& to) {
    std::string text = cards;
    for (std::size_t at = text.find("ab"); at != std::string::npos; at = text.find("ab", at + to.size()))
      text.replace(at, 2, to);
    return text;
  };
  auto fresh_render = [&] {
    focus_on(corvane::input_text);
    menu({"View", "Preview"});
    EXPECT_TRUE(preview_idle());
    return preview_text();
  };

  fill("ab", "Quince");
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  ASSERT_EQ(edit_text(), replaced("Quince"));
  std::string shown = preview_text();
  EXPECT_NE(shown.find("\U0001F600 Quince5"), std::string::npos);
  EXPECT_EQ(shown.find("ab"), std::string::npos);
  EXPECT_EQ(shown, fresh_render());

  // Backwards, from the end of the pane: "Quince" back to "ab".
  focus_on(field("find_frame.find_entry"));
  press("Control-slash");
  type("Quince");
  focus_on(field("replace_frame.replace_entry"));
  press("Control-slash");
  type("ab");
  push(field("check_frame.bwd_btn"));
  push(*corvane::find_dlog + ".button_frame.repl_all_btn");
  ASSERT_TRUE(preview_idle());
  ASSERT_EQ(edit_text(), cards);
  shown = preview_text();
  EXPECT_EQ(shown.find("Quince"), std::string::npos);
  EXPECT_EQ(shown, fresh_render());
}

// The group Find Next makes is named after the text searched for: a text the groups cannot take
// as a name ("=" splits a stored group line) says so and tags no card with a group no menu lists.
TEST_F(ReplaceAllJourney, FindNextIntoAGroupSaysWhenTheTextCannotNameIt) {
  start();
  click_edit_pane();
  type("see>x=nowhere\nApples#3");
  struct Case {
    std::string find;
    bool made;
  };
  const Case cases[] = {{"x=nowhere", false}, {"Apples", true}};
  menu({"Edit", "Find..."});
  ASSERT_TRUE(corvane::find_dlog.has_value());
  push(field("check_frame.group_btn"));
  for (const Case& c : cases) {
    focus_on(field("find_frame.find_entry"));
    press("Control-slash");
    type(c.find);
    const std::size_t before = messages().size();
    push(*corvane::find_dlog + ".button_frame.find_btn");
    settle(50);
    EXPECT_EQ(corvane::groups.keys.size(), c.made ? 1u : 0u) << c.find;
    if (c.made) {
      EXPECT_EQ(messages().size(), before) << messages().back();
      continue;
    }
    ASSERT_EQ(messages().size(), before + 1) << c.find;
    EXPECT_NE(messages().back().find("cannot contain"), std::string::npos) << messages().back();
    // The hit is marked, and nothing else is laid on the card.
    for (const std::string& tag : tk::split_list(tk::call({corvane::input_text, "tag", "names", "1.4"})))
      EXPECT_TRUE(tag == "highlight" || tag == "sel" || tag == "syntax" || tag.starts_with("created") ||
                  tag.starts_with("modified"))
          << "the card carries the tag " << tag;
  }
}

}  // namespace
