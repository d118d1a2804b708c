// Tagged-text export: the QuarkXPress and InDesign renderers and encoders, the shared phrases,
// the indented and run-in layouts, the documents and their files, and Index-Manager text.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "export_test_util.h"
#include "corvane/export/tagged.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace fs = std::filesystem;

namespace corvane::testing {
namespace {

// Runs small index trees through the writers for the three tagged formats and compares the text
// exactly. The tests climb from single strings, through locators and cross-reference phrases, to
// whole layouts, and then to documents with their style headers and files on disk. Settings are
// globals that the writers read as they run, so a test that changes them in a loop calls reset,
// applies its settings, and calls set_range_seps last where ranges matter. Records are built by
// chaining calls on E, and the layouts write into a TextSink whose text is compared.
class Tagged : public ExportTest {
 protected:
  // set_range_seps derives the range separators from the settings in force, so it runs after the
  // base SetUp and again in tests that change range_sep.
  void SetUp() override {
    ExportTest::SetUp();
    set_range_seps();
  }
};

// Input and expected output for the two renderer tables. Two later tests declare a local Case with
// more fields, which hides this one inside them.
struct Case {
  std::string in, out;
};

TEST_F(Tagged, QuarkRenderer) {
  const std::vector<Case> cases = {
      {"", ""},
      {"a<b", "a<\\<>b"},
      {"x > y", "x <\\>> y"},
      {"a\\b", "a<\\\\>b"},
      {"!12:Smith", "Smith"},
      {"$:Zeta", "Zeta"},
      {"^the ^Hague", "Hague"},
      {"{The} Hague", "The Hague"},
      {"*_Ulysses_*", "<BI>Ulysses<BI>"},
      {"_*Ulysses*_", "<BI>Ulysses<BI>"},
      {"_Hamlet_", "<I>Hamlet<I>"},
      {"*a* and *b*", "<B>a<B> and <B>b<B>"},
      {"%UNESCO% report", "<H>UNESCO<H> report"},
      {"the 'word' here", "the <\\#8216>word<\\#8217> here"},
      {"children's", "children<\\#8217>s"},
      {"the children's parents' books", "the children<\\#8216>s parents<\\#8217> books"},
      {"''", "<\\#8216><\\#8217>"},
      {"__", "__"},
      {"say \"hi\"", "say <\\#8220>hi<\\#8221>"},
      {"O'Brien", "O<\\#8217>Brien"},
      {"Caf\u00e9", "Caf<\\#233>"},
      {"Dvo\u0159\u00e1k", "Dvo<\\#345><\\#225>k"},
      {"\u2013", "<\\#8211>"},
      {"~\x7f", "~\x7f"},
      {"<\\#8216>", "<\\<><\\\\>#8216<\\>>"},
      // "@" opens a style sheet tag, so the text's own "@" is escaped.
      {"@Main:x", "<\\@>Main:x"},
  };
  for (const Case& c : cases) EXPECT_EQ(xtg_decorate(c.in), c.out) << c.in;
  EXPECT_EQ(xtg_decorate(std::nullopt), "");
  EXPECT_EQ(xtg_encode(""), "");
  // A tab inside the text is encoded as well, though it is ASCII; the tab that heading_sep puts
  // between heading and locators is written as it is.
  EXPECT_EQ(xtg_encode_char(U'\t'), "<\\#9>");
  EXPECT_EQ(xtg_encode_char(U'\u00a0'), "<\\#160>");
  EXPECT_EQ(xtg_encode_char(U'\u20ac'), "<\\#8364>");
  EXPECT_EQ(xtg_encode_char(U'\U00010000'), "<\\#65536>");
}

TEST_F(Tagged, InDesignRenderer) {
  const std::vector<Case> cases = {
      {"", ""},
      {"*_Ulysses_*", "<cTypeface:Bold Oblique>Ulysses<cTypeface:>"},
      {"_*Ulysses*_", "<cTypeface:Oblique><cTypeface:Bold>Ulysses<cTypeface:>"},
      {"%UNESCO% report", "<cCase:Small Caps>unesco<cCase:> report"},
      {"the 'word' here", "the <0x2018>word<0x2019> here"},
      {"O'Brien", "O<0x2018>Brien"},
      {"\"", "<0x201c>"},
      {"Caf\u00e9", "Caf<0x00e9>"},
      {"~\x7f", "~\x7f"},
      {"a\tb", "a<0x0009>b"},
      {"a\\b", "a\\\\b"},
      {"!12:Smith", "Smith"},
      {"$:Zeta", "Zeta"},
      {"^the ^Hague", "Hague"},
      {"{The} Hague", "The Hague"},
      // Index text never opens a tag of its own.
      {"<tag>", "\\<tag\\>"},
      // Small caps lower the text but keep the typeface tags InDesign reads.
      {"%*NATO* Report%", "<cCase:Small Caps><cTypeface:Bold>nato<cTypeface:> report<cCase:>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ind_decorate(c.in), c.out) << c.in;
  EXPECT_EQ(ind_decorate(std::nullopt), "");
  EXPECT_EQ(ind_encode_char(U'\u20ac'), "<0x20ac>");
  EXPECT_EQ(ind_encode_char(U'\U00010000'), "<0x10000>");
  // A character beyond U+FFFF keeps its own code point.
  EXPECT_EQ(ind_encode_char(U'\U0001F600'), "<0x1f600>");
}

// One record gives two strings: what stands in the locator position, and the see-also phrase. An
// empty settings function means the defaults.
struct PhraseCase {
  const char* name;
  std::function<void()> settings;
  Entry entry;
  std::string pages, reference;
};

TEST_F(Tagged, QuarkLocatorsAndPhrases) {
  // Its heading does not match that of the records it is attached to. That does no harm, since the
  // phrases depend on whether there are sub-entries, not on what they say.
  const Entry kid = E("x", "y").pages("1");
  // The first blank of a see-also phrase depends on what stands before it. Beside the locators it
  // is " (", but with sub-entries at the end, or after a leader with no locators, the phrase
  // starts without a blank, and the second half then follows its semicolon directly. Setting
  // also_pos to afterpages, or the run-in style, puts the phrase back beside the locators and the
  // blanks return.
  const std::vector<PhraseCase> cases = {
      {"en dash range", {}, E("a").pages("12,15\u201317"), "12, 15<\\#8211>17", ""},
      {"hyphen range", [] { range_sep = "hyphen"; }, E("a").pages("12,15-17"), "12, 15-17", ""},
      {"to range", [] { range_sep = "to"; }, E("a").pages("12,15 to 17"), "12, 15 to 17", ""},
      {"pages win over see", {}, E("a").pages("3").see("Animals"), "3", ""},
      {"see", {}, E("a").see("Animals"), " (<I>see<I> Animals)", ""},
      {"under", {}, E("a").under("Zoos"), " (<I>see under<I> Zoos)", ""},
      {"see and under", {}, E("a").see("Animals").under("Zoos"),
       " (<I>see<I> Animals; <I>see under<I> Zoos)", ""},
      {"space", [] { see_punct = "space"; }, E("a").see("Animals").under("Zoos"),
       " <I>see<I> Animals; <I>see under<I> Zoos", ""},
      {"other", [] { see_punct = "other"; see_other = "."; }, E("a").see("Animals"),
       ". <I>see<I> Animals", ""},
      {"other with leader", [] { see_punct = "other"; see_other = "."; heading_sep = "leader"; },
       E("a").see("Animals"), "<I>see<I> Animals", ""},
      {"upper case, roman", [] { see_cap = "uc"; see_italic = false; }, E("a").see("Animals"),
       " (See Animals)", ""},
      {"see also", {}, E("a").pages("1").also("Birds"), "1", " (<I>see also<I> Birds)"},
      {"see also and under", {}, E("a").pages("1").also("Birds").alsounder("Fish"), "1",
       " (<I>see also<I> Birds; <I>see also under<I> Fish)"},
      {"with sub-entries at the end", {}, E("a").pages("1").also("Birds").alsounder("Fish").kids({kid}),
       "1", "(<I>see also<I> Birds;<I>see also under<I> Fish)"},
      {"with sub-entries after pages", [] { also_pos = "afterpages"; },
       E("a").pages("1").also("Birds").alsounder("Fish").kids({kid}), "1",
       " (<I>see also<I> Birds; <I>see also under<I> Fish)"},
      {"with sub-entries run in", [] { style = "runin"; },
       E("a").pages("1").also("Birds").alsounder("Fish").kids({kid}), "1",
       " (<I>see also<I> Birds; <I>see also under<I> Fish)"},
      {"no pages, leader", [] { heading_sep = "leader"; }, E("a").also("Birds").alsounder("Fish"), "",
       "(<I>see also<I> Birds;<I>see also under<I> Fish)"},
      {"space, upper", [] { also_punct = "space"; also_cap = "uc"; },
       E("a").pages("1").also("Birds").alsounder("Fish"), "1",
       " <I>See also<I> Birds; <I>See also under<I> Fish"},
      {"other", [] { also_punct = "other"; also_other = ";"; },
       E("a").pages("1").also("Birds").alsounder("Fish"), "1",
       "; <I>see also<I> Birds; <I>see also under<I> Fish"},
      {"other with sub-entries", [] { also_punct = "other"; also_other = ";"; },
       E("a").pages("1").also("Birds").alsounder("Fish").kids({kid}), "1",
       "<I>see also<I> Birds;<I>see also under<I> Fish"},
      {"also under alone", {}, E("a").pages("1").alsounder("Fish"), "1",
       " (<I>see also under<I> Fish)"},
      {"target text escaped", {}, E("a").see("<x>"), " (<I>see<I> <\\<>x<\\>>)", ""},
  };
  for (const PhraseCase& c : cases) {
    reset();
    // The rows with {} hold an empty std::function, and calling one would throw.
    if (c.settings) c.settings();
    // Must follow the row's settings: the hyphen and "to" rows change range_sep, and the
    // separators are derived from it here.
    set_range_seps();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(do_pages_xtg(c.entry), c.pages);
    EXPECT_EQ(do_reference_xtg(c.entry), c.reference);
  }
  // The phrase builder returns mark-up, with underscores for italics; do_pages_xtg renders it, as
  // the rows above show. With an under target the parenthesis is left open, and do_under_xtg
  // closes it.
  EXPECT_EQ(do_see_xtg(E("a").see("Animals")), " (_see_ Animals)");
  EXPECT_EQ(do_see_xtg(E("a").see("Animals").under("Zoos")), " (_see_ Animals");
  EXPECT_EQ(do_under_xtg(E("a").see("Animals").under("Zoos")), " _see under_ Zoos)");
  EXPECT_EQ(do_see_xtg(E("a")), "");
}

// Hyphens that are no range stay as typed: a section-page locator with "-" between section and
// page holds the range separator already, a web address or a heading-link target holds no range
// at all, and a note's hyphen is its own.
TEST_F(Tagged, LocatorsKeepTheirOwnHyphens) {
  // One locator string is put through all three writers, so a row shows whether they agree on
  // which hyphens form a range.
  struct HyphenCase {
    const char* name;
    std::function<void()> settings;
    std::string pages, xtg, ind, idxmgr;
  };
  const std::vector<HyphenCase> cases = {
      {"section and page",
       [] { locator_style = "multi"; multi_sep = "-"; input_sep = "other"; input_other = ":"; },
       "2-5\u20133-1,3-12", "2-5<\\#8211>3-1, 3-12", "2-5<0x2013>3-1, 3-12",
       "<idx>2-5\u20133-1</idx> <idx>3-12</idx> "},
      {"web address", [] { locator_style = "url"; }, "https://my-site.example/a-b",
       "https://my-site.example/a-b", "https://my-site.example/a-b",
       "<idx>https://my-site.example/a-b</idx> "},
      {"heading-link target", [] { locator_style = "heading"; }, "part-1.html,part-2.html",
       "part-1.html, part-2.html", "part-1.html, part-2.html",
       "<idx>part-1.html</idx> <idx>part-2.html</idx> "},
      {"page range", {}, "3-5", "3<\\#8211>5", "3<0x2013>5", "<idx>3\u20135</idx> "},
      // A range opens its locator: a hyphen in the note after it is the indexer's text.
      {"note after a range", [] { range_sep = "to"; }, "15 to 17 passim-ish,*30-31*",
       "15 to 17 passim-ish, <B>30 to 31<B>", "15 to 17 passim-ish, <cTypeface:Bold>30 to 31<cTypeface:>",
       "<idx>15 to 17 passim-ish</idx> <idx format='b'>30 to 31</idx> "},
  };
  for (const HyphenCase& c : cases) {
    reset();
    if (c.settings) c.settings();
    set_range_seps();
    SCOPED_TRACE(c.name);
    const Entry e = E("a").pages(c.pages);
    EXPECT_EQ(do_pages_xtg(e), c.xtg);
    EXPECT_EQ(do_pages_ind(e), c.ind);
    // Index-Manager text wraps each locator in an element of its own, followed by a blank, and
    // keeps the en dash as a character where the other two write a code.
    EXPECT_EQ(do_pages_idxmgr(e), c.idxmgr);
  }
}

TEST_F(Tagged, InDesignLocators) {
  range_sep = "to";
  // Needed after each change of range_sep, or the locators would still be joined with the previous
  // separator.
  set_range_seps();
  EXPECT_EQ(do_pages_ind(E("a").pages("12,15-17")), "12, 15 to 17");
  range_sep = "hyphen";
  set_range_seps();
  EXPECT_EQ(do_pages_ind(E("a").pages("12,15-17")), "12, 15-17");
  range_sep = "endash";
  set_range_seps();
  EXPECT_EQ(do_pages_ind(E("a").pages("12,15\u201317")), "12, 15<0x2013>17");
  EXPECT_EQ(do_pages_ind(E("a").see("Animals").under("Zoos")),
            " (<cTypeface:Oblique>see<cTypeface:> Animals; <cTypeface:Oblique>see "
            "under<cTypeface:> Zoos)");
  EXPECT_EQ(do_pages_ind(E("a").under("Zoos")), " (<cTypeface:Oblique>see under<cTypeface:> Zoos)");
  EXPECT_EQ(do_reference_ind(E("a").pages("1").also("Birds")),
            " (<cTypeface:Oblique>see also<cTypeface:> Birds)");
}

// These four run a layout on its own and return the body, without the style header that
// xtg_document and ind_document put in front. They do not set style, so a test whose phrases
// depend on the run-in style sets it itself.
std::string xtg_ind(const std::vector<Entry>& t) { TextSink s; do_xtg_indented(t, s); return s.text; }
std::string ind_ind(const std::vector<Entry>& t) { TextSink s; do_ind_indented(t, s); return s.text; }
std::string xtg_run(const std::vector<Entry>& t) { TextSink s; do_xtg_runin(t, s); return s.text; }
std::string ind_run(const std::vector<Entry>& t) { TextSink s; do_ind_runin(t, s); return s.text; }

TEST_F(Tagged, IndentedWorkedExample) {
  secsep = "letter";
  // The sub-entry repeats its main heading, but just its own level is printed, under the Sub tag.
  const std::vector<Entry> tree = {E("apples").pages("3,5").kids({E("apples", "red").pages("7")}),
                                   E("bananas").pages("9")};
  EXPECT_EQ(xtg_ind(tree), "@Section:A\n@Main:apples, 3, 5\n@Sub:red, 7\n@Section:B\n@Main:bananas, 9\n");
  EXPECT_EQ(ind_ind(tree),
            "<ParaStyle:Section>A\n<ParaStyle:Main>apples, 3, 5\n<ParaStyle:Sub>red, 7\n"
            "<ParaStyle:Section>B\n<ParaStyle:Main>bananas, 9\n");
  // A line break takes the place of the letter paragraph, ahead of the first group too, so the
  // text opens with an empty line.
  secsep = "line";
  EXPECT_EQ(xtg_ind(tree), "\n@Main:apples, 3, 5\n@Sub:red, 7\n\n@Main:bananas, 9\n");
  secsep = "none";
  EXPECT_EQ(xtg_ind(tree), "@Main:apples, 3, 5\n@Sub:red, 7\n@Main:bananas, 9\n");
  EXPECT_EQ(xtg_ind({}), "");
  // The separator goes out as a bare tab, not as a code, because it is layout and not index text.
  heading_sep = "tab";
  EXPECT_EQ(xtg_ind({E("a").pages("1")}), "@Main:a\t1\n");
}

// With headings as links, these files have no link to carry: the target is written after its
// heading as a locator is, not run into it.
TEST_F(Tagged, HeadingLinkTargetsStandApartFromTheirHeadings) {
  locator_style = "heading";
  const std::vector<Entry> tree = {E("Introduction").pages("intro.html")};
  EXPECT_EQ(xtg_ind(tree), "@Main:Introduction, intro.html\n");
  EXPECT_EQ(ind_ind(tree), "<ParaStyle:Main>Introduction, intro.html\n");
  // The run-in layout puts the line break before each paragraph and not after it, so its text
  // opens with a break and ends without one.
  style = "runin";
  EXPECT_EQ(xtg_run(tree), "\n@Main:Introduction, intro.html");
}

// The leader of both formats is the plain-text one: a heading past its column keeps a blank
// before its locators, a shorter one its dots.
TEST_F(Tagged, IndentedLeaderPastTheColumn) {
  heading_sep = "leader";
  const std::string long_heading = "a heading that runs past the forty eight column mark";
  const std::vector<Entry> tree = {E(long_heading).pages("33"), E("bananas").pages("20")};
  // The dots fill the line to 48 characters: 7 for "bananas", 39 dots and 2 for "20". The long
  // heading has 52 characters, so no dots are left for it and one blank stands in.
  const std::string dots = std::string(39, '.');
  EXPECT_EQ(xtg_ind(tree), "@Main:" + long_heading + " 33\n@Main:bananas" + dots + "20\n");
  EXPECT_EQ(ind_ind(tree),
            "<ParaStyle:Main>" + long_heading + " 33\n<ParaStyle:Main>bananas" + dots + "20\n");
}

TEST_F(Tagged, IndentedSeeAlsoPlacement) {
  const std::vector<Entry> tree = {
      E("apples").pages("3").also("fruit").kids({E("apples", "red").pages("7")}),
      E("bananas").pages("9")};
  // The same phrase in its two forms: with a leading blank where it follows a heading or locators
  // on the same line, and without one where it opens a line of its own.
  const std::string F = " (<I>see also<I> fruit)";
  const std::string Fk = "(<I>see also<I> fruit)";  // with sub-entries, not beside the pages
  // A position that is not one of the four known names leaves the phrase out altogether, as the
  // last row shows.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"afterheading", "@Main:apples" + F + ", 3\n@Sub:red, 7\n@Main:bananas, 9\n"},
      {"afterpages", "@Main:apples, 3" + F + "\n@Sub:red, 7\n@Main:bananas, 9\n"},
      {"subhead", "@Main:apples, 3\n" + Fk + "\n@Sub:red, 7\n@Main:bananas, 9\n"},
      {"end", "@Main:apples, 3\n@Sub:red, 7\n" + Fk + "\n@Main:bananas, 9\n"},
      {"elsewhere", "@Main:apples, 3\n@Sub:red, 7\n@Main:bananas, 9\n"},
  };
  for (const auto& [pos, out] : cases) {
    also_pos = pos;
    EXPECT_EQ(xtg_ind(tree), out) << pos;
  }
  // Without sub-entries there is nothing to stand after, so "end" keeps the phrase on the
  // heading's line, with its leading blank.
  also_pos = "end";
  EXPECT_EQ(xtg_ind({E("nuts").pages("4").also("fruit")}), "@Main:nuts, 4" + F + "\n");
}

// Leader lines with Other punctuation ("; " for see, ". " for see also), as in the plain text: a
// phrase keeps its mark unless the leader stands right before it.
TEST_F(Tagged, LeaderWithOtherPunctuation) {
  struct Case {
    const char* name;
    const char* also_pos;
    std::vector<Entry> tree;
    std::string xtg, ind;
  };
  // Dots are worked out from the visible text, without the tags, so both formats need the same
  // number. For Bruins that is 6 + 33 + 9 for "see Bears" = 48. For Kiwi it is 4 + 20 + 24 for
  // "see Fruit. see also Nuts" = 48. The subheading line is four shorter: 5 for "dried" + 37 + 2 =
  // 44.
  const auto dots = [](int n) { return std::string(n, '.'); };
  const std::string see = "<I>see<I>", also = "<I>see also<I>";
  const std::string ind_see = "<cTypeface:Oblique>see<cTypeface:>";
  const std::string ind_also = "<cTypeface:Oblique>see also<cTypeface:>";
  const std::vector<Case> cases = {
      {"see phrase after the leader", "end", {E("Bruins").see("Bears")},
       "@Main:Bruins" + dots(33) + see + " Bears\n",
       "<ParaStyle:Main>Bruins" + dots(33) + ind_see + " Bears\n"},
      {"see also after the heading", "afterheading", {E("Bananas").pages("20").also("Fruit")},
       "@Main:Bananas. " + also + " Fruit" + dots(23) + "20\n",
       "<ParaStyle:Main>Bananas. " + ind_also + " Fruit" + dots(23) + "20\n"},
      {"see also after the heading, no locators", "afterheading",
       {E("Dates").also("Fruit").kids({E("Dates", "dried").pages("44")})},
       "@Main:Dates. " + also + " Fruit\n@Sub:dried" + dots(37) + "44\n",
       "<ParaStyle:Main>Dates. " + ind_also + " Fruit\n<ParaStyle:Sub>dried" + dots(37) + "44\n"},
      {"see also after the locators", "end", {E("Bananas").pages("20").also("Fruit")},
       "@Main:Bananas" + dots(23) + "20. " + also + " Fruit\n",
       "<ParaStyle:Main>Bananas" + dots(23) + "20. " + ind_also + " Fruit\n"},
      {"see also after a see phrase", "afterpages", {E("Kiwi").see("Fruit").also("Nuts")},
       "@Main:Kiwi" + dots(20) + see + " Fruit. " + also + " Nuts\n",
       "<ParaStyle:Main>Kiwi" + dots(20) + ind_see + " Fruit. " + ind_also + " Nuts\n"},
      {"see also after the leader", "afterpages", {E("Figs").also("Fruit")},
       "@Main:Figs" + dots(30) + also + " Fruit\n",
       "<ParaStyle:Main>Figs" + dots(30) + ind_also + " Fruit\n"},
  };
  for (const Case& c : cases) {
    reset();
    // Has to follow reset, which would otherwise wipe out the leader and the punctuation it sets.
    leader_with_other_marks(c.also_pos);
    EXPECT_EQ(xtg_ind(c.tree), c.xtg) << c.name;
    EXPECT_EQ(ind_ind(c.tree), c.ind) << c.name;
  }
  // Run in, a phrase after the locators keeps its mark too.
  reset();
  leader_with_other_marks("end");
  // The run-in layout draws no leader: with the same settings the locators follow a comma and a
  // blank.
  style = "runin";
  EXPECT_EQ(xtg_run({E("Bananas").pages("20").also("Fruit")}),
            "\n@Main:Bananas, 20. " + also + " Fruit ");
}

TEST_F(Tagged, IndentedLetterGroups) {
  secsep = "letter";
  std::vector<Entry> tree;
  // The entries are in sorted order already, and the layout opens a letter group when the letter
  // changes from one entry to the next. "#hash" and "3D" have no letter and come out ahead of the
  // first group with no section line; "avocado" shares the group that "apple" opened.
  for (const char* m : {"#hash", "3D", "apple", "avocado", "banana"}) tree.push_back(E(m).pages("1"));
  EXPECT_EQ(xtg_ind(tree), "@Main:#hash, 1\n@Main:3D, 1\n@Section:A\n@Main:apple, 1\n"
                           "@Main:avocado, 1\n@Section:B\n@Main:banana, 1\n");
  // A key led by a quote and a letter opens that letter's group.
  EXPECT_EQ(xtg_ind({E("'Tis").pages("1")}), "@Section:T\n@Main:<\\#8217>Tis, 1\n");
}

TEST_F(Tagged, RuninWorkedExample) {
  secsep = "letter";
  // Built from the innermost record outwards, because each kids call takes copies: a sub-entry
  // changed later would not change in its parent.
  const Entry dark = E("apples", "red", "dark").pages("8");
  const Entry red = E("apples", "red").pages("7").kids({dark});
  const Entry green = E("apples", "green").pages("9");
  const std::vector<Entry> tree = {E("apples").pages("3,5").kids({red, green}), E("bananas").pages("12")};
  // With sub-subheadings in the tree, each subheading gets a Sub paragraph of its own and the
  // sub-subheadings run on inside it after a semicolon.
  EXPECT_EQ(xtg_run(tree), "\n@Section:A\n@Main:apples, 3, 5\n@Sub:red, 7; dark, 8\n@Sub:green, 9"
                           "\n@Section:B\n@Main:bananas, 12");
  // The three-level form above was chosen from the tree; the layout must leave the num_levels
  // setting as it found it.
  EXPECT_EQ(num_levels, 2);
  EXPECT_EQ(ind_run(tree),
            "\n<ParaStyle:Section>A\n<ParaStyle:Main>apples, 3, 5\n<ParaStyle:Sub>red, 7; dark, 8"
            "\n<ParaStyle:Sub>green, 9\n<ParaStyle:Section>B\n<ParaStyle:Main>bananas, 12");
  secsep = "line";
  // One break ends the line before and one makes the blank line, so a single entry opens with two.
  EXPECT_EQ(xtg_run({E("bananas").pages("12")}), "\n\n@Main:bananas, 12");
  secsep = "none";
  EXPECT_EQ(xtg_run({}), "");

  // Without its sub-subheading, so that the tree has two levels and the subheadings run on in the
  // Main paragraph.
  const Entry red2 = E("apples", "red").pages("7");
  struct Variation {
    const char* name;
    std::vector<Entry> tree;
    std::string out;
  };
  // The mark before the first run-in item depends on the locators: a semicolon follows locators,
  // and a colon replaces the heading separator where there are none. That holds at the sub level
  // too, as in "red: dark, 8".
  const std::vector<Variation> variations = {
      {"two levels", {E("apples").pages("3,5").kids({red2, green})}, "\n@Main:apples, 3, 5; red, 7; green, 9"},
      {"two levels, no locators", {E("apples").kids({red2, green})}, "\n@Main:apples: red, 7; green, 9"},
      {"red without locators", {E("apples").pages("3,5").kids({E("apples", "red").kids({dark}), green})},
       "\n@Main:apples, 3, 5\n@Sub:red: dark, 8\n@Sub:green, 9"},
      // The leader's comma has nothing to introduce before the colon.
      {"leader without locators", {E("apples").kids({red2, green})}, "\n@Main:apples: red, 7; green, 9"},
  };
  for (const Variation& v : variations) {
    // The setting is picked by the row's name, so renaming the leader row without changing this
    // line would test the comma twice.
    heading_sep = std::string(v.name) == "leader without locators" ? "leader" : "comma";
    EXPECT_EQ(xtg_run(v.tree), v.out) << v.name;
  }
}

TEST_F(Tagged, RuninSeeAlsoPlacement) {
  // xtg_run calls the layout directly, but the phrase builders read style themselves to choose
  // their spacing.
  style = "runin";  // as when the document writer picks this layout
  const Entry red = E("apples", "red").pages("7");
  const Entry green = E("apples", "green").pages("9");
  const std::vector<Entry> tree = {E("apples").pages("3,5").also("fruit").kids({red, green})};
  const std::string F = " (<I>see also<I> fruit)";
  // The phrase keeps its own leading blank wherever it lands. Under "subhead" it is treated as the
  // first item of the list, so that blank adds to the one after the semicolon; at the end it is
  // followed by one more blank.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"end", "\n@Main:apples, 3, 5; red, 7; green, 9" + F + " "},
      {"afterpages", "\n@Main:apples, 3, 5" + F + "; red, 7; green, 9"},
      {"afterheading", "\n@Main:apples" + F + ", 3, 5; red, 7; green, 9"},
      {"subhead", "\n@Main:apples, 3, 5; " + F + "; red, 7; green, 9"},
      {"elsewhere", "\n@Main:apples, 3, 5; red, 7; green, 9"},
  };
  for (const auto& [pos, out] : cases) {
    also_pos = pos;
    EXPECT_EQ(xtg_run(tree), out) << pos;
  }
  // Three levels under "subhead": F takes a Sub paragraph ahead of the sub paragraphs.
  also_pos = "subhead";
  const Entry dark = E("apples", "red", "dark").pages("8");
  EXPECT_EQ(xtg_run({E("apples").pages("3,5").also("fruit").kids({E("apples", "red").pages("7").kids({dark}), green})}),
            "\n@Main:apples, 3, 5\n@Sub:" + F + "; \n@Sub:red, 7; dark, 8\n@Sub:green, 9");
}

// What a run-in entry's see-also is in both formats: each placement keeps it within a paragraph
// that carries a style, in the order and with the punctuation of the plain-text run-in layout.
TEST_F(Tagged, RuninSeeAlsoKeepsItsParagraph) {
  style = "runin";
  // What differs between the two formats, so that one table of expected texts can serve both.
  struct Tags {
    const char* name;
    std::string (*layout)(const std::vector<Entry>&);
    std::string main, sub, italic_on, italic_off, en_dash;
  };
  const std::vector<Tags> formats = {
      {"QuarkXPress", xtg_run, "@Main:", "@Sub:", "<I>", "<I>", "<\\#8211>"},
      {"InDesign", ind_run, "<ParaStyle:Main>", "<ParaStyle:Sub>", "<cTypeface:Oblique>",
       "<cTypeface:>", "<0x2013>"},
  };
  // Fruit (1): red (8) with dark (10), green (20); see also Apple.
  const auto three_levels = [](const char* dark_pages) {
    const Entry dark = E("Fruit", "red", "dark").pages(dark_pages);
    return std::vector<Entry>{E("Fruit").pages("1").also("Apple").kids(
        {E("Fruit", "red").pages("8").kids({dark}), E("Fruit", "green").pages("20")})};
  };
  const std::vector<Entry> att = {E("AT&T").pages("5,6,7,9").also("Telecom"), E("Bell").pages("2")};
  const std::vector<Entry> red_also = {E("apples").pages("3").kids(
      {E("apples", "red").pages("7").also("fruit"), E("apples", "green").pages("9")})};
  // apples (3): cooking (12), storage (15); bananas (20), with a see-also on one subheading.
  const auto apples = [](std::optional<std::string> cooking, std::optional<std::string> storage) {
    Entry c = E("apples", "cooking").pages("12"), s = E("apples", "storage").pages("15");
    c.also = std::move(cooking);
    s.also = std::move(storage);
    return std::vector<Entry>{E("apples").pages("3").kids({c, s}), E("bananas").pages("20")};
  };
  // Takes the first entry alone, so the expected text ends with the subheadings of "apples".
  const std::vector<Entry> cooking_also = {apples("Baking", std::nullopt)[0]};
  const std::vector<Entry> storage_also = apples(std::nullopt, "Cellars");
  const std::vector<Entry> nuts_also = {E("nuts").pages("4").also("fruit"), E("plums").pages("5")};
  // Fruit (1): red (8) with dark (10) and light (11), green (20).
  const auto fruit = [](E dark, E red) {
    return std::vector<Entry>{E("Fruit").pages("1").kids(
        {red.kids({dark, E("Fruit", "red", "light").pages("11")}),
         E("Fruit", "green").pages("20")})};
  };
  const std::vector<Entry> dark_also =
      fruit(E("Fruit", "red", "dark").pages("10").also("Plums"), E("Fruit", "red").pages("8"));
  const std::vector<Entry> dark_under = fruit(
      E("Fruit", "red", "dark").pages("10").also("Plums").alsounder("Prunes"),
      E("Fruit", "red").pages("8"));
  const std::vector<Entry> red_with_kids_also =
      fruit(E("Fruit", "red", "dark").pages("10"), E("Fruit", "red").pages("8").also("Plums"));
  struct Case {
    const char* name;
    std::function<void()> settings;
    std::vector<Entry> tree;
    // M and S after a line break stand for the format's main and sub tags, "F " for its italic
    // "see also", "\u2013" for its en dash.
    std::string expected;
  };
  // Returns a function that sets the position later, when the row runs. It keeps just the pointer,
  // which is fine for string literals, as they last as long as the program.
  const auto pos = [](const char* p) { return [p] { also_pos = p; }; };
  // Position settings act on the phrase of an entry with items below it. A subheading with nothing
  // below keeps its phrase right after its own locators under both "end" and "subhead". A main
  // heading in a three-level tree gets a Sub paragraph for its phrase, and under "subhead" a
  // subheading's phrase goes ahead of its sub-subheadings.
  const std::vector<Case> cases = {
      {"after the heading", pos("afterheading"), att,
       "\nMAT&T (F Telecom), 5, 6, 7, 9\nMBell, 2"},
      {"after the pages", pos("afterpages"), att, "\nMAT&T, 5, 6, 7, 9 (F Telecom)\nMBell, 2"},
      {"subheading after the pages", pos("afterpages"), red_also,
       "\nMapples, 3; red, 7 (F fruit); green, 9"},
      {"subheading after the heading", pos("afterheading"), red_also,
       "\nMapples, 3; red (F fruit), 7; green, 9"},
      {"three levels after the pages", pos("afterpages"), three_levels("10"),
       "\nMFruit, 1 (F Apple)\nSred, 8; dark, 10\nSgreen, 20"},
      {"three levels at the end", pos("end"), three_levels("10"),
       "\nMFruit, 1\nSred, 8; dark, 10\nSgreen, 20\nS (F Apple) "},
      {"three levels at the end, other punctuation",
       [] { also_punct = "other"; also_other = ";"; }, three_levels("10-15"),
       "\nMFruit, 1\nSred, 8; dark, 10\u201315\nSgreen, 20\nSF Apple "},
      {"two levels at the end", pos("end"), {E("apples").pages("3").also("fruit").kids(
          {E("apples", "red").pages("7")})},
       "\nMapples, 3; red, 7 (F fruit) "},
      {"two levels as a subheading", pos("subhead"), {E("apples").pages("3").also("fruit").kids(
          {E("apples", "red").pages("7")})},
       "\nMapples, 3;  (F fruit); red, 7"},
      {"three levels as a subheading", pos("subhead"), three_levels("10"),
       "\nMFruit, 1\nS (F Apple); \nSred, 8; dark, 10\nSgreen, 20"},
      {"subheading's at the end", pos("end"), cooking_also,
       "\nMapples, 3; cooking, 12 (F Baking); storage, 15"},
      {"subheading's as a subheading", pos("subhead"), cooking_also,
       "\nMapples, 3; cooking, 12 (F Baking); storage, 15"},
      {"subheading's at the end, other punctuation",
       [] { also_pos = "end"; also_punct = "other"; also_other = ";"; }, cooking_also,
       "\nMapples, 3; cooking, 12; F Baking; storage, 15"},
      {"subheading's as a subheading, other punctuation",
       [] { also_pos = "subhead"; also_punct = "other"; also_other = ";"; }, cooking_also,
       "\nMapples, 3; cooking, 12; F Baking; storage, 15"},
      {"last subheading's as a subheading", pos("subhead"), storage_also,
       "\nMapples, 3; cooking, 12; storage, 15 (F Cellars)\nMbananas, 20"},
      {"main heading's as a subheading, no subheadings", pos("subhead"), nuts_also,
       "\nMnuts, 4 (F fruit)\nMplums, 5"},
      {"sub-subheading's at the end", pos("end"), dark_also,
       "\nMFruit, 1\nSred, 8; dark, 10 (F Plums); light, 11\nSgreen, 20"},
      {"sub-subheading's as a subheading, see also under", pos("subhead"), dark_under,
       "\nMFruit, 1\nSred, 8; dark, 10 (F Plums; U Prunes); light, 11\nSgreen, 20"},
      {"subheading with sub-subheadings, as a subheading", pos("subhead"), red_with_kids_also,
       "\nMFruit, 1\nSred, 8;  (F Plums); dark, 10; light, 11\nSgreen, 20"},
  };
  for (const Tags& t : formats) {
    for (const Case& c : cases) {
      reset();
      // Comes after reset, which clears it, and before the row's settings, which may change
      // anything but are not expected to repeat the style.
      style = "runin";
      if (c.settings) c.settings();
      set_range_seps();
      std::string expected = c.expected;
      // The tags are put in before the phrases, so "\\nSF Apple" first becomes a Sub paragraph and
      // then its "F " is replaced. A new row must not use a heading in which "F " or "U " occurs
      // as ordinary text, since that would be replaced as well.
      expected = text::replace_all(expected, "\nM", "\n" + t.main);
      expected = text::replace_all(expected, "\nS", "\n" + t.sub);
      expected = text::replace_all(expected, "F ", t.italic_on + "see also" + t.italic_off + " ");
      expected = text::replace_all(expected, "U ",
                                   t.italic_on + "see also under" + t.italic_off + " ");
      expected = text::replace_all(expected, "\u2013", t.en_dash);
      const std::string written = t.layout(c.tree);
      EXPECT_EQ(written, expected) << t.name << ": " << c.name;
      // Every line of the body opens with a paragraph tag.
      for (const std::string& line : text::split(written.substr(1), "\n"))
        EXPECT_TRUE(text::starts_with(line, t.main) || text::starts_with(line, t.sub))
            << t.name << ": " << c.name << ": " << line;
      // Without its tags and italics the file reads as the plain-text file of the same cards,
      // apart from the tabs that stand for the Sub paragraphs there.
      if (t.layout == xtg_run && c.expected.find('\u2013') == std::string::npos) {
        std::string words = text::replace_all(written, "\n" + t.main, "\n");
        words = text::replace_all(words, "\n" + t.sub, "\n");
        words = text::replace_all(words, t.italic_on, "");
        TextSink plain;
        do_text_runin(c.tree, plain);
        // Tabs are removed from the plain side, since the tagged side shows the subheading level
        // by its tag, which was removed above.
        EXPECT_EQ(words, text::replace_all(plain.text, "\t", "")) << c.name;
      }
    }
  }
}

// ---- Documents and files ----------------------------------------------------------------------

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TaggedFiles : public Tagged {
 protected:
  fs::path dir;
  void SetUp() override {
    Tagged::SetUp();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("lexmora_tagged_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    appdata = dir.string();
    cur_path = (dir / "Book.lmx").string();
    export_path = dir.string();
    // The writers add their messages to this text, so one left from before would break the exact
    // comparisons.
    final_messages.clear();
  }
  void TearDown() override {
    // The paths are cleared before the folder they point to is removed, and the base fixture is
    // taken down last, in the reverse order of SetUp.
    cur_path.reset();
    export_path.clear();
    final_messages.clear();
    fs::remove_all(dir);
    Tagged::TearDown();
  }
};

TEST_F(TaggedFiles, QuarkDocument) {
  // Defines the four styles whose names the layouts use as paragraph tags; a name changed in one
  // place has to change in the other. The header is written even for an empty index.
  const std::string head =
      "<v4.0><e1>\n"
      "@Main=[S\"\",\"Main\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(45,-45,0,0,0,0,g,\"U.S. English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n"
      "@Sub=[S\"\",\"Sub\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(63,-45,0,0,0,0,g,\"U.S. English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n"
      "@Subsub=[S\"\",\"Subsub\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(81,-45,0,0,0,0,g,\"U.S. English\")*t(468,2,\"2  \")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n"
      "@Section=[S\"\",\"Section\"]<*L*h\"Standard\"*kn0*kt0*ra0*rb0*d0*p(27,-27,0,0,12,0,g,\"U.S. English\")Ps100t0h100z12k0b0c\"Black\"f\"Arial\">\n";
  EXPECT_EQ(xtg_document({}), head);
  const std::vector<Entry> tree = {E("a").pages("1")};
  EXPECT_EQ(xtg_document(tree), head + "@Main:a, 1\n");
  // The document picks the body layout from style, and the header stays the same for both.
  style = "runin";
  EXPECT_EQ(xtg_document(tree), head + "\n@Main:a, 1");

  style = "indented";
  const fs::path p = dir / "Book.xtg";
  do_xtg(tree);
  EXPECT_EQ(read_file(p), head + "@Main:a, 1\n");
  EXPECT_EQ(final_messages, "XTG index written to " + p.string() + "\n");
  // On this platform every line break in the file becomes a carriage return and line feed, in the
  // header as well as the body. The file of the earlier export is replaced, not added to.
  platform = "win32";
  do_xtg({E("b").pages("2")});
  EXPECT_EQ(read_file(p), text::replace_all(head + "@Main:b, 2\n", "\n", "\r\n"));
}

TEST_F(TaggedFiles, InDesignDocument) {
  // The left indent grows by 18 per level, 45, 63 and 81, while the first line is always pulled
  // back by 45. The first lines therefore start at 0, 18 and 36.
  const std::string styles =
      "<Version:5><FeatureSet:InDesign-Roman><ColorTable:=<Black:COLOR:CMYK:Process:0,0,0,1>>\n"
      "<DefineParaStyle:Main=<pHyphenationLadderLimit:0><pLeftIndent:45.0000><pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000><cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n"
      "<DefineParaStyle:Sub=<pHyphenationLadderLimit:0><pLeftIndent:63.0000><pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000><cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n"
      "<DefineParaStyle:Subsub=<pHyphenationLadderLimit:0><pLeftIndent:81.0000><pFirstLineIndent:-45.0000><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:0.0000><cLeading:><pTabRuler:468\\,Right\\,.\\,0\\,\\;><cFont:><cSize:12><pKeepWithNext:1>>\n"
      "<DefineParaStyle:Section=<pHyphenationLadderLimit:0><pLeftIndent:27.0><pFirstLineIndent:-27.0><pHyphenation:0><pHyphenationZone:0.0><pSpaceBefore:12.0000><cFont:><cSize:12><pKeepWithNext:1>>\n";
  const std::vector<Entry> tree = {E("a").pages("1")};
  // The opening line depends on the platform: linux shares the one of win32, darwin has its own,
  // and a platform that is not known gets none, so the text starts with the version line.
  const std::vector<std::pair<std::string, std::string>> platforms = {
      {"linux", "<ASCII-WIN>\n"}, {"win32", "<ASCII-WIN>\n"}, {"darwin", "<ASCII-MAC>\n"}, {"other", ""}};
  for (const auto& [name, first] : platforms) {
    platform = name;
    EXPECT_EQ(ind_document(tree), first + styles + "<ParaStyle:Main>a, 1\n") << name;
  }
  platform = "linux";
  style = "runin";
  EXPECT_EQ(ind_document(tree), "<ASCII-WIN>\n" + styles + "\n<ParaStyle:Main>a, 1");
  style = "indented";
  const fs::path p = dir / "Book_indesign.txt";
  do_ind(tree);
  EXPECT_EQ(read_file(p), "<ASCII-WIN>\n" + styles + "<ParaStyle:Main>a, 1\n");
  EXPECT_EQ(final_messages, "InDesign index written to " + p.string() + "\n");
}

TEST_F(TaggedFiles, IndexManager) {
  // Covers the depth marks, each locator format, both kinds of cross-reference, small caps, and a
  // heading that has no locators.
  const std::vector<Entry> tree = {
      E("Apples").pages("12,*15-17*,_20_").kids(
          {E("Apples", "red").pages("3").kids({E("Apples", "red", "Gala").pages("_*4*_")})}),
      E("Pears").see("Fruit"),
      E("Plums").pages("*12*n").also("Alliances").alsounder("Treaties"),
      E("%NATO%").pages("1"),
      E("O'Brien").kids({E("O'Brien", "Flann").pages("2")}),
  };
  // Each level below the main heading adds an en dash and a blank in front. Bold or italic markers
  // around a whole locator become its format attribute; in "*12*n" they cover just part of it, so
  // the element has no format and the markers vanish. See and see-also phrases go into elements
  // like locators, without italics.
  EXPECT_EQ(idxmgr_document(tree),
            "Apples <idx>12</idx> <idx format='b'>15\u201317</idx> <idx format='i'>20</idx> \n"
            "\u2013 red <idx>3</idx> \n"
            "\u2013 \u2013 Gala <idx format='bi'>4</idx> \n"
            "Pears <idx>see Fruit</idx> \n"
            "Plums <idx>12n</idx> <idx>see also Alliances</idx> <idx>see also Treaties</idx> \n"
            "<s>nato</s> <idx>1</idx> \n"
            "O\u2018Brien \n"
            "\u2013 Flann <idx>2</idx> \n");
  // Section-page locators come joined with ", ": each element holds its locator alone, with its
  // format.
  EXPECT_EQ(do_pages_idxmgr(E("War").pages("*1.12*, _2.3-2.5_, 3.2-4.4")),
            "<idx format='b'>1.12</idx> <idx format='i'>2.3\u20132.5</idx> <idx>3.2\u20134.4</idx> ");
  // The upper-case setting reaches the phrase inside the element too.
  see_cap = "uc";
  EXPECT_EQ(do_pages_idxmgr(E("Pears").see("Fruit")), "<idx>See Fruit</idx> ");
  // The tool takes the text as it stands: nothing is escaped, so it shows "AT&T", not "AT&amp;T".
  EXPECT_EQ(idxmgr_decorate(std::string("AT&T <b> \\x @y@")), "AT&T <b> \\x @y@");
  EXPECT_EQ(do_page_idxmgr("<1>&"), "<idx><1>&</idx> ");
  // Unlike the two tagged formats, nested styles here keep the order of the markers and are closed
  // one by one.
  EXPECT_EQ(idxmgr_decorate(std::string("_*x*_")), "<i><b>x</b></i>");
  EXPECT_EQ(idxmgr_decorate(std::string("*_x_*")), "<b><i>x</i></b>");
  EXPECT_EQ(idxmgr_decorate(std::nullopt), "");

  const fs::path p = dir / "Book_idxmgr.txt";
  EXPECT_EQ(idxmgr_document({}), "");
  style = "runin";  // the one layout serves both styles
  do_idxmgr({E("a").pages("1")});
  EXPECT_EQ(read_file(p), "a <idx>1</idx> \n");
  EXPECT_EQ(final_messages, "Index-Manager index written to " + p.string() + "\n");
}

TEST_F(TaggedFiles, FolderThatCannotBeWrittenAndTheDriver) {
  lg::capture(true);
  lg::clear_captured();
  const std::string good = export_path;
  // This folder is never created, so opening a file in it fails for each writer.
  export_path = (dir / "missing").string();
  const std::vector<Entry> tree = {E("a").pages("1")};
  // A failed export is reported to the user and the log and must not throw, so the writers after
  // it still get their turn.
  EXPECT_NO_THROW(do_xtg(tree));
  EXPECT_NO_THROW(do_ind(tree));
  EXPECT_NO_THROW(do_idxmgr(tree));
  const std::string base = export_path + "/Book";
  const std::string tail = " for writing. Please check if it is open in another application and try again.\n";
  // The messages are added one after another in the order of the calls, each naming the full path
  // of its file.
  EXPECT_EQ(final_messages, "Could not open " + base + ".xtg" + tail + "Could not open " + base +
                                "_indesign.txt" + tail + "Could not open " + base + "_idxmgr.txt" + tail);
  const std::string log = lg::captured();
  for (const char* w : {"do_xtg: error opening file: ", "do_ind: error opening file: ",
                        "do_idxmgr: error opening file: "})
    EXPECT_NE(log.find(w), std::string::npos) << w;
  lg::capture(false);
  // The writers must not create a missing folder themselves.
  EXPECT_FALSE(fs::exists(dir / "missing"));

  export_path = good;
  final_messages.clear();
  register_tagged_writers();
  // The enabled field points at the setting of each format, so this turns off all listed formats,
  // and the next line turns on just the three under test.
  for (const ExportFormat& f : export_formats()) *f.enabled = false;
  export_ind = export_idxmgr = export_quark = true;
  // The messages show the order in which the driver calls the writers: InDesign, Index-Manager,
  // XTG. It does not follow the order of the direct calls above.
  run_export_writers(tree);
  EXPECT_EQ(final_messages, "InDesign index written to " + (dir / "Book_indesign.txt").string() + "\n" +
                                "Index-Manager index written to " + (dir / "Book_idxmgr.txt").string() + "\n" +
                                "XTG index written to " + (dir / "Book.xtg").string() + "\n");
  // Registration is not undone by the fixture, so the three writers are replaced by empty ones for
  // the tests that run later in the same process.
  for (const char* w : {"do_xtg", "do_ind", "do_idxmgr"}) register_export_writer(w, {});
}

}  // namespace
}  // namespace corvane::testing
