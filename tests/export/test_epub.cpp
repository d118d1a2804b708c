// The EPUB book: its index document, the filled-in templates, the archive (read back by unzip
// and every XML document checked by xmllint), and the failures of its packaging steps.
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checkers.h"
#include "export_test_util.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "corvane/pipeline/pipeline.h"

namespace fs = std::filesystem;

namespace corvane::testing {
namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

using checkers::epub_faults;
using checkers::q;
using checkers::run;

std::vector<Entry> tree() {
  return {E("Apples & <pears>").pages("3,5").also("Fruit").kids({E("Apples & <pears>", "red").pages("7")}),
          E("Bananas").pages("12"), E("Caf\u00e9 \"noir\"").see("Coffee")};
}

class Epub : public ExportTest {
 protected:
  fs::path dir, data, out, original_cwd;
  void SetUp() override {
    ExportTest::SetUp();
    original_cwd = fs::current_path();
    dir = fs::temp_directory_path() /
          ("lexmora_epub_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    data = dir / "data";
    out = dir / "out";
    fs::create_directories(data);
    fs::create_directories(out);
    fs::copy(fs::path(LEXMORA_SOURCE_DIR) / "data/Epub", data / "Epub", fs::copy_options::recursive);
    appdata = data.string();
    cur_path = (dir / "My.Book.lmx").string();
    export_path = out.string();
    final_messages.clear();
  }
  void TearDown() override {
    fs::current_path(original_cwd);
    cur_path.reset();
    export_path.clear();
    final_messages.clear();
    fs::remove_all(dir);
    ExportTest::TearDown();
  }
  // The book of these cards, under the settings as they stand, written as out/My.Book.epub:
  // the checker must find no fault in it.
  void expect_checked_book(const std::vector<std::string>& cards) {
    std::optional<Tree> tree = go(cards, false, false);
    ASSERT_TRUE(tree);
    final_messages.clear();
    do_epub(*tree);
    const fs::path book = out / "My.Book.epub";
    ASSERT_EQ(final_messages, "EPUB index written to " + book.string() + "\n");
    auto [status, faults] = epub_faults(book);
    EXPECT_EQ(status, 0) << faults;
    EXPECT_EQ(faults, "");
  }
  // Unpacks the book into a fresh folder and returns it.
  fs::path unpack(const fs::path& book) {
    const fs::path x = dir / "unpacked";
    fs::remove_all(x);
    auto [status, text] = run("unzip -q -o " + q(book) + " -d " + q(x));
    EXPECT_EQ(status, 0) << text;
    return x;
  }
};

TEST_F(Epub, BookIsAValidArchive) {
  do_epub(tree());
  const fs::path book = out / "My.Book.epub";
  ASSERT_TRUE(fs::exists(book));
  EXPECT_EQ(final_messages, "EPUB index written to " + out.string() + "/My.Book.epub\n");

  auto [status, text] = run("unzip -t " + q(book));
  EXPECT_EQ(status, 0) << text;
  auto [lstatus, listing] = run("unzip -Z1 " + q(book));
  EXPECT_EQ(lstatus, 0);
  EXPECT_EQ(listing.rfind("mimetype\n", 0), 0u) << listing;
  for (const char* name : {"META-INF/container.xml", "OPS/package.opf", "OPS/toc.xhtml",
                           "OPS/epub_index.xhtml", "OPS/css/lexmora.css"})
    EXPECT_NE(listing.find(std::string(name) + "\n"), std::string::npos) << name;

  // The first local header: "mimetype", stored (method 0), its text right after the header.
  const std::string bytes = read_file(book);
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(bytes[8], '\0');
  EXPECT_EQ(bytes[9], '\0');
  const std::size_t name_len = std::size_t((unsigned char)bytes[26]) | (std::size_t((unsigned char)bytes[27]) << 8);
  const std::size_t extra_len = std::size_t((unsigned char)bytes[28]) | (std::size_t((unsigned char)bytes[29]) << 8);
  EXPECT_EQ(bytes.substr(30, name_len), "mimetype");
  EXPECT_EQ(bytes.substr(30 + name_len + extra_len, 20), "application/epub+zip");

  const fs::path x = unpack(book);
  for (const char* doc : {"META-INF/container.xml", "OPS/package.opf", "OPS/toc.xhtml", "OPS/epub_index.xhtml"}) {
    auto [xs, xo] = run("xmllint --noout " + q(x / doc));
    EXPECT_EQ(xs, 0) << doc << "\n" << xo;
  }
  const std::string index = read_file(x / "OPS/epub_index.xhtml");
  EXPECT_EQ(index, epub_index_document(tree()));
  EXPECT_NE(index.find("Apples &amp; &lt;pears&gt;"), std::string::npos);
  EXPECT_NE(read_file(x / "OPS/package.opf").find("<dc:title>My.Book</dc:title>"), std::string::npos);
  EXPECT_NE(read_file(x / "OPS/toc.xhtml").find("<title>My.Book</title>"), std::string::npos);

  // The working folder is gone, the archive moved away, and the data folder is the current one.
  EXPECT_FALSE(fs::exists(data / "Temp"));
  EXPECT_FALSE(fs::exists(data / "My.Book.zip"));
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(data));
}

TEST_F(Epub, IndexDocument) {
  const std::string doc = epub_index_document(tree());
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>Index</title>\n",
                      0),
            0u);
  for (const char* rule : {".list-indent {margin-left:1em;}\n.hanging {text-indent:-1em;}\ndiv {margin-left:0.25in;}\n",
                           "td {width:3in;border:none;}\n.main {}\n.sub {margin-left: 1em}\n.subsub {margin-left: 2em}\n.index {\n"})
    EXPECT_NE(doc.find(rule), std::string::npos) << rule;
  EXPECT_EQ(doc.find("glyphlink"), std::string::npos);
  EXPECT_TRUE(text::ends_with(doc, "</body>\n</html>"));

  struct Choice {
    const char* style;
    const char* heading_sep;
    void (*layout)(const std::vector<Entry>&, TextSink&);
  };
  const std::vector<Choice> choices = {
      {"indented", "comma", [](const std::vector<Entry>& t, TextSink& s) { do_html_indented(t, s); }},
      {"indented", "leader", [](const std::vector<Entry>& t, TextSink& s) { do_html_indented_leaders(t, s); }},
      {"runin", "leader", do_html_runin},
  };
  for (const Choice& c : choices) {
    style = c.style;
    heading_sep = c.heading_sep;
    TextSink body;
    c.layout(tree(), body);
    const std::string d = epub_index_document(tree());
    // XHTML has no "flex" attribute; the book's leader rows carry "data-flex" for its rule. The
    // tree holds no headings Fruit and Coffee, so the book names them without a link.
    std::string xhtml_body =
        text::replace_all(body.text, " flex=\"flex\"", " data-flex=\"flex\"");
    for (const char* missing : {"Fruit", "Coffee"})
      xhtml_body = text::replace_all(
          xhtml_body, "<a href=\"#index-" + std::string(missing) + "\">" + missing + "</a>", missing);
    EXPECT_NE(d.find("<body>\n" + xhtml_body + "</body>\n</html>"), std::string::npos)
        << c.style << " " << c.heading_sep;
    EXPECT_EQ(d.find(" flex="), std::string::npos);
    EXPECT_NE(d.find("[data-flex] {\nflex: 1;\n}\n"), std::string::npos);
  }
}

TEST_F(Epub, Templates) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  EXPECT_EQ(epub_date_text(when), "2026-01-02T03:04:05");
  EXPECT_EQ(fill_epub_template("a __TITLE__ b __DATE__ __TITLE__", "T", "D"), "a T b D T");
  // A title that itself holds the date placeholder gets the date in the package document only.
  EXPECT_EQ(fill_epub_template("<t>__TITLE__</t>", "x__DATE__", "D"), "<t>xD</t>");
  EXPECT_EQ(fill_epub_template("<t>__TITLE__</t>", "x__DATE__"), "<t>x__DATE__</t>");
  // Base names are escaped, so the documents stay well-formed.
  EXPECT_EQ(fill_epub_template("<t>__TITLE__</t>", "A & <B>"), "<t>A &amp; &lt;B&gt;</t>");
  EXPECT_EQ(fill_epub_template("no placeholder", "T", "D"), "no placeholder");
}

TEST_F(Epub, NameThatNeedsEscaping) {
  cur_path = (dir / "Tom & <Jerry>.lmx").string();
  do_epub(tree());
  const fs::path book = out / "Tom & <Jerry>.epub";
  ASSERT_TRUE(fs::exists(book)) << final_messages;
  const fs::path x = unpack(book);
  for (const char* doc : {"OPS/package.opf", "OPS/toc.xhtml"}) {
    auto [xs, xo] = run("xmllint --noout " + q(x / doc));
    EXPECT_EQ(xs, 0) << doc << "\n" << xo;
    EXPECT_NE(read_file(x / doc).find("Tom &amp; &lt;Jerry&gt;"), std::string::npos) << doc;
  }
}

TEST_F(Epub, OldWorkingFolderAndOldBookReplaced) {
  fs::create_directories(data / "Temp/OPS/stale");
  std::ofstream(data / "Temp/OPS/stale/old.txt") << "old";
  std::ofstream(out / "My.Book.epub") << "not a book";
  platform = "win32";
  do_epub(tree());
  const fs::path book = out / "My.Book.epub";
  auto [status, listing] = run("unzip -Z1 " + q(book));
  EXPECT_EQ(status, 0) << listing;
  EXPECT_EQ(listing.find("old.txt"), std::string::npos) << listing;
  const fs::path x = unpack(book);
  const std::string index = read_file(x / "OPS/epub_index.xhtml");
  EXPECT_NE(index.find("<head>\r\n"), std::string::npos);
  EXPECT_EQ(text::replace_all(index, "\r\n", "").find('\n'), std::string::npos);
  EXPECT_NE(read_file(x / "OPS/toc.xhtml").find("</head>\r\n"), std::string::npos);
}

TEST_F(Epub, MissingTemplate) {
  lg::capture(true);
  lg::clear_captured();
  fs::remove(data / "Epub/OPS/toc.xhtml");
  EXPECT_NO_THROW(do_epub(tree()));
  EXPECT_EQ(final_messages, "Unable to create EPUB index.\n");
  EXPECT_FALSE(fs::exists(out / "My.Book.epub"));
  EXPECT_TRUE(fs::exists(data / "Temp/OPS/package.opf"));
  EXPECT_FALSE(lg::captured().empty());
  lg::capture(false);

  // The next export clears the working folder left behind.
  final_messages.clear();
  fs::copy_file(fs::path(LEXMORA_SOURCE_DIR) / "data/Epub/OPS/toc.xhtml", data / "Epub/OPS/toc.xhtml");
  do_epub(tree());
  EXPECT_EQ(final_messages, "EPUB index written to " + out.string() + "/My.Book.epub\n");
}

TEST_F(Epub, TemplateThatIsNotUtf8) {
  lg::capture(true);
  std::ofstream(data / "Epub/OPS/package.opf", std::ios::binary) << "<p>\xff\xfe</p>";
  EXPECT_NO_THROW(do_epub(tree()));
  EXPECT_EQ(final_messages, "Unable to create EPUB index.\n");
  lg::capture(false);
}

// Every layout's book, built by the pipeline from cards a user could type or paste (mark-up
// characters, quotes, a control character left by a word processor, cross-references), is a
// valid EPUB for the reference checker: no error, no fatal error.
TEST_F(Epub, EveryLayoutPassesTheEpubChecker) {
  const std::vector<std::string> cards = {
      "Apples & <pears>#3, 5",  "Apples & <pears>>red#7",  "Bell\x07 ring#12-14",
      "Caf\u00e9 \"noir\"=Coffee", "Coffee#9",              "Dogs+Cats",
      "Cats#1-4",               "Cats>wild#20",             "Dogs>hounds>fox\x1b hounds#30",
      "*Bold* and _italic_#40", "Zebra<Animals",            "Animals#50",
  };
  struct Layout {
    const char* style;
    const char* heading_sep;
  };
  for (const Layout& l : {Layout{"indented", "comma"}, Layout{"indented", "leader"},
                          Layout{"runin", "comma"}, Layout{"runin", "leader"}}) {
    SCOPED_TRACE(std::string(l.style) + " " + l.heading_sep);
    reset();
    appdata = data.string();
    export_path = out.string();
    style = l.style;
    heading_sep = l.heading_sep;
    set_range_seps();
    expect_checked_book(cards);
    if (HasFatalFailure()) return;
    // The forbidden characters are gone, the words around them stay.
    const std::string index = read_file(unpack(out / "My.Book.epub") / "OPS/epub_index.xhtml");
    EXPECT_EQ(index.find('\x07'), std::string::npos);
    EXPECT_NE(index.find("Bell ring"), std::string::npos) << index;
  }
}

// With headings as links (each card's locator the address its heading links to), a
// cross-reference to such a heading still finds its anchor in the book.
TEST_F(Epub, HeadingLinksKeepTheAnchorsOfTheirCrossReferences) {
  reset();
  appdata = data.string();
  export_path = out.string();
  locator_style = "heading";
  expect_checked_book({"Apples#https://example.org/apples", "Pears+Apples",
                       "Pears#https://example.org/pears", "Fruit>stone#https://example.org/stone"});
}

// Headings that differ only by accents or punctuation, with cross-references to them: the book
// of every layout has each id once, and the checker finds no fault.
TEST_F(Epub, LookAlikeHeadingsPassTheEpubChecker) {
  const std::vector<std::string> cards = fixture_cards("look_alike_headings.txt");
  ASSERT_FALSE(cards.empty());
  struct Layout {
    const char* style;
    const char* heading_sep;
  };
  // The run-in layout writes its headings as the list does; the leader rows write their own.
  for (const Layout& l : {Layout{"indented", "comma"}, Layout{"indented", "leader"},
                          Layout{"runin", "comma"}}) {
    SCOPED_TRACE(std::string(l.style) + " " + l.heading_sep);
    reset();
    appdata = data.string();
    export_path = out.string();
    style = l.style;
    heading_sep = l.heading_sep;
    secsep = "letter";
    set_range_seps();
    expect_checked_book(cards);
  }
}

// A link into the book to an anchor it lacks (a cross-reference to a heading the index does not
// hold, or link code typed into a heading) is written as its text alone; the links that find
// their anchor stay, and the HTML page keeps every link as it was.
TEST_F(Epub, LinksToAnchorsTheBookLacksArePlainText) {
  const std::vector<Entry> entries = {
      E("Grapes").see("Vines"), E("Notes [([{nowhere}here])] and [([{index-Pears}there])]").pages("5"),
      E("Pears").pages("3").also("Grapes; Plums"), E("Quinces").see("Vines").under("Wine")};
  const std::string doc = epub_index_document(entries);
  for (const char* kept : {"(<i>see</i> Vines)", "Notes here and <a href=\"#index-Pears\">there</a>",
                           "<a href=\"#index-Grapes\">Grapes</a>; Plums)",
                           "(<i>see</i> Vines;&#160;<i>see under</i> Wine)"})
    EXPECT_NE(doc.find(kept), std::string::npos) << kept << " in " << doc;
  for (const char* gone : {"#index-Vines", "#nowhere", "#index-Plums", "#index-Wine"})
    EXPECT_EQ(doc.find(gone), std::string::npos) << gone << " in " << doc;
  const std::string page = html_document(entries);
  for (const char* link : {"<a href=\"#index-Vines\">Vines</a>", "<a href=\"#nowhere\">here</a>"})
    EXPECT_NE(page.find(link), std::string::npos) << link << " in " << page;

  expect_checked_book({"Grapes = Vines", "Pears#3", "Pears + Grapes; Plums",
                       "Notes [([{nowhere}here])]#5"});
  if (HasFatalFailure()) return;
  const std::string index = read_file(unpack(out / "My.Book.epub") / "OPS/epub_index.xhtml");
  EXPECT_NE(index.find("Notes here"), std::string::npos) << index;
  EXPECT_NE(index.find("Vines)"), std::string::npos) << index;
}

TEST_F(Epub, ExportFolderMissing) {
  lg::capture(true);
  export_path = (dir / "missing").string();
  EXPECT_NO_THROW(do_epub(tree()));
  EXPECT_EQ(final_messages, "Unable to create EPUB index.\n");
  // The archive stays in the data folder when it cannot be moved.
  EXPECT_TRUE(fs::exists(data / "My.Book.zip"));
  lg::capture(false);
}

}  // namespace
}  // namespace corvane::testing
