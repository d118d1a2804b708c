// The page model without a display: selectors, the cascade's inputs, colours, and a layout
// that survives whatever bytes a page holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/htmlview/page.h"
#include "tests/htmlview/fixture.h"

using namespace htmlview::page;

namespace {

using htmlview_test::fixture;

// The document goes in by reference because the layout also writes each element's start and end
// into it. A test that needs only those positions can drop the returned Layout, as the range test
// below does.
Layout lay(Document& doc) { return layout(doc, parse_css(doc.style_text), Toolkit{}); }

// Walks the elements by index, so the ids come back in document order. A matching element without
// an id adds an empty string, and a selector that does not parse gives the single entry
// "<invalid>", which keeps it apart from a valid selector that matches nothing.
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
  // The two spans differ in their ancestors: s1 is a child of p1 directly under the body, while s2
  // is a child of p2 inside d1. That is why "div span" finds s2 but "div > span" finds nothing.
  const std::string html =
      "<html><body id=b><p id=p1 class='preview x'><span id=s1 find_text='a|b' type=pages>x</span>"
      "<a id=a1 href='#t' class=glyphlink>l</a></p><div id=d1><p id=p2><span id=s2>y</span></p></div>"
      "</body></html>";
  struct Case {
    std::string selector;
    std::vector<std::string> ids;
  };
  // In the "*" row the leading empty string is the html element, which has no id. "span:hover" is
  // valid yet matches nothing, since ids_matching names no hovered element; ":visited" and "+" are
  // refused when the selector is parsed.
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
  // find gives -1 for an id the page lacks, and -1 is also what the last check below passes for
  // "nothing hovered". Stopping here keeps a missing element from being taken for that state.
  ASSERT_TRUE(span >= 0 && bold >= 0);
  EXPECT_FALSE(matches(doc, span, *sel));
  EXPECT_TRUE(matches(doc, span, *sel, bold));  // hovering a child hovers the span
  EXPECT_FALSE(matches(doc, span, *parse_selector("span:active"), bold));
  // The fourth argument is the hovered element and the fifth the active one, so this passes no
  // hover and makes the span itself active.
  EXPECT_TRUE(matches(doc, span, *parse_selector("span:active"), -1, span));
}

TEST(HtmlViewCss, RulesAndDeclarations) {
  std::vector<Rule> rules = parse_css(
      "/* note */ body {font-family: serif;}\n@media print { p {color:red} }\n"
      "h1, h2 {color: blue; margin: 1em 0}\nspan:hover {background-color:yellow !important;}\n"
      "p:first-child {color:red} .a {x}  td {width:4in;border:none;}");
  // The six are body, h1, h2, span:hover, .a and td: a selector list gives one rule for each
  // selector, while the @media block and the p:first-child rule give none. It has to be an ASSERT,
  // because the lines below index up to rules[5].
  ASSERT_EQ(rules.size(), 6u);
  EXPECT_EQ(rules[0].sel.parts[0].tag, "body");
  EXPECT_EQ(rules[0].decls[0].prop, "font-family");
  EXPECT_EQ(rules[0].decls[0].value, "serif");
  EXPECT_EQ(rules[1].sel.parts[0].tag, "h1");
  EXPECT_EQ(rules[2].sel.parts[0].tag, "h2");
  EXPECT_EQ(rules[2].decls.size(), 2u);
  // The "!important" is taken off the value and kept as a flag, so the value compared next is
  // plain "yellow".
  EXPECT_TRUE(rules[3].decls[0].important);
  EXPECT_EQ(rules[3].decls[0].value, "yellow");
  EXPECT_TRUE(rules[4].decls.empty());  // ".a {x}": a declaration without a colon is dropped
  EXPECT_EQ(rules[5].decls.size(), 2u);
  // The order rises with the place in the sheet, which lets a cascade settle ties between rules of
  // equal weight in favour of the later one.
  EXPECT_LT(rules[0].order, rules[5].order);
  // A broken sheet gives what it can and no error.
  EXPECT_NO_THROW(parse_css("p {color:red; { } } }}} span {"));
  EXPECT_NO_THROW(parse_css("\"unclosed { p"));
}

TEST(HtmlViewCss, Colours) {
  struct Case {
    std::string in, out;
  };
  // An empty result means no usable colour, which covers wrong digit counts, non-hex digits, url()
  // and "transparent" alike. Hex forms are lowered but not widened (#FFF stays three digits), and
  // rgb() becomes hex: 255, 0, 16 gives ff, 00, 10.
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
  // The emoji is four bytes in UTF-8 but two UTF-16 units, so the count is 1 + 2 + 1 = 4. The
  // literal is split before "b" because b is a hex digit and would otherwise be read as part of
  // the \x80 escape.
  EXPECT_EQ(tcl_positions("a\xF0\x9F\x98\x80" "b"), 4);
  // Column 3 is the "b": one position for "a" and two for the emoji come before it. In bytes that
  // is 1 + 4 = 5.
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
  // Runs of blanks and line ends collapse to one space in the paragraph but stay in the pre, and
  // the two no-break spaces are kept as they are. The hidden paragraph, the script and the line
  // end after the body tag add no text and no empty line.
  EXPECT_EQ(l.content,
            "one two three\na\nb\nx  y\nz\n\xE2\x80\xA2 i1\n\xE2\x80\xA2 i2\n1. n1\n2. n2\n"
            "sp\xC2\xA0\xC2\xA0" "ace\n");
  EXPECT_EQ(l.line_starts.size(), 11u);  // ten lines and the end
}

TEST(HtmlViewLayout, ElementRangesNestInDocumentOrder) {
  Document doc = parse_html("<p id=p>ab <span id=s>cd <b id=b>ef</b></span> gh</p><p id=q>ij</p>");
  // Called for what it writes into doc.elements; the layout itself is not needed.
  lay(doc);
  // Returns a copy of the element. If the id is missing, find's -1 turns into a huge index and
  // at() throws, so the test fails instead of reading outside the vector.
  auto el = [&](const char* id) { return doc.elements.at(doc.by_id.find(doc.elements, id)); };
  EXPECT_EQ(el("p").start, (Pos{1, 0}));
  EXPECT_EQ(el("p").end, (Pos{2, 0}));  // a block holds its line end
  // Lines count from 1 and columns from 0. "ab " fills columns 0 to 2, so s starts at 3; "cd "
  // fills 3 to 5, so b starts at 6 and its "ef" ends at 8, where s ends too.
  EXPECT_EQ(el("s").start, (Pos{1, 3}));
  EXPECT_EQ(el("b").start, (Pos{1, 6}));
  EXPECT_EQ(el("b").end, (Pos{1, 8}));
  EXPECT_EQ(el("s").end, (Pos{1, 8}));
  EXPECT_EQ(el("q").start, (Pos{2, 0}));
  // Elements are stored with parents before their children, so the starts may repeat from one to
  // the next but must not go back.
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
  // The 500 entries repeat the same few combinations of style, so the number of looks must stay
  // small however many entries there are. The next check makes sure the page really held that many
  // elements: p, span and b in each entry already make 1500.
  EXPECT_LE(l.looks.size(), 4u);
  EXPECT_GT(doc.elements.size(), 1500u);
}

TEST(HtmlViewLayout, HangingIndentAndCascade) {
  Document doc = parse_html(fixture("preview.html"));
  Layout l = lay(doc);
  const Element& apple = doc.elements.at(doc.by_id.find(doc.elements, "apple"));
  // The run that starts the apple entry's line.
  std::size_t b = l.line_starts[apple.start.line - 1];
  // Runs carry text but no offset, so the offset is rebuilt by adding up their lengths. The search
  // needs a run that begins exactly at the line's first byte; if none does, first stays null and
  // the ASSERT below stops the test before it is used.
  std::size_t off = 0;
  const Look* first = nullptr;
  // Run is written with its namespace because the test body is a member of a class derived from
  // testing::Test, whose own Run member would be found first.
  for (const htmlview::page::Run& r : l.runs) {
    if (off == b) {
      first = &l.looks[r.look];
      break;
    }
    off += r.text.size();
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->family, "Times");
  // In Tk, lmargin2 indents the wrapped lines and lmargin1 the first one. The numbers take 96
  // pixels to the inch and 16 to the em: 0.25in is 24, giving 32 for wrapped lines and 16 for the
  // first.
  EXPECT_EQ(first->lmargin2, 8 + 24);      // body margin and 0.25in
  EXPECT_EQ(first->lmargin1, 8 + 24 - 16);  // -1em
  EXPECT_EQ(first->spacing1, 0);
}

TEST(HtmlViewLayout, MalformedPagesRenderWhatTheyCan) {
  struct Case {
    std::string name, html, expect;
  };
  // About a million bytes without a line end, with a blank at every hundredth byte so that there
  // are places between words.
  std::string long_line(1 << 20, 'w');
  for (std::size_t i = 100; i < long_line.size(); i += 100) long_line[i] = ' ';
  // libxml2 stops at its nesting limit; what came before it still shows.
  std::string deep = "<p>start</p>";
  for (int i = 0; i < 20000; ++i) deep += "<span><div>";
  deep += "bottom";
  // An expected text of "" is found in any content, so the rows that have it check only that
  // parsing and layout come to an end. Strings that hold a NUL byte are given their length, since
  // a plain literal would be cut at the first NUL.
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

namespace {

// Lines of one style each, written "text/style"; the texts joined, and their runs.
struct Styled {
  std::string text;
  // Each run is an end offset and a style; it begins where the run before it ended, so the offsets
  // must rise and the last one must equal the text's size.
  StyledRuns runs;
};
// The line end belongs to the line's run, because the offset is taken after it is added: "a/p" and
// "b/b" give the text "a\nb\n" with runs ending at 2 and 4.
Styled styled(const std::vector<std::string>& lines) {
  Styled s;
  for (const std::string& l : lines) {
    const std::size_t slash = l.find('/');
    s.text += l.substr(0, slash) + "\n";
    s.runs.emplace_back(s.text.size(), l.substr(slash + 1));
  }
  return s;
}

// The stretches as line numbers from 0: "old begin-end > new begin-end", one per stretch.
std::vector<std::string> stretch_lines(const Styled& a, const Styled& b, std::size_t join = 0) {
  // Counts the line ends before the offset, so the start of a line gives that line's number and
  // the end of the text gives the number of lines.
  auto line_of = [](const std::string& t, std::size_t off) {
    return std::to_string(std::count(t.begin(), t.begin() + static_cast<long>(off), '\n'));
  };
  std::vector<std::string> out;
  for (const Stretch& s : changed_stretches(a.text, a.runs, b.text, b.runs, join))
    out.push_back(line_of(a.text, s.old_begin) + "-" + line_of(a.text, s.old_end) + " > " +
                  line_of(b.text, s.new_begin) + "-" + line_of(b.text, s.new_end));
  return out;
}

}  // namespace

TEST(HtmlViewChanges, StretchesHoldEveryChangedLineAndNoMore) {
  const std::vector<std::string> base = {"a/p", "b/p", "c/p", "d/p", "e/p", "f/p", "g/p", "h/p"};
  auto with = [&](std::size_t at, const std::string& l) {
    std::vector<std::string> v = base;
    v[at] = l;
    return v;
  };
  std::vector<std::string> removed = base, inserted = base, moved = base;
  removed.erase(removed.begin() + 3);
  inserted.insert(inserted.begin() + 5, "x/p");
  moved.erase(moved.begin() + 1);
  moved.insert(moved.begin() + 6, "b/p");
  std::vector<std::string> two = with(1, "B/p");
  two[6] = "G/p";
  std::vector<std::string> blanks = {"/p", "a/p", "/p", "b/p", "/p", "c/p", "/p"};
  std::vector<std::string> blanks_changed = blanks;
  blanks_changed[1] = "A/p";
  blanks_changed[3] = "B/p";
  // Changes longer than the near search: a block changed in place, a block put in.
  std::vector<std::string> long_base;
  for (int i = 0; i < 200; ++i) long_base.push_back("line " + std::to_string(i) + "/p");
  std::vector<std::string> block_changed = long_base, block_added = long_base;
  for (int i = 50; i < 150; ++i) block_changed[i] = "LINE " + std::to_string(i) + "/p";
  for (int i = 0; i < 150; ++i) block_added.insert(block_added.begin() + 20 + i, "new " + std::to_string(i) + "/p");
  struct Case {
    const char* what;
    std::vector<std::string> old_lines, new_lines;
    std::vector<std::string> stretches;
    std::size_t join = 0;
  } cases[] = {
      {"a long block changed in place", long_base, block_changed, {"50-150 > 50-150"}},
      {"a long block put in", long_base, block_added, {"20-20 > 20-170"}},
      {"the same", base, base, {}},
      {"one line's text", base, with(4, "E/p"), {"4-5 > 4-5"}},
      {"one line's style only", base, with(4, "e/b"), {"4-5 > 4-5"}},
      {"a line taken out", base, removed, {"3-4 > 3-3"}},
      {"a line put in", base, inserted, {"5-5 > 5-6"}},
      {"two changes apart", base, two, {"1-2 > 1-2", "6-7 > 6-7"}},
      {"two changes joined", base, two, {"1-7 > 1-7"}, 5},
      {"a line moved down", base, moved, {"1-2 > 1-1", "7-7 > 6-7"}},
      {"from nothing", {}, base, {"0-0 > 0-8"}},
      {"to nothing", base, {}, {"0-8 > 0-0"}},
      {"every line", base, {"s/p", "t/p"}, {"0-8 > 0-2"}},
      // A lone equal line between changes is no place where the texts meet again.
      {"changes around a blank line", blanks, blanks_changed, {"1-4 > 1-4"}},
      {"the last line", base, with(7, "H/p"), {"7-8 > 7-8"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stretch_lines(styled(c.old_lines), styled(c.new_lines), c.join), c.stretches) << c.what;
}

// A page's HTML is compared as one run of megabytes: one changed byte anywhere, at the edges of
// the blocks the comparison takes at a time too, gives the one line that holds it.
TEST(HtmlViewChanges, OneChangeInALongRunIsFoundWhereverItStands) {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "line %05d\n", i);
    text += line;
  }
  // One run covers the whole text, and the changed text can share it because replacing a byte
  // leaves the length as it was.
  const StyledRuns runs = {{text.size(), "p"}};
  for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                         std::size_t{4097}, std::size_t{8191}, std::size_t{100003},
                         text.size() - 4097, text.size() - 4096, text.size() - 4095,
                         text.size() - 2}) {
    std::string changed = text;
    // Overwriting a line end would merge two lines, so the change moves to the byte before it and
    // stays within one line.
    if (changed[at] == '\n') --at;
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    // Every line is 11 bytes long. Byte 4096, for example, stands in the line that begins at 372 *
    // 11 = 4092 and ends, its line end included, at 4103. The first line has no line end before
    // it, hence the case for npos.
    const std::size_t begin = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at) + 1;
    const std::vector<Stretch> got = changed_stretches(text, runs, changed, runs);
    EXPECT_EQ(got, (std::vector<Stretch>{{begin, end, begin, end}})) << "byte " << at;
  }
}

// Whatever the change, the old text with its stretches replaced is the new one.
TEST(HtmlViewChanges, ReplacingTheStretchesGivesTheNewText) {
  std::vector<std::string> base;
  // The texts repeat every 40 lines and the styles every 7, so many lines have equals elsewhere
  // and the comparison has more than one plausible way to match them up.
  for (int i = 0; i < 300; ++i) base.push_back("line " + std::to_string(i % 40) + "/" + (i % 7 ? "p" : "b"));
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> changed = base;
    for (int k = 0; k < 12; ++k) {
      const std::size_t at = rng() % changed.size();
      switch (rng() % 3) {
        case 0: changed[at] = "new " + std::to_string(rng() % 50) + "/p"; break;
        case 1: changed.erase(changed.begin() + static_cast<long>(at)); break;
        // The inserted line is taken from the same vector; insert must cope with a reference to
        // one of its own elements even when it has to grow.
        default: changed.insert(changed.begin() + static_cast<long>(at), changed[rng() % changed.size()]);
      }
    }
    const Styled a = styled(base), b = styled(changed);
    std::string rebuilt;
    std::size_t kept = 0;
    for (const Stretch& s : changed_stretches(a.text, a.runs, b.text, b.runs, round % 3)) {
      // The stretches must come in order and not overlap. Otherwise the unsigned length in the
      // next line would wrap round and copy far too much.
      ASSERT_LE(kept, s.old_begin);
      rebuilt += a.text.substr(kept, s.old_begin - kept);
      rebuilt += b.text.substr(s.new_begin, s.new_end - s.new_begin);
      kept = s.old_end;
    }
    // The old text after the last stretch is kept; when there are no stretches this is the whole
    // old text.
    rebuilt += a.text.substr(kept);
    EXPECT_EQ(rebuilt, b.text) << round;
  }
}

namespace {

// Lines of several runs, written "text/style|text/style"; the texts joined, and their runs.
Styled runs_of(const std::vector<std::string>& lines) {
  Styled s;
  for (const std::string& l : lines) {
    std::size_t from = 0;
    // The last part ends at l.size(), which sets from one past it and ends the loop. Only that
    // part gets the line end: "ab/h|c/p" gives "abc\n" with runs ending at 2 and 4.
    for (std::size_t bar; from <= l.size(); from = bar + 1) {
      bar = std::min(l.find('|', from), l.size());
      const std::string part = l.substr(from, bar - from);
      const std::size_t slash = part.find('/');
      s.text += part.substr(0, slash);
      if (bar == l.size()) s.text += "\n";
      s.runs.emplace_back(s.text.size(), part.substr(slash + 1));
    }
  }
  return s;
}

// The style of every byte.
std::vector<std::string> byte_styles(const Styled& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (const auto& [end, style] : s.runs) {
    // The end is exclusive, so runs ending at 2 and 4 give two entries of the first style and two
    // of the second.
    out.insert(out.end(), end - from, style);
    from = end;
  }
  return out;
}

// The old text and its byte styles with the pieces put in: the kept bytes keep their old style.
Styled apply_pieces(const Styled& a, const Styled& b, const std::vector<Stretch>& pieces) {
  const std::vector<std::string> sa = byte_styles(a), sb = byte_styles(b);
  std::string text;
  std::vector<std::string> styles;
  std::size_t kept = 0;
  for (const Stretch& p : pieces) {
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_LE(kept, p.old_begin);
    text += a.text.substr(kept, p.old_begin - kept);
    styles.insert(styles.end(), sa.begin() + long(kept), sa.begin() + long(p.old_begin));
    text += b.text.substr(p.new_begin, p.new_end - p.new_begin);
    styles.insert(styles.end(), sb.begin() + long(p.new_begin), sb.begin() + long(p.new_end));
    kept = p.old_end;
  }
  text += a.text.substr(kept);
  styles.insert(styles.end(), sa.begin() + long(kept), sa.end());
  Styled out{text, {}};
  // Neighbouring bytes of one style become one run, so the result can equal b's runs only if b has
  // no two runs of the same style side by side. The lines in the test below keep to this: their
  // styles alternate, and each entry starts with h after a line ending in another style.
  for (std::size_t i = 0; i < styles.size(); ++i)
    if (i + 1 == styles.size() || styles[i + 1] != styles[i]) out.runs.emplace_back(i + 1, styles[i]);
  return out;
}

}  // namespace

// A word changed in entries of several styles a line goes in as the changed characters only;
// lines changed all through go in whole; and whatever is narrowed, the old text with its pieces
// put in is the new one, in the new styles, and no piece splits a character.
TEST(HtmlViewChanges, NarrowedPiecesHoldOnlyWhatChanged) {
  std::vector<std::string> base;
  for (int i = 0; i < 60; ++i)
    base.push_back("river " + std::to_string(i) + "/h|, /p|" + std::to_string(i * 3) + "/a|, /p|" +
                   std::to_string(i + 100) + "/a");
  auto piece_texts = [](const Styled& b, const std::vector<Stretch>& pieces) {
    std::vector<std::string> out;
    for (const Stretch& p : pieces) out.push_back(b.text.substr(p.new_begin, p.new_end - p.new_begin));
    return out;
  };
  {
    std::vector<std::string> word = base;
    // Every third of 60 lines changes, which makes 20. Only two equal lines lie between
    // neighbours, so the join of 24 puts them into one stretch, and narrowing has to take it apart
    // again into 20 pieces of "VER"; the "ri" before it is kept.
    for (int i = 0; i < 60; i += 3) word[i].replace(0, 5, "riVER");
    const Styled a = runs_of(base), b = runs_of(word);
    const auto pieces = narrowed_stretches(a.text, a.runs, b.text, b.runs,
                                           changed_stretches(a.text, a.runs, b.text, b.runs, 24), 4);
    EXPECT_EQ(pieces.size(), 20u);
    EXPECT_EQ(piece_texts(b, pieces), std::vector<std::string>(20, "VER"));
  }
  {
    std::vector<std::string> all = base;
    for (int i = 0; i < 60; ++i) all[i] = "x/h|" + std::to_string(i) + "/a";
    const Styled a = runs_of(base), b = runs_of(all);
    const auto stretches = changed_stretches(a.text, a.runs, b.text, b.runs, 24);
    EXPECT_EQ(narrowed_stretches(a.text, a.runs, b.text, b.runs, stretches, 4), stretches);
  }
  std::mt19937 rng(5);
  // Holds characters of two and four bytes, and an empty word that leaves the line as it was.
  const std::vector<std::string> words = {"caf\u00e9", "Zo\u00eb", "\U0001F600", "ab", "", "a\u00e9b"};
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> changed = base;
    for (int k = 0; k < 15; ++k) {
      std::string& l = changed[rng() % changed.size()];
      switch (rng() % 4) {
        case 0: l.insert(rng() % 5, words[rng() % words.size()]); break;
        case 1: l.replace(l.find("/a"), 2, "/b"); break;
        case 2: l = words[rng() % words.size()] + l; break;
        default: l.insert(l.find('/'), words[rng() % words.size()]);
      }
    }
    if (round % 5 == 0) changed.insert(changed.begin() + long(rng() % changed.size()), "new/p");
    const Styled a = runs_of(base), b = runs_of(changed);
    // The join and the last argument vary with the round at different periods, 30 and 7, so the 60
    // rounds try many pairings of the two.
    const auto pieces = narrowed_stretches(a.text, a.runs, b.text, b.runs,
                                           changed_stretches(a.text, a.runs, b.text, b.runs, round % 30),
                                           round % 7);
    const Styled rebuilt = apply_pieces(a, b, pieces);
    EXPECT_EQ(rebuilt.text, b.text) << round;
    // The kept bytes carry their old style in the rebuilt text, so a change of style alone that no
    // piece covers shows up here although the texts agree.
    EXPECT_EQ(rebuilt.runs, b.runs) << round;
    for (const Stretch& p : pieces)
      for (std::size_t at : {p.old_begin, p.old_end})
        EXPECT_FALSE(at < a.text.size() && (static_cast<unsigned char>(a.text[at]) & 0xC0) == 0x80) << round;
  }
}
