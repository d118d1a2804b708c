// The HTML export: list, dot-leader and run-in layouts, the page's head, the export file, and
// a real XML reader (xmllint) on every page written.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "checkers.h"
#include "export_test_util.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace fs = std::filesystem;

namespace corvane::testing {
namespace {

// Reads the whole file in binary mode, so CR LF pairs reach the comparisons unchanged. A file that
// cannot be opened gives an empty string and no error, which is why tests check that the file
// exists before they compare its text.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// xmllint's verdict on a file (0: well-formed) and what it said.
std::pair<int, std::string> xmllint(const fs::path& p) {
  // With --noout xmllint does not echo the parsed document, so any text that comes back is its
  // complaints.
  return checkers::run("xmllint --noout " + checkers::q(p));
}

// These three wrappers turn a layout that writes to a sink into a function from tree to string.
// That lets tests compare whole results, and it gives all three the signature that
// BodyCase::layout needs.
std::string indented(const std::vector<Entry>& tree) {
  TextSink s;
  do_html_indented(tree, s);
  return s.text;
}
std::string leaders(const std::vector<Entry>& tree) {
  TextSink s;
  do_html_indented_leaders(tree, s);
  return s.text;
}
std::string runin(const std::vector<Entry>& tree) {
  TextSink s;
  do_html_runin(tree, s);
  return s.text;
}

// Holds only the opening tag. The closing one is left to each expected string, because a sub-list
// has to come between an entry's text and its </li>.
const std::string li = "<li class=\"hanging\">\n";
// The leader cell stands between heading and locators. Both the cell and the dotted span inside it
// carry the flex attribute, which the [flex] rule in the page's head selects on.
const std::string leader =
    "<div class=\"flex-dots-vcenter\" flex=\"flex\">&#160;<span class=\"flex-dots\" "
    "flex=\"flex\"></span>&#160;</div>\n";
// Both constants open a row and leave it open; each expected string adds the </div> itself.
const std::string row_main = "<div class=\"row main\">\n", row_sub = "<div class=\"row sub\">\n";
// A leader row's heading, with the anchor that cross-reference links reach.
std::string heading_span(const Entry& e, const std::string& shown) {
  // The id comes from the same function the code under test offers, so tests using this helper
  // check where the anchor stands, not how it is spelled. Literal ids are checked in
  // LookAlikeHeadingsHaveAnchorsOfTheirOwn.
  return "<span class=\"heading\" id=\"" + html_anchor_id(e) + "\">" + shown + "</span>\n";
}
// No line feed is included, because the leader layout is not uniform here: plain locators are
// followed directly by </div>, a see-also phrase by a line feed and then </div>.
std::string loc(const std::string& s) { return "<span class=\"loc\">" + s + "</span>"; }
// A letter heading closes the list that is open and starts a new one after its paragraph. Each
// call therefore adds one </ul> and one <ul>, and the list tags stay balanced however many letters
// there are.
std::string letter(const std::string& c) {
  return "</ul>\n<p style=\"text-align:center;width:2in;padding-left:0in\">" + c +
         "</p>\n<ul class=\"list-column\">\n";
}
// Unlike the list layout's item, this one has no line feed after the tag: the heading follows on
// the same line.
const std::string runin_item = "<li class=\"runin-item\">";

// A sub-entry is built with its full path, main heading first, even though it is also placed in
// its parent's kids. Each call makes a new entry, so tests can combine them freely.
Entry red() { return E("Apples", "red").pages("7"); }
Entry green() { return E("Apples", "green").pages("9"); }
Entry apples() { return E("Apples").pages("3,5").kids({red(), green()}); }
Entry bananas() { return E("Bananas").pages("12"); }

// These tests need no folder: each layout writes into a sink in memory and its text is compared
// there.
class HtmlLayouts : public ExportTest {};

// Text as the renderer gives it: the layouts join these pieces and add only their own tags.
std::string H(const Entry& e) { return do_heading_html(e); }
// The renderer runs when one of these helpers is called, so the result follows the settings in
// force at that moment. Set also_pos or also_punct first, then build the expected string.
std::string P(const Entry& e) { return do_pages_html(e); }
std::string R(const Entry& e) { return do_reference_html(e); }

TEST_F(HtmlLayouts, ListLayoutOfTheSmallIndex) {
  // The sub-list opens right after the parent's locators, with no line feed between, and closes
  // before the parent's </li>, so sub-entries are nested inside their parent's item.
  const std::string items = li + H(apples()) + ", " + P(apples()) + "<ul class=\"list-none\">\n" +
                            li + H(red()) + ", " + P(red()) + "</li>\n" + li + H(green()) + ", " +
                            P(green()) + "</li>\n</ul>\n</li>\n";
  const std::string bananas_item = li + H(bananas()) + ", " + P(bananas()) + "</li>\n";
  EXPECT_EQ(indented({apples(), bananas()}),
            "<ul class=\"list-column\">\n" + items + bananas_item + "</ul>\n");

  // The first letter heading closes the list opened at the top of the index, so the result begins
  // with an empty list and then the paragraph for A.
  secsep = "letter";
  EXPECT_EQ(indented({apples(), bananas()}), "<ul class=\"list-column\">\n" + letter("A") + items +
                                                 letter("B") + bananas_item + "</ul>\n");
  secsep = "line";
  // The blank paragraph works like a letter heading: it closes one list and opens the next. It
  // stands ahead of the first group as well, not only between two groups.
  const std::string line = "</ul>\n<p class=\"preview\">&#160;</p>\n<ul class=\"list-column\">\n";
  EXPECT_EQ(indented({apples(), bananas()}),
            "<ul class=\"list-column\">\n" + line + items + line + bananas_item + "</ul>\n");
  // The text renders through the escaping renderer.
  EXPECT_NE(H(E("a<b & c").pages("1")).find("a&lt;b &amp; c"), std::string::npos);
}

// The two vectors run in parallel. They must have the same length, since the loop reads letters[i]
// for every index of mains.
struct LetterCase {
  const char* name;
  std::vector<std::string> mains;
  std::vector<std::string> letters;  // the letter of each main entry, "" for none
};

TEST_F(HtmlLayouts, LetterHeadings) {
  secsep = "letter";
  // In the third case the heading for the accented main entry is a plain E, so the letter shown is
  // not simply the entry's first character.
  const std::vector<LetterCase> cases = {
      {"symbols and digits before the letters", {"#hash", "3D", "apple", "avocado", "banana"},
       {"", "", "A", "", "B"}},
      {"mark-up first keeps the group closed", {"*bold*", "apple"}, {"", "A"}},
      {"once begun, any key gives its letter", {"apple", "\u00c9lan"}, {"A", "E"}},
      {"same letter shares a heading", {"Apple", "avocado"}, {"A", ""}},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> tree;
    std::string expected = "<ul class=\"list-column\">\n";
    for (std::size_t i = 0; i < c.mains.size(); ++i) {
      Entry e = E(c.mains[i]).pages("1");
      tree.push_back(e);
      // An empty letter means the entry joins the list already open. In the first case #hash and
      // 3D stay in the opening list, apple closes it with the heading A, avocado joins apple, and
      // banana starts B.
      if (!c.letters[i].empty()) expected += letter(c.letters[i]);
      expected += li + H(e) + ", " + P(e) + "</li>\n";
    }
    EXPECT_EQ(indented(tree), expected + "</ul>\n");
  }
}

TEST_F(HtmlLayouts, SeeAlsoPlacementInTheList) {
  const Entry kid = E("Fruit", "pips").pages("2");
  // Two shapes are needed because subhead and end depend on sub-entries. With kids, the phrase
  // becomes an item of its own, first or last in the sub-list; without kids there is no sub-list,
  // so it follows the locators just as under afterpages.
  const Entry parent = E("Fruit").pages("1").also("Seeds").kids({kid});
  const Entry alone = E("Nuts").pages("4").also("Seeds");
  const std::string kid_item = li + H(kid) + ", " + P(kid) + "</li>\n";
  // The phrases depend on also_pos, so each case is made under its own setting.
  const std::vector<std::pair<std::string, std::function<std::string()>>> cases = {
      {"afterheading", [&] { return li + H(parent) + R(parent) + ", " + P(parent) + "<ul class=\"list-none\">\n" +
                           kid_item + "</ul>\n</li>\n" + li + H(alone) + R(alone) + ", " + P(alone) +
                           "</li>\n"; }},
      {"afterpages", [&] { return li + H(parent) + ", " + P(parent) + R(parent) + "<ul class=\"list-none\">\n" +
                         kid_item + "</ul>\n</li>\n" + li + H(alone) + ", " + P(alone) + R(alone) +
                         "</li>\n"; }},
      {"subhead", [&] { return li + H(parent) + ", " + P(parent) + "<ul class=\"list-none\">\n" + li +
                      R(parent) + "</li>" + kid_item + "</ul>\n</li>\n" + li + H(alone) + ", " +
                      P(alone) + R(alone) + "</li>\n"; }},
      {"end", [&] { return li + H(parent) + ", " + P(parent) + "<ul class=\"list-none\">\n" + kid_item + li +
                  R(parent) + "</li>" + "</ul>\n</li>\n" + li + H(alone) + ", " + P(alone) +
                  R(alone) + "</li>\n"; }},
  };
  for (const auto& [pos, body] : cases) {
    also_pos = pos;
    SCOPED_TRACE(pos);
    // Were the phrase empty, the afterheading and afterpages strings would be identical and the
    // comparison below would say nothing about placement.
    EXPECT_FALSE(R(parent).empty());
    EXPECT_EQ(indented({parent, alone}), "<ul class=\"list-column\">\n" + body() + "</ul>\n");
  }
}

TEST_F(HtmlLayouts, LeaderLayout) {
  heading_sep = "leader";
  // Here the sub-rows are not nested in the parent's row as they are in the list layout. The
  // parent's row is closed first, and a plain div holding the sub-rows follows it.
  const std::string apples_rows =
      row_main + heading_span(apples(), html_decorate("Apples")) + leader + loc(P(apples())) + "</div>\n" +
      "<div>\n" + row_sub + heading_span(red(), html_decorate("red")) + leader + loc(P(red())) +
      "</div>\n" + row_sub + heading_span(green(), html_decorate("green")) + leader + loc(P(green())) +
      "</div>\n" + "</div>\n";
  const std::string bananas_row = row_main + heading_span(bananas(), html_decorate("Bananas")) + leader +
                                  loc(P(bananas())) + "</div>\n";
  EXPECT_EQ(leaders({apples(), bananas()}),
            "<div class=\"index\">\n" + apples_rows + bananas_row + "</div>\n");

  // A heading that only groups sub-entries gets no leader; a sub-sub row is a sub row.
  const Entry deep = E("Trees", "oak", "red").pages("5");
  // Only the deepest entry has locators, so of the three rows only red gets a leader. The four
  // closing tags at the end of the expected text belong to the red row, the block around it, the
  // block under Trees, and the index itself.
  const Entry group = E("Trees").kids({E("Trees", "oak").kids({deep})});
  EXPECT_EQ(leaders({group}), "<div class=\"index\">\n" + row_main + heading_span(group, "Trees") +
                                  "</div>\n<div>\n" + row_sub + heading_span(E("Trees", "oak"), "oak") +
                                  "</div>\n<div>\n" + row_sub + heading_span(deep, "red") + leader +
                                  loc(P(deep)) + "</div>\n</div>\n</div>\n</div>\n");

  // See also without locators: "subhead" writes no leader, "end" does.
  const Entry only_also = E("Nuts").also("Seeds");
  also_pos = "subhead";
  EXPECT_EQ(leaders({only_also}), "<div class=\"index\">\n" + row_main + heading_span(only_also, "Nuts") +
                                      loc(R(only_also)) + "\n</div>\n</div>\n");
  also_pos = "end";
  EXPECT_EQ(leaders({only_also}), "<div class=\"index\">\n" + row_main + heading_span(only_also, "Nuts") +
                                      leader + loc(R(only_also)) + "\n</div>\n</div>\n");
  // A parent's see-also becomes the last row of its block, with no line feed after it.
  const Entry parent = E("Fruit").pages("1").also("Seeds").kids({E("Fruit", "pips").pages("2")});
  // The setting is still end from the check above, so the phrase comes after the pips row. Of the
  // two closing tags, the first ends the phrase's row and the second the block of sub-rows.
  const std::string out = leaders({parent});
  EXPECT_NE(out.find(row_sub + loc(R(parent)) + "\n</div></div>\n"), std::string::npos) << out;
}

TEST_F(HtmlLayouts, RuninLayout) {
  // The whole run-in index sits in a table with a single cell. The opening text starts with a line
  // feed and has a blank line before the list, and both are part of the exact comparison.
  const std::string open = "\n<table>\n<tr>\n<td>\n\n<ul class=\"list-none list-indent\">\n";
  const std::string close = "</ul>\n</td>\n</tr>\n</table>\n";
  // Sub-entries run on in their parent's paragraph: heading, comma, locators, then a semicolon
  // before the next one. One item thus holds Apples, red and green, and Bananas starts the second.
  EXPECT_EQ(runin({apples(), bananas()}),
            open + runin_item + H(apples()) + ", " + P(apples()) + "; " + H(red()) + ", " +
                P(red()) + "; " + H(green()) + ", " + P(green()) + "</li>\n" + runin_item +
                H(bananas()) + ", " + P(bananas()) + "</li>\n" + close);
  // The layout sets num_levels itself as it works. At 2 the sub-entries run on in the main entry's
  // paragraph; at 3 each sub-entry gets an item of its own and the sub-sub-entries run on inside
  // that.
  EXPECT_EQ(num_levels, 2);

  // red without locators but with two sub-sub-entries: Apples runs in three levels.
  const Entry dark = E("Apples", "red", "dark").pages("8");
  const Entry light = E("Apples", "red", "light").pages("10");
  const Entry red3 = E("Apples", "red").kids({dark, light});
  const Entry apples3 = E("Apples").pages("3,5").kids({red3, green()});
  // Starting from 2 shows that the 3 checked afterwards was set by this call.
  num_levels = 2;
  // After the main entry's locators a nested list opens. In it red, having no locators, leads to
  // dark and light with a colon, while green is an ordinary item although it has no
  // sub-sub-entries.
  const std::string three =
      runin_item + H(apples3) + ", " + P(apples3) + "\n<ul class=\"list-none list-indent\">\n" +
      runin_item + H(red3) + ": " + H(dark) + ", " + P(dark) + "; " + H(light) + ", " + P(light) +
      "</li>\n" + runin_item + H(green()) + ", " + P(green()) + "</li>\n</ul>\n</li>\n";
  EXPECT_EQ(runin({apples3}), open + three + close);
  EXPECT_EQ(num_levels, 3);

  // Levels are decided anew for each main entry.
  EXPECT_EQ(runin({apples3, bananas()}),
            open + three + runin_item + H(bananas()) + ", " + P(bananas()) + "</li>\n" + close);
  // Bananas comes last and has no sub-entries, so it leaves 2 behind even though Apples needed 3
  // just before.
  EXPECT_EQ(num_levels, 2);

  // A main entry without locators introduces its sub-entries with ": ".
  const Entry bare = E("Apples").kids({red(), green()});
  EXPECT_EQ(runin({bare}), open + runin_item + H(bare) + ": " + H(red()) + ", " + P(red()) + "; " +
                               H(green()) + ", " + P(green()) + "</li>\n" + close);

  // See also at the end gets one blank after it.
  also_pos = "end";
  const Entry nuts = E("Nuts").pages("4").also("Seeds");
  EXPECT_EQ(runin({nuts}), open + runin_item + H(nuts) + ", " + P(nuts) + R(nuts) + " </li>\n" + close);
  // With an also reference but no alsounder under "subhead", the terminator is "; "; the
  // reference is set off from the first subheading by "; " as well.
  also_pos = "subhead";
  const Entry bare_also = E("Apples").also("Fruit").kids({red(), green()});
  EXPECT_EQ(runin({bare_also}), open + runin_item + H(bare_also) + "; " + R(bare_also) + "; " + H(red()) +
                                    ", " + P(red()) + "; " + H(green()) + ", " + P(green()) +
                                    "</li>\n" + close);

  // A subheading's see-also, at the end or as a subheading, stays with that subheading, ahead of
  // the "; " that leads on to the next; the blank after the phrase gives way to it.
  for (const char* pos : {"end", "subhead"}) {
    also_pos = pos;
    const Entry red_also = E("Apples", "red").pages("5").also("Cherries");
    const Entry with = E("Apples").pages("3").kids({red_also, green()});
    std::string phrase = R(red_also);
    // The phrase is trimmed only if it ends in a blank, so the same expected string serves both
    // positions. The test for empty comes first because back() on an empty string is undefined.
    if (!phrase.empty() && phrase.back() == ' ') phrase.pop_back();
    EXPECT_EQ(runin({with}), open + runin_item + H(with) + ", " + P(with) + "; " + H(red_also) +
                                 ", " + P(red_also) + phrase + "; " + H(green()) + ", " +
                                 P(green()) + "</li>\n" + close)
        << pos;
  }
  // With the Other mark, a heading's see-also placed as a subheading follows the "; " after its
  // locators and takes no second mark.
  also_pos = "subhead";
  // With this setting a see-also phrase brings its own semicolon. Placed right after the separator
  // that already follows the locators, it would give two marks in a row, which is what the search
  // for "; ;" rules out.
  also_punct = "other";
  also_other = ";";
  const Entry fruit = E("Fruit").pages("3").also("Pears").kids({red(), green()});
  const std::string fruit_out = runin({fruit});
  EXPECT_NE(fruit_out.find(P(fruit) + "; <i>see also</i>"), std::string::npos) << fruit_out;
  EXPECT_EQ(fruit_out.find("; ;"), std::string::npos) << fruit_out;
  // Settings last to the end of the test body, so the default punctuation is put back before the
  // next check.
  also_punct = "parens";

  // Letter headings: the first list keeps its run-in classes, later ones are list-column.
  also_pos = "end";
  secsep = "letter";
  EXPECT_EQ(runin({apples(), bananas()}),
            open + letter("A") + runin_item + H(apples()) + ", " + P(apples()) + "; " + H(red()) +
                ", " + P(red()) + "; " + H(green()) + ", " + P(green()) + "</li>\n" +
                letter("B") + runin_item + H(bananas()) + ", " + P(bananas()) + "</li>\n" + close);
}

// ---- The page ---------------------------------------------------------------------------------

class HtmlPage : public ExportTest {
 protected:
  fs::path dir;
  void SetUp() override {
    ExportTest::SetUp();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("lexmora_html_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended early may have left a folder of the same name. Removing a path
    // that does not exist is not an error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    appdata = dir.string();
    // The extra dot in the name is deliberate: only the last extension is dropped, so the exports
    // must be called My.Index.html, My.Index.epub and so on.
    cur_path = (dir / "My.Index.lmx").string();
    export_path = dir.string();
    final_messages.clear();
  }
  // Settings that point into the folder are cleared before the folder is deleted, and the base
  // class is torn down last, the reverse of the order in SetUp.
  void TearDown() override {
    cur_path.reset();
    export_path.clear();
    final_messages.clear();
    fs::remove_all(dir);
    ExportTest::TearDown();
  }
};

// The page from its first line through the opening body tag, one array element per line and
// without line feeds. The page is compared as a whole, so the order of these lines counts as much
// as their text.
const char* const head_lines[] = {
    "<html>", "<head>", "<title>Index</title>", "<style>", "body {font-family: serif;}",
    ".list-none {list-style-type:none;}", ".list-indent {margin-left:-0.5em;}",
    ".hanging {text-indent:-1em;}",
    ".preview {text-indent:-1em;margin-bottom:0;padding-bottom:0;margin-top:0;padding-top:0}",
    ".list-column {list-style-type:none;columns:1;-webkit-columns:1;-moz-columns:1;}",
    ".runin-item {text-indent:-1em;margin-bottom:0px;padding-bottom:0px;margin-top:0px;padding-top:0px;}",
    "table {table-layout:fixed; border:none;}", "td {width:4in;border:none;}",
    "div {padding-left:0.25in;}", ".main {}", ".sub {padding-left: 1em}",
    ".subsub {padding-left: 2em}", "a.glyphlink:visited {color:red}",
    "a.glyphlink {text-decoration:none;}", ".index {", "width: 400px;", "}", ".row {",
    "flex-direction: row;", "display: flex;", "}", ".flex-dots {", "border-bottom-style: dotted;",
    "border-bottom-width: 1px;", "max-height: 1px;", "margin-top: 0.75em;", "}",
    ".flex-dots-vcenter {", "flex-direction: row;", "display: flex;", "}", "[flex] {", "flex: 1;",
    "}", "</style>", "<meta name=\"application-name\" content=\"lexmora\"/>",
    "<meta name=\"content-type\" content=\"text/html\"/>", "</head>", "<body>",
};

std::string expected_head() {
  std::string head;
  // The last line gets its line feed too, so the layout's own text starts on a new line after
  // <body>.
  for (const char* line : head_lines) head += std::string(line) + "\n";
  return head;
}

// Pairs two settings with the layout whose output html_document must place in the body when they
// are in force.
struct BodyCase {
  const char* style;
  const char* heading_sep;
  std::function<std::string(const std::vector<Entry>&)> layout;
};

TEST_F(HtmlPage, HeadBodyAndTail) {
  // If a comma were lost in the list, the compiler would join two neighbouring strings into one
  // element. The count catches that before the longer comparison fails in a less readable way.
  ASSERT_EQ(std::size(head_lines), 44u);
  const std::vector<Entry> tree = {apples(), bananas()};
  // Only the indented style looks at the separator when the layout is chosen: leader picks the
  // dotted rows, while comma, tab and space share the list. In the run-in style leader changes
  // nothing.
  const std::vector<BodyCase> cases = {
      {"indented", "comma", indented}, {"indented", "tab", indented},
      {"indented", "space", indented}, {"indented", "leader", leaders},
      {"runin", "leader", runin},      {"runin", "comma", runin},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + c.heading_sep);
    style = c.style;
    heading_sep = c.heading_sep;
    // The run-in layout changes this value, so each pass starts from the same one.
    num_levels = 2;
    const std::string body = c.layout(tree);
    // The page ends at </html> with no line feed after it.
    EXPECT_EQ(html_document(tree), expected_head() + body + "</body>\n</html>");
  }
}

TEST_F(HtmlPage, ExportFile) {
  const fs::path p = dir / "My.Index.html";
  do_html({apples(), bananas()});
  ASSERT_TRUE(fs::exists(p));
  EXPECT_EQ(read_file(p), html_document({apples(), bananas()}));
  EXPECT_EQ(final_messages, "HTML index written to " + p.string() + "\n");
  // A second export overwrites; on Windows lines end in CR LF.
  platform = "win32";
  // One entry gives a shorter page than the two before it, so any bytes left over from the first
  // export would show in the comparison.
  do_html({bananas()});
  const std::string win = read_file(p);
  // The document in memory keeps plain line feeds on every platform; they become CR LF only when
  // the file is written. Were they converted earlier, this replacement would double the carriage
  // returns.
  EXPECT_EQ(win, text::replace_all(html_document({bananas()}), "\n", "\r\n"));
  EXPECT_TRUE(text::ends_with(win, "</html>"));
  // No temporary file may remain beside the finished page.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(HtmlPage, FolderThatCannotBeWritten) {
  lg::capture(true);
  // Messages captured earlier are dropped, so the one found below comes from this export.
  lg::clear_captured();
  // This folder is never created, so opening the page for writing fails. The writer must report
  // that in final_messages and in the log without throwing.
  export_path = (dir / "missing").string();
  EXPECT_NO_THROW(do_html({bananas()}));
  EXPECT_EQ(final_messages, "Could not open " + export_path + "/My.Index.html for writing. "
                            "Please check if it is open in another application and try again.\n");
  EXPECT_NE(lg::captured().find("do_html: error opening file: "), std::string::npos);
  lg::capture(false);
  // The writer must not create the missing folder on its own.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(HtmlPage, DriverRunsTheRegisteredWriter) {
  register_html_epub_writers();
  EXPECT_TRUE(has_export_writer("do_html"));
  EXPECT_TRUE(has_export_writer("do_epub"));
  // Each format holds a pointer to its setting, so this loop switches off the actual options.
  // Turning HTML back on afterwards leaves it the only enabled format, and the exact message below
  // shows no other writer reported anything.
  for (const ExportFormat& f : export_formats()) *f.enabled = false;
  export_html = true;
  run_export_writers({bananas()});
  EXPECT_EQ(final_messages, "HTML index written to " + (dir / "My.Index.html").string() + "\n");
  // The registrations are not part of the fixture, so both names are given an empty writer before
  // the test ends.
  register_export_writer("do_html", {});
  register_export_writer("do_epub", {});
}

// Index text that looks like mark-up stays text: every page parses as XML.
std::vector<Entry> hostile_tree() {
  // The tree mixes several dangers: tags and quotes as text, the sequence ]]> that XML forbids in
  // ordinary text, numeric references both valid (&#x41;) and not (&#0;), and emphasis or link
  // codes that cross each other or are only half there.
  return {
      E("<script>alert(1)</script>").pages("1").also("a & b"),
      E("Tom & \"Jerry\"").kids({E("Tom & \"Jerry\"", "<b>").pages("2").kids(
                                     {E("Tom & \"Jerry\"", "<b>", "x>y").pages("3")}),
                                 E("Tom & \"Jerry\"", "it's").see("<i>")}),
      E("_italic_ and *bold* %caps%").pages("4,6").under("q<r"),
      E("Zebra").see("O'Hara; \"Q\"").alsounder("]]>"),
      E("Refs &#b; &#0; &#x41; &#160; &#;").pages("8"),
      E("*Smith, _John* Q_ %a _b% c_ foo ])] bar [([{x}y").pages("9"),
      E("Dogs").see("Dog ])] x"),
  };
}

TEST_F(HtmlPage, ReferencesStayWellFormed) {
  // A reference stays only if it names a character XML allows; otherwise its ampersand is escaped
  // and the rest becomes plain text. D800 is a surrogate, and 1114112 is one past the last code
  // point, 1114111. &eacute; is escaped because XML itself defines just five named entities. In
  // the last case U+FFFE and U+FFFF vanish, leaving the two blanks around them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a &#160; b", "a &#160; b"},
      {"&#x41;&#X2013;", "&#x41;&#X2013;"},
      {"&amp;&lt;&gt;&quot;&apos;", "&amp;&lt;&gt;&quot;&apos;"},
      {"&#b;", "&amp;#b;"},
      {"&#0; &#xD800; &#1114112;", "&amp;#0; &amp;#xD800; &amp;#1114112;"},
      {"& &eacute; &#", "&amp; &amp;eacute; &amp;#"},
      // Raw characters XML forbids go; tab, line ends and the rest of Unicode stay.
      {"Bell\x07 ring\x1b\x0c", "Bell ring"},
      {"a\tb\r\nc \xef\xbf\xbe\xef\xbf\xbf \xf0\x9f\x98\x80", "a\tb\r\nc  \xf0\x9f\x98\x80"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(xp::well_formed_body(in), out) << in;
}

// Tags as the renderer writes them for codes typed across each other or a link code typed half:
// each element is closed inside the one around it, and the emphasis goes on after the crossing.
TEST_F(HtmlPage, CrossedTagsAreNested) {
  // In the first case </b> arrives while the italics inside it are still open. They are closed
  // first, then the bold, and a new <i> is opened for the rest of the text, where the original
  // </i> ends it. An anchor span is closed the same way but not reopened, so its later end tag is
  // dropped. A > inside a quoted attribute does not end the tag.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<b>a <i>b</b> c</i>", "<b>a <i>b</i></b><i> c</i>"},
      {"<i>a<b>b</i>c</b>", "<i>a<b>b</b></i><b>c</b>"},
      {"<span style='font-variant:small-caps;'>a <i>b</span> c</i>",
       "<span style='font-variant:small-caps;'>a <i>b</i></span><i> c</i>"},
      {"<span dir='rtl'>a <b>b</span> c</b>", "<span dir='rtl'>a <b>b</b></span><b> c</b>"},
      // An anchor span is never opened twice: its id would stand twice on the page.
      {"<b>x <span id=\"index-a\">y</b> z</span>", "<b>x <span id=\"index-a\">y</span></b> z"},
      {"<li><span id=\"index-a\"><b>x</span> y</b></li>", "<li><span id=\"index-a\"><b>x</b></span><b> y</b></li>"},
      // Half a link code: a link left open ends with the element around it; an end tag alone goes.
      {"<li><span id=\"index-baz\">baz <a href=\"#x\">y</span>, 2</li>",
       "<li><span id=\"index-baz\">baz <a href=\"#x\">y</a></span>, 2</li>"},
      {"<li><span id=\"index-foo\">foo </a> bar</span>, 1</li>",
       "<li><span id=\"index-foo\">foo  bar</span>, 1</li>"},
      {"(<i>see</i> <a href=\"#index-Dog\">Dog </a> x</a>)", "(<i>see</i> <a href=\"#index-Dog\">Dog </a> x)"},
      {"<b>open", "<b>open</b>"},
      // What is nested already stays byte for byte.
      {"<ul class=\"list-none\"><li class=\"hanging\"><span id=\"index-a\"><b>x</b> <i>y</i></span>"
       "<a class=\"glyphlink\" href=\"a?b>c\">\u2022</a><br/><br></li></ul>",
       "<ul class=\"list-none\"><li class=\"hanging\"><span id=\"index-a\"><b>x</b> <i>y</i></span>"
       "<a class=\"glyphlink\" href=\"a?b>c\">\u2022</a><br/><br></li></ul>"},
      {"a < b &lt; c", "a < b &lt; c"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(xp::balanced_tags(in), out) << in;
}

// An empty settings function stands for a case that runs on the defaults.
struct XmlCase {
  const char* name;
  std::function<void()> settings;
};

TEST_F(HtmlPage, EveryLayoutParsesAsXml) {
  const std::vector<XmlCase> cases = {
      {"list", {}},
      {"list, letters, subhead", [] { secsep = "letter"; also_pos = "subhead"; }},
      {"list, line, afterheading", [] { secsep = "line"; also_pos = "afterheading"; }},
      {"leaders", [] { heading_sep = "leader"; }},
      {"leaders subhead", [] { heading_sep = "leader"; also_pos = "subhead"; }},
      {"runin", [] { style = "runin"; }},
      {"runin letters afterpages", [] { style = "runin"; secsep = "letter"; also_pos = "afterpages"; }},
      {"urls", [] { locator_style = "url"; glyphlink = true; }},
  };
  for (const XmlCase& c : cases) {
    // Settings from the case before must not leak into this one, so everything is reset and the
    // paths are assigned again. The current file's path is not, yet the page is still expected as
    // My.Index.html, so a reset has to leave that path alone.
    reset();
    appdata = dir.string();
    export_path = dir.string();
    final_messages.clear();
    // Calling an empty std::function throws, hence the check for the case without settings.
    if (c.settings) c.settings();
    set_range_seps();
    SCOPED_TRACE(c.name);
    std::vector<Entry> tree = hostile_tree();
    // Under this setting locators are addresses, so the usual tree gives way to one whose
    // addresses hold an ampersand, quotes and angle brackets, characters that need escaping inside
    // an attribute too.
    if (locator_style == "url")
      tree = {E("Site <1>").pages("http://example.com/?a=1&b=\"2\""), E("Other").pages("http://x.org/<y>")};
    do_html(tree);
    const fs::path p = dir / "My.Index.html";
    ASSERT_TRUE(fs::exists(p));
    auto [status, out] = xmllint(p);
    EXPECT_EQ(status, 0) << out << "\n" << read_file(p);
    // The parser alone would not notice this: an unescaped script element with a matching end tag
    // is well-formed XML.
    EXPECT_EQ(read_file(p).find("<script>"), std::string::npos);
  }
}

// Cards from the pipeline reach every writer of this family in each style, and every page and
// book document parses as XML.
TEST_F(HtmlPage, CardsThroughThePipeline) {
  const std::vector<std::string> cards = fixture_cards("cards.txt");
  // With no cards the checks that follow would have nothing to work on.
  ASSERT_FALSE(cards.empty());
  fs::create_directories(dir / "Epub");
  // The EPUB writer takes its templates from the Epub folder under appdata, which in this fixture
  // is the test's own folder.
  fs::copy(fs::path(LEXMORA_SOURCE_DIR) / "data/Epub", dir / "Epub", fs::copy_options::recursive);
  // The EPUB export leaves the data folder as the current directory. Here that folder is deleted
  // in TearDown, so the old directory is remembered and restored at the end of the test.
  const fs::path cwd = fs::current_path();
  for (const char* s : {"indented", "runin"}) {
    for (const char* sep : {"comma", "leader"}) {
      reset();
      appdata = dir.string();
      export_path = dir.string();
      style = s;
      heading_sep = sep;
      secsep = "letter";
      set_range_seps();
      SCOPED_TRACE(std::string(s) + " " + sep);
      std::optional<Tree> tree = go(cards, false, false);
      ASSERT_TRUE(tree);
      // Only messages from the writers themselves should be searched below.
      final_messages.clear();
      do_html(*tree);
      do_epub(*tree);
      do_xtg(*tree);
      do_ind(*tree);
      do_idxmgr(*tree);
      // Five writers add to the same text, so the test looks for the openings of failure messages
      // instead of comparing it whole: the HTML writer's begins with "Could not", the EPUB
      // writer's with "Unable".
      EXPECT_EQ(final_messages.find("Could not"), std::string::npos) << final_messages;
      EXPECT_EQ(final_messages.find("Unable"), std::string::npos) << final_messages;
      const fs::path page = dir / "My.Index.html";
      auto [status, out] = xmllint(page);
      EXPECT_EQ(status, 0) << out;
      const std::string html = read_file(page);
      EXPECT_NE(html.find("Tom &amp; Jerry"), std::string::npos);
      EXPECT_NE(html.find("apples"), std::string::npos);
      const fs::path x = dir / "unpacked";
      // Documents unpacked in the pass before are removed, so the file checked next can only come
      // from this pass's book.
      fs::remove_all(x);
      ASSERT_EQ(std::system(("unzip -q -o '" + (dir / "My.Index.epub").string() + "' -d '" +
                             x.string() + "'").c_str()),
                0);
      auto [xs, xo] = xmllint(x / "OPS/epub_index.xhtml");
      EXPECT_EQ(xs, 0) << xo;
      const std::string xtg = read_file(dir / "My.Index.xtg");
      // With the C++ escapes resolved, the text sought is a<\\>b <\@>x: backslash and at sign are
      // each written as a code in angle brackets. The InDesign file below doubles the backslash
      // and leaves the at sign as it is.
      EXPECT_NE(xtg.find("a<\\\\>b <\\@>x"), std::string::npos) << xtg;
      EXPECT_NE(xtg.find("<\\@>x"), std::string::npos) << xtg;
      const std::string ind = read_file(dir / "My.Index_indesign.txt");
      EXPECT_NE(ind.find("a\\\\b @x"), std::string::npos) << ind;
      // Both tagged formats must be pure ASCII, so any other character has to appear as a code.
      // The loop variable is unsigned because a signed char holding a byte of 0x80 or more is
      // negative and would pass the comparison.
      for (unsigned char c : xtg + ind) EXPECT_LT(c, 0x80);
      // This format is plain text, so the ampersand stays unescaped, unlike in the HTML page.
      EXPECT_NE(read_file(dir / "My.Index_idxmgr.txt").find("Tom & Jerry"), std::string::npos);
    }
  }
  fs::current_path(cwd);
}

// Headings that differ only by accents or punctuation, and cross-references to them: every id of
// the page is its own, and each link opens the heading it names.
TEST_F(HtmlPage, LookAlikeHeadingsHaveAnchorsOfTheirOwn) {
  const std::vector<std::string> cards = fixture_cards("look_alike_headings.txt");
  ASSERT_FALSE(cards.empty());
  for (const char* s : {"indented", "runin"}) {
    for (const char* sep : {"comma", "leader"}) {
      reset();
      style = s;
      heading_sep = sep;
      secsep = "letter";
      set_range_seps();
      SCOPED_TRACE(std::string(s) + " " + sep);
      std::optional<Tree> tree = go(cards, false, false);
      ASSERT_TRUE(tree);
      // Page and book go through the same checks, since a link must lead to the same heading in
      // both.
      for (const std::string& page : {html_document(*tree), epub_index_document(*tree)}) {
        std::set<std::string> ids;
        // The word boundary keeps the pattern from matching the end of a longer attribute name.
        // Every id counts here, not just those of headings.
        const std::regex id_attr("\\bid=\"([^\"]*)\"");
        for (auto m = std::sregex_iterator(page.begin(), page.end(), id_attr); m != std::sregex_iterator(); ++m)
          EXPECT_TRUE(ids.insert((*m)[1]).second) << "twice: " << (*m)[1];
        std::map<std::string, std::string> heading_id;
        // Finds spans whose last attribute is the id and whose content is plain text, which fits
        // the headings of the list, run-in and leader layouts alike.
        const std::regex heading("id=\"([^\"]*)\">([^<]*)</span>");
        for (auto m = std::sregex_iterator(page.begin(), page.end(), heading); m != std::sregex_iterator(); ++m)
          heading_id[(*m)[2]] = (*m)[1];
        // The first of the look-alikes and every heading with an id of its own keep theirs; the
        // look-alikes that sort alike come in the order of their texts ("coté" before "côte").
        const std::map<std::string, std::string> expected_ids = {
            {"cote", "index-cote"},     {"c\u00f4te", "index-cote-4"}, {"cot\u00e9", "index-cote-3"},
            {"cote 2", "index-cote-2"}, {"p\u00eache", "index-peche"}, {"rivage", "index-rivage"},
            {"sable", "index-sable"},
        };
        // The plain id goes to cote. The heading "cote 2" has index-cote-2 as its own, so that
        // number is not free for a look-alike: coté, next in order, gets index-cote-3 and côte
        // index-cote-4. Pêche has no rival and keeps the unnumbered form.
        EXPECT_EQ(heading_id, expected_ids) << page;
        std::map<std::string, std::string> link_target;
        // Only links into the same page are collected, keyed by their visible text, so that each
        // can be compared with the heading it names.
        const std::regex link("<a href=\"#([^\"]*)\">([^<]*)</a>");
        for (auto m = std::sregex_iterator(page.begin(), page.end(), link); m != std::sregex_iterator(); ++m)
          link_target[(*m)[2]] = (*m)[1];
        // "côte." names no heading: its link takes the plain id, which the first look-alike holds.
        const std::map<std::string, std::string> expected_links = {
            {"c\u00f4te", "index-cote-4"}, {"cot\u00e9", "index-cote-3"}, {"c\u00f4te.", "index-cote"}};
        EXPECT_EQ(link_target, expected_links) << page;
      }
    }
  }
}

}  // namespace
}  // namespace corvane::testing
