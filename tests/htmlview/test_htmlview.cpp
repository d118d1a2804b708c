// The HTML view in a real Tk interpreter: what each element and CSS property does to the
// rendered text, and the view's operations (links, find, added rules, scrolling, hover, loads).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/gui_fixture/gui_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives the path of a page, not its content: the view reads the file itself, so pages with invalid
// bytes reach it as they are.
std::string fixture(const std::string& name) {
  return std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/htmlview/" + name;
}

// Holds one view, .t.v, in a toplevel of fixed size, so that what is on screen and where centred
// text falls can be predicted. The tests look past the view's interface into the text widget
// inside it, where the looks of the page are tags whose names begin with "hv".
class HtmlView : public gui::GuiTest {
 protected:
  std::string v;
  fs::path dir;

  void SetUp() override {
    gui::GuiTest::SetUp();
    tk::call({"toplevel", ".t"});
    tk::call({"wm", "geometry", ".t", "600x500+0+0"});
    v = htmlview::create(".t.v", 600, 500);
    tk::call({"pack", v, "-fill", "both", "-expand", "1"});
    gui::pump();
    // The process number and the test's name keep test runs going side by side out of each other's
    // files.
    dir = fs::temp_directory_path() /
          ("htmlview_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The windows go first and the files after them. The error code overload keeps a folder that
    // cannot be removed from throwing out of the teardown.
    gui::GuiTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string write(const std::string& name, const std::string& content) {
    fs::path p = dir / name;
    // The temporary stream is closed at the end of this statement, so a load that follows sees the
    // whole file. Binary mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  void show(const std::string& html) {
    htmlview::load_html(v, html);
    // Runs the pending events, among them the load-finished report, before the test looks at the
    // result.
    gui::pump();
  }
  std::string txt() { return htmlview::text_path(v); }
  std::string index_of_text(const std::string& s) {
    // "--" ends the options, so a text that begins with a dash is still searched for. The result
    // is empty when the text is not on the page.
    return tk::call({txt(), "search", "-exact", "--", s, "1.0", "end"});
  }
  // The style tag of the first character of s.
  std::string style_tag(const std::string& s) {
    std::string idx = index_of_text(s);
    if (idx.empty()) return "";
    for (const std::string& t : gui::tags_at(txt(), idx))
      if (t.rfind("hv", 0) == 0) return t;
    return "";
  }
  std::string style(const std::string& s, const std::string& option) {
    std::string t = style_tag(s);
    // A missing text gets a value of its own, because an option that is not set reads as an empty
    // string and some cases expect just that.
    return t.empty() ? "<no text>" : tk::call({txt(), "tag", "cget", t, option});
  }
  // The value of option that the text shows at index: the highest tag that sets it.
  std::string effective(const std::string& idx, const std::string& option) {
    std::vector<std::string> tags = gui::tags_at(txt(), idx);
    // Tk lists the tags at an index from the lowest priority to the highest, so the first value
    // met from the end is the one that shows.
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
      std::string val = tk::call({txt(), "tag", "cget", *it, option});
      if (!val.empty()) return val;
    }
    return "";
  }
  std::string content() { return gui::text(txt()); }
};

// Compares whole list elements, so "bold" is found in a font such as {Times -16 bold} and not as a
// part of a longer word.
bool has_word(const std::string& list, const std::string& word) {
  for (const std::string& w : tk::split_list(list))
    if (w == word) return true;
  return false;
}

// One case: html is put into a page, text is looked up in what was rendered, and ok judges the
// value of option in the style tag at its first character.
struct StyleCase {
  std::string name, html, text, option;
  std::function<bool(const std::string&)> ok;
};

std::function<bool(const std::string&)> is(const std::string& want) {
  // The wanted value is captured by copy, as the argument is gone by the time the case is run.
  return [want](const std::string& got) { return got == want; };
}
std::function<bool(const std::string&)> word(const std::string& want) {
  return [want](const std::string& got) { return has_word(got, want); };
}
std::function<bool(const std::string&)> not_word(const std::string& want) {
  return [want](const std::string& got) { return !has_word(got, want); };
}
std::function<bool(const std::string&)> font_size(int px) {
  return [px](const std::string& got) {
    std::vector<std::string> f = tk::split_list(got);
    // In a Tk font a negative size means pixels, so font_size(32) looks for -32 as the second
    // element.
    return f.size() >= 2 && f[1] == std::to_string(-px);
  };
}
std::function<bool(const std::string&)> family(const std::string& fam) {
  return [fam](const std::string& got) {
    std::vector<std::string> f = tk::split_list(got);
    return !f.empty() && f[0] == fam;
  };
}
std::function<bool(const std::string&)> positive() {
  // The empty string is ruled out first, since std::stoi throws on it and would end the whole
  // table.
  return [](const std::string& got) { return !got.empty() && std::stoi(got) > 0; };
}
std::function<bool(const std::string&)> negative() {
  return [](const std::string& got) { return !got.empty() && std::stoi(got) < 0; };
}

}  // namespace

TEST_F(HtmlView, EveryElementAndPropertyShows) {
  // A body margin of 0 makes the left margins in the cases count from the edge of the widget.
  const std::string body = "<html><head><style>body{margin:0}</style></head><body>";
  // The numbers rest on a 16 pixel font and 96 pixels to the inch: 18pt is 18 * 96 / 72 = 24,
  // 0.25in is 24 and with the outer 10px makes 34, and 2em of margin with -1em of indent gives 16
  // for the first line and 32 for the rest. Small capitals are 0.8 of the size, 12.8, shown as 13.
  const std::vector<StyleCase> cases = {
      {"b", "<p>n <b>bold</b></p>", "bold", "-font", word("bold")},
      {"strong", "<p>n <strong>strong</strong></p>", "strong", "-font", word("bold")},
      {"plain", "<p>plain <b>x</b></p>", "plain", "-font", not_word("bold")},
      {"i", "<p><i>ital</i></p>", "ital", "-font", word("italic")},
      {"em", "<p><em>emph</em></p>", "emph", "-font", word("italic")},
      {"u", "<p><u>under</u></p>", "under", "-underline", is("1")},
      {"sup", "<p>x<sup>up</sup></p>", "up", "-offset", positive()},
      {"sub", "<p>x<sub>down</sub></p>", "down", "-offset", negative()},
      {"h1", "<h1>Head1</h1>", "Head1", "-font", font_size(32)},
      {"h2", "<h2>Head2</h2>", "Head2", "-font", font_size(24)},
      {"h3", "<h3>Head3</h3>", "Head3", "-font", font_size(19)},
      {"h4", "<h4>Head4</h4>", "Head4", "-font", word("bold")},
      {"pre", "<pre>pre  text</pre>", "pre  text", "-font", family("Courier")},
      {"code", "<p><code>code</code></p>", "code", "-font", family("Courier")},
      {"a", "<p><a href='x.html'>link</a></p>", "link", "-foreground", is("#0000ee")},
      {"a underline", "<p><a href='x.html'>link</a></p>", "link", "-underline", is("1")},
      {"ul", "<ul><li>item</li></ul>", "\xE2\x80\xA2 item", "-lmargin2", is("40")},
      {"ol", "<ol><li>one</li><li>two</li></ol>", "2. two", "-lmargin2", is("40")},
      {"li marker hangs", "<ul><li>item</li></ul>", "\xE2\x80\xA2 item", "-lmargin1", is("21")},
      {"table", "<table><tr><td>cell</td></tr></table>", "cell", "-font", family("Times")},
      {"div", "<div style='margin-left:5px'>in div</div>", "in div", "-lmargin1", is("5")},
      {"span class", "<style>.red{color:red}</style><p><span class=red>redspan</span></p>",
       "redspan", "-foreground", is("red")},
      {"#id", "<style>#k{background-color:#00ff00}</style><p><span id=k>keyed</span></p>", "keyed",
       "-background", is("#00ff00")},
      {"[attr=value]", "<style>[type=see]{color:blue}</style><p><span type=see>seen</span></p>",
       "seen", "-foreground", is("blue")},
      {"[attr]", "<style>[target]{color:blue}</style><p><span target=x>targ</span></p>", "targ",
       "-foreground", is("blue")},
      {"element.class", "<style>span.c{color:blue} p.c{color:red}</style><p><span class=c>sc</span></p>",
       "sc", "-foreground", is("blue")},
      {"font-family generic", "<p style='font-family:monospace'>mono</p>", "mono", "-font",
       family("Courier")},
      {"font-family fallback", "<p style=\"font-family:'No Such Font', sans-serif\">sans</p>", "sans",
       "-font", family("Helvetica")},
      {"font-size pt", "<p style='font-size:18pt'>pt</p>", "pt", "-font", font_size(24)},
      {"font-size px", "<p style='font-size:20px'>px</p>", "px", "-font", font_size(20)},
      {"font-size em", "<p style='font-size:2em'>em</p>", "em", "-font", font_size(32)},
      {"font-size %", "<p style='font-size:50%'>pc</p>", "pc", "-font", font_size(8)},
      {"font-weight", "<p style='font-weight:700'>heavy</p>", "heavy", "-font", word("bold")},
      {"font-style", "<p style='font-style:italic'>slant</p>", "slant", "-font", word("italic")},
      {"small-caps upper", "<p style='font-variant:small-caps'>Small</p>", "S", "-font", font_size(16)},
      {"small-caps lower", "<p style='font-variant:small-caps'>Small</p>", "MALL", "-font",
       font_size(13)},
      {"color", "<p style='color:#123456'>col</p>", "col", "-foreground", is("#123456")},
      {"background-color", "<p><span style='background-color:yellow'>bg</span></p>", "bg",
       "-background", is("yellow")},
      {"margin-left", "<p style='margin-left:20px'>ml</p>", "ml", "-lmargin2", is("20")},
      {"padding-left", "<p style='padding-left:10px'>pl</p>", "pl", "-lmargin2", is("10")},
      {"nested margins add", "<div style='margin-left:10px'><p style='margin-left:0.25in'>nest</p></div>",
       "nest", "-lmargin1", is("34")},
      {"text-indent", "<p style='margin-left:2em;text-indent:-1em'>hang</p>", "hang", "-lmargin1",
       is("16")},
      {"text-indent rest", "<p style='margin-left:2em;text-indent:-1em'>hang</p>", "hang",
       "-lmargin2", is("32")},
      {"margin-bottom", "<p style='margin-bottom:7px'>mb</p>", "mb", "-spacing3", is("7")},
      {"text-align", "<p style='text-align:center'>mid</p>", "mid", "-justify", is("center")},
      {"text-align right", "<p style='text-align:right'>end</p>", "end", "-justify", is("right")},
      {"width and centre", "<p style='text-align:center;width:200px'>mid</p>", "mid", "-lmargin1",
       [](const std::string& got) { int m = std::stoi(got); return m > 50 && m < 100; }},
      {"text-decoration", "<p style='text-decoration:line-through'>gone</p>", "gone", "-overstrike",
       is("1")},
      {"text-decoration none",
       "<style>a.g{text-decoration:none}</style><p><a class=g href=x>glyph</a></p>", "glyph",
       "-underline", is("")},
      {"!important wins",
       "<style>#w{color:red} p span{color:blue !important}</style><p><span id=w>imp</span></p>",
       "imp", "-foreground", is("blue")},
      {"later rule wins", "<style>.a{color:red} .a{color:green}</style><p class=a>late</p>", "late",
       "-foreground", is("#008000")},
      {"unknown ignored", "<style>p{zoom:3;color:blue;columns:2} p::before{color:red}</style><p>unk</p>",
       "unk", "-foreground", is("blue")},
  };
  for (const StyleCase& c : cases) {
    show(body + c.html + "</body></html>");
    // The tag is looked up anew for each page, as its name may differ from one page to the next.
    std::string got = style(c.text, c.option);
    EXPECT_TRUE(c.ok(got)) << c.name << ": " << c.option << " is \"" << got << "\"";
  }
  // The room above a line is its top margin and the room its font needs for accented capitals.
  show(body + "<p style='margin-top:10px'>mt</p></body></html>");
  // Tk has one value for the space above a line, so margin and accent room are added. The room is
  // asked for the font in use, which keeps the test free of font measurements.
  EXPECT_EQ(style("mt", "-spacing1"), std::to_string(10 + tk::accent_room(style("mt", "-font"))));
}

TEST_F(HtmlView, DisplayAndListsChangeTheText) {
  struct Case {
    std::string html, text;
  };
  // What shows here is line structure: display:none takes text away, display:block puts an element
  // on its own line, inline paragraphs run together, and title and script give no text.
  const std::vector<Case> cases = {
      {"<p>a<span style='display:none'>hidden</span>b</p>", "ab"},
      {"<p>a<span style='display:block'>blk</span>b</p>", "a\nblk\nb"},
      {"<p style='display:inline'>in</p><p style='display:inline'>line</p>", "inline"},
      {"<ul style='list-style-type:none'><li>bare</li></ul>", "bare"},
      {"<ul><li class=n>x</li></ul><style>.n{list-style-type:none}</style>", "x"},
      {"<p>one<br>two</p>", "one\ntwo"},
      {"<table><tr><td>c1</td></tr><tr><td>c2</td></tr></table>", "c1\nc2"},
      {"<head><title>T</title><script>var x;</script></head><body>vis</body>", "vis"},
  };
  for (const Case& c : cases) {
    show(c.html);
    // The rendered text ends in one line end, whatever the page holds.
    EXPECT_EQ(content(), c.text + "\n") << c.html;
  }
  show("<html><body style='background-color:#eeeeee'><p>x</p></body></html>");
  // The body's background belongs to the widget itself, so that it also fills the space where no
  // text stands.
  EXPECT_EQ(tk::call({txt(), "cget", "-background"}), "#eeeeee");
}

TEST_F(HtmlView, LinkClickCallsTheCallbackWithTheHref) {
  std::vector<std::string> hrefs;
  htmlview::on_link(v, [&](const std::string& h) { hrefs.push_back(h); });
  // The callback gets the href as the page means it, with &amp; turned into &, but not resolved:
  // "#here" arrives as it was written.
  show("<p>before <a href='https://example.org/x?a=1&amp;b'>outside</a> and "
       "<a href='#here'>inside</a></p>");
  gui::click_index(txt(), index_of_text("outside") + " + 2 chars");
  gui::click_index(txt(), index_of_text("inside") + " + 1 chars");
  // A click on plain text must add nothing, so two entries are expected from three clicks.
  gui::click_index(txt(), index_of_text("before"));
  gui::pump();
  EXPECT_EQ(hrefs, (std::vector<std::string>{"https://example.org/x?a=1&b", "#here"}));
}

TEST_F(HtmlView, WithoutCallbackFragmentLinksScroll) {
  std::string html = "<p><a href='#end'>go</a></p>";
  // Enough lines to push the target out of the window. bbox is empty for a character that is not
  // on screen, so a result afterwards proves the scrolling.
  for (int i = 0; i < 200; ++i) html += "<p>filler " + std::to_string(i) + "</p>";
  html += "<p id=end>the end</p>";
  show(html);
  gui::click_index(txt(), index_of_text("go"));
  gui::pump();
  EXPECT_FALSE(tk::call({txt(), "bbox", index_of_text("the end")}).empty());
}

TEST_F(HtmlView, WithoutCallbackFileLinksLoadAndOtherSchemesStay) {
  write("b.html", "<p>page b</p><p id=x>bx</p>");
  // The relative link has to be resolved against the folder of the page it stands on, and the "#x"
  // must not become part of the file name.
  std::string a = write("a.html", "<p><a href='b.html#x'>to b</a> <a href='http://example.org/'>web</a></p>");
  htmlview::load(v, a);
  gui::pump();
  gui::click_index(txt(), index_of_text("web"));
  gui::pump();
  // A web address is not followed when there is no callback: the view still holds the first page.
  EXPECT_EQ(htmlview::file(v), a);
  gui::click_index(txt(), index_of_text("to b"));
  gui::pump();
  EXPECT_EQ(htmlview::file(v), (dir / "b.html").string());
  EXPECT_EQ(content(), "page b\nbx\n");
}

TEST_F(HtmlView, BindingsOnTheViewSeeEventsOverThePage) {
  std::string seen;
  tk::command("::test_htmlview_button3", [&](const tk::Args& a) {
    seen = a.at(1);
    return std::string();
  });
  // Bound to the outer frame, yet the event happens in the text widget within it. The script gets
  // that inner widget as %W.
  tk::call({"bind", v, "<Button-3>", "::test_htmlview_button3 %W"});
  show("<p>menu here</p>");
  gui::click_index(txt(), "1.2", 3);
  EXPECT_EQ(seen, txt());
  // The command refers to a local variable, so it is deleted before the test returns.
  tk::delete_command("::test_htmlview_button3");
}

TEST_F(HtmlView, TclCommandGivesTheSameOperations) {
  show("<p><span id=s find_text='a|b'>word</span> word</p>");
  // The arguments after the view are the text, which hit to show, and whether to ignore case. Both
  // words match "WORD" without regard to case.
  std::string n = tk::call({"::htmlview::cmd", "find", v, "WORD", "2", "1"});
  EXPECT_EQ(n, "2");
  // Over Tcl an element travels as its number in decimal, so one from select() can be passed on to
  // the other operations.
  htmlview::Node s = htmlview::select(v, "#s").at(0);
  EXPECT_EQ(tk::call({"::htmlview::cmd", "attr", v, std::to_string(s), "find_text"}), "a|b");
  EXPECT_EQ(tk::call({"::htmlview::cmd", "tag", v, std::to_string(s)}), "span");
  EXPECT_EQ(tk::call({"::htmlview::cmd", "text", v, std::to_string(s)}), "word");
  EXPECT_EQ(tk::call({"::htmlview::cmd", "tag", v, tk::call({"::htmlview::cmd", "parent", v, std::to_string(s)})}), "p");
  EXPECT_EQ(tk::call({"::htmlview::cmd", "scroll_to", v, "[id=s]"}), "1");
  // The pointer is over no element, which Tcl callers see as -1.
  EXPECT_EQ(tk::call({"::htmlview::cmd", "hovered", v}), "-1");
  // Misuse goes to the exception handler, as every callback's does, and gives nothing.
  EXPECT_EQ(tk::try_call({"::htmlview::cmd", "bogus", v}).value_or("x"), "");
  EXPECT_EQ(tk::try_call({"::htmlview::cmd", "attr", v}).value_or("x"), "");
}

TEST_F(HtmlView, FindCountsMarksAndSteps) {
  show("<p>Apple pie</p><p>an <span id=s>apple</span> tree</p><p>APPLE and pear</p>");
  EXPECT_EQ(htmlview::find(v, "apple", 1, true), 3);
  // Each hit is a pair of start and end, so three hits give six indices. "findcur" marks just the
  // one asked for.
  EXPECT_EQ(gui::tag_ranges(txt(), "find").size(), 6u);
  EXPECT_EQ(gui::tag_ranges(txt(), "findcur"), (std::vector<std::string>{"1.0", "1.5"}));
  EXPECT_EQ(htmlview::find(v, "apple", 2, true), 3);
  EXPECT_EQ(gui::tag_ranges(txt(), "findcur"), (std::vector<std::string>{"2.3", "2.8"}));
  // The hit's element can be asked for too: the second "apple" lies in the span s.
  EXPECT_EQ(htmlview::attr(v, htmlview::find_node(v), "id"), "s");
  EXPECT_EQ(htmlview::find(v, "apple", 4, true), 3);  // past the last: counted, nothing shown
  EXPECT_TRUE(gui::tag_ranges(txt(), "findcur").empty());
  // With case counted, the three words differ: "apple" and "APPLE" each match once.
  EXPECT_EQ(htmlview::find(v, "apple", 1, false), 1);
  EXPECT_EQ(htmlview::find(v, "APPLE", 1, false), 1);
  EXPECT_EQ(htmlview::find(v, "p.e", 1, true), 4);  // a pattern: "ple" three times and "pie"
  EXPECT_EQ(htmlview::find(v, "ap*le", 1, true), 3);
  // Taken literally, "p.e" needs a real dot, and the page has none.
  EXPECT_EQ(htmlview::find(v, "p.e", 1, true, true), 0);  // literal
  // A pattern that does not compile counts as no hit and raises no error.
  EXPECT_EQ(htmlview::find(v, "(unclosed", 1, true), 0);
  EXPECT_EQ(htmlview::find(v, "", 1, true), 0);
  EXPECT_EQ(htmlview::find(v, "zebra", 1, true), 0);
  // A search without hits also takes away the marks of the one before it.
  EXPECT_TRUE(gui::tag_ranges(txt(), "find").empty());
}

TEST_F(HtmlView, FindCountsTextAfterCharactersAboveTheBmp) {
  // These characters take four bytes in UTF-8 and two units in UTF-16, so an offset counted in the
  // wrong unit would land beside the word.
  show("<p>\xF0\x9F\x98\x80\xF0\x9F\x98\x80 x <span id=s>target</span> \xF0\x9F\x8D\x8E target</p>");
  EXPECT_EQ(htmlview::find(v, "target", 2), 2);
  std::vector<std::string> r = gui::tag_ranges(txt(), "findcur");
  ASSERT_EQ(r.size(), 2u);
  // The text between the indices is compared, not the indices themselves, so the test does not
  // depend on how Tk counts such characters.
  EXPECT_EQ(tk::call({txt(), "get", r[0], r[1]}), "target");
  htmlview::Node s = htmlview::select(v, "#s").at(0);
  auto [b, e] = htmlview::node_range(v, s);
  EXPECT_EQ(tk::call({txt(), "get", b, e}), "target");
  // The way back from an index to its element must agree with the way from the element to its
  // range.
  EXPECT_EQ(htmlview::node_at_index(v, b + " + 2 chars"), s);
  EXPECT_EQ(htmlview::node_text(v, s), "target");
}

TEST_F(HtmlView, AddedRuleMarksExactlyThatElementAndGoesAgain) {
  show("<p><span id=x>first</span> <span id=y>second</span> <span id=x2>third</span></p>");
  // The positions stay good for the rules that follow, as a background colour does not move text.
  std::string x = index_of_text("first"), y = index_of_text("second"), x2 = index_of_text("third");
  int h = htmlview::add_css(v, "[id=x] {background-color:yellow;}");
  EXPECT_EQ(effective(x, "-background"), "yellow");
  EXPECT_EQ(effective(x + " + 4 chars", "-background"), "yellow");
  EXPECT_EQ(effective(y, "-background"), "");
  // [id=x] compares the whole value, so x2 is not marked although it begins with x.
  EXPECT_EQ(effective(x2, "-background"), "");
  // A later rule for the same element wins, as the preview's unmarking relies on.
  int h2 = htmlview::add_css(v, "[id=x] {background-color:#ffffff;}");
  EXPECT_EQ(effective(x, "-background"), "#ffffff");
  htmlview::remove_css(v, h2);
  // Taking the later rule away uncovers the earlier one, which was still in place underneath.
  EXPECT_EQ(effective(x, "-background"), "yellow");
  htmlview::remove_css(v, h);
  EXPECT_EQ(effective(x, "-background"), "");
  // Marking and unmarking the same element over and over keeps the tags few.
  std::size_t tags_before = tk::split_list(tk::call({txt(), "tag", "names"})).size();
  for (int i = 0; i < 50; ++i) {
    htmlview::add_css(v, "[id=y] {background-color:yellow;}");
    htmlview::add_css(v, "[id=y] {background-color:#ffffff;}");
  }
  EXPECT_LE(tk::split_list(tk::call({txt(), "tag", "names"})).size(), tags_before + 1);
  EXPECT_EQ(effective(y, "-background"), "#ffffff");
  EXPECT_EQ(effective(x, "-background"), "");
  // Properties a tag cannot lay over re-render the page; removing them restores it.
  int b = htmlview::add_css(v, "#y {font-weight:bold}");
  EXPECT_TRUE(has_word(style("second", "-font"), "bold"));
  EXPECT_FALSE(has_word(style("first", "-font"), "bold"));
  htmlview::remove_css(v, b);
  EXPECT_FALSE(has_word(style("second", "-font"), "bold"));
  // A rule that selects nothing, or does not parse, changes nothing and is no error.
  EXPECT_NO_THROW(htmlview::add_css(v, "[id=nothing] {background-color:red;} }}{ junk"));
  EXPECT_EQ(effective(x, "-background"), "");
}

TEST_F(HtmlView, ScrollToBringsTheElementIntoView) {
  std::string html;
  for (int i = 0; i < 300; ++i)
    html += "<p><span id=e" + std::to_string(i) + " find_text='w" + std::to_string(i) + "'>entry " +
            std::to_string(i) + "</span></p>";
  show(html);
  std::string target = index_of_text("entry 250");
  // Makes sure that the entry is out of sight at first, or the check after scrolling would prove
  // nothing.
  EXPECT_TRUE(tk::call({txt(), "bbox", target}).empty());
  EXPECT_TRUE(htmlview::scroll_to(v, "[id=e250]"));
  gui::pump();
  EXPECT_FALSE(tk::call({txt(), "bbox", target}).empty());
  // Scrolling back up has to work too, and with a selector that names element and attribute
  // together.
  EXPECT_TRUE(htmlview::scroll_to(v, "span[find_text=w10]"));
  gui::pump();
  EXPECT_FALSE(tk::call({txt(), "bbox", index_of_text("entry 10")}).empty());
  EXPECT_TRUE(htmlview::scroll_to(v, "#e299"));
  // A selector without a match and one that cannot be read both give false and no error.
  EXPECT_FALSE(htmlview::scroll_to(v, "#missing"));
  EXPECT_FALSE(htmlview::scroll_to(v, "::bad"));
}

TEST_F(HtmlView, HoveredElementReportsItsAttributes) {
  htmlview::load(v, fixture("preview.html"));
  gui::pump();
  std::string idx = index_of_text("core, 5");
  std::vector<std::string> box = tk::split_list(tk::call({txt(), "bbox", idx + " + 1 chars"}));
  // Four numbers, x, y, width and height, mean that the character is on screen and the pointer can
  // be moved onto it.
  ASSERT_EQ(box.size(), 4u);
  gui::move(txt(), std::stoi(box[0]) + 1, std::stoi(box[1]) + 2);
  htmlview::Node n = htmlview::hovered(v);
  ASSERT_NE(n, htmlview::no_node);
  EXPECT_EQ(htmlview::tag(v, n), "span");
  EXPECT_EQ(htmlview::attr(v, n, "id"), "apple_core");
  EXPECT_EQ(htmlview::attr(v, n, "find_text"), "apple|core");
  // The word "null" in the page is an ordinary value and comes back as such.
  EXPECT_EQ(htmlview::attr(v, n, "find_ref_text"), "null");
  EXPECT_EQ(htmlview::attr(v, n, "type"), "pages");
  EXPECT_EQ(htmlview::attr(v, n, "target"), "5");
  EXPECT_EQ(htmlview::attr(v, n, "missing"), "");
  // attr() gives an empty string for a missing attribute; has_attr() is the way to tell that from
  // an empty one.
  EXPECT_FALSE(htmlview::has_attr(v, n, "missing"));
  EXPECT_EQ(htmlview::node_text(v, n), "core, 5");
  EXPECT_EQ(htmlview::tag(v, htmlview::parent(v, n)), "p");
  EXPECT_EQ(htmlview::closest(v, n, "body"), htmlview::select(v, "body").at(0));
  // The page's span:hover rule shows on the hovered span only.
  EXPECT_EQ(effective(idx, "-background"), "yellow");
  EXPECT_EQ(effective(index_of_text("banana"), "-background"), "");
  // Over a bold locator inside an entry: the innermost element, whose ancestor is the entry.
  std::string three = index_of_text("3");
  htmlview::Node b = htmlview::node_at_index(v, three);
  EXPECT_EQ(htmlview::tag(v, b), "b");
  EXPECT_EQ(htmlview::attr(v, htmlview::parent(v, b), "id"), "apple");
  // Leaving the widget must end the hovering and take the colour of the hover rule away with it.
  tk::call({"event", "generate", txt(), "<Leave>"});
  gui::pump();
  EXPECT_EQ(htmlview::hovered(v), htmlview::no_node);
  EXPECT_EQ(effective(idx, "-background"), "");
}

TEST_F(HtmlView, AfterAReloadThePointerStillHoversWhatLiesUnderIt) {
  htmlview::load(v, fixture("preview.html"));
  // The real pointer must rest over this view, not over another window stacked above it.
  tk::call({"raise", tk::call({"winfo", "toplevel", v})});
  gui::pump();
  std::vector<std::string> box = tk::split_list(tk::call({txt(), "bbox", index_of_text("banana") + " + 2 chars"}));
  ASSERT_EQ(box.size(), 4u);
  int x = std::stoi(box[0]) + 1, y = std::stoi(box[1]) + 2;
  // -warp moves the real pointer, which the view can ask for after a reload. A generated event
  // alone would leave the pointer elsewhere.
  tk::call({"event", "generate", txt(), "<Motion>", "-warp", "1", "-x", std::to_string(x), "-y",
            std::to_string(y)});
  gui::pump();
  ASSERT_EQ(htmlview::attr(v, htmlview::hovered(v), "id"), "banana");
  htmlview::load(v, fixture("preview.html"), true);
  // No events are run between the load and this check: the element under the pointer is already
  // found when load returns, without a new movement of the pointer.
  EXPECT_EQ(htmlview::attr(v, htmlview::hovered(v), "id"), "banana");
  EXPECT_EQ(effective(index_of_text("banana"), "-background"), "yellow");
  // The pointer goes to the far corner of the screen, away from the next tests' windows.
  tk::call({"event", "generate", txt(), "<Motion>", "-warp", "1", "-x", "5000", "-y", "5000"});
  gui::pump();
}

TEST_F(HtmlView, EveryLoadReportsLoadFinishedAfterItReturns) {
  int calls = 0, events = 0;
  std::vector<bool> oks;
  // The callback and the <<HtmlLoaded>> event are counted apart, as each load has to give both.
  htmlview::on_load_finished(v, [&](const std::string&, bool ok) {
    ++calls;
    oks.push_back(ok);
  });
  tk::command("::test_htmlview_loaded", [&](const tk::Args&) {
    ++events;
    return std::string();
  });
  tk::call({"bind", v, "<<HtmlLoaded>>", "::test_htmlview_loaded"});
  std::string page = fixture("preview.html");
  EXPECT_TRUE(htmlview::load(v, page));
  EXPECT_EQ(calls, 0);  // not from inside the load call
  gui::pump();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(htmlview::load(v, page));          // same page again, not forced
  EXPECT_TRUE(htmlview::load(v, page, true));    // and forced
  EXPECT_FALSE(htmlview::load(v, "https://example.org/"));
  // A refused web address leaves the page standing, while a file that cannot be opened is replaced
  // by a message, as the last check shows.
  EXPECT_NE(content().find("apple"), std::string::npos);  // the page stays
  EXPECT_FALSE(htmlview::load(v, dir.string()));  // a folder is no page
  EXPECT_FALSE(htmlview::load(v, (dir / "missing.html").string()));
  gui::pump();
  // One load before and five since make six. Loads that follow each other without events between
  // them are still reported one by one, in their order, failures included.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(events, 6);
  EXPECT_EQ(oks, (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_NE(content().find("Could not open"), std::string::npos);
  tk::delete_command("::test_htmlview_loaded");
}

// A page given with its first part: the window draws the part while the view takes the page,
// the page is then shown as a load of it alone shows it, and there is one report. Where the
// view keeps a place below the top of the page, or has a fragment to go to, the part would
// show the wrong lines: it is never drawn.
TEST_F(HtmlView, AFirstPartIsDrawnBeforeItsPageOnlyFromTheTop) {
  int calls = 0;
  htmlview::on_load_finished(v, [&](const std::string&, bool) { ++calls; });
  std::string page = "<html><body id=top>";
  for (int i = 0; i < 300; ++i) page += "<p>line " + std::to_string(i) + "</p>\n";
  page += "</body></html>";
  const std::string first = "<html><body id=top><p>line 0</p>\n<p>line 1</p>\n</body></html>";
  const std::string file = write("p.html", page);
  // A file that does not exist puts a short message into the view, so that the next load starts
  // from another page and from the top.
  htmlview::load(v, (dir / "other.html").string());
  gui::pump();
  calls = 0;
  // What the window draws: an idle callback runs where the view lets the window redraw.
  tk::eval("proc ::test_htmlview_record {t} {set ::test_htmlview_drawn [$t get 1.0 end]}");
  auto drawn_during = [&](const std::function<void()>& load) {
    tk::call({"set", "::test_htmlview_drawn", ""});
    // Queued before the load: if the view lets the window redraw while loading, this records what
    // is shown then. Otherwise it runs in the pump after the load and finds the complete page.
    tk::call({"after", "idle", tk::make_list({"::test_htmlview_record", txt()})});
    load();
    gui::pump();
    return tk::get_var("::test_htmlview_drawn").value_or("");
  };
  const std::string drawn = drawn_during([&] { htmlview::load(v, file, true, page, first); });
  // The two lines of the first part are followed by one more line end, because the widget's
  // closing one is included.
  EXPECT_EQ(drawn, "line 0\nline 1\n\n");
  const std::string shown = content();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(shown.find("line 299"), std::string::npos);
  tk::call({txt(), "yview", "150.0"});
  EXPECT_NE(drawn_during([&] { htmlview::load(v, file, true, page, first); }).find("line 299"),
            std::string::npos);
  // Still far down: a kept place is a fraction of the page, whose line heights the widget
  // estimates.
  EXPECT_GT(std::stoi(tk::call({txt(), "index", "@0,0"})), 20);
  // A fragment prevents the first part from being drawn as well, even though this one leads to the
  // top.
  EXPECT_NE(drawn_during([&] { htmlview::load(v, file + "#top", true, page, first); })
                .find("line 299"),
            std::string::npos);
  // A load of the page alone, in a view that showed nothing of it, shows the same.
  htmlview::load(v, (dir / "other.html").string());
  htmlview::load(v, file, true, page);
  EXPECT_EQ(content(), shown);
  gui::pump();
  // One report so far, then two for the kept place and the fragment, and two for the missing file
  // and the page alone.
  EXPECT_EQ(calls, 5);
}

TEST_F(HtmlView, StateGoesWithTheFrameEvenWithTheCallersDestroyBinding) {
  // The caller's own <Destroy> binding must not push out the view's cleaning up: both have to run.
  tk::call({"bind", v, "<Destroy>", "set ::test_htmlview_destroyed 1"});
  int calls = 0;
  htmlview::on_load_finished(v, [&](const std::string&, bool) { ++calls; });
  // Leaves a report pending, so that the frame is destroyed before the report is due.
  htmlview::load_html(v, "<p>x</p>");
  tk::call({"destroy", v});
  EXPECT_FALSE(htmlview::exists(v));
  gui::pump();  // the pending load-finished report finds no view and does nothing
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tk::get_var("::test_htmlview_destroyed").value_or(""), "1");
  // The same path can be used again, which needs the old state to be gone.
  htmlview::create(v);
  EXPECT_TRUE(htmlview::exists(v));
}

TEST_F(HtmlView, ForcedLoadRereadsTheFile) {
  std::string page = write("p.html", "<p>old text</p>");
  htmlview::load(v, page);
  write("p.html", "<p>new text</p>");
  htmlview::load(v, page);
  // Without force, loading the file already shown does not read it again, so the change on disk is
  // not seen until the forced load.
  EXPECT_EQ(content(), "old text\n");
  htmlview::load(v, page, true);
  EXPECT_EQ(content(), "new text\n");
  gui::pump();
}

TEST_F(HtmlView, FileUrlsAndFragments) {
  std::string html = "<title> Manual </title><p id=top>top</p>";
  for (int i = 0; i < 200; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  // A fragment may name an <a name> as well as an id; this one stands far below the first screen.
  html += "<p><a name=abbrev>abbreviations</a></p>";
  std::string page = write("my help.html", html);
  std::string escaped = dir.string() + "/my%20help.html";
  struct Case {
    std::string url;
    bool at_abbrev;
  };
  const std::vector<Case> cases = {
      {"file://" + escaped + "#abbrev", true},
      {"file:///" + escaped + "#top", false},   // four slashes, as the help window writes it
      {"file://localhost" + escaped + "#abbrev", true},
      {page + "#top", false},
      {"file://" + escaped, false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(htmlview::load(v, c.url, true)) << c.url;
    gui::pump();
    EXPECT_EQ(htmlview::file(v), page) << c.url;
    // url() gives the address as it was passed in, while file() gives the decoded path without
    // fragment, the same for the five spellings.
    EXPECT_EQ(htmlview::url(v), c.url);
    // The last line is on screen just where the address led to it. With "#top" or no fragment the
    // view has to be at the top.
    EXPECT_EQ(!tk::call({txt(), "bbox", index_of_text("abbreviations")}).empty(), c.at_abbrev) << c.url;
  }
  // The blanks around the title in the page are not part of it.
  EXPECT_EQ(htmlview::title(v), "Manual");
  // The same page without forcing moves to the fragment without reading again.
  htmlview::load(v, "file://" + escaped + "#abbrev");
  gui::pump();
  EXPECT_FALSE(tk::call({txt(), "bbox", index_of_text("abbreviations")}).empty());
}

TEST_F(HtmlView, EncodedPathsNameFoldersWithHashAndPercent) {
  // The slashes stay, and the other marks are escaped: '%' itself becomes %25, so "%41" turns into
  // "%2541" and is not read back as "A". The accented letter is escaped byte by byte.
  EXPECT_EQ(htmlview::url_path("/a b/c#d%41?e/caf\xc3\xa9.html"),
            "/a%20b/c%23d%2541%3Fe/caf%C3%A9.html");
  // A folder name that goes wrong without escaping: the '#' would begin a fragment and %41 would
  // be decoded to "A".
  std::filesystem::create_directories(dir / "x#y%41");
  std::ofstream(dir / "x#y%41" / "p.html") << "<p id=top>here</p>";
  const std::string path = (dir / "x#y%41" / "p.html").string();
  EXPECT_TRUE(htmlview::load(v, "file:///" + htmlview::url_path(path) + "#top", true));
  gui::pump();
  EXPECT_EQ(htmlview::file(v), path);
  EXPECT_NE(htmlview::page_text(v).find("here"), std::string::npos);
}

TEST_F(HtmlView, SelectionCopyAndFocus) {
  show("<p>alpha</p><p>beta</p>");
  // With nothing selected the answer is an empty string.
  EXPECT_EQ(htmlview::selected_text(v), "");
  htmlview::select_all(v);
  EXPECT_EQ(htmlview::selected_text(v), "alpha\nbeta\n");
  htmlview::copy_selection(v);
  EXPECT_EQ(tk::call({"clipboard", "get"}), "alpha\nbeta\n");
  htmlview::clear_selection(v);
  EXPECT_EQ(htmlview::selected_text(v), "");
  // The focus is first put on the toplevel, so that the next check shows a real move and not a
  // leftover.
  tk::call({"focus", "-force", ".t"});
  htmlview::focus(v);
  gui::pump();
  // Focus given to the view ends in its text widget, where the keys for scrolling and copying
  // arrive.
  EXPECT_EQ(tk::call({"focus"}), txt());
  // The user cannot type into the page.
  gui::type(txt(), "zz");
  EXPECT_EQ(content(), "alpha\nbeta\n");
}

TEST_F(HtmlView, MalformedPagesNeverCrash) {
  std::string long_line(1 << 20, 'q');
  // A blank after every 79 letters makes words that can be wrapped; the megabyte still sits in a
  // single bold paragraph that is not closed properly.
  for (std::size_t i = 80; i < long_line.size(); i += 80) long_line[i] = ' ';
  // An invalid byte is expected as U+FFFD with the text after it intact. The binary page is built
  // with its length, 12, since it begins with a zero byte that would otherwise end the string.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {fixture("malformed.html"), "unclosed"},
      {fixture("invalid_utf8.html"), "caf\xEF\xBF\xBD ok"},
      {write("long.html", "<html><body><p><b>" + long_line + "</p>end"), "end"},
      {write("binary.bin", std::string("\x00\xff<p\x01\x02>&#0;\xc3", 12)), ""},
  };
  for (const auto& [page, expect] : pages) {
    htmlview::load(v, page);
    gui::pump();
    // The binary page expects an empty string, which is found in any content: there it matters
    // that loading and searching get through.
    EXPECT_NE(content().find(expect), std::string::npos) << page;
    EXPECT_GE(htmlview::find(v, "q", 1), 0);
  }
}

TEST_F(HtmlView, PreviewPageLooksLikeAnIndex) {
  htmlview::load(v, fixture("preview.html"));
  gui::pump();
  // Letter heading centred; main entry and sub-entry hang under their first line.
  // The letter heading is centred over its 2in column: its left margin is more than the
  // column's start and less than the column's middle.
  int letter = std::stoi(style("A", "-lmargin1"));
  EXPECT_GT(letter, 8 + 24 + 60);
  // 96 is the middle of the 2in column. Centred text begins left of it by half its own width.
  EXPECT_LT(letter, 8 + 24 + 96);
  int main1 = std::stoi(style("apple,", "-lmargin1")), main2 = std::stoi(style("apple,", "-lmargin2"));
  int sub1 = std::stoi(style("core,", "-lmargin1")), sub2 = std::stoi(style("core,", "-lmargin2"));
  // A first line further left than the rest is the hanging indent; sub-entries have one too and
  // lie deeper than the main entries.
  EXPECT_LT(main1, main2);
  EXPECT_LT(sub1, sub2);
  EXPECT_GT(sub2, main2);
  EXPECT_TRUE(has_word(style("3", "-font"), "bold"));
  EXPECT_TRUE(has_word(style("7", "-font"), "italic"));
  EXPECT_TRUE(has_word(style("See", "-font"), "italic"));
  // Small capitals: the page's "fruit" written in capitals of a smaller size.
  EXPECT_NE(content().find("FRUIT"), std::string::npos);
  // 13 pixels against 16 for ordinary text, the 0.8 of small capitals.
  EXPECT_EQ(tk::split_list(style("FRUIT", "-font")).at(1), "-13");
  EXPECT_EQ(tk::split_list(style("apricot", "-font")).at(1), "-16");
  // The locator link of a glyph is not underlined; the page's title is read.
  EXPECT_EQ(style("9", "-underline"), "");
  EXPECT_EQ(htmlview::title(v), "Index");
  EXPECT_EQ(htmlview::select(v, "span[id]").size(), 4u);
}

namespace {

// The widget's text as segments with the looks of their tags (style tags by their options, as
// their names depend on the order in which a view met them), and the insert mark.
std::vector<std::string> rendering(const std::string& text_widget) {
  std::vector<std::string> out;
  std::set<std::string> on;
  // dump gives triples of kind, value and index, which the loop below takes three at a time.
  std::vector<std::string> d = tk::split_list(
      tk::call({text_widget, "dump", "-text", "-tag", "1.0", "end"}));
  auto look = [&](const std::string& tag) {
    // Tags such as find and sel have fixed names and stay as they are. The "hv" ones are replaced
    // by their options, so that two views which numbered their styles differently can be compared.
    if (tag.rfind("hv", 0) != 0) return tag;
    std::string l;
    for (const char* o : {"-font", "-lmargin1", "-lmargin2", "-spacing1", "-spacing3", "-justify",
                          "-underline", "-overstrike", "-foreground", "-background", "-offset"})
      l += tk::call({text_widget, "tag", "cget", tag, o}) + "|";
    return l;
  };
  for (std::size_t i = 0; i + 2 < d.size(); i += 3) {
    // The looks in force are tracked from tag start to tag end, and each piece of text is noted
    // with those it lies under and its index. A moved or differently styled piece thus shows up as
    // a differing line.
    if (d[i] == "tagon") on.insert(look(d[i + 1]));
    else if (d[i] == "tagoff") on.erase(look(d[i + 1]));
    else if (d[i] == "text") {
      std::string seg = d[i + 1] + " @ " + d[i + 2] + " :";
      for (const std::string& t : on) seg += " " + t;
      out.push_back(seg);
    }
  }
  out.push_back("insert " + tk::call({text_widget, "index", "insert"}));
  return out;
}

// The ids follow the place in the list, e0, e1 and so on, so taking an entry out changes the id of
// those after it. The entries go in unescaped, and a case may use markup to change style or
// structure.
std::string entries_page(const std::vector<std::string>& entries) {
  std::string h = "<html><head><style>.preview {text-indent:-1em;margin-top:0;margin-bottom:0}"
                  "div {margin-left:0.25in;}</style></head><body><div>\n";
  for (std::size_t i = 0; i < entries.size(); ++i)
    h += "<p class=\"preview\"><span id=\"e" + std::to_string(i) + "\">" + entries[i] + "</span></p>\n";
  return h + "</div></body></html>";
}

}  // namespace

// Every character carries the look of its own element: where looks alternate within a line, where
// paragraphs of one look follow each other, and after a reload that changed some of them.
TEST_F(HtmlView, EachCharacterKeepsTheLookOfItsElement) {
  // Bold as 'b', italic as 'i', plain as '-': the letters of the text say what each one is.
  auto page = [](const std::string& body) {
    return "<html><head><style>p {margin:0} div {margin-left:0.25in}</style></head><body>" + body +
           "</body></html>";
  };
  // The page written to one file and loaded over what the view shows, as the preview reloads.
  auto looks_of = [&](const std::string& body) {
    // Written to the same name again and forced, so the second call goes over a page already shown
    // and does not start from an empty view.
    htmlview::load(v, write("looks.html", page(body)), true);
    gui::pump();
    std::string out;
    // "end -1c" leaves out the line end that the widget itself keeps after the text.
    const int chars = std::stoi(tk::call({txt(), "count", "-chars", "1.0", "end -1c"}));
    for (int k = 0; k < chars; ++k) {
      const std::string at = "1.0 + " + std::to_string(k) + " chars";
      const std::string ch = tk::call({txt(), "get", at});
      // Line ends are skipped, so the expected strings hold only the letters of the page,
      // paragraph after paragraph.
      if (ch == "\n") continue;
      std::string font;
      // The fonts of the style tags on the character are joined, so a wrong tag left over from a
      // neighbour or from the earlier page would change the letter.
      for (const std::string& t : tk::split_list(tk::call({txt(), "tag", "names", at})))
        if (t.rfind("hv", 0) == 0) font += tk::call({txt(), "tag", "cget", t, "-font"});
      out += font.find("bold") != std::string::npos     ? 'b'
             : font.find("italic") != std::string::npos ? 'i'
                                                        : '-';
    }
    return out;
  };
  // The page is written in the letters its looks should produce, so the expected value is its own
  // text. Paragraphs of equal look in a row and changes inside a line are where a style could run
  // on too far.
  EXPECT_EQ(looks_of("<p>--<b>bb</b>--<i>ii</i></p><p>--</p><p>---</p><p><b>bbb</b></p>"
                     "<p><b>b</b></p><div><p>--<b>b</b></p><p>-</p></div>"
                     "<p><i>i</i><b>b</b><i>i</i></p>"),
            "--bb--ii" "--" "---" "bbb" "b" "--b" "-" "ibi");
  // The same file changed in its middle.
  EXPECT_EQ(looks_of("<p>--<b>bb</b>--<i>ii</i></p><p><b>bb</b></p><p>---</p><p>---</p>"
                     "<p><b>b</b></p><div><p>--<b>b</b></p><p>-</p></div>"
                     "<p><i>i</i><b>b</b><i>i</i></p>"),
            "--bb--ii" "bb" "---" "---" "b" "--b" "-" "ibi");
}

// A load over a page shown before puts into the widget only what changed; what the widget then
// shows must be exactly what a view that never showed the first page shows.
TEST_F(HtmlView, ALoadOverAnotherPageShowsWhatAFreshLoadShows) {
  std::vector<std::string> base;
  for (int i = 0; i < 40; ++i) base.push_back("entry " + std::to_string(i) + ", " + std::to_string(i * 3));
  // A copy of the base list with one entry replaced, so the two pages of a case differ in that
  // place alone.
  auto with = [&](int at, const std::string& e) {
    std::vector<std::string> v2 = base;
    v2[at] = e;
    return v2;
  };
  std::vector<std::string> removed = base, added_first = base, added_last = base;
  // 39 entries remain, so the last id on the page is e38 and a search for e39 has to come back
  // empty.
  removed.erase(removed.begin() + 20);
  // Changes far apart go into the widget one by one, the lines between them kept.
  std::vector<std::string> far_apart = with(1, "entry 1, <b>3</b>");
  // The base has 38 * 3 = 114 here, so one digit changes near the end while entry 1 changes its
  // style near the start.
  far_apart[38] = "entry 38, 115";
  std::vector<std::string> moved = base;
  moved.erase(moved.begin() + 2);
  // The entry keeps its text, 2 * 3 = 6, and turns up 35 places further down: to the view this is
  // a removal and an insertion with unchanged lines between.
  moved.insert(moved.begin() + 37, "entry 2, 6");
  // A page long enough that places thousands of lines apart are read again one by one.
  std::vector<std::string> long_base;
  for (int i = 0; i < 2400; ++i) long_base.push_back("item " + std::to_string(i) + ", " + std::to_string(i));
  std::vector<std::string> long_changed = long_base;
  // Changes near both ends and one entry more at the end, with well over two thousand unchanged
  // entries between them.
  long_changed[3] = "item 3, <b>3</b>";
  long_changed[2398] = "item 2398, 2399";
  long_changed.push_back("item 2400, 2400");
  // A word part replaced all through long entries, as Replace All does: each replacement lies
  // inside one style and goes into the widget on its own.
  std::vector<std::string> worded, replaced;
  for (int i = 0; i < 40; ++i) {
    const std::string tail = " stone of the river, stone of the hill, stone of the plain";
    worded.push_back("entry " + std::to_string(i) + tail + ", <i>" + std::to_string(i) + "</i>");
    replaced.push_back(worded.back());
    std::string& e = replaced.back();
    // Takes every third entry and replaces the first "stone" in it, with capitals throughout for
    // odd numbers. The length stays the same, and the italic number at the end of the entry must
    // keep its look.
    if (i % 3 == 0) e.replace(e.find("stone"), 5, i % 2 ? "STONE" : "Stone");
  }
  added_first.insert(added_first.begin(), "aardvark, 1");
  added_last.push_back("zebra, 99");
  struct Case {
    const char* what;
    std::string first, second;
  } cases[] = {
      {"one entry's text", entries_page(base), entries_page(with(20, "entry 20, 61"))},
      {"one entry's style", entries_page(base), entries_page(with(20, "entry 20, <b>60</b>"))},
      {"an entry taken out", entries_page(base), entries_page(removed)},
      {"an entry before all", entries_page(base), entries_page(added_first)},
      {"an entry after all", entries_page(base), entries_page(added_last)},
      {"two changes far apart", entries_page(base), entries_page(far_apart)},
      {"a word part replaced all through", entries_page(worded), entries_page(replaced)},
      {"an entry moved far down", entries_page(base), entries_page(moved)},
      {"a long page changed in places far apart", entries_page(long_base), entries_page(long_changed)},
      {"characters of several bytes", entries_page(with(20, "caf\xC3\xA9 \xF0\x9D\x84\x9E, 1")),
       entries_page(with(20, "caf\xC3\xA8 \xF0\x9D\x84\x9F, 1"))},
      {"an indent", entries_page(base),
       entries_page(with(20, "</span></p><div><p class=\"preview\"><span>deeper, 2"))},
      {"a wholly other page", entries_page(base), "<html><body><h1>Other</h1><p>text</p></body></html>"},
      {"the same page", entries_page(base), entries_page(base)},
      {"to an empty page", entries_page(base), "<html><body></body></html>"},
  };
  // Another file, and the same file written again and reloaded (as the preview is), where the
  // view reads only the changed part of the page again.
  for (bool same_file : {false, true})
    for (const Case& c : cases) {
      // With the same name, the second write changes the file already on show. With the other
      // name, the view goes to a new file.
      const std::string second_name = same_file ? "first.html" : "second.html";
      htmlview::load(v, write("first.html", c.first), true);
      gui::pump();
      // Leaves search marks and a selection over the whole first page. Neither may survive the
      // second load, even on lines that were kept.
      htmlview::find(v, "entry", 2);
      htmlview::select_all(v);
      htmlview::load(v, write(second_name, c.second), true);
      gui::pump();
      // Takes away the comparison view of the round before. Tk does not complain when the window
      // is not there yet.
      tk::call({"destroy", ".fresh"});
      std::string fresh = htmlview::create(".fresh", 600, 500);
      htmlview::load(fresh, write("fresh.html", c.second), true);
      gui::pump();
      // The fresh view has not shown the first page, so it sets the standard for text, looks,
      // positions and insert mark.
      EXPECT_EQ(rendering(txt()), rendering(htmlview::text_path(fresh))) << c.what;
      EXPECT_EQ(htmlview::page_text(v), htmlview::page_text(fresh)) << c.what;
      EXPECT_EQ(tk::call({txt(), "tag", "ranges", "find"}), "") << c.what;
      EXPECT_EQ(tk::call({txt(), "tag", "ranges", "sel"}), "") << c.what;
      // The elements, found by their attributes, stand where the fresh view has them.
      const std::vector<htmlview::Node> spans = htmlview::select(v, "span");
      const std::vector<htmlview::Node> fresh_spans = htmlview::select(fresh, "span");
      ASSERT_EQ(spans.size(), fresh_spans.size()) << c.what;
      for (std::size_t k = 0; k < spans.size(); ++k) {
        EXPECT_EQ(htmlview::node_range(v, spans[k]), htmlview::node_range(fresh, fresh_spans[k]))
            << c.what;
        EXPECT_EQ(htmlview::attrs(v, spans[k]), htmlview::attrs(fresh, fresh_spans[k])) << c.what;
      }
      for (const std::string id : {"e0", "e20", "e39"})
        EXPECT_EQ(htmlview::select(v, "#" + id).size(), htmlview::select(fresh, "#" + id).size())
            << c.what << " " << id;
    }
}
