// The bodies of the preview page in both layouts, checked piece by piece.
#include <string>
#include <vector>

#include "corvane/preview/preview.h"
#include "tests/preview/preview_test_util.h"

namespace corvane {
namespace {

using namespace preview_test;
using Layouts = Defaults;

// Compares the HTML of the run-in and the indented preview with strings put together by hand,
// mostly as whole bodies, so a changed blank or line break fails a test. The span helpers write
// the opening markup of an entry, and each test adds the visible text, punctuation and closing
// tags. The layout is steered by global settings, which a test must set before the call; they stay
// in force for later calls in the same test until the fixture resets them.
const std::string runin_open = "\n<table>\n<tr>\n<td>\n\n<div>\n\n<div>\n";
const std::string runin_close = "</div>\n</div></td>\n</tr>\n</table>\n";

// Opens a paragraph and a span and closes neither: the caller adds "</span>" after the heading and
// "</p>" after whatever follows on the same line. An empty target is still written, as target="".
std::string main_span(const std::string& id, const std::string& find, const std::string& target,
                      const std::string& type = "pages") {
  return "<p class=\"preview\"><span id=\"" + id + "\" find_text=\"" + find + "\" type=\"" + type +
         "\" target=\"" + target + "\">\n";
}

// Has no paragraph tag and no line break, because run-in sub-headings continue the paragraph of
// their main heading. With three levels the test writes the paragraph tag in front of it itself.
std::string sub_span(const std::string& id, const std::string& find, const std::string& target,
                     const std::string& type = "pages") {
  return "<span id=\"" + id + "\" find_text=\"" + find + "\" type=\"" + type + "\" target=\"" +
         target + "\">";
}

// Differs from main_span in details that the comparison depends on: a tab after "<span", an added
// find_ref_text attribute, and no target attribute at all when the target is empty.
std::string ind_span(const std::string& id, const std::string& find, const std::string& target,
                     const std::string& type = "pages") {
  std::string s = "<p class=\"preview\"><span\tid=\"" + id + "\" find_text=\"" + find +
                  "\" find_ref_text=\"null\" type=\"" + type + "\"";
  if (!target.empty()) s += " target=\"" + target + "\"";
  return s + ">\n";
}

// apple 3 (red 5, green 7), banana 9
std::vector<Entry> fruit() {
  // Sub-entries repeat the main heading, since a find text such as "apple|red" is made from a
  // single record.
  return {with_subs(rec("apple", "", "", "3"),
                    {rec("apple", "red", "", "5"), rec("apple", "green", "", "7")}),
          rec("banana", "", "", "9")};
}

// apple 3 (red (dark 4, light 6), green 7)
std::vector<Entry> fruit_three_levels() {
  // "red" has no pages of its own, which makes its sub-entries follow a colon instead of locators.
  return {with_subs(rec("apple", "", "", "3"),
                    {with_subs(rec("apple", "red"), {rec("apple", "red", "dark", "4"),
                                                     rec("apple", "red", "light", "6")}),
                     rec("apple", "green", "", "7")})};
}

TEST_F(Layouts, RunInTwoLevels) {
  style = "runin";
  // Reads as "apple, 3; red, 5; green, 7" in one paragraph: ", " leads to locators and "; " to the
  // next sub-heading.
  const std::string expected =
      runin_open + main_span("apple", "apple", "3") + "apple</span>, 3; " +
      sub_span("apple_red", "apple|red", "5") + "red</span>, 5; " +
      sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" +
      main_span("banana", "banana", "9") + "banana</span>, 9</p>\n" + runin_close;
  EXPECT_EQ(do_html_runin_preview(fruit()), expected);
  EXPECT_EQ(num_levels, 2);
}

TEST_F(Layouts, RunInThreeLevels) {
  style = "runin";
  // A third level changes the shape: sub-headings no longer run on after apple but get a paragraph
  // each inside a nested div, and only the sub-subheadings run in. Apple's own paragraph is closed
  // after that div.
  const std::string expected =
      runin_open + main_span("apple", "apple", "3") + "apple</span>, 3" + "\n<div>\n" +
      "<p class=\"preview\">" + sub_span("apple_red", "apple|red", "") + "red</span>: " +
      sub_span("apple_red_dark", "apple|red|dark", "4") + "dark</span>, 4; " +
      sub_span("apple_red_light", "apple|red|light", "6") + "light</span>, 6</p>\n" +
      "<p class=\"preview\">" + sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" +
      "</div>\n" + "</p>\n" + runin_close;
  EXPECT_EQ(do_html_runin_preview(fruit_three_levels()), expected);
  // The fixture set this to 2; the call itself raises it to 3 on meeting a third level.
  EXPECT_EQ(num_levels, 3);
}

TEST_F(Layouts, RunInToggles) {
  style = "runin";
  // Without the third level the body falls back to the two-level form and num_levels stays 2.
  // "red" then has neither locators nor visible sub-entries, so it is followed directly by "; ".
  hide_subsubs = true;
  EXPECT_EQ(do_html_runin_preview(fruit_three_levels()),
            runin_open + main_span("apple", "apple", "3") + "apple</span>, 3; " +
                sub_span("apple_red", "apple|red", "") + "red</span>; " +
                sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" + runin_close);
  EXPECT_EQ(num_levels, 2);
  hide_subsubs = false;
  // Hidden sub-entries leave a blank between the locators and "</p>", also for banana, which has
  // none to hide.
  hide_subs = true;
  EXPECT_EQ(do_html_runin_preview(fruit()),
            runin_open + main_span("apple", "apple", "3") + "apple</span>, 3 </p>\n" +
                main_span("banana", "banana", "9") + "banana</span>, 9 </p>\n" + runin_close);
  hide_subs = false;
  // Only the visible locators go; the target attributes keep their values, as in target="5" for
  // red.
  hide_locs = true;
  EXPECT_EQ(do_html_runin_preview(fruit()),
            runin_open + main_span("apple", "apple", "3") + "apple</span>; " +
                sub_span("apple_red", "apple|red", "5") + "red</span>; " +
                sub_span("apple_green", "apple|green", "7") + "green</span></p>\n" +
                main_span("banana", "banana", "9") + "banana</span></p>\n" + runin_close);
}

TEST_F(Layouts, RunInHeadingWithoutLocators) {
  style = "runin";
  std::vector<Entry> t = fruit();
  // With no locators to set off, the heading leads to its first sub-entry by ": " instead of "; ",
  // and its target becomes empty.
  t[0].pages.reset();
  EXPECT_EQ(do_html_runin_preview({t[0]}),
            runin_open + main_span("apple", "apple", "") + "apple</span>: " +
                sub_span("apple_red", "apple|red", "5") + "red</span>, 5; " +
                sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" + runin_close);
  // With a see-also reference: after the heading and "; " when placed after the pages, after
  // the last sub-entry and ": " at the end.
  t[0].also = "pears";
  // As the entry has no pages, its type and target now come from the reference: "also" and
  // "pears". The phrase is joined to the heading by a non-breaking space.
  also_pos = "afterpages";
  EXPECT_EQ(do_html_runin_preview({t[0]}),
            runin_open + main_span("apple", "apple", "pears", "also") + "apple</span>" +
                "&#160;(<i>see also</i> <a href=\"#pears\">pears</a>); " +
                sub_span("apple_red", "apple|red", "5") + "red</span>, 5; " +
                sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" + runin_close);
  also_pos = "end";
  EXPECT_EQ(do_html_runin_preview({t[0]}),
            runin_open + main_span("apple", "apple", "pears", "also") + "apple</span>: " +
                sub_span("apple_red", "apple|red", "5") + "red</span>, 5; " +
                sub_span("apple_green", "apple|green", "7") + "green</span>, 7" +
                "&#160;(<i>see also</i> <a href=\"#pears\">pears</a>)</p>\n" + runin_close);
}

// A sub-heading's see-also stays with its sub-heading, ahead of the "; " that leads on to the
// next one, wherever it is placed; the last sub-heading's keeps its place after the locators.
TEST_F(Layouts, RunInSubHeadingSeeAlsoStaysWithItsSubHeading) {
  style = "runin";
  std::vector<Entry> t = fruit();
  t[0].subentries[0].also = "cherries";
  const std::string phrase = "&#160;(<i>see also</i> <a href=\"#cherries\">cherries</a>)";
  // The three placements must give the same body: "red, 5", the phrase, then "; " and green. The
  // expected string is therefore built once per round without looking at p, which only labels a
  // failure.
  for (const char* p : {"end", "subhead", "afterpages"}) {
    also_pos = p;
    EXPECT_EQ(do_html_runin_preview({t[0]}),
              runin_open + main_span("apple", "apple", "3") + "apple</span>, 3; " +
                  sub_span("apple_red", "apple|red", "5") + "red</span>, 5" + phrase + "; " +
                  sub_span("apple_green", "apple|green", "7") + "green</span>, 7</p>\n" + runin_close)
        << p;
  }
  // Starts from fresh entries so that the reference on "red" is gone, and only "green", the last
  // sub-heading, has one.
  t = fruit();
  t[0].subentries[1].also = "cherries";
  // Needed because the loop leaves also_pos at "afterpages". In this position a blank follows the
  // phrase before "</p>".
  also_pos = "end";
  EXPECT_EQ(do_html_runin_preview({t[0]}),
            runin_open + main_span("apple", "apple", "3") + "apple</span>, 3; " +
                sub_span("apple_red", "apple|red", "5") + "red</span>, 5; " +
                sub_span("apple_green", "apple|green", "7") + "green</span>, 7" + phrase + " </p>\n" +
                runin_close);
}

TEST_F(Layouts, RunInSeeReference) {
  style = "runin";
  Entry e = rec("apple");
  e.see = "fruit";
  // A see phrase is set off by an ordinary blank, where see-also phrases get a non-breaking space.
  // The link leads to "#fruit", made from the target.
  EXPECT_EQ(do_html_runin_preview({e}),
            runin_open + main_span("apple", "apple", "fruit", "see") + "apple</span>" +
                " (<i>see</i> <a href=\"#fruit\">fruit</a>)</p>\n" + runin_close);
}

// Under "leader" the run-in preview puts ", " before a see phrase, which then needs no mark of its
// own; the indented preview puts nothing there, by heading or by locator, so the Other mark stays.
TEST_F(Layouts, LeaderSeeReferenceWithOtherPunctuation) {
  Entry e = rec("Bruins");
  e.see = "Bears";
  const std::string link = "<i>see</i> <a href=\"#Bears\">Bears</a>";
  // by_locator goes to the indented preview as its second argument. That row has style "runin" and
  // still expects the indented body, so the flag decides the layout there, not the style.
  struct Case {
    const char* name;
    const char* style;
    bool by_locator;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"indented", "indented", false,
       "<div>\n" + ind_span("Bruins", "Bruins", "Bears", "see") + "Bruins; " + link +
           "</span></p>\n</div>\n"},
      {"by locator", "runin", true,
       "<div>\n" + ind_span("Bruins", "Bruins", "Bears", "see") + "Bruins; " + link +
           "</span></p>\n</div>\n"},
      {"run-in", "runin", false,
       runin_open + main_span("Bruins", "Bruins", "Bears", "see") + "Bruins</span>, " + link +
           "</p>\n" + runin_close},
  };
  for (const Case& c : cases) {
    // The fixture resets only between tests, so each round clears the settings of the one before.
    // It has to come first, or it would undo the assignments below.
    reset();
    heading_sep = "leader";
    see_punct = "other";
    see_other = ";";
    style = c.style;
    // The run-in function is called only for style "runin" without by_locator; the other two rows
    // take the indented one. Their expected bodies also differ in where the span ends: after the
    // phrase when indented, right after the heading when run-in.
    const std::string body = std::string(c.style) == "runin" && !c.by_locator
                                 ? do_html_runin_preview({e})
                                 : do_html_indented_preview({e}, c.by_locator);
    EXPECT_EQ(body, c.expected) << c.name;
  }
}

TEST_F(Layouts, RunInLetterHeadings) {
  style = "runin";
  secsep = "letter";
  const std::vector<Entry> t = {rec("1984", "", "", "1"), rec("apple", "", "", "2"),
                                rec("avocado", "", "", "3"), rec("banana", "", "", "4")};
  // A heading appears where the first letter changes: "A" above apple but not again above avocado,
  // then "B" above banana. The entry 1984 comes before them without a heading.
  const std::string body = do_html_runin_preview(t);
  const std::string a = "<p style=\"text-align:center;width:2in;padding-left:0in\">A</p>\n";
  const std::string b = "<p style=\"text-align:center;width:2in;padding-left:0in\">B</p>\n";
  EXPECT_EQ(body, runin_open + main_span("xyzzy1984", "1984", "1") + "1984</span>, 1</p>\n" + a +
                      main_span("apple", "apple", "2") + "apple</span>, 2</p>\n" +
                      main_span("avocado", "avocado", "3") + "avocado</span>, 3</p>\n" + b +
                      main_span("banana", "banana", "4") + "banana</span>, 4</p>\n" + runin_close);
}

TEST_F(Layouts, IndentedWorkedOrder) {
  Entry b = rec("A", "B", "", "2");
  // The sub-entry has both pages and a reference, so its type stays "pages" and its target "2",
  // while the phrase is shown after the locator.
  b.also = "C";
  const std::vector<Entry> t = {with_subs(rec("A", "", "", "1"), {b})};
  // A main heading with locators and sub-entries goes straight from "A, 1" into the nested div,
  // with no "</span></p>" between. The sub-entry, which has nothing below it, does get both
  // closing tags.
  EXPECT_EQ(do_html_indented_preview(t),
            "<div>\n" + ind_span("A", "A", "1") + "A, 1" + "<div>\n" + ind_span("A_B", "A|B", "2") +
                "B, 2&#160;(<i>see also</i> <a href=\"#C\">C</a>)</span></p>\n" + "</div>\n" +
                "</div>\n");
}

TEST_F(Layouts, IndentedDefaults) {
  // Unlike in the run-in form, each sub-heading has a paragraph of its own, so no "; " joins them.
  // The nested div ends before banana, which returns to the outer level.
  EXPECT_EQ(do_html_indented_preview(fruit()),
            "<div>\n" + ind_span("apple", "apple", "3") + "apple, 3" + "<div>\n" +
                ind_span("apple_red", "apple|red", "5") + "red, 5</span></p>\n" +
                ind_span("apple_green", "apple|green", "7") + "green, 7</span></p>\n" + "</div>\n" +
                ind_span("banana", "banana", "9") + "banana, 9</span></p>\n" + "</div>\n");
}

TEST_F(Layouts, IndentedHeadingOnlyAndToggles) {
  std::vector<Entry> t = fruit();
  t[0].pages.reset();
  // A heading with no locators is closed by "</span>" and a line break, and carries no target
  // attribute. The string is reused below, since hiding the sub-entries must not alter the
  // heading's own line.
  const std::string apple = ind_span("apple", "apple", "") + "apple</span>\n";
  EXPECT_EQ(do_html_indented_preview({t[0]}),
            "<div>\n" + apple + "<div>\n" + ind_span("apple_red", "apple|red", "5") +
                "red, 5</span></p>\n" + ind_span("apple_green", "apple|green", "7") +
                "green, 7</span></p>\n</div>\n</div>\n");
  hide_subs = true;
  EXPECT_EQ(do_html_indented_preview({t[0]}), "<div>\n" + apple + "</div>\n");
  hide_subs = false;
  // Takes the locator out of the text while target="9" stays in the span.
  hide_locs = true;
  EXPECT_EQ(do_html_indented_preview({t[1]}),
            "<div>\n" + ind_span("banana", "banana", "9") + "banana</span></p>\n</div>\n");
}

TEST_F(Layouts, IndentedCrossReferenceBlocks) {
  Entry main = with_subs(rec("apple", "", "", "3"), {rec("apple", "red", "", "5")});
  main.also = "pears";
  const std::string red = "<div>\n" + ind_span("apple_red", "apple|red", "5") +
                          "red, 5</span></p>\n</div>\n";
  const std::string phrase = "(<i>see also</i> <a href=\"#pears\">pears</a>)";
  // With sub-entries present, the reference gets a block of its own, by default after them. Its
  // find_ref_text, "apple+pears", joins the path and the reference with "+", the form
  // gen_find_reference gives.
  EXPECT_EQ(do_html_indented_preview({main}),
            "<div>\n" + ind_span("apple", "apple", "3") + "apple, 3" + red +
                "<div>\n<p class=\"preview\"><span find_ref_text=\"apple+pears\">\n" + phrase +
                "</span></p>\n</div>\n" + "</div>\n");
  // Moves the block ahead of the sub-entries; its span then also carries find_text="null".
  also_pos = "subhead";
  EXPECT_EQ(do_html_indented_preview({main}),
            "<div>\n" + ind_span("apple", "apple", "3") + "apple, 3" +
                "<div>\n<p class=\"preview\"><span find_text=\"null\" "
                "find_ref_text=\"apple+pears\">\n" +
                phrase + "</span></p>\n</div>\n" + red + "</div>\n");
  also_pos = "afterheading";
  // With no sub-entries the phrase needs no block and stands in the entry's line, here between
  // heading and locators: "fig (see also pears), 8".
  Entry lone = rec("fig", "", "", "8");
  lone.also = "pears";
  EXPECT_EQ(do_html_indented_preview({lone}),
            "<div>\n" + ind_span("fig", "fig", "8") + "fig&#160;" + phrase + ", 8</span></p>\n" +
                "</div>\n");
}

TEST_F(Layouts, IndentedLetterHeadings) {
  const std::vector<Entry> t = {rec("1984", "", "", "1"), rec("apple", "", "", "2"),
                                rec("avocado", "", "", "3"), rec("banana", "", "", "4")};
  // Kept for the last check of this test as the body without any group separators.
  const std::string none = do_html_indented_preview(t);
  EXPECT_EQ(none.find("text-align:center"), std::string::npos);
  secsep = "letter";
  const std::string letters = do_html_indented_preview(t);
  const std::string a = "<p style=\"text-align:center;width:2in;padding-left:0in\">A</p>\n";
  const std::string b = "<p style=\"text-align:center;width:2in;padding-left:0in\">B</p>\n";
  EXPECT_EQ(letters, "<div>\n" + ind_span("xyzzy1984", "1984", "1") + "1984, 1</span></p>\n" + a +
                         ind_span("apple", "apple", "2") + "apple, 2</span></p>\n" +
                         ind_span("avocado", "avocado", "3") + "avocado, 3</span></p>\n" + b +
                         ind_span("banana", "banana", "4") + "banana, 4</span></p>\n</div>\n");
  secsep = "line";
  const std::string lines = do_html_indented_preview(t);
  std::size_t count = 0;
  // Steps one character past each match, so every separator is counted once.
  for (std::size_t p = lines.find("&#160</p>"); p != std::string::npos;
       p = lines.find("&#160</p>", p + 1))
    ++count;
  // Four entries form three groups, 1984, the two under A, and banana, which makes two boundaries.
  EXPECT_EQ(count, 2u);
  // secsep is still "line" here, yet the preview by locator must equal the body without
  // separators.
  EXPECT_EQ(do_html_indented_preview(t, true), none);
}

TEST_F(Layouts, QuotesAndEscapedAttributes) {
  const std::string body = do_html_indented_preview({rec("say \"hi\"", "", "", "1")});
  // A double quote in the heading switches the attributes of this span to single quotes, so
  // find_text can hold it unchanged. The id drops the quotes and joins the words with "-".
  EXPECT_NE(body.find("<span\tid='say-hi' find_text='say \"hi\"' find_ref_text='null' "
                      "type='pages' target='1'>"),
            std::string::npos);
  const std::string apostrophe = do_html_indented_preview({rec("Smith's", "", "", "1")});
  // An apostrophe alone keeps the usual double quotes around the value.
  EXPECT_NE(apostrophe.find("find_text=\"Smith's\""), std::string::npos);
  // A target that holds markup characters comes back whole from the attribute.
  const std::string lt = do_html_indented_preview({rec("a & b", "", "", "1<2")});
  // "&" is written as "&amp;" in the attribute, while the quotes above were kept by changing the
  // delimiter.
  EXPECT_NE(lt.find("find_text=\"a &amp; b\""), std::string::npos);
  EXPECT_NE(lt.find("target=\"1&lt;2\""), std::string::npos);
}

}  // namespace
}  // namespace corvane
