// The preview page file: its frame, the layout it takes, and what a failed write leaves.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "corvane/preview/preview.h"
#include "support/log/log.h"
#include "tests/preview/preview_test_util.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace preview_test;

// SetUp installs this through gen_styles_fn, so a page's style element carries no generated rules
// until a test swaps in one_rule.
std::vector<std::string> no_rules() { return {}; }
std::vector<std::string> one_rule() { return {"body {font-size : 9pt;}"}; }

// Gives each test its own folder and points appdata at it, so pages are really written to disk and
// read back without touching the user's data.
class Page : public Defaults {
 protected:
  fs::path dir;
  void SetUp() override {
    Defaults::SetUp();
    // The process id and the test name together keep test programs running at the same time out of
    // each other's folders.
    dir = fs::temp_directory_path() / ("preview_page_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run that ended before TearDown, under a reused process id, would
    // otherwise upset the count of files in Previews.
    fs::remove_all(dir);
    fs::create_directories(dir / "Previews");
    appdata = dir.string();
    gen_styles_fn = &no_rules;
  }
  void TearDown() override {
    // The pointer is a global, so it is cleared here to keep this fixture's rules out of later
    // tests.
    gen_styles_fn = nullptr;
    fs::remove_all(dir);
    Defaults::TearDown();
  }
  std::string read_page() {
    // Binary mode keeps line ends as they are on disk, which WindowsLineEnds depends on.
    std::ifstream in(dir / "Previews" / "__preview.html", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

const std::vector<Entry> tree = {rec("apple", "", "", "3")};

TEST_F(Page, FrameAroundTheBody) {
  const std::string body = do_html_indented_preview(tree);
  const std::string page = preview_page(tree);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(page.rfind("<html>\n<head>\n<title>Index</title>\n<style>\nbody {font-family: serif;}\n", 0), 0u);
  EXPECT_NE(page.find("span:active {background-color:yellow;}\n"
                      "span:hover {background-color:yellow !important;}\n"
                      "a.glyphlink:visited {color:red}\n"
                      "a.glyphlink {text-decoration:none;}\n</style>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<meta name=\"application-name\" content=\"lexmora\"/>\n"
                      "<meta name=\"content-type\" content=\"text/html\"/>\n</head>\n"
                      "<body id=\"top\">\n" + body + "</body>\n</html>"),
            std::string::npos);
  EXPECT_TRUE(page.ends_with("</body>\n</html>"));
  // Generated rules come after the fixed ones, directly before the closing style tag, so at equal
  // specificity they win.
  gen_styles_fn = &one_rule;
  EXPECT_NE(preview_page(tree).find("a.glyphlink {text-decoration:none;}\nbody {font-size : 9pt;}\n</style>"),
            std::string::npos);
}

TEST_F(Page, LayoutFollowsStyle) {
  style = "runin";
  EXPECT_NE(preview_page(tree).find(do_html_runin_preview(tree)), std::string::npos);
  // With the second argument true the page is indented although style still says runin: page order
  // overrides the setting.
  EXPECT_NE(preview_page(tree, true).find(do_html_indented_preview(tree, true)), std::string::npos);
  style = "indented";
  EXPECT_NE(preview_page(tree).find(do_html_indented_preview(tree)), std::string::npos);
}

TEST_F(Page, WritesTheFileWhole) {
  ASSERT_TRUE(do_html_preview(tree));
  EXPECT_EQ(read_page(), preview_page(tree));
  // A second write with a different tree shows that the file is replaced, not appended to: pear is
  // there and apple is gone.
  ASSERT_TRUE(do_html_preview({rec("pear \u00e9", "", "", "4")}));
  const std::string second = read_page();
  EXPECT_NE(second.find("pear \u00e9"), std::string::npos);
  EXPECT_EQ(second.find("apple"), std::string::npos);
  const std::string line = "HTML preview index written to " + (dir / "Previews" / "__preview.html").string() + "\n";
  // Messages accumulate across calls, so two successful writes leave the same line twice.
  EXPECT_EQ(final_messages, line + line);
  // Nothing but the page is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Previews"), fs::directory_iterator()), 1);
}

TEST_F(Page, WindowsLineEnds) {
  platform = "win32";
  ASSERT_TRUE(do_html_preview(tree));
  const std::string page = read_page();
  EXPECT_NE(page.find("<html>\r\n<head>\r\n"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</body>\r\n</html>"));
}

TEST_F(Page, MissingFolderIsReported) {
  // Writing once while the folder exists shows that the later failure comes from its removal and
  // not from the setup.
  ASSERT_TRUE(do_html_preview(tree));
  const std::string before = read_page();
  fs::remove_all(dir / "Previews");
  lg::capture(true);
  lg::clear_captured();
  // Drops the success message of the first write, so the comparison below sees the failure text
  // alone.
  final_messages.clear();
  EXPECT_FALSE(do_html_preview(tree));
  const std::string path = (dir / "Previews" / "__preview.html").string();
  EXPECT_EQ(final_messages, "Could not open " + path + " for writing. Please check whether it is "
                            "open in another application and try again.\n");
  EXPECT_NE(lg::captured().find("do_html_preview: Could not open " + path + " for writing. "),
            std::string::npos);
  lg::capture(false);
  // A failed write must not create the folder again.
  EXPECT_FALSE(fs::exists(dir / "Previews"));
}

TEST_F(Page, PageOrderTree) {
  // Roman locators come first, then arabic ones by number: 3 precedes 12, though as text "12"
  // would sort first. Pears#3 is given before Apples#3 but comes out after it, so equal pages do
  // not keep input order. The cross-reference and the empty card add nothing.
  const std::vector<std::string> cards = {"Apples#12", "Pears#3", "Apples#3", "Figs#ix",
                                          "Dogs=Cats", ""};
  const auto t = page_order_tree(cards);
  ASSERT_TRUE(t);
  std::vector<std::string> order;
  for (const Entry& e : *t) order.push_back(*e.main + " " + e.pages.value_or(e.rom.value_or("")));
  EXPECT_EQ(order, (std::vector<std::string>{"Figs ix", "Apples 3", "Pears 3", "Apples 12"}));
  // A valid card without a locator gives an empty tree, while an unreadable card gives no tree at
  // all; callers can tell the two apart.
  EXPECT_EQ(page_order_tree({"Dogs=Cats"}).value(), std::vector<Entry>{});
  EXPECT_FALSE(page_order_tree({"not a card"}));
}

TEST(CssText, ValuesCannotEndTheirRuleOrTheStyleElement) {
  struct Case {
    const char* value;
    const char* css;
  };
  // Escaped characters become a backslash, their hex code and a space. The space ends the code: in
  // a"b the quote is 22 hex, and without the space the following b would be read as another hex
  // digit, giving 22b. The backslash itself is escaped too, while spaces and UTF-8 bytes pass
  // unchanged.
  const Case cases[] = {
      {"yellow", "yellow"},
      {"#ffee00", "#ffee00"},
      {"Times New Roman", "Times New Roman"},
      {"yellow;}</style><p>X</p>", "yellow\\3b \\7d \\3c /style\\3e \\3c p\\3e X\\3c /p\\3e "},
      {"a\"b'c\\d", "a\\22 b\\27 c\\5c d"},
      {"line\nbreak", "line\\a break"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(css_text(c.value), c.css) << c.value;
}

TEST_F(Page, AHighlightValueCannotAddMarkupToThePage) {
  preview_highlight = "yellow;}</style><p>INJECTED</p>";
  // An empty tree leaves the highlight setting as the only possible source of the searched text.
  const std::string page = preview_page({});
  EXPECT_EQ(page.find("<p>INJECTED"), std::string::npos);
  EXPECT_EQ(page.find("</style>"), page.rfind("</style>"));  // only the page's own
}

}  // namespace
}  // namespace corvane
