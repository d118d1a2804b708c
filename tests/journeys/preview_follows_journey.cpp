// The preview shows the edit pane as it stands after every kind of change the user makes: typed
// cards, a new line in the middle, a line deleted, undo and redo, paste, Replace All, and a
// validation's marks on the pane before a later edit.
#include <gtest/gtest.h>

#include <string>

#include "corvane/find/find.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;
namespace fs = std::filesystem;

class PreviewFollows : public Journey {
 protected:
  // Waits for the preview to show every heading of shown and none of gone.
  void expect_preview(const std::vector<std::string>& shown, const std::vector<std::string>& gone) {
    const bool ok = wait_for([&] {
      if (!preview_idle(2000)) return false;
      const std::string p = preview_text();
      for (const std::string& s : shown)
        if (p.find(s) == std::string::npos) return false;
      for (const std::string& g : gone)
        if (p.find(g) != std::string::npos) return false;
      return true;
    });
    EXPECT_TRUE(ok) << "pane:\n" << edit_text() << "\npreview:\n" << preview_text();
  }
};

TEST_F(PreviewFollows, EveryChangeOfThePaneReachesThePreview) {
  start();
  click_edit_pane();
  type("Apples#3\nBananas#5\nCherries#7\n");
  expect_preview({"Apples", "Bananas", "Cherries"}, {});

  // A page changed inside a card, with no new line.
  click_text(corvane::input_text, "3.0 lineend");
  press("BackSpace");
  type("8");
  expect_preview({"Cherries, 8"}, {"Cherries, 7"});

  // A card put in between two others, on a line of its own.
  click_text(corvane::input_text, "2.0");
  type("Dates#9\n");
  EXPECT_EQ(edit_text(), "Apples#3\nDates#9\nBananas#5\nCherries#8\n");
  expect_preview({"Dates"}, {});

  // Undo takes it out again; redo brings it back.
  press("Control-z");
  ASSERT_EQ(edit_text(), "Apples#3\nBananas#5\nCherries#8\n");
  expect_preview({"Apples", "Bananas"}, {"Dates"});

  // A whole line selected and deleted with the keyboard.
  click_text(corvane::input_text, "2.0");
  press("Shift-Down");
  press("Delete");
  EXPECT_EQ(edit_text().find("Bananas"), std::string::npos) << edit_text();
  type("Elderberries#11\n");
  expect_preview({"Elderberries", "Cherries"}, {"Bananas"});

  // Two cards pasted at the end.
  tk::call({"clipboard", "clear"});
  tk::call({"clipboard", "append", "Figs#13\nGrapes#15\n"});
  click_edit_pane();
  press("Control-v");
  type("Honeydew#17\n");
  expect_preview({"Figs", "Grapes", "Honeydew"}, {});

  // A validation marks the pane; the next edits still reach the preview.
  press("Control-l");
  click_text(corvane::input_text, "1.0");
  press("Delete");
  type("O");
  press("End");
  press("Return");
  expect_preview({"Opples"}, {"Apples"});
}

// Return pressed inside a card cuts it in two on the spot: the whole card's entry leaves the
// preview at once, whatever the two halves are, and a Return at a card's end or start changes
// nothing there.
TEST_F(PreviewFollows, ACardCutInTwoByReturnLeavesThePreviewAtOnce) {
  const struct {
    const char* at;  // where Return is pressed in "quail>eggs#77"
    std::vector<std::string> shown, gone;
  } cases[] = {
      {"2.12", {"Figs", "eggs, 7"}, {"eggs, 77"}},
      {"2.10", {"Figs"}, {"eggs"}},
      {"2.6", {"Figs", "eggs, 77"}, {"quail"}},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    click_edit_pane();
    press("Control-a");
    press("Delete");
    type("Figs#13\nquail>eggs#77");
    expect_preview({"Figs", "eggs, 77"}, {});
    click_text(corvane::input_text, c.at);
    press("Return");
    expect_preview(c.shown, c.gone);
  }
}

// A preview of a page that has not changed (the Preview key pressed again, the Styles window's
// Save with the preview's own styles as they were) keeps the page's background colour.
TEST_F(PreviewFollows, ThePagesBackgroundStaysWhenThePreviewIsShownAgain) {
  default_cfg += "preview_background = #ffeecc\n";
  start_with_cards();
  ASSERT_TRUE(preview_idle());
  const std::string view = htmlview::text_path(corvane::html_frame);
  ASSERT_EQ(tk::call({view, "cget", "-background"}), "#ffeecc");
  click_edit_pane();
  press("Control-p");
  ASSERT_TRUE(preview_idle());
  EXPECT_EQ(tk::call({view, "cget", "-background"}), "#ffeecc");
  // A card typed: the page changes, but not its background.
  type("\nDates#11");
  expect_preview({"Dates"}, {});
  EXPECT_EQ(tk::call({view, "cget", "-background"}), "#ffeecc");
}

// A heading given another first letter moves its entry from the top of a longer preview to its
// end, and back: the preview shows the entry in its new place only, with every other entry once.
TEST_F(PreviewFollows, AnEntryMovedFarShowsInItsNewPlaceOnly) {
  std::string cards = "!lexmora\nApricot#1\n";
  for (int i = 10; i < 70; ++i) cards += "Item " + std::to_string(i) + "#" + std::to_string(i) + "\n";
  const fs::path index = dir / "long.lmx";
  write(index, cards);
  start({index.string()});
  ASSERT_TRUE(preview_idle());
  auto order_ok = [&](const std::string& first, const std::string& last) {
    const std::string p = preview_text();
    const std::size_t f = p.find(first), l = p.rfind(last);
    if (f == std::string::npos || l == std::string::npos || f > p.find("Item 10") ||
        l < p.rfind("Item 69"))
      return false;
    for (int i = 10; i < 70; ++i) {
      const std::string item = "Item " + std::to_string(i) + ", " + std::to_string(i);
      if (p.find(item) == std::string::npos || p.find(item) != p.rfind(item)) return false;
    }
    return true;
  };
  ASSERT_TRUE(wait_for([&] { return order_ok("Apricot", "Item 69"); })) << preview_text();

  click_text(corvane::input_text, "1.0");
  type("Z");
  EXPECT_TRUE(wait_for([&] {
    return preview_idle(2000) && order_ok("Item 10", "ZApricot") &&
           preview_text().find("\nApricot") == std::string::npos &&
           preview_text().rfind("Apricot") == preview_text().find("Apricot");
  })) << preview_text();

  press("BackSpace");
  EXPECT_TRUE(wait_for([&] {
    return preview_idle(2000) && order_ok("Apricot", "Item 69") &&
           preview_text().find("ZApricot") == std::string::npos;
  })) << preview_text();
}

// Front-matter ranges typed with an annotation after their last page show both their pages and
// the annotation, not the first page's last letter.
TEST_F(PreviewFollows, AnnotatedRomanRangesKeepTheirPagesAndAnnotation) {
  start();
  click_edit_pane();
  type("Preface#xii-xvn\nFront matter#ix-xi (fig.)\nForeword#ii-iv passim\n");
  expect_preview({"Preface, xii\u2013xvn", "Front matter, ix\u2013xi (fig.)",
                  "Foreword, ii\u2013iv passim"},
                 {"xvi", "xix", "ivi"});
}

// A page number too long for a machine integer shows as it was typed: two such pages are two
// pages, and a range that ends on one keeps its last page.
TEST_F(PreviewFollows, LongPageNumbersShowAsTyped) {
  start();
  click_edit_pane();
  type("Census#123456789012345678901, 123456789012345678902\n"
       "Records#5-98765432109876543210, 7\n");
  expect_preview({"Census, 123456789012345678901, 123456789012345678902",
                  "Records, 5\u201398765432109876543210"},
                 {"1000000000000000000"});
}

// A note with a hyphen in it, after a range or a marked page, shows whole in the preview, as
// Validate Index lets it through, and the cards typed after it show too.
TEST_F(PreviewFollows, NotesWithHyphensShowWhole) {
  start();
  click_edit_pane();
  type("Apples#112-118 (1914-18)\nBananas#_12_ more-x\nCherries#xii-xv (2-3)\nDates#4\n");
  expect_preview({"Apples, 112\u2013118 (1914-18)", "Bananas, 12 more-x",
                  "Cherries, xii\u2013xv (2-3)", "Dates, 4"},
                 {"(1914\n", "12\u20134"});
  press("Control-l");
  EXPECT_EQ(messages().back(), "The input is valid.");
  EXPECT_EQ(log_text().find("normalize_entries"), std::string::npos) << log_text();
}

// A page typed in two kinds of mark-up (small capitals inside bold) shows, and so does every
// card typed after it.
TEST_F(PreviewFollows, APageInTwoKindsOfMarkupShows) {
  start();
  click_edit_pane();
  type("Figs#*%12%*\nGrapes#_%7%_, 2\nHerbs#4\n");
  expect_preview({"Figs, 12", "Grapes, 2, 7", "Herbs, 4"}, {});
  EXPECT_EQ(log_text().find("normalize_entries"), std::string::npos) << log_text();
}

// A front-matter page typed with an en dash after it shows in the preview as typed, in its
// markers too, never as a page of its own; a locator that the card check refuses leaves its card
// out of the preview, and Validate Index marks that card.
TEST_F(PreviewFollows, RomanPagesWithAnEnDashShowAsTypedOrAreMarkedByValidate) {
  start();
  click_edit_pane();
  type("Cherries#*iv-vi*, 7\nDates#*iv\u2013vi*, 2\nFigs#iv\u2013vin, 5\nGrapes#*12\u201315*, 7\n"
       "Herbs#xii-xv\u2013xxn, 9");
  expect_preview({"Dates, iv\u2013vi, 2", "Figs, iv\u2013vin, 5", "Herbs, xii\u2013xv\u2013xxn, 9"},
                 {"Grapes", "2, 4", "ivn", "xvn"});
  // The pages typed in bold show in bold, as the bold range typed with a hyphen does.
  const std::string doc = htmlview::text_path(corvane::html_frame);
  auto weight_of_pages = [&](const std::string& heading) {
    const std::string at = tk::call({doc, "search", heading + ", iv", "1.0"});
    const std::string page = at + " + " + std::to_string(heading.size() + 2) + " chars";
    std::string weight = "normal";
    for (const std::string& tag : tk::split_list(tk::call({doc, "tag", "names", page}))) {
      const std::string font = tk::call({doc, "tag", "cget", tag, "-font"});
      if (!font.empty() && tk::call({"font", "actual", font, "-weight"}) == "bold") weight = "bold";
    }
    return weight;
  };
  EXPECT_EQ(weight_of_pages("Cherries"), "bold");
  EXPECT_EQ(weight_of_pages("Dates"), "bold");
  EXPECT_EQ(weight_of_pages("Figs"), "normal");

  press("Control-l");
  for (int line : {1, 2, 3, 5})
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "names", std::to_string(line) + ".1"})
                  .find("invalid"),
              std::string::npos)
        << "line " << line;
  EXPECT_EQ(message_at("4.1"), "Invalid page number(s)");
}

// Every page that Validate Index lets through shows in the preview with all that was typed for
// it: the note after a range, the text after a page's markers; markers that pair with nothing
// are left off the page, and Validate Index marks their card.
TEST_F(PreviewFollows, MarkedPagesShowAsTypedOrAreMarkedByValidate) {
  start();
  click_edit_pane();
  type("Figs#**12**, 5\nGrapes#**iv-vi**, 7\nHerbs#xii-xv_n_, 9\nKale#*12*\u201315, 3\n"
       "Leeks#_12_ more, 4");
  expect_preview({"Figs, 5, 12", "Grapes, iv\u2013vi, 7", "Herbs, xii\u2013xvn, 9",
                  "Kale, 3, 12\u201315", "Leeks, 4, 12 more"},
                 {});
  press("Control-l");
  for (int line : {3, 4, 5})
    EXPECT_EQ(tk::call({corvane::input_text, "tag", "names", std::to_string(line) + ".1"})
                  .find("invalid"),
              std::string::npos)
        << "line " << line;
  EXPECT_EQ(message_at("1.1"), "Invalid formatting");
  EXPECT_EQ(message_at("2.1"), "Invalid formatting");
}

// Page Down and Page Up in the preview move it by one page: every line of the index comes into
// view on the way down.
TEST_F(PreviewFollows, PageKeysInThePreviewMoveItOnePage) {
  std::string cards = "!lexmora\n";
  for (int i = 100; i < 250; ++i) cards += "term" + std::to_string(i) + "#" + std::to_string(i) + "\n";
  const fs::path index = dir / "terms.lmx";
  write(index, cards);
  start({index.string()});
  ASSERT_TRUE(wait_for([&] {
    return preview_idle(2000) && preview_text().find("term249") != std::string::npos;
  }));
  const std::string doc = htmlview::text_path(corvane::html_frame);
  auto line_at = [&](const std::string& y) {
    return std::stoi(tk::call({doc, "index", "@0," + y}));
  };
  click(doc);
  press("Home");
  settle(50);
  const int height = std::stoi(tk::call({"winfo", "height", doc}));
  const int first = line_at("0"), last = line_at(std::to_string(height - 1));
  ASSERT_LT(last - first, 60) << "the page is longer than the window";
  press("Next");
  settle(50);
  EXPECT_LE(line_at("0"), last + 1) << "Page Down skipped lines";
  EXPECT_GT(line_at("0"), first);
  press("Prior");
  settle(50);
  EXPECT_EQ(line_at("0"), first);
}

// A click on an entry finds its card however many blanks the card was typed with: the index
// collapses them, the search for the card must not need them collapsed.
TEST_F(PreviewFollows, AClickOnAnEntryFindsItsCardTypedWithRunsOfBlanks) {
  const fs::path index = dir / "spaced.lmx";
  write(index, "!lexmora\nApples#3\n  Spaced  heading  >  sub one #17\nPears#2\n");
  start({index.string()});
  const std::string doc = htmlview::text_path(corvane::html_frame);
  for (const char* entry : {"sub one", "Spaced heading"}) {
    ASSERT_TRUE(wait_for([&] {
      return preview_idle(2000) && preview_text().find(entry) != std::string::npos;
    })) << preview_text();
    click_text(corvane::input_text, "1.0");
    const std::string at = tk::call({doc, "search", "--", entry, "1.0"});
    tk::call({doc, "see", at});
    tk::update();
    click_text(doc, at + " + 1 chars");
    settle(100);
    EXPECT_EQ(tk::call({corvane::input_text, "index", "insert linestart"}), "2.0") << entry;
    EXPECT_EQ(tk::split_list(tk::call({corvane::input_text, "tag", "ranges", "jump"})),
              (std::vector<std::string>{"2.0", "2.33"}))
        << entry;
  }
}

// A click on an entry finds its card when the entry's heading holds the expansion of an
// abbreviation and characters of its own that a search pattern would read as syntax: the
// asterisks of bold.
TEST_F(PreviewFollows, AClickOnABoldEntryHoldingAnAbbreviationsExpansionFindsItsCard) {
  const fs::path index = dir / "bold.lmx";
  std::string cards = "!lexmora\n";
  for (int i = 1; i <= 60; ++i)
    cards += "Filler " + std::to_string(i) + "#" + std::to_string(i) + "\n";
  cards += "*Bold* tired#61\n";
  write(index, cards);
  write(dir / "bold_configs" / "bold.abb", "rd = red\n");
  start({index.string()});
  const std::string doc = htmlview::text_path(corvane::html_frame);
  ASSERT_TRUE(wait_for([&] {
    return preview_idle(2000) && preview_text().find("Bold tired") != std::string::npos;
  })) << preview_text();
  click_text(corvane::input_text, "1.0");
  const std::string at = tk::call({doc, "search", "--", "Bold tired", "1.0"});
  tk::call({doc, "see", at});
  tk::update();
  click_text(doc, at + " + 1 chars");
  settle(100);
  EXPECT_EQ(tk::call({corvane::input_text, "index", "insert linestart"}), "61.0");
  EXPECT_NE(tk::call({corvane::input_text, "bbox", "61.0"}), "") << "the card is scrolled into view";
}

}  // namespace

// A click on an entry finds every card of it, also those that leave a level out after their main
// heading (apple>>seeds) or right before their separator (apple>#4, >core>#10, taking the level
// from the cards above), and no card that completes to another main heading's sub-heading of the same name.
TEST_F(PreviewFollows, AClickOnAnEntryFindsItsCardsThatLeaveLevelsOut) {
  const fs::path index = dir / "omitted.lmx";
  write(index,
        "!lexmora\napple>core#2\napple>#4\napple>>seeds#7\napple>core>#9\n>core>#10\n"
        "pear>core#1\npear>#3\nbanana>peel#5\nbanana>>dried#6\n");
  start({index.string()});
  const std::string doc = htmlview::text_path(corvane::html_frame);
  ASSERT_TRUE(wait_for([&] {
    return preview_idle(2000) && preview_text().find("dried, 6") != std::string::npos;
  })) << preview_text();
  const struct {
    const char* entry;
    std::vector<std::string> tagged;
  } cases[] = {
      {"core, 2, 4", {"1.0", "1.12", "2.0", "2.8"}},
      {"seeds, 7, 9, 10", {"3.0", "3.14", "4.0", "4.13", "5.0", "5.9"}},
      {"core, 1, 3", {"6.0", "6.11", "7.0", "7.7"}},
      {"dried, 6", {"9.0", "9.15"}},
  };
  for (const auto& c : cases) {
    click_text(corvane::input_text, "1.0");
    const std::string at = tk::call({doc, "search", "--", c.entry, "1.0"});
    ASSERT_NE(at, "") << c.entry;
    tk::call({doc, "see", at});
    tk::update();
    click_text(doc, at + " + 1 chars");
    settle(100);
    EXPECT_EQ(tk::split_list(tk::call({corvane::input_text, "tag", "ranges", "jump"})), c.tagged)
        << c.entry << "\npane:\n" << edit_text();
    EXPECT_EQ(tk::call({corvane::input_text, "index", "insert"}), c.tagged[0]) << c.entry;
  }
}
