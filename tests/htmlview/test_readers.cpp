// The page reader for our own plain pages against libxml2's forgiving parser: for every page
// the direct reader takes, the element tree must be the one libxml2 gives; a page outside its
// forms is left to libxml2.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/htmlview/page.h"
#include "tests/htmlview/fixture.h"

using namespace htmlview::page;

namespace {

using htmlview_test::fixture;

// Every difference between two trees, as lines (empty when they are the same).
std::string differences(const Document& a, const Document& b) {
  std::ostringstream out;
  if (a.title != b.title) out << "title '" << a.title << "' / '" << b.title << "'\n";
  if (a.style_text != b.style_text) out << "style text differs\n";
  if (a.texts != b.texts) {
    out << "texts differ (" << a.texts.size() << " / " << b.texts.size() << ")\n";
    for (std::size_t i = 0; i < std::min(a.texts.size(), b.texts.size()); ++i)
      if (a.texts[i] != b.texts[i]) {
        out << "  first at " << i << ": '" << a.texts[i] << "' / '" << b.texts[i] << "'\n";
        break;
      }
  }
  if (a.elements.size() != b.elements.size())
    out << "elements " << a.elements.size() << " / " << b.elements.size() << "\n";
  for (std::size_t i = 0; i < std::min(a.elements.size(), b.elements.size()); ++i) {
    const Element& x = a.elements[i];
    const Element& y = b.elements[i];
    bool children = x.children.size() == y.children.size() &&
                    std::equal(x.children.begin(), x.children.end(), y.children.begin(),
                               [](Child p, Child q) { return p.is_text == q.is_text && p.index == q.index; });
    if (x.tag != y.tag || x.attrs != y.attrs || x.id != y.id || x.classes != y.classes ||
        x.parent != y.parent || !children) {
      out << "element " << i << " <" << x.tag << "> / <" << y.tag << ">, parent " << x.parent
          << " / " << y.parent << "\n";
      break;
    }
  }
  auto ids = [](const Document& d) {
    std::vector<std::pair<std::string, int>> v(d.by_id.begin(), d.by_id.end());
    std::sort(v.begin(), v.end());
    return v;
  };
  if (ids(a) != ids(b)) out << "ids differ\n";
  return out.str();
}

const char* const frame_head =
    "<html>\n<head>\n<title>Index &amp; more</title>\n<style>\nbody {font-family: serif;}\n"
    ".preview {text-indent:-1em;margin-bottom:0}\nspan:hover {background-color:yellow !important;}\n"
    "</style>\n<meta name=\"application-name\" content=\"lexmora\"/>\n</head>\n<body id=\"top\">\n";
const char* const frame_tail = "</body>\n</html>";

std::string framed(const std::string& body) { return frame_head + body + frame_tail; }

}  // namespace

// Pages in the forms the preview and the exports write: the direct reader takes them and builds
// libxml2's tree, implied closings included.
TEST(HtmlViewReaders, PlainPagesGiveLibxmlsTree) {
  const std::string pages[] = {
      framed(""),
      framed("<div>\n<p class=\"preview\"><span\tid=\"apple\" find_text=\"apple\" find_ref_text=\"null\" "
             "type=\"pages\" target=\"5\">\napple, 5</span></p>\n</div>\n"),
      // A main entry whose span and paragraph stay open over its sub-entries.
      framed("<div>\n<p class=\"preview\"><span\tid=\"a-1\" find_text=\"a 1\" type=\"pages\" target=\"506–509\">\n"
             "a 1, 506&#8211;509<div>\n<p class=\"preview\"><span\tid=\"a-1_g\" find_text=\"a 1|g\">\ng, 566"
             "</span></p>\n</div>\n<p class=\"preview\"><span id=\"b\" find_text=\"b\" type=\"see\" "
             "target=\"m 4\">\nb (<i>see</i> <a href=\"#m-4\">m 4</a>)</span></p>\n"
             "<p class=\"preview\"><span id=\"c\">c</span>\n<div>\n<p class=\"preview\"><span id=\"c_d\">d, "
             "<b>7</b>&#160;(<i>see also</i> <a href=\"#x\">x</a>)</span></p>\n</div>\n</div>\n"),
      // Letter headings and separators.
      framed("<div>\n<p style=\"text-align:center;width:2in;padding-left:0in\">A</p>\n"
             "<p class=\"preview\">&#160</p>\n<p class=\"preview\"><span id='q' find_text='say \"hi\"'>"
             "x &lt;y&gt; &quot;z&quot; &eacute; &nbsp; &#x2013; &#39;</span></p>\n</div>\n"),
      // Run-in: paragraphs inside spans and paragraphs, a table around it all.
      framed("\n<table>\n<tr>\n<td>\n\n<div>\n\n<div>\n<p class=\"preview\"><span id=\"m\" find_text=\"m\" "
             "type=\"pages\" target=\"1\">\nm</span>, 1: <p class=\"preview\"><span id=\"m_s\" "
             "find_text=\"m|s\">s</span>, 2; <span id=\"m_t\">t</span>, 3</p>\n</p>\n</div>\n</div></td>\n"
             "</tr>\n</table>\n"),
      // Lists, line breaks, empty elements, comments, end tags of what is not open.
      framed("<ul><li>one<li>two</ul><ol><li>a</li></ol><p>x<br>y<br/>z<img src=\"a.png\" alt=\"pic\">"
             "<hr></p></span><!-- a note --><h1 id=\"h\">Head</h1><pre>\n  code\n</pre>"
             "<p><i>a</p>b<div><span>c</div>d<p><em>e<p>f"),
      // Script, the head's other elements, elements left open at the end.
      "<html><head><title>T</title><link rel=\"stylesheet\" href=\"x.css\"><script>var a = 1 < 2;"
      "</script></head>\n<body><p>a<b>b",
      fixture("preview.html"),
  };
  for (const std::string& page : pages) {
    std::optional<Document> direct = parse_plain_html(page);
    ASSERT_TRUE(direct.has_value()) << page;
    EXPECT_EQ(differences(*direct, parse_html_forgiving(page)), "") << page;
    EXPECT_EQ(differences(parse_html(page), *direct), "") << page;
  }
}

// Forms the direct reader does not follow go to libxml2, and parse_html gives libxml2's tree.
TEST(HtmlViewReaders, OtherPagesGoToLibxml) {
  const std::string pages[] = {
      "<!DOCTYPE html><html><body><p>x</p></body></html>",
      "<p>no frame</p>",
      "<html><body><P ID=a>upper case</P></body></html>",
      framed("<p class=preview>unquoted</p>"),
      framed("<p hidden>no value</p>"),
      framed("<p id=\"a\" id=\"b\">twice</p>"),
      framed("<p>&unknownentity; &amp</p>"),
      framed("<p>a < b</p>"),
      framed("<p>a\rb</p>"),
      framed("<p>bell\x07</p>"),
      "<html>text in html<body></body></html>",
      "<html><body>a</body>after the body</html>",
      "<html><head><p>in the head</p></head><body></body></html>",
      framed("<p><?pi x?></p>"),
      fixture("malformed.html"),
      fixture("invalid_utf8.html"),
      "",
      "   ",
  };
  for (const std::string& page : pages) {
    EXPECT_EQ(differences(parse_html(page), parse_html_forgiving(page)), "") << page;
    if (std::optional<Document> direct = parse_plain_html(page)) {
      EXPECT_EQ(differences(*direct, parse_html_forgiving(page)), "") << page;
    }
  }
  EXPECT_FALSE(parse_plain_html("<!DOCTYPE html><html><body></body></html>").has_value());
  EXPECT_FALSE(parse_plain_html(framed("<p class=preview>unquoted</p>")).has_value());
}

// A preview entry with sub-entries leaves its span and paragraph open before the sub-entries'
// block: the block ends them, so that later entries do not nest ever deeper (and past the
// depth limit lose their elements, ids and attributes).
TEST(HtmlViewReaders, BlocksEndOpenParagraphs) {
  std::string body = "<div>\n";
  const int entries = 400;
  for (int i = 0; i < entries; ++i) {
    const std::string id = "e" + std::to_string(i);
    body += "<p class=\"preview\"><span\tid=\"" + id + "\" find_text=\"" + id + "\">\n" + id + ", " +
            std::to_string(i) + "<div>\n<p class=\"preview\"><span\tid=\"" + id + "_s\">\nsub, 1" +
            "</span></p>\n</div>\n";
  }
  body += "</div>\n";
  const std::string page = framed(body);
  for (const Document& doc : {parse_html(page), parse_html_forgiving(page)}) {
    ASSERT_EQ(doc.by_id.count("e399"), 1u);
    ASSERT_EQ(doc.by_id.count("e399_s"), 1u);
    const Element& main = doc.elements[doc.by_id.find("e399")->second];
    EXPECT_EQ(main.attr("find_text") ? *main.attr("find_text") : "", "e399");
    // The span holds its heading and locator only; the sub-entries' block follows its paragraph.
    ASSERT_EQ(main.children.size(), 1u);
    EXPECT_TRUE(main.children[0].is_text);
    const Element& para = doc.elements[main.parent];
    EXPECT_EQ(para.tag, "p");
    const Element& sub = doc.elements[doc.by_id.find("e399_s")->second];
    const Element& sub_block = doc.elements[doc.elements[sub.parent].parent];
    EXPECT_EQ(sub_block.tag, "div");
    EXPECT_EQ(sub_block.parent, para.parent);
  }
  EXPECT_EQ(differences(parse_html(page), parse_html_forgiving(page)), "");
  // The same inside a table cell; a block inside an inline element of the cell's paragraph
  // ends that paragraph too.
  const std::string cell =
      framed("<table><tr><td><p id=\"p\"><span>x<div id=\"d\">y</div></td></tr></table>");
  const Document doc = parse_html(cell);
  const int d = doc.by_id.find("d")->second;
  const int p = doc.by_id.find("p")->second;
  EXPECT_EQ(doc.elements[d].parent, doc.elements[p].parent);
  EXPECT_EQ(doc.elements[doc.elements[d].parent].tag, "td");
}
