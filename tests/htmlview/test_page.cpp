// The page model without a display: selectors, the cascade's inputs, colours, and a layout
// that survives whatever bytes a page holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/htmlview/page.h"
#include "tests/htmlview/fixture.h"

using namespace htmlview::page;

namespace {

using htmlview_test::fixture;

Layout lay(Document& doc) { return layout(doc, parse_css(doc.style_text), Toolkit{}); }

std::vector<std::string> ids_matching(const std::string& html, const std::string& selector) {
  Document doc = parse_html(html);
  std::optional<Selector> sel = parse_selector(selector);
  std::vector<std::string> out;
  if (!sel) return {"<invalid>"};
  for (int i = 0; i < static_cast<int>(doc.elements.size()); ++i)
    if (matches(doc, i, *sel)) out.push_back(doc.elements[i].id);
  return out;
}

}  // namespace

TEST(HtmlViewSelectors, MatchTheElementsTheyName) {
  const std::string html =
      "<html><body id=b><p id=p1 class='preview x'><span id=s1 find_text='a|b' type=pages>x</span>"
      "<a id=a1 href='#t' class=glyphlink>l</a></p><div id=d1><p id=p2><span id=s2>y</span></p></div>"
      "</body></html>";
  struct Case {
    std::string selector;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"span", {"s1", "s2"}},
      {".preview", {"p1"}},
      {"p.preview", {"p1"}},
      {"div.preview", {}},
      {"#s2", {"s2"}},
      {"[id=s1]", {"s1"}},
      {"[id=\"s1\"]", {"s1"}},
      {"[type]", {"s1"}},
      {"span[find_text=a|b]", {"s1"}},
      {"[class~=x]", {"p1"}},
      {"div span", {"s2"}},
      {"div > span", {}},
      {"p > span", {"s1", "s2"}},
      {"a.glyphlink", {"a1"}},
      {"a:link", {"a1"}},
      {"a.glyphlink:visited", {"<invalid>"}},
      {"span:hover", {}},
      {"*", {"", "b", "p1", "s1", "a1", "d1", "p2", "s2"}},
      {"p + span", {"<invalid>"}},
      {"", {"<invalid>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids_matching(html, c.selector), c.ids) << c.selector;
}

TEST(HtmlViewSelectors, HoverAndActiveMatchOnlyInThatState) {
  Document doc = parse_html("<p><span id=s><b id=b>x</b></span></p>");
  std::optional<Selector> sel = parse_selector("span:hover");
  ASSERT_TRUE(sel);
  EXPECT_TRUE(sel->dynamic());
  int span = doc.by_id.find(doc.elements, "s"), bold = doc.by_id.find(doc.elements, "b");
  ASSERT_TRUE(span >= 0 && bold >= 0);
  EXPECT_FALSE(matches(doc, span, *sel));
  EXPECT_TRUE(matches(doc, span, *sel, bold));  // hovering a child hovers the span
  EXPECT_FALSE(matches(doc, span, *parse_selector("span:active"), bold));
  EXPECT_TRUE(matches(doc, span, *parse_selector("span:active"), -1, span));
}

TEST(HtmlViewCss, RulesAndDeclarations) {
  std::vector<Rule> rules = parse_css(
      "/* note */ body {font-family: serif;}\n@media print { p {color:red} }\n"
      "h1, h2 {color: blue; margin: 1em 0}\nspan:hover {background-color:yellow !important;}\n"
      "p:first-child {color:red} .a {x}  td {width:4in;border:none;}");
  ASSERT_EQ(rules.size(), 6u);
  EXPECT_EQ(rules[0].sel.parts[0].tag, "body");
  EXPECT_EQ(rules[0].decls[0].prop, "font-family");
  EXPECT_EQ(rules[0].decls[0].value, "serif");
  EXPECT_EQ(rules[1].sel.parts[0].tag, "h1");
  EXPECT_EQ(rules[2].sel.parts[0].tag, "h2");
  EXPECT_EQ(rules[2].decls.size(), 2u);
  EXPECT_TRUE(rules[3].decls[0].important);
  EXPECT_EQ(rules[3].decls[0].value, "yellow");
  EXPECT_TRUE(rules[4].decls.empty());  // ".a {x}": a declaration without a colon is dropped
  EXPECT_EQ(rules[5].decls.size(), 2u);
  EXPECT_LT(rules[0].order, rules[5].order);
  // A broken sheet gives what it can and no error.
  EXPECT_NO_THROW(parse_css("p {color:red; { } } }}} span {"));
  EXPECT_NO_THROW(parse_css("\"unclosed { p"));
}

TEST(HtmlViewCss, Colours) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"red", "red"},          {"#FFF", "#fff"},       {"#a0b1c2", "#a0b1c2"},
      {"#12345", ""},          {"#ggg", ""},           {"rgb(255, 0, 16)", "#ff0010"},
      {"rgb(100%,0%,0%)", "#ff0000"}, {"transparent", ""}, {"gray", "#808080"},
      {"LightGreen", "lightgreen"},   {"url(x)", ""},      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(css_color(c.in), c.out) << c.in;
}

TEST(HtmlViewLayout, TclPositionsCountCharactersAboveTheBmpTwice) {
  EXPECT_EQ(tcl_positions("abc"), 3);
  EXPECT_EQ(tcl_positions("caf\xC3\xA9"), 4);
  EXPECT_EQ(tcl_positions("a\xF0\x9F\x98\x80" "b"), 4);
  EXPECT_EQ(byte_at_col("a\xF0\x9F\x98\x80" "b", 3), 5u);
}

TEST(HtmlViewLayout, BlocksLinesAndWhiteSpace) {
  Document doc = parse_html(
      "<html><head><title> T </title><style>p{}</style></head><body>\n"
      "<p>one   two\n three</p><div>a<br>b</div><pre>x  y\nz</pre><ul><li>i1<li>i2</ul>"
      "<ol><li>n1<li>n2</ol><p>sp&#160;&#160;ace</p><p style='display:none'>gone</p>"
      "<script>alert(1)</script></body></html>");
  Layout l = lay(doc);
  EXPECT_EQ(doc.title, " T ");
  EXPECT_EQ(l.content,
            "one two three\na\nb\nx  y\nz\n\xE2\x80\xA2 i1\n\xE2\x80\xA2 i2\n1. n1\n2. n2\n"
            "sp\xC2\xA0\xC2\xA0" "ace\n");
  EXPECT_EQ(l.line_starts.size(), 11u);  // ten lines and the end
}

TEST(HtmlViewLayout, ElementRangesNestInDocumentOrder) {
  Document doc = parse_html("<p id=p>ab <span id=s>cd <b id=b>ef</b></span> gh</p><p id=q>ij</p>");
  lay(doc);
  auto el = [&](const char* id) { return doc.elements.at(doc.by_id.find(doc.elements, id)); };
  EXPECT_EQ(el("p").start, (Pos{1, 0}));
  EXPECT_EQ(el("p").end, (Pos{2, 0}));  // a block holds its line end
  EXPECT_EQ(el("s").start, (Pos{1, 3}));
  EXPECT_EQ(el("b").start, (Pos{1, 6}));
  EXPECT_EQ(el("b").end, (Pos{1, 8}));
  EXPECT_EQ(el("s").end, (Pos{1, 8}));
  EXPECT_EQ(el("q").start, (Pos{2, 0}));
  for (std::size_t i = 1; i < doc.elements.size(); ++i)
    EXPECT_TRUE(doc.elements[i - 1].start <= doc.elements[i].start);
}

TEST(HtmlViewLayout, StylesAreSharedNotOnePerElement) {
  std::string html = "<html><body>";
  for (int i = 0; i < 500; ++i)
    html += "<p class=preview><span id=e" + std::to_string(i) + "><b>x</b>, 3</span></p>";
  html += "</body></html>";
  Document doc = parse_html("<style>.preview{text-indent:-1em}</style>" + html);
  Layout l = lay(doc);
  EXPECT_LE(l.looks.size(), 4u);
  EXPECT_GT(doc.elements.size(), 1500u);
}

TEST(HtmlViewLayout, HangingIndentAndCascade) {
  Document doc = parse_html(fixture("preview.html"));
  Layout l = lay(doc);
  const Element& apple = doc.elements.at(doc.by_id.find(doc.elements, "apple"));
  // The run that starts the apple entry's line.
  std::size_t b = l.line_starts[apple.start.line - 1];
  std::size_t off = 0;
  const Look* first = nullptr;
  for (const htmlview::page::Run& r : l.runs) {
    if (off == b) {
      first = &l.looks[r.look];
      break;
    }
    off += r.text.size();
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->family, "Times");
  EXPECT_EQ(first->lmargin2, 8 + 24);      // body margin and 0.25in
  EXPECT_EQ(first->lmargin1, 8 + 24 - 16);  // -1em
  EXPECT_EQ(first->spacing1, 0);
}

TEST(HtmlViewLayout, MalformedPagesRenderWhatTheyCan) {
  struct Case {
    std::string name, html, expect;
  };
  std::string long_line(1 << 20, 'w');
  for (std::size_t i = 100; i < long_line.size(); i += 100) long_line[i] = ' ';
  // libxml2 stops at its nesting limit; what came before it still shows.
  std::string deep = "<p>start</p>";
  for (int i = 0; i < 20000; ++i) deep += "<span><div>";
  deep += "bottom";
  const std::vector<Case> cases = {
      {"malformed.html", fixture("malformed.html"), "two"},
      {"invalid utf-8", fixture("invalid_utf8.html"), "caf\xEF\xBF\xBD ok \xEF\xBF\xBD\xEF\xBF\xBD end"},
      {"1 MB line", "<p>" + long_line + "</p>", "wwww"},
      {"deep nesting", deep, "start"},
      {"NUL bytes", std::string("<p>a\0b</p>", 10), "a\xEF\xBF\xBD" "b"},
      {"empty", "", ""},
      {"text only", "plain words", "plain words"},
      {"stray tags", "</td></tr></table></html><p>after", "after"},
      {"binary", std::string("\x00\x01\x02<\xff\xfe>&#xD800;&#0;&bogus;<p", 21), ""},
  };
  for (const Case& c : cases) {
    Document doc = parse_html(c.html);
    Layout l = lay(doc);
    EXPECT_NE(l.content.find(c.expect), std::string::npos) << c.name;
  }
  Document doc = parse_html(fixture("malformed.html"));
  Layout l = lay(doc);
  for (const char* word : {"one", "two", "unclosed", "bold", "both", "item", "next"})
    EXPECT_NE(l.content.find(word), std::string::npos) << word;
}
