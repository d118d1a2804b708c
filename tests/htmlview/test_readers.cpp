// The page reader for our own plain pages against libxml2's forgiving parser: for every page
// the direct reader takes, the element tree must be the one libxml2 gives; a page outside its
// forms is left to libxml2.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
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
  // The id tables: every element with an id, held once and found by its id.
  auto ids = [](const Document& d) {
    std::vector<std::pair<std::string, int>> v;
    for (int e : d.by_id.elements()) v.emplace_back(d.elements.at(e).id, e);
    std::sort(v.begin(), v.end());
    return v;
  };
  if (ids(a) != ids(b)) out << "ids differ\n";
  for (const Document* d : {&a, &b}) {
    std::vector<std::pair<std::string, int>> with_id;
    for (std::size_t e = 0; e < d->elements.size(); ++e)
      if (!d->elements[e].id.empty()) with_id.emplace_back(d->elements[e].id, static_cast<int>(e));
    std::sort(with_id.begin(), with_id.end());
    if (ids(*d) != with_id) out << "the id table is not the elements with ids\n";
    for (const auto& [id, e] : with_id) {
      const std::vector<int> found = d->by_id.all(d->elements, id);
      if (!std::binary_search(found.begin(), found.end(), e)) {
        out << "id '" << id << "' does not find element " << e << "\n";
        break;
      }
    }
  }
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
    ASSERT_EQ(doc.by_id.count(doc.elements, "e399"), 1u);
    ASSERT_EQ(doc.by_id.count(doc.elements, "e399_s"), 1u);
    const Element& main = doc.elements[doc.by_id.find(doc.elements, "e399")];
    EXPECT_EQ(main.attr("find_text") ? *main.attr("find_text") : "", "e399");
    // The span holds its heading and locator only; the sub-entries' block follows its paragraph.
    ASSERT_EQ(main.children.size(), 1u);
    EXPECT_TRUE(main.children[0].is_text);
    const Element& para = doc.elements[main.parent];
    EXPECT_EQ(para.tag, "p");
    const Element& sub = doc.elements[doc.by_id.find(doc.elements, "e399_s")];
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
  const int d = doc.by_id.find(doc.elements, "d");
  const int p = doc.by_id.find(doc.elements, "p");
  ASSERT_TRUE(d >= 0 && p >= 0);
  EXPECT_EQ(doc.elements[d].parent, doc.elements[p].parent);
  EXPECT_EQ(doc.elements[doc.elements[d].parent].tag, "td");
}

// ---- Reading a changed page again ---------------------------------------------------------------

namespace {

std::string point_differences(const ReadPoints& a, const ReadPoints& b) {
  if (a.ok != b.ok) return "ok differs";
  if (a.points.size() != b.points.size())
    return "points " + std::to_string(a.points.size()) + " / " + std::to_string(b.points.size());
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    const ReadPoint& x = a.points[i];
    const ReadPoint& y = b.points[i];
    if (x.at != y.at || x.elements != y.elements || x.texts != y.texts || x.parent != y.parent ||
        x.open != y.open || x.opened != y.opened || x.usable != y.usable)
      return "point " + std::to_string(i) + " at " + std::to_string(x.at) + " / " +
             std::to_string(y.at);
  }
  if (a.open.size() != b.open.size())
    return "open log " + std::to_string(a.open.size()) + " / " + std::to_string(b.open.size());
  for (std::size_t i = 0; i < a.open.size(); ++i)
    if (a.open[i].element != b.open[i].element || a.open[i].holder != b.open[i].holder ||
        a.open[i].below != b.open[i].below)
      return "open log entry " + std::to_string(i);
  return "";
}

// Every difference between two layouts of a page that matters to the view: the text, its lines,
// and the runs with the looks they are drawn with (looks compared by what they are, not their
// numbers).
std::string layout_differences(const Layout& a, const Layout& b) {
  if (a.content != b.content) return "content differs";
  if (a.line_starts != b.line_starts) return "line starts differ";
  if (a.body_background != b.body_background) return "background differs";
  if (a.runs.size() != b.runs.size())
    return "runs " + std::to_string(a.runs.size()) + " / " + std::to_string(b.runs.size());
  for (std::size_t i = 0; i < a.runs.size(); ++i)
    if (a.runs[i].text != b.runs[i].text ||
        a.looks[a.runs[i].look].key() != b.looks[b.runs[i].look].key())
      return "run " + std::to_string(i) + " '" + a.runs[i].text + "' / '" + b.runs[i].text + "'";
  return "";
}

// Reads old, then new again from it; the tree and the read points must be those of a whole
// read of new. Returns whether the reread could be done.
bool reread_matches_whole_read(const std::string& old_page, const std::string& new_page) {
  ReadPoints points;
  Document doc = parse_html(old_page, &points);
  EXPECT_TRUE(points.ok) << old_page;
  ReadPoints fresh_points;
  const Document fresh = parse_html(new_page, &fresh_points);
  if (!reread_html(doc, points, old_page, new_page)) return false;
  EXPECT_EQ(differences(doc, fresh), "") << old_page << "\n---\n" << new_page;
  EXPECT_EQ(point_differences(points, fresh_points), "") << old_page << "\n---\n" << new_page;
  return true;
}

// A preview-like body: main entries, some with sub-entries in a block that ends the main
// entry's open paragraph (an entry with locators leaves its span and paragraph open over the
// block, and cross-references after it close them), letter headings between them.
struct Entry {
  std::string heading;
  std::vector<std::string> subs;
  bool pages = false, refs = false;
};

std::string entry_html(const Entry& e) {
  std::string out = "<p class=\"preview\"><span\tid=\"" + e.heading + "\" find_text=\"" + e.heading +
                    "\" type=\"pages\">\n" + e.heading;
  if (e.pages) out += ", <b>5</b>";
  if (e.subs.empty()) return out + "</span></p>\n";
  if (!e.pages && !e.refs) out += "</span>\n";
  out += "<div>\n";
  for (const std::string& s : e.subs)
    out += "<p class=\"preview\"><span\tid=\"" + e.heading + "_" + s + "\">\n" + s +
           ", 7&#8211;9</span></p>\n";
  out += "</div>\n";
  if (e.refs) out += ". <i>See also</i> <a href=\"#x\">x</a></span></p>\n";
  return out;
}

std::string body_of(const std::vector<Entry>& entries) {
  std::string body = "<div>\n";
  char letter = 0;
  for (const Entry& e : entries) {
    if (e.heading[0] != letter) {
      letter = e.heading[0];
      body += "<p style=\"text-align:center\">" + std::string(1, letter) + "</p>\n";
    }
    body += entry_html(e);
  }
  return body + "</div>\n";
}

}  // namespace

// Changes in one place of the body, at its start, in its middle and at its end, to entries with
// and without sub-entries: the tree read again is the tree read whole.
TEST(HtmlViewReaders, ChangedPageReadAgainFromTheChange) {
  const std::vector<Entry> base = {
      {"apple", {}},          {"apricot", {"dried", "fresh"}, true}, {"banana", {}},
      {"cherry", {"sour"}},   {"damson", {}, true},                   {"date", {"palm"}, true, true},
      {"elder", {"flower"}, true}, {"fig", {}}};
  // A change that leaves more or fewer elements open after it (locators or cross-references
  // of an entry with sub-entries keep its paragraph open to the page's end) is read whole.
  struct Case {
    const char* what;
    std::function<void(std::vector<Entry>&)> change;
    bool reread = true;
  };
  const Case cases[] = {
      {"heading of a middle entry", [](auto& v) { v[2].heading = "blueberry"; }},
      {"first entry", [](auto& v) { v[0].heading = "acorn"; }},
      {"last entry", [](auto& v) { v.back().heading = "figs"; }},
      {"entry added at the end", [](auto& v) { v.push_back({"gage", {"green"}}); }},
      {"entry added at the start", [](auto& v) { v.insert(v.begin(), {"aaron", {}}); }},
      {"entry removed", [](auto& v) { v.erase(v.begin() + 3); }},
      {"entry with locators and sub-entries removed", [](auto& v) { v.erase(v.begin() + 1); },
       false},
      {"sub-entry added", [](auto& v) { v[1].subs.push_back("stewed"); }},
      {"sub-entries gone", [](auto& v) { v[3].subs.clear(); }},
      {"sub-entries come", [](auto& v) { v[4].subs = {"jam", "wine"}; }, false},
      {"locators of an entry without sub-entries", [](auto& v) { v[2].pages = true; }},
      {"locators come", [](auto& v) { v[3].pages = true; }, false},
      {"locators go", [](auto& v) { v[1].pages = false; }, false},
      {"cross-references come", [](auto& v) { v[6].refs = true; }, false},
      {"a sub-entry of an open entry", [](auto& v) { v[5].subs[0] = "tree"; }},
      {"a new letter group", [](auto& v) { v.insert(v.begin() + 3, {"coconut", {}}); }},
      {"two places", [](auto& v) { v[1].subs[0] = "candied"; v[5].heading = "dattel"; }},
      // As many elements as before, but those that stay open past the change stand elsewhere.
      {"an open entry before the one above it", [](auto& v) { std::swap(v[0], v[1]); }},
      {"everything", [](auto& v) { for (auto& e : v) e.heading += "s"; }},
      {"all gone", [](auto& v) { v.clear(); v.push_back({"zebra", {}}); }},
  };
  for (const Case& c : cases) {
    std::vector<Entry> changed = base;
    c.change(changed);
    EXPECT_EQ(reread_matches_whole_read(framed(body_of(base)), framed(body_of(changed))), c.reread)
        << c.what;
  }
  // The same page again is read as it stands.
  EXPECT_TRUE(reread_matches_whole_read(framed(body_of(base)), framed(body_of(base))));
}

// Where the reread cannot stand for a whole read it says so, and the page is read whole: a
// change in the head, a changed part only libxml2 reads, an element the straight reader would
// flatten, a page that needed repair.
TEST(HtmlViewReaders, RereadRefusesWhatItCannotRead) {
  const std::string page = framed(body_of({{"apple", {}}, {"banana", {"ripe"}}, {"cherry", {}}}));
  const std::string with_title = std::string(page).replace(page.find("Index"), 5, "Book");
  const std::string unquoted =
      std::string(page).replace(page.find("<p class=\"preview\"><span\tid=\"banana\""), 0,
                                "<p class=preview>x</p>\n");
  const std::string styled = std::string(page).replace(page.find("</div>\n</body>"), 0,
                                                         "<style>p {color:red}</style>\n");
  for (const std::string& changed : {with_title, unquoted, styled}) {
    ReadPoints points;
    Document doc = parse_html(page, &points);
    ASSERT_TRUE(points.ok);
    EXPECT_FALSE(reread_html(doc, points, page, changed)) << changed;
    EXPECT_FALSE(points.ok);
    // Once refused, a reread is refused until the page is read whole.
    EXPECT_FALSE(reread_html(doc, points, changed, page));
  }
  ReadPoints repaired;
  parse_html(framed("<p>caf\xE9</p>"), &repaired);
  EXPECT_FALSE(repaired.ok);
  ReadPoints by_libxml;
  parse_html(framed("<p class=preview>x</p>"), &by_libxml);
  EXPECT_FALSE(by_libxml.ok);
  EXPECT_TRUE(by_libxml.points.empty());
}

// Edit after edit, each read again from the one before: the tree stays the one a whole read
// gives, also where the changes meet letter headings, sub-entry blocks and the page's end.
TEST(HtmlViewReaders, RereadsChainOverManyEdits) {
  std::mt19937 rng(7);
  const char* words[] = {"apple", "avocado", "bean", "beet", "carrot", "chard", "dill", "endive",
                         "fennel", "garlic", "kale", "leek"};
  auto word = [&] { return std::string(words[rng() % std::size(words)]); };
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i) {
    Entry e{word() + std::to_string(i), {}, rng() % 2 == 0, rng() % 4 == 0};
    for (unsigned k = rng() % 3; k > 0; --k) e.subs.push_back(word());
    entries.push_back(e);
  }
  auto sort = [&] {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.heading < b.heading; });
  };
  sort();
  std::string page = framed(body_of(entries));
  ReadPoints points;
  Document doc = parse_html(page, &points);
  // The layout made from the one before, taking its unchanged blocks, is the layout made afresh.
  const std::vector<Rule> rules = parse_css(doc.style_text);
  LayoutMemo memo;
  Layout lay = layout(doc, rules, Toolkit{}, memo, nullptr);
  int reread = 0;
  int in_places = 0, in_one_pass = 0;
  for (int step = 0; step < 300; ++step) {
    // Now and then an edit of many entries all through the page (a Replace All), read in one
    // pass place by place.
    if (step % 10 == 5) {
      for (std::size_t at = rng() % 3; at < entries.size(); at += 2 + rng() % 3) {
        Entry& e = entries[at];
        switch (rng() % 4) {
          case 0: e.heading += "er"; break;
          case 1: e.subs.push_back(word()); break;
          case 2: if (e.subs.empty()) e.pages = !e.pages; break;
          case 3: if (!e.subs.empty()) e.subs[0] += "er"; break;
        }
      }
    }
    // Now and then several edits at once, which the page shows in places apart.
    for (unsigned edits = step % 4 == 0 ? 1 + rng() % 3 : 1; edits > 0; --edits) {
      const std::size_t at = rng() % entries.size();
      switch (rng() % 7) {
        case 5: entries[at].pages = !entries[at].pages; break;
        case 6: entries[at].refs = !entries[at].refs; break;
        case 0: entries[at].heading = word() + std::to_string(step); break;
        case 1: entries.insert(entries.begin() + at, {word() + "x" + std::to_string(step), {}}); break;
        case 2: if (entries.size() > 1) entries.erase(entries.begin() + at); break;
        case 3: entries[at].subs.push_back(word()); break;
        case 4: entries[at].subs.clear(); break;
      }
    }
    sort();
    const std::string next = framed(body_of(entries));
    ReadPoints fresh_points;
    const Document fresh = parse_html(next, &fresh_points);
    std::vector<Splice> splices;
    if (reread_html(doc, points, page, next, splices, 2)) {
      ++reread;
      if (splices.size() > 1) ++in_places;
      if (splices.size() > 6) ++in_one_pass;
      for (const Splice& s : splices) memo.follow(s);
    } else {
      doc = parse_html(next, &points);
      memo.forget();
    }
    ASSERT_EQ(differences(doc, fresh), "") << "step " << step;
    ASSERT_EQ(point_differences(points, fresh_points), "") << "step " << step;
    // Now and then two rereads come before one layout.
    if (step % 3 == 1) {
      page = next;
      continue;
    }
    lay = layout(doc, rules, Toolkit{}, memo, &lay);
    Document fresh_laid = fresh;
    const Layout whole = layout(fresh_laid, rules, Toolkit{});
    ASSERT_EQ(layout_differences(lay, whole), "") << "step " << step;
    for (std::size_t e = 0; e < doc.elements.size(); ++e) {
      const Element& x = doc.elements[e];
      const Element& y = fresh_laid.elements[e];
      ASSERT_TRUE(x.start == y.start && x.end == y.end && x.block == y.block)
          << "step " << step << " element " << e << " <" << x.tag << "> at " << x.start.line << "."
          << x.start.col << " / " << y.start.line << "." << y.start.col;
    }
    page = next;
  }
  // Most edits leave the open elements after them as they were, and are read again in part.
  EXPECT_GT(reread, 150);
  EXPECT_GT(in_places, 20);
  EXPECT_GT(in_one_pass, 10);
}

// A page changed in its middle and read again: every id before, inside and after the change
// finds what a whole read of the new page finds, shared ids all their elements, and an id the
// change took away none.
TEST(HtmlViewReaders, RereadKeepsIdLookups) {
  std::vector<Entry> base;
  for (int i = 0; i < 120; ++i) {
    Entry e{std::string(1, static_cast<char>('a' + i / 10)) + "entry" + std::to_string(i), {},
            i % 3 == 0};
    if (i % 4 == 1) e.subs = {"one", "two"};
    base.push_back(e);
  }
  struct Case {
    const char* what;
    std::function<void(std::vector<Entry>&)> change;
    bool in_places = false;  // read place by place
  };
  const Case cases[] = {
      {"a heading renamed", [](auto& v) { v[60].heading = "g-renamed"; }},
      {"entries added", [](auto& v) {
         for (int k = 0; k < 30; ++k) v.insert(v.begin() + 60, {"g-new" + std::to_string(k), {"s"}});
       }},
      {"entries removed", [](auto& v) { v.erase(v.begin() + 62, v.begin() + 68); }},
      {"sub-entries added", [](auto& v) { v[62].subs = {"x", "y", "z"}; }},
      {"an id a later entry has", [](auto& v) {
         const Entry later = v[100];
         v.insert(v.begin() + 60, later);
       }},
      {"an id an earlier entry has", [](auto& v) { v[61].heading = v[3].heading; }},
      {"every fifth heading renamed, in many places", [](auto& v) {
         for (std::size_t k = 1; k < v.size(); k += 5) v[k].heading += "er";
       }, true},
      // The page's first line changed: a read from before the list that holds it all would run
      // to the page's end.
      {"a new first letter group and every fifth heading, in many places", [](auto& v) {
         for (std::size_t k = 1; k < v.size(); k += 5) v[k].heading += "er";
         v.insert(v.begin(), {"Aardvark", {}});
       }, true},
      {"ids of other entries in many places", [](auto& v) {
         for (std::size_t k = 10; k + 2 < v.size(); k += 9) v[k].heading = v[k + 2].heading;
       }, true},
  };
  for (const Case& c : cases) {
    std::vector<Entry> changed = base;
    c.change(changed);
    const std::string old_page = framed(body_of(base)), new_page = framed(body_of(changed));
    ReadPoints points;
    Document doc = parse_html(old_page, &points);
    std::vector<Splice> splices;
    ASSERT_TRUE(reread_html(doc, points, old_page, new_page, splices)) << c.what;
    EXPECT_EQ(splices.size() > 1, c.in_places) << c.what;
    const Document fresh = parse_html(new_page);
    EXPECT_EQ(differences(doc, fresh), "") << c.what;
    std::vector<std::string> ids = {"top", "no-such-id"};
    for (const std::vector<Entry>* v : {&base, &changed})
      for (const Entry& e : *v) {
        ids.push_back(e.heading);
        for (const std::string& s : e.subs) ids.push_back(e.heading + "_" + s);
      }
    for (const std::string& id : ids) {
      const std::vector<int> found = doc.by_id.all(doc.elements, id);
      EXPECT_EQ(found, fresh.by_id.all(fresh.elements, id)) << c.what << ": " << id;
      EXPECT_EQ(doc.by_id.count(doc.elements, id), found.size()) << c.what << ": " << id;
      EXPECT_EQ(doc.by_id.find(doc.elements, id), found.empty() ? -1 : found.front())
          << c.what << ": " << id;
      for (int e : found) EXPECT_EQ(doc.elements[e].id, id) << c.what;
    }
    // Before and after the change the entries stand where the new page has them.
    for (const std::string& id : {base.front().heading, base[50].heading, base.back().heading,
                                  base[113].heading + "_one"}) {
      const int e = doc.by_id.find(doc.elements, id);
      ASSERT_GE(e, 0) << c.what << ": " << id;
      EXPECT_EQ(e, fresh.by_id.find(fresh.elements, id)) << c.what << ": " << id;
    }
  }
}
