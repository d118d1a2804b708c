// The clipboard commands' text transforms, without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/clipboard/clipboard.h"
#include "support/html_clipboard/html_clipboard.h"

using namespace corvane;

namespace {

// Feeds literal strings to the clipboard transforms and compares the returned text, so the tests
// share no changing state and can run in any order. The larger sets are tables, and each table
// loop opens a SCOPED_TRACE on the input so that a failing row names itself. Rows of the name
// table pair one clipboard text with the results of three invert_name modes. The later tests cover
// list splitting, right-to-left marks, tidying, plural endings, HTML conversion and key chords.
struct InversionCase {
  const char* clipboard;
  const char* whole;
  const char* initials;
  const char* no_dots;
};

// The last word moves to the front and the rest follow a comma, with no knowledge of particles or
// suffixes: "van" becomes the initial V. and "Jr." is taken as the surname. Punctuation stays with
// its word, so "(First)" has "(" as its initial. A hyphen does not divide a word, so "First-Other"
// gives one F.
const InversionCase inversion_cases[] = {
    {"First Middle Last", "Last, First Middle", "Last, F. M.", "Last, FM"},
    {"Surname", "Surname", "Surname", "Surname"},
    {"Last, First", "First, Last,", "First, L.", "First, L"},
    {"First van Last", "Last, First van", "Last, F. V.", "Last, FV"},
    {"First Last Jr.", "Jr., First Last", "Jr., F. L.", "Jr., FL"},
    {"First-Other Last", "Last, First-Other", "Last, F.", "Last, F"},
    {"first middle last", "last, first middle", "last, F. M.", "last, FM"},
    {"(First) Last", "Last, (First)", "Last, (.", "Last, ("},
    {"First\nLast", "Last, First", "Last, F.", "Last, F"},
    {"First\t \u00a0Last", "Last, First", "Last, F.", "Last, F"},
    {"  First   Last  ", "Last, First", "Last, F.", "Last, F"},
    // The upper case of ß is two characters; both are the initial.
    {"\u00dfx Last", "Last, \u00dfx", "Last, SS.", "Last, SS"},
    {"\u00e9mile Zola", "Zola, \u00e9mile", "Zola, \u00c9.", "Zola, \u00c9"},
};

TEST(Inversion, TableOfNames) {
  for (const auto& c : inversion_cases) {
    SCOPED_TRACE(c.clipboard);
    EXPECT_EQ(invert_name(c.clipboard, given_names::whole), c.whole);
    EXPECT_EQ(invert_name(c.clipboard, given_names::initials), c.initials);
    EXPECT_EQ(invert_name(c.clipboard, given_names::initials_no_dots), c.no_dots);
  }
}

// A no-break space, an em space and the control character 0x1f count as white space too, so a
// plain ASCII space test would not be enough.
TEST(Inversion, OneWordTestUsesUnicodeWhiteSpace) {
  EXPECT_FALSE(has_space("Surname"));
  EXPECT_TRUE(has_space("a b"));
  EXPECT_TRUE(has_space("a\u00a0b"));
  EXPECT_TRUE(has_space("a\u2003b"));
  // The literal is cut in two because a hex escape takes as many hex digits as follow, and "b" is
  // one.
  EXPECT_TRUE(has_space("a\x1f" "b"));
}

TEST(SizeQuestion, CountsCharactersOfTheTrimmedText) {
  // The limit is inclusive: 200 characters against 200 pass, and 201 do not.
  EXPECT_FALSE(too_long(std::string(200, 'a'), 200));
  EXPECT_TRUE(too_long(std::string(201, 'a'), 200));
  // Raw, this text has 104 characters; the two blanks in front and the blank and line break behind
  // do not count.
  EXPECT_FALSE(too_long("  " + std::string(100, 'a') + " \n", 100));
  std::string accented;
  for (int i = 0; i < 100; ++i) accented += "\u00e9";
  EXPECT_FALSE(too_long(accented, 100));  // 200 bytes, 100 characters
  EXPECT_TRUE(too_long(accented + "x", 100));
}

// One clipboard list and the card block expected from it with inversion off (plain) and on
// (inverted).
struct SplitCase {
  const char* clipboard;
  const char* plain;
  const char* inverted;
};

// Commas separate items, and so does a lower-case "and" with white space on both sides. Hence
// "Anderson" stays whole, "AND" is an ordinary word, and "x,and y" keeps "and y". A line break
// serves as the white space around "and" but does not separate items by itself. Empty items
// produce no card, so ",," gives an empty string.
const SplitCase split_cases[] = {
    {"Smith, Jones and Brown", "Smith#\nJones#\nBrown#\n", "Smith#\nJones#\nBrown#\n"},
    {"John Smith, Mary Ann Jones", "John Smith#\nMary Ann Jones#\n",
     "Smith, John#\nJones, Mary Ann#\n"},
    {"Plato, Aristotle", "Plato#\nAristotle#\n", "Plato#\nAristotle#\n"},
    {"Red, white, and blue", "Red#\nwhite#\nblue#\n", "Red#\nwhite#\nblue#\n"},
    {"Anderson and Sandberg", "Anderson#\nSandberg#\n", "Anderson#\nSandberg#\n"},
    {"Smith AND Jones", "Smith AND Jones#\n", "Jones, Smith AND#\n"},
    {"Sandy Anderson", "Sandy Anderson#\n", "Anderson, Sandy#\n"},
    {"x,and y", "x#\nand y#\n", "x#\ny, and#\n"},
    {"Smith\nJones", "Smith\nJones#\n", "Jones, Smith#\n"},
    {"Smith\nand\nJones", "Smith#\nJones#\n", "Smith#\nJones#\n"},
    {",,", "", ""},
};

TEST(Splitting, TableOfLists) {
  for (const auto& c : split_cases) {
    SCOPED_TRACE(c.clipboard);
    EXPECT_EQ(split_card_block(c.clipboard, false), c.plain);
    EXPECT_EQ(split_card_block(c.clipboard, true), c.inverted);
  }
}

// The page text goes straight after the "#", its leading blank included. An empty one gives the
// same bare "#" as leaving the argument out.
TEST(Splitting, PageTextIsWrittenAsTyped) {
  EXPECT_EQ(split_card_block("Smith, Jones", false, "12"), "Smith#12\nJones#12\n");
  EXPECT_EQ(split_card_block("Smith", false, " 12"), "Smith# 12\n");
  EXPECT_EQ(split_card_block("Smith", true, ""), "Smith#\n");
}

// This stage neither trims nor drops: the comma and the "and" after it both cut, which leaves an
// empty piece between them. For the same input split_card_block returns just three trimmed cards.
TEST(Splitting, PiecesKeepOrderAndEmptyOnes) {
  const std::vector<std::string> expected{"Red", " white", "", "blue"};
  EXPECT_EQ(split_list_items("Red, white, and blue"), expected);
}

// U+202B opens a right-to-left embedding and U+202C closes it. rtl_text keeps line breaks inside
// the marks, while rtl_name folds runs of white space to one blank. A single word has nothing to
// invert and comes back without marks.
TEST(RightToLeft, MarksTextAndNames) {
  EXPECT_EQ(rtl_text("First Middle Last"), "@\u202b" "First Middle Last\u202c@");
  EXPECT_EQ(rtl_text("a\nb"), "@\u202b" "a\nb\u202c@");
  EXPECT_EQ(rtl_name("First Middle Last"), "@Last@, @First Middle@");
  EXPECT_EQ(rtl_name("First Last"), "@Last@, @First@");
  EXPECT_EQ(rtl_name("First \t Middle\nLast"), "@Last@, @First Middle@");
  EXPECT_EQ(rtl_name("Last"), "Last");
}

// Only the first character is lowered, so "Peace" keeps its capital and "3D" is unchanged. Closing
// punctuation goes as a run, but marks inside the phrase stay. In "Ends in a stop.\n" the line
// break must not shield the full stop from removal.
TEST(SmartPaste, TidyingTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"Democratic Party.", "democratic Party"},
      {"Smith, John;", "smith, John"},
      {"Causes of war?!", "causes of war"},
      {"War and Peace...", "war and Peace"},
      {"A", "a"},
      {"\u00c9lan vital", "\u00e9lan vital"},
      {"3D printing", "3D printing"},
      {"a phrase\ncopied\tacross  lines", "a phrase copied across lines"},
      {"?!", ""},
      {"", ""},
      {"Ends in a stop.\n", "ends in a stop"},
      {"Mid, comma; stays", "mid, comma; stays"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(smarten_up(in), out);
  }
}

// The result is the ending alone, not the whole word. Matching is case-sensitive ("Bus" gives
// "es", "BUS" gives "s") and looks at the end of the whole text, so for "glass\nbox" the second
// line decides.
TEST(Pluralize, EndingTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"church", "es"}, {"glass", "es"}, {"box", "s"},    {"city", "s"},
      {"Bus", "es"},    {"BUS", "s"},    {"buzz", "es"},  {"wish", "es"},
      {"bath", "s"},    {"glass\nbox", "s"}, {"box\nglass", "es"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(plural_suffix(in), out);
  }
}

std::string html(const char* source) { return html_to_card_text(source).value_or("<none>"); }

// Marks nest in the order of the elements, and a style on a b or i element adds no second mark. An
// empty element still writes both of its marks, and literal asterisks and underscores pass through
// unescaped.
TEST(FormattedPaste, ElementNames) {
  EXPECT_EQ(html("<b>abc</b>"), "*abc*");
  EXPECT_EQ(html("<strong>abc</strong>"), "*abc*");
  EXPECT_EQ(html("<h1>abc</h1>"), "*abc*");
  EXPECT_EQ(html("<h6>abc</h6>"), "*abc*");
  EXPECT_EQ(html("<em>abc</em>"), "_abc_");
  EXPECT_EQ(html("<i>abc</i>"), "_abc_");
  EXPECT_EQ(html("<b><i>abc</i></b>"), "*_abc_*");
  EXPECT_EQ(html("<i><b>abc</b></i>"), "_*abc*_");
  EXPECT_EQ(html("<b style=\"font-style:italic\">abc</b>"), "*abc*");
  EXPECT_EQ(html("<i style=\"font-weight:bold\">abc</i>"), "_abc_");
  EXPECT_EQ(html("<b></b>x"), "**x");
  EXPECT_EQ(html("<p>a*b_c</p>"), "a*b_c");
}

// Numeric weights count as bold from 600 up; 500 does not. Keywords are matched in lower case, and
// blanks around the colon are ignored.
TEST(FormattedPaste, StyleWeightsAndSlants) {
  const std::pair<const char*, const char*> cases[] = {
      {"font-weight:bold", "*abc*"},       {"font-weight: bolder", "*abc*"},
      {"font-weight : 600", "*abc*"},      {"font-weight:700", "*abc*"},
      {"font-weight:900", "*abc*"},        {"font-weight:1000", "*abc*"},
      {"font-weight:normal", "abc"},       {"font-weight:400", "abc"},
      {"font-weight:500", "abc"},          {"font-weight:BOLD", "abc"},
      {"font-style:italic", "_abc_"},      {"font-style:oblique", "abc"},
      {"font-weight:bold;font-style:italic", "*_abc_*"},
      {"", "abc"},                         {";", "abc"},
      {"color:red; font-style : italic", "_abc_"},
  };
  for (const auto& [style, out] : cases) {
    SCOPED_TRACE(style);
    // The joined string is a temporary that lives until the full expression ends, so its c_str()
    // stays valid during the call.
    EXPECT_EQ(html(("<span style=\"" + std::string(style) + "\">abc</span>").c_str()), out);
  }
}

// Paragraphs, list items, breaks and table cells add no separator. Only characters in the source
// text come through, such as the line break between the two spans.
TEST(FormattedPaste, StructureAddsNothing) {
  EXPECT_EQ(html("<p>a</p><p>b</p>"), "ab");
  EXPECT_EQ(html("<ul><li>a</li><li>b</li></ul>"), "ab");
  EXPECT_EQ(html("<p>a<br>b</p>"), "ab");
  EXPECT_EQ(html("<table><tr><td>a</td><td>b</td></tr></table>"), "ab");
  EXPECT_EQ(html("<span>a</span>\n<span>b</span>"), "a\nb");
}

TEST(FormattedPaste, DeepNestingDoesNotExhaustTheStack) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<span>";
  deep += "x";
  // Called directly instead of through html(), so that a missing result fails the ASSERT before
  // out is dereferenced.
  const auto out = html_to_card_text(deep);
  ASSERT_TRUE(out);
  EXPECT_NE(out->find('x'), std::string::npos);
}

TEST(HtmlClipboard, FragmentBetweenTheHeaderOffsets) {
  const std::string body = "<html><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>";
  // The placeholders are ten characters wide, like the padded numbers that replace them, so
  // filling them in leaves head.size() and both offsets unchanged.
  std::string head =
      "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
      "StartFragment:SSSSSSSSSS\r\nEndFragment:EEEEEEEEEE\r\n";
  // Offsets count from the first byte of the header, hence the added head.size(). The end offset
  // is exclusive and points at the closing marker.
  const std::size_t start = head.size() + body.find("<b>");
  const std::size_t end = head.size() + body.find("<!--EndFragment");
  // Expects at most ten digits, since the subtraction is unsigned; 97 becomes "0000000097".
  auto pad = [](std::size_t n) {
    std::string s = std::to_string(n);
    return std::string(10 - s.size(), '0') + s;
  };
  head.replace(head.find("SSSSSSSSSS"), 10, pad(start));
  head.replace(head.find("EEEEEEEEEE"), 10, pad(end));
  EXPECT_EQ(html_clipboard::fragment_of(head + body), "<b>x</b>");
  // Text without a header comes back unchanged.
  EXPECT_EQ(html_clipboard::fragment_of("<b>plain</b>"), "<b>plain</b>");
  // Offsets past the end are not trusted.
  EXPECT_EQ(html_clipboard::fragment_of("Version:0.9\r\nStartFragment:5\r\nEndFragment:999\r\n"),
            "Version:0.9\r\nStartFragment:5\r\nEndFragment:999\r\n");
}

TEST(ReturnToPrevious, KeyChordsByPlatform) {
  // Writes a press as "+" and a release as "-", so one string fixes both the keys and their order.
  // An empty string means that there are no steps.
  auto render = [](std::string_view platform) {
    std::string out;
    for (const KeyStep& s : return_to_prev_keys(platform))
      out += s.key + (s.down ? "+ " : "- ");
    return out;
  };
  EXPECT_EQ(render("win32"), "Control- Alt+ Tab+ Tab- Alt- Alt- ");
  EXPECT_EQ(render("darwin"), "Command- Command+ Tab+ Tab- Command- Command- ");
  EXPECT_EQ(render("linux"), "");
}

}  // namespace
