// Locator texts and cross-reference phrases (plain text and RTF), heading separators, tab units
// and dot leaders, under the punctuation, capital and italic settings.
#include <functional>

#include "export_test_util.h"
#include "corvane/export/tagged.h"

namespace corvane::testing {
namespace {

// One row of a table. The entry is built together with the table, before any settings of the row
// are applied; fn runs after them, so settings influence only the rendering.
struct PhraseCase {
  const char* name;
  // Left as {} when the defaults are wanted. The settings it changes are globals, so the lambdas
  // need no capture.
  std::function<void()> settings;
  Entry entry;
  // The renderer under test, or a lambda that supplies the further arguments of a function taking
  // more than the entry.
  std::function<std::string(const Entry&)> fn;
  std::string expected;
};

class Phrases : public ExportTest {
 protected:
  // Each row starts from reset, then applies its own settings, then calls set_range_seps, and only
  // then renders. A range_sep assigned after set_range_seps would come too late for the order that
  // these tests rely on.
  void run(const std::vector<PhraseCase>& cases) {
    for (const PhraseCase& c : cases) {
      reset();
      // An empty std::function throws when called, and rows with {} hold just that.
      if (c.settings) c.settings();
      set_range_seps();
      EXPECT_EQ(c.fn(c.entry), c.expected) << c.name;
    }
  }
};

// The dot-leader row in HeadingSeparators counts on these lengths: five characters of heading and
// one of locator leave 48 - 5 - 1 = 42 dots.
const Entry leaf = E("fruit").pages("3");
// Has a subheading but no locator of its own. The subheading is what lets a see-also phrase stand
// apart on its own line. Tests that need a phrase on it work on a copy.
const Entry with_kids = E("fruit").kids({E("fruit", "apples").pages("1")});

// Each comma gains a blank without a look at what follows, so "12, 15" ends up with two. A hyphen
// between pages turns into the current range separator, for roman numbers as well. When multi_sep
// is itself a hyphen, the one in 3-12 belongs to the locator and stays.
TEST_F(Phrases, PlainLocators) {
  // The elided rows show both steps together: 3.12–3.15,4.2 loses the repeated section and gains
  // the blank after the comma. Addresses keep their hyphens and underscores, though a comma still
  // parts two heading targets. An entry with locators prints those and leaves out its see phrase;
  // one with neither gives an empty string.
  run({
      {"commas and ranges", {}, E("a").pages("12,15-17"), do_pages_text, "12, 15\u201317"},
      {"mark-up stripped", {}, E("a").pages("*12*,15"), do_pages_text, "12, 15"},
      {"to", [] { range_sep = "to"; }, E("a").pages("12-15"), do_pages_text, "12 to 15"},
      {"hyphen", [] { range_sep = "hyphen"; }, E("a").pages("12-15"), do_pages_text, "12-15"},
      {"every comma gains a blank", {}, E("a").pages("12, 15"), do_pages_text, "12,  15"},
      // Only the hyphen after a locator's first page joins a range; a note keeps its own.
      {"note hyphen kept", {}, E("a").pages("12 fig-3,15\u201317 passim-ish,ix-xi,19-20n"),
       do_pages_text, "12 fig-3, 15\u201317 passim-ish, ix\u2013xi, 19\u201320n"},
      {"note hyphen kept under to", [] { range_sep = "to"; },
       E("a").pages("12 fig-3,15 to 17 passim-ish,30-31"), do_pages_text,
       "12 fig-3, 15 to 17 passim-ish, 30 to 31"},
      {"elided",
       [] { locator_style = "multi"; multi_sep = "."; },
       E("a").pages("3.12\u20133.15,4.2"), do_pages_text, "3.12\u201315, 4.2"},
      {"section hyphen kept",
       [] { locator_style = "multi"; multi_sep = "-"; },
       E("a").pages("3-12\u20133-15"), do_pages_text, "3-12\u201315"},
      {"section hyphen kept in a page",
       [] { locator_style = "multi"; multi_sep = "-"; input_sep = "other"; input_other = ":"; },
       E("a").pages("2-5\u20133-1,3-12"), do_pages_text, "2-5\u20133-1, 3-12"},
      {"url as typed", [] { locator_style = "url"; },
       E("a").pages("http://my-site.org/a_b_c"), do_pages_text, "http://my-site.org/a_b_c"},
      {"heading hyphen kept", [] { locator_style = "heading"; },
       E("a").pages("http://x-y.org,http://z.org"), do_pages_text, "http://x-y.org, http://z.org"},
      {"locators win over see", {}, E("a").pages("4").see("B"), do_pages_text, "4"},
      {"nothing", {}, E("a"), do_pages_text, ""},
  });
}

// See and see under share one pair of parentheses and are joined by a semicolon, and the capital
// setting applies to both. The phrase brings its own leading blank or punctuation, which is why
// put_heading_sep adds nothing before it in the comma style.
TEST_F(Phrases, PlainSee) {
  // Used with the default parentheses, where the leader takes nothing away from the phrase. With
  // see_punct "other" the leader does drop both the punctuation and the blank, as the row "other
  // with leader" shows.
  const auto leader = [] { heading_sep = "leader"; };
  // do_see_text returns the target with its mark-up, as in "(see _A_)"; do_pages_text strips it,
  // so _Apples_ prints as Apples.
  run({
      {"see", {}, E("a").see("Apples"), do_pages_text, " (see Apples)"},
      {"see and under", {}, E("a").see("Apples").under("Trees"), do_pages_text,
       " (see Apples; see under Trees)"},
      {"under alone", {}, E("a").under("Trees"), do_pages_text, " (see under Trees)"},
      {"uc", [] { see_cap = "uc"; }, E("a").see("Apples").under("Trees"), do_pages_text,
       " (See Apples; See under Trees)"},
      {"space", [] { see_punct = "space"; }, E("a").see("Apples").under("Trees"), do_pages_text,
       " see Apples; see under Trees"},
      {"other", [] { see_punct = "other"; see_other = "."; }, E("a").see("Apples").under("Trees"),
       do_pages_text, ". see Apples; see under Trees"},
      {"other with leader",
       [] { see_punct = "other"; see_other = "."; heading_sep = "leader"; },
       E("a").see("Apples").under("Trees"), do_pages_text, "see Apples; see under Trees"},
      {"see phrase alone", leader, E("a").see("_A_"), do_see_text, " (see _A_)"},
      {"target prefix not printed", {}, E("a").see("!1:Apples"), do_pages_text, " (see Apples)"},
      {"mark-up stripped", {}, E("a").see("_Apples_"), do_pages_text, " (see Apples)"},
  });
}

// The leading blank or punctuation is there only if the phrase continues a line. An entry with
// subheadings puts the phrase on a line of its own by default, so "; see also Pears" shrinks to
// "see also Pears". Run-in style and the position after the pages bring it back onto the line, and
// the blank returns.
TEST_F(Phrases, PlainSeeAlso) {
  // The shared constant is copied, and the fields of the copy are set directly instead of through
  // the chained calls of E.
  Entry kids_also = with_kids;
  kids_also.also = "Pears";
  // Copied after also was set, so this entry carries both phrases.
  Entry kids_both = kids_also;
  kids_both.alsounder = "Trees";
  // Under the leader an entry without locators has its phrase right behind the leader, so the
  // blank is dropped. With a locator in between, the phrase needs its blank again.
  run({
      {"leaf", {}, E("a").also("Pears").alsounder("Trees"), do_reference_text,
       " (see also Pears; see also under Trees)"},
      {"leaf uc", [] { also_cap = "uc"; }, E("a").also("Pears").alsounder("Trees"),
       do_reference_text, " (See also Pears; See also under Trees)"},
      {"children end", {}, kids_also, do_reference_text, "(see also Pears)"},
      {"children both", {}, kids_both, do_reference_text, "(see also Pears; see also under Trees)"},
      {"children afterpages", [] { also_pos = "afterpages"; }, kids_also, do_reference_text,
       " (see also Pears)"},
      {"children runin", [] { style = "runin"; }, kids_also, do_reference_text,
       " (see also Pears)"},
      {"other leaf", [] { also_punct = "other"; also_other = ";"; }, E("a").also("Pears"),
       do_reference_text, "; see also Pears"},
      {"other children end", [] { also_punct = "other"; also_other = ";"; }, kids_also,
       do_reference_text, "see also Pears"},
      {"space leaf", [] { also_punct = "space"; }, E("a").also("Pears"), do_reference_text,
       " see also Pears"},
      {"leader no locators", [] { heading_sep = "leader"; }, E("a").also("Pears"),
       do_reference_text, "(see also Pears)"},
      {"leader with locators", [] { heading_sep = "leader"; }, E("a").pages("3").also("Pears"),
       do_reference_text, " (see also Pears)"},
      // After the heading no leader stands before the phrase.
      {"leader no locators after the heading",
       [] { heading_sep = "leader"; also_pos = "afterheading"; }, E("a").also("Pears"),
       do_reference_text, " (see also Pears)"},
      {"leader see also under after the heading",
       [] { heading_sep = "leader"; also_pos = "afterheading"; }, E("a").alsounder("Trees"),
       do_reference_text, " (see also under Trees)"},
      {"alsounder alone", {}, E("a").alsounder("Trees"), do_reference_text,
       " (see also under Trees)"},
      {"nothing", {}, E("a").pages("3"), do_reference_text, ""},
  });
}

TEST_F(Phrases, RtfLocators) {
  // With the url style each locator gets a link field of its own and the comma stays outside the
  // fields. In the indented heading style the result is empty, while run-in style writes the link
  // here. The plain variant writes no fields, keeps the hyphen as typed even under "to", and sets
  // the see phrase without a character style.
  run({
      {"defaults", {}, E("a").pages("12,15-18,xii"), do_pages_rtf, "12, 15\\endash 18, xii"},
      {"to", [] { range_sep = "to"; }, E("a").pages("12-15"), do_pages_rtf, "12 to 15"},
      {"hyphen", [] { range_sep = "hyphen"; }, E("a").pages("12-15"), do_pages_rtf, "12-15"},
      {"escape sign kept", {}, E("a").pages("12-15\uFF01"), do_pages_rtf, "12\\endash 15\\u-255?"},
      // Only the hyphen after a locator's first page joins a range; a note keeps its own.
      {"note hyphen kept", [] { range_sep = "to"; },
       E("a").pages("\uFF01-2,15 to 17 passim-ish,30-31"), do_pages_rtf,
       "\\u-255?-2, 15 to 17 passim-ish, 30 to 31"},
      {"section hyphen kept",
       [] { locator_style = "multi"; multi_sep = "-"; input_sep = "other"; input_other = ":"; },
       E("a").pages("2-5\u20133-1,3-12"), do_pages_rtf, "2-5\\u8211?3-1, 3-12"},
      {"italic locator", {}, E("a").pages("_12_"), do_pages_rtf, "{\\i 12}"},
      {"locators win", {}, E("a").pages("4").see("B"), do_pages_rtf, "4"},
      {"nothing", {}, E("a"), do_pages_rtf, ""},
      {"url", [] { locator_style = "url"; }, E("a").pages("A,B"), do_pages_rtf,
       "{\\field{\\*\\fldinst HYPERLINK A}{\\fldrslt{\\ul\\cf3 A}}}, "
       "{\\field{\\*\\fldinst HYPERLINK B}{\\fldrslt{\\ul\\cf3 B}}}"},
      {"heading indented", [] { locator_style = "heading"; }, E("a").pages("A"), do_pages_rtf, ""},
      {"heading runin", [] { locator_style = "heading"; style = "runin"; }, E("a").pages("A"),
       do_pages_rtf, "{\\field{\\*\\fldinst HYPERLINK A}{\\fldrslt{\\ul\\cf3 A}}}"},
      {"plain keeps hyphen", [] { range_sep = "to"; }, E("a").pages("12-15"), do_pages_rtf_plain,
       "12-15"},
      {"plain url as text", [] { locator_style = "url"; }, E("a").pages("A,B"),
       do_pages_rtf_plain, "A, B"},
      {"plain see phrases", {}, E("a").see("Caf\u00e9"), do_pages_rtf_plain,
       " (see Caf\\u233?)"},
      {"plain nothing", {}, E("a"), do_pages_rtf_plain, ""},
  });
}

// Web addresses and heading-link targets in each file that writes them as text: the characters
// of the mark-up codes are part of an address, and only the escaping of the format applies.
TEST_F(Phrases, LinkLocatorsAsTyped) {
  // One input and the text expected from each of five writers.
  struct Case {
    const char* name;
    const char* locator_style;
    // The rows are positional, so their strings must keep this order: the input first, then text,
    // plain RTF, xtg, ind and idxmgr.
    std::string pages, text, plain_rtf, xtg, ind, idxmgr;
  };
  const std::vector<Case> cases = {
      {"underscores", "url", "https://example.org/my_page_name.html",
       "https://example.org/my_page_name.html", "https://example.org/my_page_name.html",
       "https://example.org/my_page_name.html", "https://example.org/my_page_name.html",
       "<idx>https://example.org/my_page_name.html</idx> "},
      {"asterisks", "url", "https://example.org/*star*/x.html", "https://example.org/*star*/x.html",
       "https://example.org/*star*/x.html", "https://example.org/*star*/x.html",
       "https://example.org/*star*/x.html", "<idx>https://example.org/*star*/x.html</idx> "},
      {"percent escapes", "url", "https://example.org/%7Eann%20b.html",
       "https://example.org/%7Eann%20b.html", "https://example.org/%7Eann%20b.html",
       "https://example.org/%7Eann%20b.html", "https://example.org/%7Eann%20b.html",
       "<idx>https://example.org/%7Eann%20b.html</idx> "},
      {"quote, braces and carets", "url", "https://example.org/it's/{a}^b^",
       "https://example.org/it's/{a}^b^", "https://example.org/it's/\\{a\\}^b^",
       "https://example.org/it's/{a}^b^", "https://example.org/it's/{a}^b^",
       "<idx>https://example.org/it's/{a}^b^</idx> "},
      {"reserved characters escaped", "url", "https://example.org/a<b>\\caf\u00e9",
       "https://example.org/a<b>\\caf\u00e9", "https://example.org/a<b>\\\\caf\\u233?",
       "https://example.org/a<\\<>b<\\>><\\\\>caf<\\#233>",
       "https://example.org/a\\<b\\>\\\\caf<0x00e9>",
       "<idx>https://example.org/a<b>\\caf\u00e9</idx> "},
      {"heading-link targets", "heading", "part_1.html,part_2.html", "part_1.html, part_2.html",
       "part_1.html, part_2.html", "part_1.html, part_2.html", "part_1.html, part_2.html",
       "<idx>part_1.html</idx> <idx>part_2.html</idx> "},
  };
  for (const Case& c : cases) {
    // This loop does not use run, so it repeats the same order: reset, settings, set_range_seps.
    reset();
    locator_style = c.locator_style;
    set_range_seps();
    // Adds the row's name to a failure of any of the five checks below; it lasts until the end of
    // the loop body.
    SCOPED_TRACE(c.name);
    // One entry serves all five writers, so a difference between their results comes from the
    // format alone.
    const Entry e = E("a").pages(c.pages);
    EXPECT_EQ(do_pages_text(e), c.text);
    EXPECT_EQ(do_pages_rtf_plain(e), c.plain_rtf);
    EXPECT_EQ(do_pages_xtg(e), c.xtg);
    EXPECT_EQ(do_pages_ind(e), c.ind);
    EXPECT_EQ(do_pages_idxmgr(e), c.idxmgr);
  }
}

// Only the words of the phrase are italic, not the target, which is rendered with its own mark-up.
// With the italic setting off the braces stay and just the style codes go.
TEST_F(Phrases, RtfSee) {
  // As in the plain-text test, the subheading makes the phrase stand apart, here without its
  // leading blank.
  Entry kids_also = with_kids;
  kids_also.also = "Dogs";
  run({
      {"see and under", {}, E("a").see("A").under("B"), do_pages_rtf,
       " ({\\cs24 \\i see} A; {\\cs24 \\i see under} B)"},
      {"under alone", {}, E("a").under("B"), do_pages_rtf, " ({\\cs24 \\i see under} B)"},
      {"not italic", [] { see_italic = false; }, E("a").see("A"), do_pages_rtf, " ({see} A)"},
      {"uc", [] { see_cap = "uc"; }, E("a").see("A"), do_pages_rtf, " ({\\cs24 \\i See} A)"},
      {"other leader", [] { see_punct = "other"; see_other = "."; heading_sep = "leader"; },
       E("a").see("A"), do_pages_rtf, "{\\cs24 \\i see} A"},
      {"other", [] { see_punct = "other"; see_other = "."; }, E("a").see("A"), do_pages_rtf,
       ". {\\cs24 \\i see} A"},
      {"other punctuation encoded", [] { see_punct = "other"; see_other = "\u2014"; },
       E("a").see("A"), do_pages_rtf, "\\u8212? {\\cs24 \\i see} A"},
      {"brace punctuation", [] { also_punct = "other"; also_other = "}"; }, E("a").also("A"),
       do_reference_rtf, "\\} {\\cs24 \\i see also} A"},
      {"target rendered", {}, E("a").see("_Nature_"), do_pages_rtf,
       " ({\\cs24 \\i see} {\\i Nature})"},
      {"leaf also", {}, E("a").also("Dogs"), do_reference_rtf, " ({\\cs24 \\i see also} Dogs)"},
      {"set apart", {}, kids_also, do_reference_rtf, "({\\cs24 \\i see also} Dogs)"},
      {"other plain", [] { also_punct = "other"; also_other = "."; also_italic = false; },
       E("a").also("Dogs"), do_reference_rtf, ". {see also} Dogs"},
      {"both", {}, E("a").also("A").alsounder("B"), do_reference_rtf,
       " ({\\cs24 \\i see also} A; {\\cs24 \\i see also under} B)"},
      {"space set apart", [] { also_punct = "space"; }, kids_also, do_reference_rtf,
       "{\\cs24 \\i see also} Dogs"},
      {"runin three levels subhead",
       [] { also_punct = "other"; also_other = "."; style = "runin"; also_pos = "subhead"; num_levels = 3; },
       kids_also, do_reference_rtf, ". {\\cs24 \\i see also} Dogs"},
      {"runin three levels end",
       [] { also_punct = "other"; also_other = "."; style = "runin"; num_levels = 3; },
       kids_also, do_reference_rtf, "{\\cs24 \\i see also} Dogs"},
      {"nothing", {}, E("a").pages("1"), do_reference_rtf, ""},
  });
}

// The order and sort-last prefixes lead each target of a phrase, where the renderers, which drop
// them at the start of a heading, do not look.
TEST_F(Phrases, TargetPrefixesAreNotPrinted) {
  // A semicolon parts the targets inside one string, and each target has its own prefix removed.
  // The number in a prefix may have more than one digit.
  const Entry see = E("a").see("!1:Apples; $:Zeta").under("!12:Trees");
  // Puts a prefixed target in the second phrase too, so both phrases of an entry are covered.
  const Entry also = E("a").also("$:Pears").alsounder("!2:Orchards; !10:Trees");
  // What stands between two targets is kept as typed, whether no blank or two. A prefix sign
  // further inside a target, as in "Costs $:total", is ordinary text. The idxmgr format puts each
  // phrase in its own element and writes "see" and "see also" even for the under forms.
  run({
      {"text see", {}, see, do_pages_text, " (see Apples; Zeta; see under Trees)"},
      {"text see also", {}, also, do_reference_text,
       " (see also Pears; see also under Orchards; Trees)"},
      {"rtf see", {}, see, do_pages_rtf,
       " ({\\cs24 \\i see} Apples; Zeta; {\\cs24 \\i see under} Trees)"},
      {"rtf see also", {}, also, do_reference_rtf,
       " ({\\cs24 \\i see also} Pears; {\\cs24 \\i see also under} Orchards; Trees)"},
      {"plain rtf see", {}, see, do_pages_rtf_plain, " (see Apples; Zeta; see under Trees)"},
      {"quark see", {}, see, do_pages_xtg,
       " (<I>see<I> Apples; Zeta; <I>see under<I> Trees)"},
      {"quark see also", {}, also, do_reference_xtg,
       " (<I>see also<I> Pears; <I>see also under<I> Orchards; Trees)"},
      {"indesign see", {}, see, do_pages_ind,
       " (<cTypeface:Oblique>see<cTypeface:> Apples; Zeta; "
       "<cTypeface:Oblique>see under<cTypeface:> Trees)"},
      {"index-manager see", {}, see, do_pages_idxmgr,
       "<idx>see Apples; Zeta</idx> <idx>see Trees</idx> "},
      {"index-manager see also", {}, also, do_reference_idxmgr,
       "<idx>see also Pears</idx> <idx>see also Orchards; Trees</idx> "},
      {"prefix inside a target printed", {}, E("a").see("Costs $:total"), do_pages_text,
       " (see Costs $:total)"},
      {"targets joined without a blank", {}, E("a").see("!1:Apples;$:Zeta"), do_pages_text,
       " (see Apples;Zeta)"},
      {"targets joined with two blanks", {}, E("a").also("Pears;  !2:Orchards"), do_reference_text,
       " (see also Pears;  Orchards)"},
      {"rtf targets joined without a blank", {}, E("a").see("Apples;!3:Zeta"), do_pages_rtf_plain,
       " (see Apples;Zeta)"},
  });
}

// The separator depends on four things together: the format, indented or run-in style,
// heading_sep, and what follows the heading. A tab or leader is for indented entries; in run-in
// style both fall back to a comma.
TEST_F(Phrases, HeadingSeparators) {
  // Binds format and style so that the result fits PhraseCase::fn. The style parameter hides the
  // global setting of the same name, so "runin" here reaches put_heading_sep as an argument while
  // the global keeps its value.
  const auto sep = [](const char* format, const char* style) {
    // Captures the two pointers by value. The returned lambda outlives this call, so captures by
    // reference would dangle.
    return [format, style](const Entry& e) { return put_heading_sep(e, format, style); };
  };
  // No locators, phrases or subheadings, so nothing follows the heading.
  const Entry bare = E("fruit");
  // In the comma style an entry with only a see phrase gets no separator, since the phrase has its
  // own. HTML has no tab and uses four no-break spaces instead. For a leader RTF writes a tab,
  // even for a bare heading, and html writes a comma; htmlpreview writes the comma only if
  // something follows. The idxmgr rows give a single blank whatever the style.
  run({
      {"idxmgr", {}, bare, sep("idxmgr", "indented"), " "},
      {"idxmgr leader", [] { heading_sep = "leader"; }, leaf, sep("idxmgr", "runin"), " "},
      {"comma", {}, leaf, sep("text", "indented"), ", "},
      {"comma no locators", {}, E("fruit").see("X"), sep("text", "indented"), ""},
      {"space", [] { heading_sep = "space"; }, leaf, sep("rtf", "indented"), " "},
      {"tab text", [] { heading_sep = "tab"; }, leaf, sep("text", "indented"), "\t"},
      {"tab rtf", [] { heading_sep = "tab"; }, leaf, sep("rtf", "indented"), "\\tab "},
      {"tab rtfplain", [] { heading_sep = "tab"; }, leaf, sep("rtfplain", "indented"), "\\tab "},
      {"tab rtfplain spaces", [] { heading_sep = "tab"; spaces_for_tab = true; }, leaf,
       sep("rtfplain", "indented"), "\\~\\~\\~\\~"},
      {"tab html", [] { heading_sep = "tab"; }, leaf, sep("html", "indented"),
       "&#160;&#160;&#160;&#160;"},
      {"tab runin", [] { heading_sep = "tab"; }, leaf, sep("text", "runin"), ", "},
      {"leader runin", [] { heading_sep = "leader"; }, leaf, sep("rtfplain", "runin"), ", "},
      {"leader rtf", [] { heading_sep = "leader"; }, leaf, sep("rtf", "indented"), "\\tab "},
      {"leader rtf bare", [] { heading_sep = "leader"; }, bare, sep("rtf", "indented"), "\\tab "},
      {"leader html", [] { heading_sep = "leader"; }, bare, sep("html", "indented"), ", "},
      {"leader preview", [] { heading_sep = "leader"; }, leaf, sep("htmlpreview", "indented"),
       ", "},
      {"leader preview bare", [] { heading_sep = "leader"; }, bare,
       sep("htmlpreview", "indented"), ""},
      // A run-in entry without locators keeps the leader's comma only before a phrase of its own
      // that follows it: a see phrase, or a see-also placed after the locators.
      {"leader runin bare", [] { heading_sep = "leader"; }, bare, sep("text", "runin"), ""},
      {"leader runin bare with subheadings", [] { heading_sep = "leader"; }, with_kids,
       sep("rtfplain", "runin"), ""},
      {"leader runin see", [] { heading_sep = "leader"; }, E("fruit").see("X"),
       sep("text", "runin"), ", "},
      {"leader runin see under", [] { heading_sep = "leader"; }, E("fruit").under("X"),
       sep("html", "runin"), ", "},
      {"leader runin see also after the pages",
       [] { heading_sep = "leader"; also_pos = "afterpages"; }, E("fruit").also("X"),
       sep("rtf", "runin"), ", "},
      {"leader runin see also at the end", [] { heading_sep = "leader"; }, E("fruit").also("X"),
       sep("text", "runin"), ""},
      {"leader runin see also after the heading",
       [] { heading_sep = "leader"; also_pos = "afterheading"; }, E("fruit").also("X"),
       sep("tagged", "runin"), ""},
      // Where the indented heading is the link, its target is not written beside it.
      {"heading style html", [] { locator_style = "heading"; }, leaf, sep("html", "indented"), ""},
      {"heading style preview", [] { locator_style = "heading"; }, leaf,
       sep("htmlpreview", "indented"), ""},
      {"heading style rtf", [] { locator_style = "heading"; heading_sep = "tab"; }, leaf,
       sep("rtf", "indented"), ""},
      {"heading style runin", [] { locator_style = "heading"; }, leaf, sep("text", "runin"),
       ", "},
      // The other formats have no links: the target stands apart from its heading.
      {"heading style text", [] { locator_style = "heading"; }, leaf, sep("text", "indented"),
       ", "},
      {"heading style rtfplain tab", [] { locator_style = "heading"; heading_sep = "tab"; }, leaf,
       sep("rtfplain", "indented"), "\\tab "},
      {"heading style tagged", [] { locator_style = "heading"; }, leaf,
       sep("tagged", "indented"), ", "},
      {"heading style tagged tab", [] { locator_style = "heading"; heading_sep = "tab"; }, leaf,
       sep("tagged", "indented"), "\t"},
      {"heading style tagged leader", [] { locator_style = "heading"; heading_sep = "leader"; },
       leaf, sep("tagged", "indented"), std::string(48 - 5 - 1, '.')},
      {"tagged no locators", {}, E("fruit").see("X"), sep("tagged", "indented"), ""},
      {"tagged runin", [] { heading_sep = "tab"; }, leaf, sep("tagged", "runin"), ", "},
  });
}

// The dots fill a line of 48 characters: 48 less the indent, the heading and the text that
// follows. For apples with 123456 that is 48 - 6 - 6 = 36. Each level below the main heading
// indents by 4, giving 32 and 28. Mark-up codes take no room, so _apples_ also counts as 6.
TEST_F(Phrases, DotLeaders) {
  const auto leader = [] { heading_sep = "leader"; };
  // Leaves the style argument to its default, unlike the sep helper of the previous test.
  const auto text_sep = [](const Entry& e) { return put_heading_sep(e, "text"); };
  Entry see_only = E("fruit").see("X");                      // " (see X)": 8 characters
  // With the default position the see-also phrase goes to a line of its own and takes no room from
  // the dots. After the pages it does, and " (see also X)" costs 13 characters.
  Entry also_kids = E("fruit").also("X").kids({E("fruit", "a").pages("1")});
  // The edge lies at 48: 39 + 8 leaves one dot, and 40 + 8 leaves none and gives a blank. For a
  // subheading the indent counts too, so 4 + 44 + 1 = 49 is past it. A see phrase beside locators
  // is not printed and so not counted. The two lambdas called on the spot add pages to a copy,
  // leaving also_kids as it was for the next row.
  run({
      {"main", leader, E("apples").pages("123456"), text_sep, std::string(36, '.')},
      {"sub", leader, E("m", "apples").pages("123456"), text_sep, std::string(32, '.')},
      {"subsub", leader, E("m", "s", "apples").pages("123456"), text_sep, std::string(28, '.')},
      {"mark-up not counted", leader, E("_apples_").pages("123456"), text_sep,
       std::string(36, '.')},
      {"heading only", leader, with_kids, text_sep, ""},
      {"see only", leader, see_only, text_sep, std::string(48 - 5 - 8, '.')},
      {"see also on its own line", leader, [&] { Entry e = also_kids; e.pages = "123456"; return e; }(),
       text_sep, std::string(48 - 5 - 6, '.')},
      {"see also on the line", [] { heading_sep = "leader"; also_pos = "afterpages"; },
       [&] { Entry e = also_kids; e.pages = "123456"; return e; }(), text_sep,
       std::string(48 - 5 - 6 - 13, '.')},
      {"one short of the column", leader, E(std::string(39, 'x')).pages("12345678"), text_sep,
       "."},
      // Past the column there is no room for dots, yet the heading keeps apart from its locator.
      {"full line", leader, E(std::string(40, 'x')).pages("12345678"), text_sep, " "},
      {"past the column", leader, E(std::string(60, 'x')).pages("1"), text_sep, " "},
      {"sub past the column", leader, E("m", std::string(44, 'x')).pages("1"), text_sep, " "},
      {"rtfplain past the column", leader, E(std::string(60, 'x')).pages("1"),
       [](const Entry& e) { return put_heading_sep(e, "rtfplain"); }, " "},
      {"locators and see counted once", leader, E("apples").pages("123456").see("X"), text_sep,
       std::string(36, '.')},
      {"rtfplain same as text", leader, E("apples").pages("123456"),
       [](const Entry& e) { return put_heading_sep(e, "rtfplain"); }, std::string(36, '.')},
  });
}

// Calls the functions directly without run, and relies on spaces_for_tab being off for the first
// checks.
TEST_F(Phrases, TabUnits) {
  EXPECT_EQ(get_tab_or_space("text"), "\t");
  EXPECT_EQ(get_tab_or_space("rtf"), "\\tab ");
  EXPECT_EQ(get_tab_or_space("rtfplain"), "\\tab ");
  EXPECT_EQ(get_tab_or_space("htmlpreview"), "&#160;&#160;&#160;&#160;");
  // This format has no tab unit, which is reported as an absent value and not as an empty string.
  EXPECT_EQ(get_tab_or_space("idxmgr"), std::nullopt);
  // Must come after the checks above, since rtfplain changes from \tab to four no-break spaces
  // from here on. Plain text keeps its tab character either way.
  spaces_for_tab = true;
  EXPECT_EQ(get_tab_or_space("text"), "\t");
  // A run-in style still gets the unit. The change from tab to comma in run-in entries shows up in
  // the results of put_heading_sep.
  EXPECT_EQ(get_tab_or_space("rtfplain", "runin"), "\\~\\~\\~\\~");
  // The same comma that put_heading_sep returns for a leader in html, where no dots are written.
  EXPECT_EQ(get_leader(leaf, "html"), ", ");
}

}  // namespace
}  // namespace corvane::testing
