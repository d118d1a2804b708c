// The indented and run-in plain-text layouts for small trees with subentries, sub-subentries,
// letter groups and every see-also placement.
#include "export_test_util.h"

namespace corvane::testing {
namespace {

// apples (3) with cooking (12) and storage (15), then bananas (20).
std::vector<Entry> two_level(bool apples_pages = true, const char* apples_also = nullptr) {
  E apples = E("apples").kids({E("apples", "cooking").pages("12"), E("apples", "storage").pages("15")});
  if (apples_pages) apples.pages("3");
  if (apples_also) apples.also(apples_also);
  return {apples, E("bananas").pages("20")};
}

// fruit with apples (3: baked 12, raw 14) and pears (20).
std::vector<Entry> three_level(const char* fruit_pages = nullptr, bool apples_pages = true,
                               const char* fruit_also = nullptr) {
  E apples = E("fruit", "apples").kids(
      {E("fruit", "apples", "baked").pages("12"), E("fruit", "apples", "raw").pages("14")});
  if (apples_pages) apples.pages("3");
  E fruit = E("fruit").kids({apples, E("fruit", "pears").pages("20")});
  if (fruit_pages) fruit.pages(fruit_pages);
  if (fruit_also) fruit.also(fruit_also);
  return {fruit};
}

struct LayoutCase {
  const char* name;
  std::function<void()> settings;
  std::vector<Entry> tree;
  std::string expected;
};

class TextLayouts : public ExportTest {
 protected:
  void run(const std::vector<LayoutCase>& cases,
           std::string (*layout)(const std::vector<Entry>&)) {
    for (const LayoutCase& c : cases) {
      reset();
      if (c.settings) c.settings();
      set_range_seps();
      EXPECT_EQ(layout(c.tree), c.expected) << c.name;
    }
  }
};

TEST_F(TextLayouts, Indented) {
  std::vector<Entry> nested = two_level();
  nested[0].subentries[0].subentries = {E("apples", "cooking", "baked").pages("4")};
  run({
      {"empty", {}, {}, ""},
      {"two levels", {}, two_level(), "apples, 3\n\tcooking, 12\n\tstorage, 15\nbananas, 20\n"},
      {"heading only", {}, two_level(false), "apples\n\tcooking, 12\n\tstorage, 15\nbananas, 20\n"},
      {"sub-subheading", {}, nested,
       "apples, 3\n\tcooking, 12\n\t\tbaked, 4\n\tstorage, 15\nbananas, 20\n"},
      {"double space", [] { double_space = true; }, nested,
       "apples, 3\n\n\tcooking, 12\n\n\t\tbaked, 4\n\n\tstorage, 15\n\nbananas, 20\n\n"},
      {"see only", {}, {E("pippin").see("apples")}, "pippin (see apples)\n"},
      {"tab separator", [] { heading_sep = "tab"; }, {E("bananas").pages("20")}, "bananas\t20\n"},
      {"leader", [] { heading_sep = "leader"; }, {E("bananas").pages("20")},
       "bananas" + std::string(39, '.') + "20\n"},
      {"mark-up", {}, {E("_Nature_").pages("*12*,15-16")}, "Nature, 12, 15\u201316\n"},
  }, text_indented);
}

// A heading too long for the dot leader keeps a blank before its locators in every file that
// lays out leaders in text, while a shorter one keeps its dots.
TEST_F(TextLayouts, LeaderPastTheColumn) {
  heading_sep = "leader";
  const std::string long_heading = "a heading that runs past the forty eight column mark";
  const std::string sub = "a subheading that runs past the leader column";
  const std::vector<Entry> tree = {E(long_heading).pages("33"),
                                   E("fruit").kids({E("fruit", sub).pages("7")}),
                                   E("bananas").pages("20")};
  const std::string dots = std::string(39, '.');
  struct Writer {
    const char* name;
    std::string (*layout)(const std::vector<Entry>&);
    std::string expected;
  };
  const std::vector<Writer> writers = {
      {"text", text_indented,
       long_heading + " 33\nfruit\n\t" + sub + " 7\nbananas" + dots + "20\n"},
      {"plain RTF", rtf_plain_indented,
       long_heading + " 33\\par fruit\\par \\tab " + sub + " 7\\par bananas" + dots + "20\\par "},
  };
  for (const Writer& w : writers) EXPECT_EQ(w.layout(tree), w.expected) << w.name;
}

// Leader lines with Other punctuation ("; " for see, ". " for see also), in each writer that lays
// out leaders in text and in the run-in text: a phrase keeps its mark unless the leader stands
// right before it, and a line with nothing after its heading gets no leader.
TEST_F(TextLayouts, LeaderWithOtherPunctuation) {
  struct Case {
    const char* name;
    const char* also_pos;
    std::vector<Entry> tree;
    std::string text, plain_rtf, runin;  // runin "" where the case is not about run-in
  };
  const auto dots = [](int n) { return std::string(n, '.'); };
  const std::vector<Case> cases = {
      {"see phrase after the leader", "end", {E("Bruins").see("Bears")},
       "Bruins" + dots(33) + "see Bears\n", "Bruins" + dots(33) + "see Bears\\par ",
       "\nBruins, see Bears"},
      {"see also after the heading", "afterheading", {E("Bananas").pages("20").also("Fruit")},
       "Bananas. see also Fruit" + dots(23) + "20\n",
       "Bananas. see also Fruit" + dots(23) + "20\\par ", "\nBananas. see also Fruit, 20"},
      {"see also after the heading, no locators", "afterheading",
       {E("Dates").also("Fruit").kids({E("Dates", "dried").pages("44")})},
       "Dates. see also Fruit\n\tdried" + dots(37) + "44\n",
       "Dates. see also Fruit\\par \\tab dried" + dots(37) + "44\\par ", ""},
      {"see also after the locators", "end", {E("Bananas").pages("20").also("Fruit")},
       "Bananas" + dots(23) + "20. see also Fruit\n",
       "Bananas" + dots(23) + "20. see also Fruit\\par ", "\nBananas, 20. see also Fruit "},
      {"see also after a see phrase", "afterpages", {E("Kiwi").see("Fruit").also("Nuts")},
       "Kiwi" + dots(20) + "see Fruit. see also Nuts\n",
       "Kiwi" + dots(20) + "see Fruit. see also Nuts\\par ", "\nKiwi, see Fruit. see also Nuts"},
      {"see also after the leader", "afterpages", {E("Figs").also("Fruit")},
       "Figs" + dots(30) + "see also Fruit\n", "Figs" + dots(30) + "see also Fruit\\par ",
       "\nFigs, see also Fruit"},
      // Run in, the leader's comma goes only before a phrase placed after the locators.
      {"see also at the end, no locators", "end", {E("Figs").also("Fruit")},
       "Figs" + dots(30) + "see also Fruit\n", "Figs" + dots(30) + "see also Fruit\\par ",
       "\nFigs. see also Fruit "},
      {"sub-subheading, see also at the end", "end",
       {E("Fruit").kids({E("Fruit", "apples").kids(
           {E("Fruit", "apples", "raw").pages("14").also("Salads")})})},
       "Fruit\n\tapples\n\t\traw" + dots(18) + "14. see also Salads\n",
       "Fruit\\par \\tab apples\\par \\tab \\tab raw" + dots(18) + "14. see also Salads\\par ", ""},
  };
  for (const Case& c : cases) {
    reset();
    leader_with_other_marks(c.also_pos);
    EXPECT_EQ(text_indented(c.tree), c.text) << c.name;
    EXPECT_EQ(rtf_plain_indented(c.tree), c.plain_rtf) << c.name;
    if (c.runin.empty()) continue;
    style = "runin";
    EXPECT_EQ(text_runin(c.tree), c.runin) << c.name;
  }
}

// Headings as links: the plain text and the plain RTF have no links, so the target follows its
// heading after the separator a locator gets; the styled RTF writes the heading as the link and
// nothing beside it.
TEST_F(TextLayouts, HeadingLinkTargetsStandApartInTheFilesWithoutLinks) {
  const std::vector<Entry> tree = {E("Introduction").pages("intro.html"),
                                   E("Methods").kids({E("Methods", "sampling").pages("s-2.html")})};
  struct Case {
    const char* name;
    const char* heading_sep;
    std::string text, plain_rtf;
  };
  const std::vector<Case> cases = {
      {"comma", "comma", "Introduction, intro.html\nMethods\n\tsampling, s-2.html\n",
       "Introduction, intro.html\\par Methods\\par \\tab sampling, s-2.html\\par "},
      {"tab", "tab", "Introduction\tintro.html\nMethods\n\tsampling\ts-2.html\n",
       "Introduction\\tab intro.html\\par Methods\\par \\tab sampling\\tab s-2.html\\par "},
      {"leader", "leader",
       "Introduction" + std::string(26, '.') + "intro.html\nMethods\n\tsampling" +
           std::string(28, '.') + "s-2.html\n",
       "Introduction" + std::string(26, '.') + "intro.html\\par Methods\\par \\tab sampling" +
           std::string(28, '.') + "s-2.html\\par "},
  };
  for (const Case& c : cases) {
    reset();
    locator_style = "heading";
    heading_sep = c.heading_sep;
    set_range_seps();
    EXPECT_EQ(text_indented(tree), c.text) << c.name;
    EXPECT_EQ(rtf_plain_indented(tree), c.plain_rtf) << c.name;
    const std::string rtf = rtf_indented({tree[0]});
    EXPECT_TRUE(rtf.ends_with("{\\fldrslt{\\ul\\cf3 Introduction}}}{\\*\\bkmkend Introduction}}\n"))
        << c.name << ": " << rtf;
  }
}

TEST_F(TextLayouts, IndentedSeeAlso) {
  const auto pos = [](const char* p) { return [p] { also_pos = p; }; };
  run({
      {"afterheading", pos("afterheading"), two_level(true, "Pears"),
       "apples (see also Pears), 3\n\tcooking, 12\n\tstorage, 15\nbananas, 20\n"},
      {"afterpages", pos("afterpages"), two_level(true, "Pears"),
       "apples, 3 (see also Pears)\n\tcooking, 12\n\tstorage, 15\nbananas, 20\n"},
      {"subhead", pos("subhead"), two_level(true, "Pears"),
       "apples, 3\n\t(see also Pears)\n\tcooking, 12\n\tstorage, 15\nbananas, 20\n"},
      {"end", pos("end"), two_level(true, "Pears"),
       "apples, 3\n\tcooking, 12\n\tstorage, 15\n\t(see also Pears)\nbananas, 20\n"},
      {"leaf end", pos("end"), {E("bananas").pages("20").also("fruit")},
       "bananas, 20 (see also fruit)\n"},
      {"leaf subhead", pos("subhead"), {E("bananas").pages("20").also("fruit")},
       "bananas, 20 (see also fruit)\n"},
      {"sub with children end", pos("end"), three_level(nullptr, true, nullptr), [] {
         return std::string("fruit\n\tapples, 3\n\t\tbaked, 12\n\t\traw, 14\n\tpears, 20\n");
       }()},
  }, text_indented);
  std::vector<Entry> tree = three_level();
  tree[0].subentries[0].also = "nuts";
  EXPECT_EQ(text_indented(tree),
            "fruit\n\tapples, 3\n\t\tbaked, 12\n\t\traw, 14\n\t\t(see also nuts)\n\tpears, 20\n");
}

TEST_F(TextLayouts, IndentedLetterGroups) {
  const std::vector<Entry> tree = {E("1984").pages("5"), E("apples").pages("3"),
                                   E("avocado").pages("4"), E("bananas").pages("20")};
  secsep = "letter";
  EXPECT_EQ(text_indented(tree),
            "1984, 5\n\n\t\t\tA\n\napples, 3\navocado, 4\n\n\t\t\tB\n\nbananas, 20\n");
  secsep = "line";
  EXPECT_EQ(text_indented(tree), "1984, 5\n\napples, 3\navocado, 4\n\nbananas, 20\n");
  double_space = true;
  EXPECT_EQ(text_indented(tree), "1984, 5\n\n\napples, 3\n\navocado, 4\n\n\nbananas, 20\n\n");
  secsep = "letter";
  EXPECT_EQ(text_indented({E("apples").pages("3"), E("bananas").pages("20")}),
            "\n\t\t\tA\n\napples, 3\n\n\n\t\t\tB\n\nbananas, 20\n\n");
  double_space = false;
  // A key without ASCII letters after the first group stays in the current group.
  EXPECT_EQ(text_indented({E("apples").pages("3"), E("42").pages("1"), E("bananas").pages("2")}),
            "\n\t\t\tA\n\napples, 3\n42, 1\n\n\t\t\tB\n\nbananas, 2\n");
}

// "Use spaces for tab" leaves no tab in the plain text: levels, the tab separator and the
// letter headings take four blanks for each.
TEST_F(TextLayouts, SpacesForTab) {
  std::vector<Entry> nested = two_level();
  nested[0].subentries[0].subentries = {E("apples", "cooking", "baked").pages("4")};
  const auto spaces = [] { spaces_for_tab = true; };
  run({
      {"levels", spaces, nested,
       "apples, 3\n    cooking, 12\n        baked, 4\n    storage, 15\nbananas, 20\n"},
      {"tab separator", [] { spaces_for_tab = true; heading_sep = "tab"; }, nested,
       "apples    3\n    cooking    12\n        baked    4\n    storage    15\nbananas    20\n"},
      {"letters", [] { spaces_for_tab = true; secsep = "letter"; },
       {E("apples").pages("3"), E("bananas").pages("20")},
       "\n            A\n\napples, 3\n\n            B\n\nbananas, 20\n"},
      {"see also apart", [] { spaces_for_tab = true; also_pos = "subhead"; },
       two_level(true, "pears"),
       "apples, 3\n    (see also pears)\n    cooking, 12\n    storage, 15\nbananas, 20\n"},
  }, text_indented);
  run({
      {"three levels", spaces, three_level(),
       "\nfruit\n    apples, 3; baked, 12; raw, 14\n    pears, 20"},
      {"letters", [] { spaces_for_tab = true; secsep = "letter"; },
       {E("apples").pages("3"), E("bananas").pages("20")},
       "\n\n            A\n\napples, 3\n\n            B\n\nbananas, 20"},
  }, text_runin);
}

TEST_F(TextLayouts, RunIn) {
  run({
      {"empty", {}, {}, ""},
      {"two levels", {}, two_level(), "\napples, 3; cooking, 12; storage, 15\nbananas, 20"},
      {"two levels, no locators", {}, two_level(false),
       "\napples: cooking, 12; storage, 15\nbananas, 20"},
      {"three levels", {}, three_level(), "\nfruit\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20"},
      {"three levels, no sub locators", {}, three_level(nullptr, false),
       "\nfruit\n\tapples: baked, 12; raw, 14\n\tpears, 20"},
      {"three levels, main locators", {}, three_level("5"),
       "\nfruit, 5\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20"},
      {"double space", [] { double_space = true; }, three_level(),
       "\n\nfruit\n\n\tapples, 3; baked, 12; raw, 14\n\n\tpears, 20"},
      {"last main with subentries", {}, {two_level()[0]},
       "\napples, 3; cooking, 12; storage, 15"},
      {"tab separator", [] { heading_sep = "tab"; }, {E("bananas").pages("20")}, "\nbananas, 20"},
      {"letters", [] { secsep = "letter"; }, {E("#1").pages("1"), E("apples").pages("3"), E("bananas").pages("20")},
       "\n#1, 1\n\n\t\t\tA\n\napples, 3\n\n\t\t\tB\n\nbananas, 20"},
      {"line", [] { secsep = "line"; }, {E("apples").pages("3"), E("bananas").pages("20")},
       "\n\napples, 3\n\nbananas, 20"},
  }, text_runin);
}

TEST_F(TextLayouts, RunInSeeAlso) {
  const auto pos = [](const char* p) { return [p] { style = "runin"; also_pos = p; }; };
  run({
      {"afterheading", pos("afterheading"), two_level(true, "Pears"),
       "\napples (see also Pears), 3; cooking, 12; storage, 15\nbananas, 20"},
      {"afterpages", pos("afterpages"), two_level(true, "Pears"),
       "\napples, 3 (see also Pears); cooking, 12; storage, 15\nbananas, 20"},
      {"subhead", pos("subhead"), two_level(true, "Pears"),
       "\napples, 3;  (see also Pears); cooking, 12; storage, 15\nbananas, 20"},
      {"end", pos("end"), two_level(true, "Pears"),
       "\napples, 3; cooking, 12; storage, 15 (see also Pears) \nbananas, 20"},
      {"no locators, afterpages", pos("afterpages"), two_level(false, "Pears"),
       "\napples (see also Pears); cooking, 12; storage, 15\nbananas, 20"},
      {"three levels end", pos("end"), three_level(nullptr, true, "Pears"),
       "\nfruit\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20\n\t (see also Pears) "},
      {"three levels subhead", pos("subhead"), three_level(nullptr, true, "Pears"),
       "\nfruit\n (see also Pears); \n\tapples, 3; baked, 12; raw, 14\n\tpears, 20"},
  }, text_runin);
}

// Run-in lines under "leader", whose leader is a comma: a heading without locators keeps it only
// before a phrase of its own that follows it, never before the colon, the semicolon or the end of
// its line.
TEST_F(TextLayouts, RunInLeaderWithoutLocators) {
  struct Case {
    const char* name;
    const char* also_pos;
    std::vector<Entry> tree;
    std::string text, plain_rtf;
  };
  const std::vector<Case> cases = {
      {"two levels", "end", two_level(false), "\napples: cooking, 12; storage, 15\nbananas, 20",
       "\\par\\tab apples: cooking, 12; storage, 15\\par\\tab bananas, 20"},
      {"three levels", "end", three_level(nullptr, false),
       "\nfruit\n\tapples: baked, 12; raw, 14\n\tpears, 20",
       "\\par\\tab fruit: \\par\\tab \\tab apples: baked, 12; raw, 14\\par\\tab \\tab pears, 20"},
      {"see also at the end of the line", "end", {E("zebra").also("Horses")},
       "\nzebra (see also Horses) ", "\\par\\tab zebra (see also Horses) "},
      {"see also at the end of a subheading", "end",
       {E("apples").pages("3").kids(
           {E("apples", "cooking").also("Baking"), E("apples", "storage").pages("15")})},
       "\napples, 3; cooking (see also Baking); storage, 15",
       "\\par\\tab apples, 3; cooking (see also Baking); storage, 15"},
      {"see also after the heading", "afterheading",
       {E("dates").also("Fruit").kids({E("dates", "dried").pages("44")})},
       "\ndates (see also Fruit); dried, 44", "\\par\\tab dates (see also Fruit); dried, 44"},
      // The phrases that the comma introduces keep it.
      {"see phrase", "end", {E("kiwi").see("fruit")}, "\nkiwi,  (see fruit)",
       "\\par\\tab kiwi,  (see fruit)"},
      {"see also after the locators", "afterpages", {E("figs").also("Fruit")},
       "\nfigs,  (see also Fruit)", "\\par\\tab figs,  (see also Fruit)"},
  };
  for (const Case& c : cases) {
    reset();
    style = "runin";
    heading_sep = "leader";
    also_pos = c.also_pos;
    set_range_seps();
    EXPECT_EQ(text_runin(c.tree), c.text) << c.name;
    EXPECT_EQ(rtf_plain_runin(c.tree), c.plain_rtf) << c.name;
  }
}

// A run-in see-also with the Other mark, placed at the end of a heading whose subheadings run on:
// the phrase follows the last of them on the same line and is parted from it by its mark.
TEST_F(TextLayouts, RunInSeeAlsoAtTheEndKeepsItsOtherMark) {
  E apples = E("fruit", "apples").pages("3").also("Pears").kids(
      {E("fruit", "apples", "baked").pages("12"), E("fruit", "apples", "raw").pages("14")});
  const std::vector<Entry> three = {E("fruit").kids({apples, E("fruit", "pears").pages("20")})};
  struct Case {
    const char* name;
    std::vector<Entry> tree;
    std::string text, plain_rtf;
  };
  const std::vector<Case> cases = {
      {"two levels", two_level(true, "Pears"),
       "\napples, 3; cooking, 12; storage, 15; see also Pears \nbananas, 20",
       "\\par\\tab apples, 3; cooking, 12; storage, 15; see also Pears \\par\\tab bananas, 20"},
      {"subheading of three levels", three,
       "\nfruit\n\tapples, 3; baked, 12; raw, 14\t; see also Pears \n\tpears, 20",
       "\\par\\tab fruit: \\par\\tab \\tab apples, 3; baked, 12; raw, 14; see also Pears "
       "\\par\\tab \\tab pears, 20"},
      // A main heading's phrase after subheadings on lines of their own opens a line itself.
      {"main heading of three levels", three_level(nullptr, true, "Pears"),
       "\nfruit\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20\n\tsee also Pears ",
       "\\par\\tab fruit\\par\\tab \\tab apples, 3; baked, 12; raw, 14\\par\\tab \\tab pears, 20"
       "\\par\\tab see also Pears "},
  };
  for (const Case& c : cases) {
    reset();
    style = "runin";
    also_punct = "other";
    also_other = ";";
    set_range_seps();
    EXPECT_EQ(text_runin(c.tree), c.text) << c.name;
    EXPECT_EQ(rtf_plain_runin(c.tree), c.plain_rtf) << c.name;
  }
}

// A run-in see-also placed as a subheading, on a subheading without sub-subheadings, stays with
// its subheading in every run-in file: the next subheading follows the "; " after the phrase.
TEST_F(TextLayouts, RunInSeeAlsoAsASubheadingIsPartedFromTheNextSubheading) {
  const std::vector<Entry> tree = {E("apples").pages("3").kids(
      {E("apples", "cooking").pages("12").also("Baking"), E("apples", "storage").pages("15")})};
  reset();
  style = "runin";
  also_pos = "subhead";
  set_range_seps();
  EXPECT_EQ(text_runin(tree), "\napples, 3; cooking, 12 (see also Baking); storage, 15");
  EXPECT_EQ(rtf_plain_runin(tree),
            "\\par\\tab apples, 3; cooking, 12 (see also Baking); storage, 15");
  EXPECT_NE(rtf_runin(tree).find("Baking); storage, 15"), std::string::npos) << rtf_runin(tree);
}

// The mark of the Other punctuation parts a see-also from the words that it follows on the same
// line, after the last sub-heading as after locators; ahead of the sub-headings the "; " after
// the locators parts it already.
TEST_F(TextLayouts, RunInSeeAlsoKeepsItsMarkAfterTheSubHeadings) {
  const auto other = [](const char* p) {
    return [p] { style = "runin"; also_pos = p; also_punct = "other"; also_other = ";"; };
  };
  run({
      {"other at the end", other("end"), two_level(true, "Pears"),
       "\napples, 3; cooking, 12; storage, 15; see also Pears \nbananas, 20"},
      {"other as a sub-heading", other("subhead"), two_level(true, "Pears"),
       "\napples, 3; see also Pears; cooking, 12; storage, 15\nbananas, 20"},
      {"other at the end, three levels", other("end"), three_level(nullptr, true, "Pears"),
       "\nfruit\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20\n\tsee also Pears "},
  }, text_runin);
}

// A sub-heading's see-also stays with its sub-heading, ahead of the "; " that leads on to the
// next one; the last sub-heading's keeps its place.
TEST_F(TextLayouts, RunInSubHeadingSeeAlsoStaysWithItsSubHeading) {
  const auto pos = [](const char* p) { return [p] { style = "runin"; also_pos = p; }; };
  std::vector<Entry> cooking_also = two_level();
  cooking_also[0].subentries[0].also = "Pans";
  std::vector<Entry> storage_also = two_level();
  storage_also[0].subentries[1].also = "Cellars";
  run({
      {"at the end", pos("end"), cooking_also,
       "\napples, 3; cooking, 12 (see also Pans); storage, 15\nbananas, 20"},
      {"as a sub-heading", pos("subhead"), cooking_also,
       "\napples, 3; cooking, 12 (see also Pans); storage, 15\nbananas, 20"},
      {"other at the end",
       [] { style = "runin"; also_pos = "end"; also_punct = "other"; also_other = ";"; },
       cooking_also, "\napples, 3; cooking, 12; see also Pans; storage, 15\nbananas, 20"},
      {"last sub-heading's at the end", pos("end"), storage_also,
       "\napples, 3; cooking, 12; storage, 15 (see also Cellars) \nbananas, 20"},
  }, text_runin);
}

TEST_F(TextLayouts, RunInSetsTheModeOfEachMainHeading) {
  std::vector<Entry> tree = three_level();
  const std::vector<Entry> two = two_level();
  tree.insert(tree.end(), two.begin(), two.end());
  EXPECT_EQ(text_runin(tree),
            "\nfruit\n\tapples, 3; baked, 12; raw, 14\n\tpears, 20"
            "\napples, 3; cooking, 12; storage, 15\nbananas, 20");
  EXPECT_EQ(num_levels, 2);
}

}  // namespace
}  // namespace corvane::testing
