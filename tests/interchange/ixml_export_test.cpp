// The Cindex XML writer: field mark-up, reference phrases, the document byte for byte, the file
// frame, and a reader we did not write (xmllint) on the files it makes.
#include <cstdlib>

#include "tests/interchange/interchange_test_util.h"

namespace corvane::testing {
namespace {

using IxmlExport = InterchangeTest;

// Tests the export from the smallest piece outward: ixml_decorate on single strings, the phrase
// builders on single entries, ixml_document on whole trees, and do_ixml on real files. This
// function is handed to ixml_document as its clock, so the output can be compared exactly; tm_year
// counts from 1900 and tm_mon from 0, which gives 2024-03-05T09:07:02. Settings such as range_sep
// and see_cap are globals that the fixture resets around a test, so a test may change them freely.
// After changing a separator setting, the tests call set_range_seps before they build a phrase.
std::tm fixed_time() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 2;
  return t;
}

// Styles are switches made of empty elements, not elements wrapped around the text. END is the
// same whatever style it ends, so two nested styles finish with two ENDs in a row.
const std::string B = "<text style=\"b\"/>", I = "<text style=\"i\"/>",
                  BI = "<text style=\"bi\"/>", SC = "<text smallcaps=\"y\"/>", END = "<text/>";

TEST_F(IxmlExport, DecorateTable) {
  struct Case {
    std::string in, out;
  };
  // A leading "!12:" is removed before a leading "$:", so "!3:$:Index" loses both, but
  // "$:!3:Index" loses just the "$:". Bold and italic directly around the same text merge into one
  // "bi" switch in either nesting order. Small caps also lower the letters, as UNESCO becomes
  // unesco. A mark without a partner, as in 5*3, stays a plain character.
  const std::vector<Case> cases = {
      {"", ""},
      {"$:Appendix", "Appendix"},
      {"Notes $:x", "Notes $:x"},
      {"!12:Prelude", "Prelude"},
      {"!3:$:Index", "Index"},
      {"$:!3:Index", "!3:Index"},
      {"*Nature*", B + "Nature" + END},
      {"_Nature_", I + "Nature" + END},
      {"_*Nature*_", BI + "Nature" + END},
      {"*_Nature_*", BI + "Nature" + END},
      {"%UNESCO%", SC + "unesco" + END},
      {"%*ABC*%", SC + B + "abc" + END + END},
      {"{The }Times", "<hide>The </hide>Times"},
      {"^Saint^St. Louis", "<sort>Saint</sort>St. Louis"},
      {"@abc@", "\u200Fabc\u200E"},
      {"5*3", "5*3"},
      {"file_name", "file_name"},
      {"a_b_c", "a" + I + "b" + END + "c"},
      {"50% to 60%", "50" + SC + " to 60" + END},
      {"R&amp;D", "R&amp;D"},
      {"*a _b_ c*", B + "a " + I + "b" + END + " c" + END},
  };
  for (const Case& c : cases) EXPECT_EQ(ixml_decorate(c.in), c.out) << "input: " << c.in;
  // An absent field gives an empty string, the same result as an empty one.
  EXPECT_EQ(ixml_decorate(std::nullopt), "");
}

TEST_F(IxmlExport, PagesPhrase) {
  struct Case {
    std::string range_sep, pages, out;
  };
  // A blank is added after a comma even if one is there already, so "3, 7" comes out with two. The
  // word "to" gets a blank on both sides, while the hyphen and the en dash get none.
  const std::vector<Case> cases = {
      {"endash", "3,7-9", "3, 7\u20139"},
      {"hyphen", "3,7-9", "3, 7-9"},
      {"to", "3,7-9", "3, 7 to 9"},
      {"hyphen", "*12*,15", B + "12" + END + ", 15"},
      {"hyphen", "3, 7", "3,  7"},
      {"hyphen", "R&D 4", "R&amp;D 4"},
  };
  for (const Case& c : cases) {
    range_sep = c.range_sep;
    set_range_seps();
    EXPECT_EQ(do_pages_ixml(E("x").pages(c.pages)), c.out) << c.range_sep << " " << c.pages;
  }
  EXPECT_EQ(do_pages_ixml(E("x").see("y")), "");
  // A section-page locator with "-" between section and page holds its range separator already.
  locator_style = "multi";
  // With "-" as the sign between section and page, 3-12 is one locator. Taken for a range, it
  // would come out with an en dash; as it is, the comma is the one thing that changes.
  multi_sep = "-";
  input_sep = "other";
  input_other = ":";
  range_sep = "endash";
  set_range_seps();
  EXPECT_EQ(do_pages_ixml(E("x").pages("2-5\u20133-1,3-12")), "2-5\u20133-1, 3-12");
}

TEST_F(IxmlExport, ReferencePhrases) {
  EXPECT_EQ(do_see_ixml(E("x").see("Smith, John")), "see Smith, John");
  // The setting stays in force for the lines below: "See under" follows see_cap too, while "see
  // also" keeps its small letter until also_cap is set.
  see_cap = "uc";
  EXPECT_EQ(do_see_ixml(E("x").see("Smith, John")), "See Smith, John");
  EXPECT_EQ(do_under_ixml(E("x").under("Birds")), "See under Birds");
  EXPECT_EQ(do_seealso_ixml(E("x").also("Rivers; Lakes")), "see also Rivers; Lakes");
  also_cap = "uc";
  EXPECT_EQ(do_alsounder_ixml(E("x").alsounder("Fish")), "See also under Fish");
  // The value is compared with its case, so "Uc" does not count as "uc" and the phrase begins with
  // a small letter again.
  see_cap = "Uc";
  EXPECT_EQ(do_see_ixml(E("x").see("AT&T")), "see AT&amp;T");
  EXPECT_EQ(do_see_ixml(E("x").see("Smith, *The Book*")), "see Smith, " + B + "The Book" + END);
  EXPECT_EQ(do_see_ixml(E("x")), "");
}

TEST_F(IxmlExport, ExampleDocument) {
  // Two entries and one subentry make four records. Apples has both pages and a cross-reference,
  // which take a record apiece (ids 1 and 2); then come its subentry (3) and Fruit (4).
  const std::vector<Entry> tree = {
      E("Apples").pages("12").also("Fruit").kids({E("Apples", "cooking").pages("20")}),
      E("Fruit").pages("3")};
  const std::string expected =
      "<indexdata>\n"
      "<source creator=\"lexmora\" time=\"2024-03-05T09:07:02\"/>\n"
      "<fonts><font id=\"0\"><fname>Arial</fname><aname>Arial</aname></font></fonts>\n"
      "<records loc-separator=\",\" xref-separator=\";\" loc-connector=\"-\">\n"
      "<record time=\"2024-03-05T09:07:02\" id=\"1\">\n\t<field>Apples</field>\n"
      "\t<field class=\"locator\">12</field>\n</record>\n"
      "<record time=\"2024-03-05T09:07:02\" id=\"2\">\n\t<field>Apples</field>\n"
      "\t<field class=\"locator\">see also Fruit</field>\n</record>\n"
      "<record time=\"2024-03-05T09:07:02\" id=\"3\">\n\t<field>Apples</field>\n"
      "\t<field>cooking</field>\n\t<field class=\"locator\">20</field>\n</record>\n"
      "<record time=\"2024-03-05T09:07:02\" id=\"4\">\n\t<field>Fruit</field>\n"
      "\t<field class=\"locator\">3</field>\n</record>\n"
      "</records>\n"
      "</indexdata>";
  EXPECT_EQ(ixml_document(tree, fixed_time), expected);
  // Ids start again at 1 in every export.
  EXPECT_EQ(ixml_document(tree, fixed_time), expected);
}

TEST_F(IxmlExport, RecordsAndFields) {
  struct Case {
    const char* what;
    std::vector<Entry> tree;
    // Pieces that must occur somewhere in the document, in any order.
    std::vector<std::string> has;
  };
  // An entry with neither pages nor a reference uses up no id, so its child gets id 1. Blanks are
  // trimmed from a locator but kept in a heading. Where sort and hide marks cross, the hide is
  // dropped, since overlapping elements would not be well-formed. The literal for the control
  // character is split because "\x01b" would be read as one longer hex escape.
  const std::vector<Case> cases = {
      {"pages then see", {E("A").pages("1").see("B")},
       {"id=\"1\">\n\t<field>A</field>\n\t<field class=\"locator\">1</field>",
        "id=\"2\">\n\t<field>A</field>\n\t<field class=\"locator\">see B</field>"}},
      {"heading only gives no record", {E("A").kids({E("A", "cooking").pages("2")})},
       {"id=\"1\">\n\t<field>A</field>\n\t<field>cooking</field>\n\t<field class=\"locator\">2"}},
      {"sub-sub", {E("A", "b", "c").pages("2")},
       {"<field>A</field>\n\t<field>b</field>\n\t<field>c</field>\n\t<field class=\"locator\">2"}},
      {"ampersand", {E("AT&T").pages("1")}, {"<field>AT&amp;T</field>"}},
      {"accent", {E("Caf\u00e9").pages("1")}, {"<field>Caf&#233;</field>"}},
      {"astral", {E("\U0001D11E").pages("1")}, {"<field>&#119070;</field>"}},
      {"blanks kept in heading", {E(" A ").pages(" 1 ")},
       {"<field> A </field>", "<field class=\"locator\">1</field>"}},
      {"quotes as they are", {E("\"q\" 'a'").pages("1")}, {"<field>\"q\" 'a'</field>"}},
      {"empty style switch", {E("_x_").pages("1")}, {"<field><text style=\"i\"/>x<text/></field>"}},
      {"crossing sort and hide", {E("^a {b^ c}").pages("1")}, {"<field><sort>a b</sort> c</field>"}},
      {"control character dropped", {E("a\x01" "b").pages("1")}, {"<field>ab</field>"}},
  };
  for (const Case& c : cases) {
    const std::string doc = ixml_document(c.tree, fixed_time);
    for (const std::string& h : c.has) EXPECT_NE(doc.find(h), std::string::npos) << c.what << "\n" << doc;
    // Characters beyond ASCII must leave as decimal references, such as &#233; for U+00E9.
    for (unsigned char ch : doc) EXPECT_LT(ch, 128) << c.what;
  }
}

TEST_F(IxmlExport, EnDashInLocatorWhileConnectorStaysHyphen) {
  const std::string doc = ixml_document({E("A").pages("3-5")}, fixed_time);
  // U+2013 is 8211 in decimal. The range sign in the text does not carry over to the loc-connector
  // attribute.
  EXPECT_NE(doc.find("<field class=\"locator\">3&#8211;5</field>"), std::string::npos);
  EXPECT_NE(doc.find("loc-connector=\"-\""), std::string::npos);
}

TEST_F(IxmlExport, EmptyTree) {
  // The records element is written even when it has nothing to hold, and no line end follows the
  // closing tag.
  EXPECT_EQ(ixml_document({}, fixed_time),
            "<indexdata>\n<source creator=\"lexmora\" time=\"2024-03-05T09:07:02\"/>\n"
            "<fonts><font id=\"0\"><fname>Arial</fname><aname>Arial</aname></font></fonts>\n"
            "<records loc-separator=\",\" xref-separator=\";\" loc-connector=\"-\">\n</records>\n"
            "</indexdata>");
}

TEST_F(IxmlExport, WritesFileThatXmllintAccepts) {
  // The output name is the index name with its extension changed, book.lex to book.ixml, placed in
  // the export_path folder.
  cur_path = (dir() / "book.lex").string();
  export_path = dir().string();
  do_ixml({E("AT&T <x>").pages("1-2").see("Caf\u00e9"), E("^a {b^ c}").also("%NATO%"),
           E("Zo\u00eb", "_sub_", "*deep*").pages("*3*")});
  const std::string path = (dir() / "book.ixml").string();
  EXPECT_EQ(final_messages, "Cindex XML index written to " + path + "\n");
  // The exit status is 0 when the file parses, and --noout keeps the parsed tree from being
  // printed. The quotes hold the path together if it contains blanks.
  const std::string cmd = "xmllint --noout '" + path + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // Position 0 means that nothing, not even an XML declaration, comes before the root element.
  EXPECT_EQ(read_file(path).rfind("<indexdata>", 0), 0u);
}

TEST_F(IxmlExport, UnwritableFolder) {
  cur_path = (dir() / "book.lex").string();
  export_path = (dir() / "missing").string();
  // An arbitrary value that shows whether the counter was touched. When the file cannot be opened,
  // ids must not be restarted.
  xml_id_counter = 42;
  do_ixml({E("A").pages("1")});
  EXPECT_EQ(final_messages, "Could not open " + export_path + "/book.ixml for writing. "
                            "Please check if it is open in another application and try again.\n");
  EXPECT_EQ(xml_id_counter, 42);
  EXPECT_FALSE(std::filesystem::exists(export_path));
}

TEST_F(IxmlExport, WindowsLineEnds) {
  platform = "win32";
  cur_path = (dir() / "book.lex").string();
  export_path = dir().string();
  do_ixml({E("A").pages("1")});
  const std::string text = read_file(dir() / "book.ixml");
  EXPECT_NE(text.find("<record"), std::string::npos);
  EXPECT_NE(text.find("\r\n\t<field>A</field>\r\n"), std::string::npos);
  // The closing tag is 12 characters long, so this also shows that no line end is written after
  // it.
  EXPECT_EQ(text.substr(text.size() - 12), "</indexdata>");
}

}  // namespace
}  // namespace corvane::testing
