// The HTML building blocks: mark-up rendering, headings and locators, cross-reference phrases.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "corvane/export/html.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// Feeds small index records and marked-up strings to the HTML builders and compares the strings
// that come back. The phrase builders return text that still holds mark-up, such as "_see_" and
// link codes, and html_decorate turns that into tags; do_pages_html, do_reference_html and
// do_heading_html return finished HTML. Anchor ids are checked on the heading and on the links to
// it, with and without a PageAnchors in force. The builders read global settings, so the fixture
// resets these before and after each test, and tests that change settings row by row reset or
// restore them on the way.
class HtmlFragments : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // The two assignments come after set_defaults so that they win over whatever it sets. A setting
  // that a test needs must be made after the last reset, as WorkedPhrases does.
  static void reset() {
    set_defaults();
    platform = "linux";
    num_levels = 2;
  }
};

// Leaves sub and subsub unset when their text is empty. The main heading is set even from an empty
// string, so a record with no heading at all has to be written as Entry{}.
Entry rec(std::string main, std::string sub = "", std::string subsub = "") {
  Entry e;
  e.main = std::move(main);
  if (!sub.empty()) e.sub = std::move(sub);
  if (!subsub.empty()) e.subsub = std::move(subsub);
  return e;
}

// Works on its own copy, so the record passed in stays as it was and calls can be nested: "both"
// below is bears_see plus an under target, while bears_see still has none.
Entry with(Entry e, std::optional<std::string> Entry::*field, std::string value) {
  e.*field = std::move(value);
  return e;
}

// In these rows the preview flag matters for small caps: off, the text is lowered and styled as
// small caps; on, it is raised to capitals at 70% size.
struct DecorateCase {
  const char* name;
  std::string in;
  bool preview;
  std::string out;
};

TEST_F(HtmlFragments, DecorateRendersEveryMarkup) {
  // Markers pair up from the left: in a_b_c_d the first two underscores enclose b and the third
  // stays as text. Single quotes pair the same way, so one apostrophe becomes a closing quote, but
  // two in a heading become an opening and a closing one. Carets and braces around nothing are
  // left alone.
  const std::vector<DecorateCase> cases = {
      {"empty", "", false, ""},
      {"ampersand", "Ham & eggs", false, "Ham &amp; eggs"},
      {"numeric reference kept", "a&#160;b", false, "a&#160;b"},
      {"named reference shown", "&eacute;", false, "&amp;eacute;"},
      {"angle brackets", "a<b>c", false, "a&lt;b&gt;c"},
      {"hidden prefix", "!12:Heading", false, "Heading"},
      {"prefix only at start", "x!12:y", false, "x!12:y"},
      {"sort last", "$:Zeta", false, "Zeta"},
      {"sorted not printed", "^Mac^McDonald", false, "McDonald"},
      {"empty carets stay", "a^^b", false, "a^^b"},
      {"italic", "_Homo sapiens_", false, "<i>Homo sapiens</i>"},
      {"third underscore stays", "a_b_c_d", false, "a<i>b</i>c_d"},
      {"bold", "*bold*", false, "<b>bold</b>"},
      {"italic outside bold", "_*both*_", false, "<i><b>both</b></i>"},
      {"bold outside italic", "*_both_*", false, "<b><i>both</i></b>"},
      {"single quotes", "'quoted'", false, "&#8216;quoted&#8217;"},
      {"apostrophe", "Smith's", false, "Smith&#8217;s"},
      {"two apostrophes pair up", "Tom's and Ann's", false, "Tom&#8216;s and Ann&#8217;s"},
      {"double quotes", "\"Q\"", false, "&#8220;Q&#8221;"},
      {"lone double quote", "a\"", false, "a&#8221;"},
      {"printed not sorted", "{The} Hobbit", false, "The Hobbit"},
      {"empty braces stay", "a{}b", false, "a{}b"},
      {"right to left", "@abc@", false, "<span dir='rtl'>abc</span>"},
      {"small caps export", "%Small Caps%", false,
       "<span style='font-variant:small-caps;'>small caps</span>"},
      {"small caps preview", "%Small Caps%", true, "<span style='font-size:70%;'>SMALL CAPS</span>"},
      {"small caps keep escapes", "%a & b%", true, "<span style='font-size:70%;'>A &amp; B</span>"},
      {"full case mapping", "%stra\u00dfe%", true, "<span style='font-size:70%;'>STRASSE</span>"},
      {"lone markers stay", "50% of *", false, "50% of *"},
      {"link code", " [([{index-bears}bears])]", false, " <a href=\"#index-bears\">bears</a>"},
      {"link code empty id", " [([{}x])]", false, " <a href=\"#\">x</a>"},
      {"link inside small caps", "%[([{ab}x])]%", true,
       "<span style='font-size:70%;'><A HREF=\"#AB\">X</A></span>"},
      {"slash stays", "3/4", false, "3/4"},
      {"non-ascii passes", "Caf\u00e9", false, "Caf\u00e9"},
  };
  // The small caps rows also fix the order of work: a link code is already a tag when the preview
  // raises the text, so its target ab becomes AB, while the escape for an ampersand keeps its
  // lower case.
  for (const auto& c : cases)
    EXPECT_EQ(html_decorate(c.in, c.preview), c.out) << c.name;
  // An unset optional renders like empty text, so a heading level that a record lacks can be
  // passed as it is.
  EXPECT_EQ(html_decorate(std::optional<std::string>()), "");
}

// A slash is read as "to" when the locator style is multi and multi_sep is set: A:3/A:4 gives A:3
// to A:4. The table above has 3/4 untouched in the default style.
TEST_F(HtmlFragments, DecorateSlashInMultiStyle) {
  locator_style = "multi";
  multi_sep = ":";
  EXPECT_EQ(html_decorate("A:3/A:4"), "A:3 to A:4");
  multi_sep = "";
  EXPECT_EQ(html_decorate("3/4"), "3/4");
}

TEST_F(HtmlFragments, UrlsBecomeLinks) {
  EXPECT_EQ(html_decorate_urls("http://a.org"), "<a href=\"http://a.org\">http://a.org</a>");
  // Addresses are split at the comma, and each gets a link of its own; the comma comes back
  // between the links with a blank after it.
  EXPECT_EQ(html_decorate_urls("http://a.org,http://b.org"),
            "<a href=\"http://a.org\">http://a.org</a>, <a href=\"http://b.org\">http://b.org</a>");
  // As glyphs the links show a bullet in place of the address and are joined by a blank alone.
  glyphlink = true;
  EXPECT_EQ(html_decorate_urls("http://a.org,http://b.org"),
            "<a class=\"glyphlink\" href=\"http://a.org\">\u2022</a> "
            "<a class=\"glyphlink\" href=\"http://b.org\">\u2022</a>");
}

// The same address is escaped in two ways. Inside href a double quote must become an entity or it
// would end the attribute; in the visible text it stays as typed and is not curled as
// html_decorate would do.
TEST_F(HtmlFragments, UrlsAreEscaped) {
  EXPECT_EQ(html_decorate_urls("http://a.org/?q=\"x\"&y=<z>"),
            "<a href=\"http://a.org/?q=&quot;x&quot;&amp;y=&lt;z&gt;\">"
            "http://a.org/?q=\"x\"&amp;y=&lt;z&gt;</a>");
}

TEST_F(HtmlFragments, AttributeEscape) {
  EXPECT_EQ(html_attr_escape("a \"b\" & 'c' <d>"), "a &quot;b&quot; &amp; 'c' &lt;d&gt;");
  // The second argument is the quote that encloses the attribute. Just that quote is escaped, so
  // "b" is left alone here and 'c' is left alone under the default.
  EXPECT_EQ(html_attr_escape("a \"b\" 'c'", '\''), "a \"b\" &#39;c&#39;");
}

// The entry is built with the table, before any row's settings apply; settings and builder run
// later, in the loop.
struct PhraseCase {
  const char* name;
  std::function<void()> settings;
  Entry entry;
  std::function<std::string(const Entry&)> builder;
  std::string out;
};

TEST_F(HtmlFragments, WorkedPhrases) {
  // do_seealso_html has an optional preview argument, and a default argument is lost when a
  // function is stored in std::function. The lambdas fix the argument list to the record alone.
  auto see = [](const Entry& e) { return do_see_html(e); };
  auto under = [](const Entry& e) { return do_under_html(e); };
  auto also = [](const Entry& e) { return do_seealso_html(e); };
  auto also_preview = [](const Entry& e) { return do_seealso_html(e, true); };
  const Entry bears_see = with(rec("Animals"), &Entry::see, "bears");
  const Entry both = with(bears_see, &Entry::under, "wolves");
  const Entry bears_also = with(rec("Animals"), &Entry::also, "bears");
  Entry with_subs = bears_also;
  with_subs.subentries.push_back(rec("Animals", "fur"));
  const Entry second_level = with(rec("Animals", "fur"), &Entry::also, "bears");
  auto none = [] {};
  // With both see and under set, the two phrases share one pair of parentheses: do_see_html opens
  // it and leaves it open, do_under_html closes it. Targets are split at semicolons and trimmed,
  // so " bears ; wolves " gives two link codes. A code holds the anchor id in braces and then the
  // text to show; in the preview the id has no index- prefix. For other punctuation, an empty
  // see_other falls back to a blank, and a leader takes the mark away.
  const std::vector<PhraseCase> cases = {
      {"see parens", none, bears_see, see, " (_see_ [([{index-bears}bears])])"},
      {"see parens, under present", none, both, see, " (_see_ [([{index-bears}bears])]"},
      {"see under of that record", none, both, under,
       "&#160;_see under_ [([{index-wolves}wolves])])"},
      {"see space", [] { see_punct = "space"; }, bears_see, see, " _see_ [([{index-bears}bears])]"},
      {"see other", [] { see_punct = "other"; see_other = "."; }, bears_see, see,
       ". _see_ [([{index-bears}bears])]"},
      {"see other leader",
       [] { see_punct = "other"; see_other = "."; heading_sep = "leader"; }, bears_see, see,
       "_see_ [([{index-bears}bears])]"},
      {"see other empty", [] { see_punct = "other"; }, bears_see, see,
       " _see_ [([{index-bears}bears])]"},
      {"see uc plain two targets", [] { see_cap = "uc"; see_italic = false; },
       with(rec("Animals"), &Entry::see, " bears ; wolves "), see,
       " (See [([{index-bears}bears])]; [([{index-wolves}wolves])])"},
      {"see also main without subs", none, bears_also, also,
       "&#160;(_see also_ [([{index-bears}bears])])"},
      {"see also with subs at end", none, with_subs, also, "(_see also_ [([{index-bears}bears])])"},
      {"see also run-in second level", [] { style = "runin"; }, second_level, also,
       "&#160;(_see also_ [([{index-bears}bears])]) "},
      {"see also other run-in three levels",
       [] { style = "runin"; num_levels = 3; also_punct = "other"; also_other = "."; }, with_subs,
       also, "_see also_ [([{index-bears}bears])]"},
      // A subheading's phrase there runs on after its last sub-subheading.
      {"see also other run-in three levels, subheading",
       [] { style = "runin"; num_levels = 3; also_punct = "other"; also_other = "."; },
       [&] {
         Entry e = second_level;
         e.subentries.push_back(rec("Animals", "fur", "brown"));
         return e;
       }(),
       also, ".&#160;_see also_ [([{index-bears}bears])] "},
      {"see also preview", none, bears_also, also_preview,
       "&#160;(_see also_ [([{bears}bears])])"},
      {"see also space with subs", [] { also_punct = "space"; }, with_subs, also,
       "_see also_ [([{index-bears}bears])]"},
      {"see also uc", [] { also_cap = "uc"; also_italic = false; }, bears_also, also,
       "&#160;(See also [([{index-bears}bears])])"},
  };
  for (const auto& c : cases) {
    // Without this, a style or punctuation set by one row would carry over to the rows after it.
    reset();
    c.settings();
    EXPECT_EQ(c.builder(c.entry), c.out) << c.name;
  }
}

// do_seealso_html leaves its parenthesis open because alsounder is set, and do_alsounder_html
// closes it. do_reference_html puts a semicolon between the halves and then renders italics and
// links.
TEST_F(HtmlFragments, AlsoUnderContinuesParenthesis) {
  Entry e = with(with(rec("Dogs"), &Entry::also, "Cats"), &Entry::alsounder, "Pets");
  EXPECT_EQ(do_seealso_html(e), "&#160;(_see also_ [([{index-Cats}Cats])]");
  EXPECT_EQ(do_alsounder_html(e), "&#160;_see also under_ [([{index-Pets}Pets])])");
  EXPECT_EQ(do_reference_html(e),
            "&#160;(<i>see also</i> <a href=\"#index-Cats\">Cats</a>;&#160;<i>see also under</i> "
            "<a href=\"#index-Pets\">Pets</a>)");
  // Alone, the under phrase has to open the parenthesis itself. The true argument asks for the
  // preview form, which links to Pets and not to index-Pets.
  Entry only_under = with(rec("Dogs"), &Entry::alsounder, "Pets");
  EXPECT_EQ(do_reference_html(only_under, true),
            "&#160;(<i>see also under</i> <a href=\"#Pets\">Pets</a>)");
}

TEST_F(HtmlFragments, PagesAndSeePhrases) {
  Entry pages = with(rec("Apple"), &Entry::pages, "3,5\u20137, *9*");
  // The comma is widened to a comma and a blank while the typed blank is kept, hence the two
  // blanks before the bold 9.
  EXPECT_EQ(do_pages_html(pages), "3, 5&#8211;7,  <b>9</b>");
  Entry see_under = with(with(rec("Apple"), &Entry::see, "bears"), &Entry::under, "wolves");
  EXPECT_EQ(do_pages_html(see_under, true),
            " (<i>see</i> <a href=\"#bears\">bears</a>;&#160;<i>see under</i> "
            "<a href=\"#wolves\">wolves</a>)");
  // Locators win over the see phrase.
  Entry both = with(pages, &Entry::see, "bears");
  EXPECT_EQ(do_pages_html(both), do_pages_html(pages));
  EXPECT_EQ(do_pages_html(rec("Apple")), "");
  locator_style = "url";
  Entry url = with(rec("Site"), &Entry::pages, "http://a.org");
  EXPECT_EQ(do_pages_html(url), "<a href=\"http://a.org\">http://a.org</a>");
  // In this style the locator is the target of the heading's own link, which do_heading_html
  // writes, so it is not printed again. The run-in layout differs: there do_pages_html does write
  // it.
  locator_style = "heading";
  EXPECT_EQ(do_pages_html(url), "");
  style = "runin";
  EXPECT_EQ(do_pages_html(url), "<a href=\"http://a.org\">http://a.org</a>");
}

TEST_F(HtmlFragments, Headings) {
  EXPECT_EQ(do_heading_html(rec("Caf\u00e9 *x*", "sub one"), true), "sub one");
  // Just the deepest level is shown, but the id spells out the whole path, so equal subheadings
  // under different main headings get different anchors.
  EXPECT_EQ(do_heading_html(rec("Gene therapy", "in vitro", "_E. coli_")),
            "<span id=\"index-Gene-therapy-in-vitro-E-coli\"><i>E. coli</i></span>");
  EXPECT_EQ(do_heading_html(rec("%Nasa%")),
            "<span id=\"index-Nasa\"><span style='font-variant:small-caps;'>nasa</span></span>");
  lg::capture(true);
  lg::clear_captured();
  // A record without a main heading gives empty text and a logged error, not an exception.
  EXPECT_EQ(do_heading_html(Entry{}), "");
  EXPECT_NE(lg::captured().find("do_html_url_link: Couldn't process entry--no heading found"),
            std::string::npos);

  locator_style = "heading";
  Entry linked = with(rec("Intro & <b>"), &Entry::pages, "intro,chapter2");
  // Drops the earlier message, so the search below can be met only by what this heading logs.
  lg::clear_captured();
  // The exported heading keeps its anchor, which cross-references to it link to.
  EXPECT_EQ(do_heading_html(linked), "<span id=\"" + html_anchor_id(linked) +
                                         "\"><a href=\"intro\">Intro &amp; &lt;b&gt;</a></span>");
  EXPECT_NE(lg::captured().find("do_html_heading_link: More than one link found, using first"),
            std::string::npos);
  Entry parent = linked;
  // With a sub-entry the heading loses its link although its locators are unchanged; the page
  // still gets the span with the anchor.
  parent.subentries.push_back(rec("Intro", "part"));
  EXPECT_EQ(do_heading_html(parent, true), "Intro &amp; &lt;b&gt;");
  EXPECT_EQ(do_heading_html(parent),
            "<span id=\"" + html_anchor_id(parent) + "\">Intro &amp; &lt;b&gt;</span>");
  lg::capture(false);
}

struct IdCase {
  std::string main, sub, subsub, id;
};

TEST_F(HtmlFragments, AnchorIds) {
  const std::vector<IdCase> cases = {
      {"Caf\u00e9 {the} *best*", "2nd_ed", "x", "Cafe-the-best_2nded_x"},
      {"1984 (novel)", "", "", "xyzzy1984-novel"},
      {"^Mac^McDonald, Ronald", "", "", "McDonald-Ronald"},
      {"Smith, John", "", "orphan", "Smith-John"},
      {"Gene therapy", "in vitro", "_E. coli_", "Gene-therapy_in-vitro_E-coli"},
      {"M\u00fcller, J\u00f6rg", "\u00dcber ^x y^ die", "", "Muller-Jorg_Uber--die"},
      {"-5 degrees", "", "", "-5-degrees"},
      {"Zo\u00eb & Co.", "", "", "Zoe--Co"},
      {"", "", "", ""},
      {"top", "", "", "top"},
  };
  for (const auto& c : cases) {
    Entry e;
    if (!c.main.empty()) e.main = c.main;
    if (!c.sub.empty()) e.sub = c.sub;
    if (!c.subsub.empty()) e.subsub = c.subsub;
    EXPECT_EQ(gen_id(e), c.id) << c.main;
    if (c.main.empty()) continue;
    // gen_id_from_str has the text alone to go by and must agree with gen_id in each locator
    // style, or a link made from text would miss its heading.
    for (const char* ls : {"single", "multi", "url", "heading"}) {
      locator_style = ls;
      EXPECT_EQ(gen_id_from_str(c.main, c.sub.empty() ? std::nullopt : std::optional(c.sub),
                                c.subsub.empty() ? std::nullopt : std::optional(c.subsub)),
                c.id)
          << c.main << " in " << ls;
    }
    // Otherwise the next row's gen_id would run in the heading style, on which the inner loop
    // ends.
    locator_style = "single";
  }
  EXPECT_EQ(gen_id(std::optional<Entry>()), "");
}

// Within one page, headings whose ids coincide get suffixes in page order, passing over ids that
// other headings have; links lead to the heading their text names exactly.
TEST_F(HtmlFragments, PageAnchorsAreUniqueAndLinksFindTheirHeading) {
  Entry cote = rec("cote"), cote_circ = rec("c\u00f4te"), cote_acute = rec("cot\u00e9");
  Entry cote_2 = rec("cote 2"), peche = rec("p\u00eache");
  Entry fish = rec("p\u00eache", "c\u00f4te");
  Entry fish_punct = rec("p\u00eache", "c\u00f4te.");
  // Has to come before tree is built, since tree takes a copy of peche together with its
  // sub-entries.
  peche.subentries = {fish, fish_punct};
  const std::vector<Entry> tree = {cote, cote_circ, peche, cote_acute, cote_2};
  const PageAnchors anchors(tree);
  // Points into tree and not at the local records, because a suffix belongs to the record on the
  // page, not to its text: a fresh record with the same text gets the plain id at the end of this
  // test.
  const std::vector<std::pair<const Entry*, std::string>> ids = {
      {&tree[0], "index-cote"},
      {&tree[1], "index-cote-3"},  // "index-cote-2" is the id of "cote 2"
      {&tree[2], "index-peche"},
      {&tree[2].subentries[0], "index-peche-cote"},
      {&tree[2].subentries[1], "index-peche-cote-2"},
      {&tree[3], "index-cote-4"},
      {&tree[4], "index-cote-2"},
  };
  for (const auto& [e, id] : ids)
    EXPECT_EQ(html_anchor_id(*e), id) << *e->main << " " << e->sub.value_or("");
  // Matching is by exact text, with accents, case and punctuation, and levels joined by a blank;
  // so the target ending in a full stop reaches the second subheading.
  const std::vector<std::pair<std::string, std::string>> links = {
      {"cote", "index-cote"},
      {"c\u00f4te", "index-cote-3"},
      {"cot\u00e9", "index-cote-4"},
      {"cote 2", "index-cote-2"},
      {"p\u00eache c\u00f4te.", "index-peche-cote-2"},
      // No heading has these texts: the plain id, which the first of its headings keeps.
      {"C\u00f4te", "index-Cote"},
      {"c\u00f4te.", "index-cote"},
      {"p\u00eache, c\u00f4te", "index-peche-cote"},
  };
  for (const auto& [target, anchor] : links) EXPECT_EQ(html_link_anchor(target), anchor) << target;
  // A record from outside the page, as the preview and the RTF bookmarks see it, keeps its id.
  EXPECT_EQ(html_anchor_id(rec("c\u00f4te")), "index-cote");
}

TEST_F(HtmlFragments, AnchorsOutsideAPageArePlain) {
  const std::vector<Entry> tree = {rec("cote"), rec("c\u00f4te")};
  {
    // Suffixes hold while a PageAnchors is alive. When the block ends, the same record goes back
    // to its plain id.
    const PageAnchors anchors(tree);
    EXPECT_EQ(html_anchor_id(tree[1]), "index-cote-2");
  }
  EXPECT_EQ(html_anchor_id(tree[1]), "index-cote");
  EXPECT_EQ(html_link_anchor("c\u00f4te"), "index-cote");
  // A page is in force again, under which the target would be index-cote-2; the preview link must
  // ignore that.
  const PageAnchors anchors(tree);
  // The preview's links keep the bare ids of its own elements.
  EXPECT_NE(do_seealso_html(with(rec("p"), &Entry::also, "c\u00f4te"), true).find("[([{cote}"),
            std::string::npos);
}

// The ids transliterate a heading word by word (the words of a large index repeat): each must
// equal the transliteration of the whole heading path, in every script.
TEST_F(HtmlFragments, AnchorIdsTransliterateWordByWordAsAWhole) {
  // Besides several scripts, the rows hold letters that become two, a combining mark after its
  // letter and a final sigma standing alone, where converting word by word could differ from
  // converting the whole.
  const std::vector<std::array<std::string, 3>> cases = {
      {"\u0391\u03b8\u03ae\u03bd\u03b1 \u039f\u03a5\u03a3\u0399\u0391", "\u03bf\u03c5\u03c3\u03af\u03b1 \u03c2", ""},
      {"\u041c\u043e\u0441\u043a\u0432\u0430 \u0429\u0451\u043a\u0438", "\u0401\u043b\u043a\u0430-\u042d\u0439", "\u044a\u044c"},
      {"\u6771\u4eac \u5927\u5b66", "\u3072\u3089\u304c\u306a \u30ab\u30bf\u30ab\u30ca", ""},
      {"\u0627\u0644\u0642\u0627\u0647\u0631\u0629 \u0645\u0635\u0631", "", ""},
      {"\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd", "\ud55c\uad6d\uc5b4 \ub9d0", ""},
      {"Stra\u00dfe \u00e6on \ufb01n \u0153uvre", "\u0141\u00f3d\u017a \u0111\u00f8r", "\u00c5\u0308ngstr\u00f6m"},
      {"Caf\u00e9-au-lait", "na\u00efve r\u00e9sum\u00e9", "Zo\u00eb"},
  };
  for (const auto& c : cases) {
    Entry e;
    e.main = c[0];
    if (!c[1].empty()) e.sub = c[1];
    if (!c[2].empty()) e.subsub = c[2];
    std::string path = c[0];
    for (const std::string* part : {&c[1], &c[2]})
      if (!part->empty()) path += "_" + *part;
    std::string whole;
    // Blanks become hyphens before the conversion, so a blank that the conversion itself produces
    // is dropped by the filter and does not become a hyphen.
    for (char ch : text::to_ascii([&] {
           std::string p;
           for (char k : path) p += k == ' ' ? '-' : k;
           return p;
         }()))
      if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') whole += ch;
    if (!whole.empty() && std::isdigit(static_cast<unsigned char>(whole[0]))) whole = "xyzzy" + whole;
    EXPECT_EQ(gen_id(e), whole) << path;
    EXPECT_EQ(gen_id(e), gen_id(e)) << path;  // from what was kept
  }
}

}  // namespace
}  // namespace corvane
