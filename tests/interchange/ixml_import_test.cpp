// The Cindex XML reader: fields to card text, locator rules, the start line, and its refusals.
#include "tests/interchange/interchange_test_util.h"
#include "support/text/text.h"

namespace corvane::testing {
namespace {

using IxmlImport = InterchangeTest;

// Passes small Cindex documents to import_ixml and compares the cards it returns, or the box it
// shows when it returns nothing. The helpers build from the inside out: heading and locator make
// fields, record wraps them, and doc_with adds the <records> and root elements. The root tag gets
// a line to itself because the reader looks for that line before it parses. A successful import
// gives one card line for each record that counts; a refusal gives nullopt and a single message.
std::string doc_with(const std::string& records) {
  return "<indexdata>\n<records>\n" + records + "</records>\n</indexdata>\n";
}
std::string record(const std::string& fields) { return "<record>" + fields + "</record>\n"; }
std::string heading(const std::string& f) { return "<field>" + f + "</field>"; }
std::string locator(const std::string& f) { return "<field class=\"locator\">" + f + "</field>"; }

// Without a ui the boxes go to a local recorder that answers OK, for tests that look at the result
// alone. The callbacks point back into the recorder, so it has to outlive the call.
std::optional<std::string> import(const std::string& text, ScriptedUi* ui = nullptr) {
  ScriptedUi local;
  return import_ixml(lines_of(text), (ui ? *ui : local).ui());
}

// The same text that the export test expects for its example tree, so reading it back shows the
// round trip. The two Apples records stay two cards, one with the page and one with the reference.
const char* example =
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

TEST_F(IxmlImport, ExampleFile) {
  const std::string cards = "Apples#12\nApples+Fruit\nApples>cooking#20\nFruit#3\n";
  EXPECT_EQ(import(example), cards);
  // Neither Windows line ends nor anything put before the root tag changes the cards: an XML
  // declaration and document type on their own lines, blanks, or a UTF-8 byte order mark.
  EXPECT_EQ(import(text::replace_all(example, "\n", "\r\n")), cards);
  EXPECT_EQ(import(std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE indexdata>\n") + example), cards);
  EXPECT_EQ(import(std::string("  \t") + example), cards);
  EXPECT_EQ(import(std::string("\xEF\xBB\xBF") + example), cards);
}

TEST_F(IxmlImport, FieldText) {
  // The reader keeps the open styles as a stack. An end switch closes the latest one, so bold a,
  // italic b and one end give "*a_b_", and a second end adds the last star. An end with nothing
  // open is ignored, and a style that is never ended gets no closing mark.
  const std::string b = "<text style=\"b\"/>", i = "<text style=\"i\"/>", end = "<text/>";
  struct Case {
    // The content of one heading field, and the card it should give without the line end.
    std::string field, card;
  };
  // Runs of white space shrink to one blank but are not trimmed at the ends. Text before the first
  // child element is decoded once, so "&amp;amp;" leaves "&amp;"; in text after a style switch it
  // is decoded again to "&". With both attributes set, style wins over smallcaps. A literal
  // element loses its content but keeps the text after it, while an element of another name loses
  // both. What stands inside a text element is ignored, since it serves as a switch.
  const std::vector<Case> cases = {
      {"Smith,   John", "Smith, John"},
      {" Smith\n", " Smith "},
      {"", ""},
      {"AT&amp;T", "AT&T"},
      {"a &amp;amp; b", "a &amp; b"},
      {b + "x" + end + "a &amp;amp; b", "*x*a & b"},
      {b + "Nature" + end, "*Nature*"},
      {"Journal of " + i + "Ecology" + end + " (1913)", "Journal of _Ecology_ (1913)"},
      {"<text style=\"bi\"/>x" + end, "*_x_*"},
      {"<text style=\"u\"/>x" + end, "_x_"},
      {"<text smallcaps=\"y\"/>nato" + end, "%nato%"},
      {"<text style=\"b\" smallcaps=\"y\"/>x" + end, "*x*"},
      {b + "a" + i + "b" + end, "*a_b_"},
      {b + "a" + i + "b" + end + end, "*a_b_*"},
      {end + "x", "x"},
      {b + "bold", "*bold"},
      {"<hide>The </hide>Times", "{The }Times"},
      {"<hide></hide>Times", "Times"},
      {"<sort>Saint</sort>St. Louis", "^Saint^St. Louis"},
      {"<literal>x</literal>y", "y"},
      {"<other>x</other>y", ""},
      {"<text style=\"b\">x</text>y", "*y"},
      {"<hide>a" + b + "b" + end + "</hide>", "{a}"},
      {"A#b&gt;c", "A#b>c"},
      // Comments, processing instructions and character sections within the text.
      {"Smith<!-- checked -->, John", "Smith, John"},
      {"<?note x?>Smith", "Smith"},
      {"<![CDATA[AT&T]]> corp", "AT&T corp"},
      {b + "x<!-- c -->y" + end + "z", "*xy*z"},
      {"<hide>The<!-- c --> </hide>Times", "{The }Times"},
      {"a&#160;b", "a b"},
      // An attribute in a namespace is not the style attribute.
      {"x<text p:style=\"b\" xmlns:p=\"urn:p\"/>y", "xy"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(import(doc_with(record(heading(c.field)))), c.card + "\n") << c.field;
}

TEST_F(IxmlImport, LocatorRules) {
  struct Case {
    // The sign after the heading tells the kind of locator: # for pages, = for see, < for see
    // under, + for see also and << for see also under.
    std::string loc, card;
  };
  // The longest phrase is tried first and case is ignored; otherwise "see also under Fruit" would
  // become a see reference to "also under Fruit". "under" must be a whole word, so "see Underwood"
  // points to Underwood. In pages, an en dash or a small-letter "to" after a blank becomes a
  // hyphen, even in "12 to15", but "TO" stays. Blanks around an en dash survive, while those after
  // a comma go.
  const std::vector<Case> cases = {
      {"12, 15\u201317", "Apples#12,15-17"},
      {"12 to 15", "Apples#12-15"},
      {"12 \u2013 15", "Apples#12 - 15"},
      {"12 TO 15", "Apples#12 TO 15"},
      {"see also under Fruit", "Apples<<Fruit"},
      {"See Also Under Fruit", "Apples<<Fruit"},
      {"see also Fruit", "Apples+Fruit"},
      {"SEE under Fruit", "Apples<Fruit"},
      {"see Fruit", "Apples=Fruit"},
      {" see Fruit ", "Apples=Fruit "},
      {"seealso Fruit", "Apples#seealso Fruit"},
      {"see also Rivers; Lakes", "Apples+Rivers; Lakes"},
      {"see also Underwood", "Apples+Underwood"},
      {"see Underwood", "Apples=Underwood"},
      {"see under\tFruit", "Apples<Fruit"},
      {"12,   15", "Apples#12,15"},
      {"xii", "Apples#xii"},
      {"12 to15", "Apples#12-15"},
      {"\u017Fee Fruit", "Apples=Fruit"},  // the long s folds to s
  };
  for (const Case& c : cases)
    EXPECT_EQ(import(doc_with(record(heading("Apples") + locator(c.loc)))), c.card + "\n") << c.loc;
}

TEST_F(IxmlImport, RecordShapes) {
  struct Case {
    std::string fields, card;
  };
  // An empty heading still takes up its level, giving "Apples>#12". The locator goes to the end of
  // the card wherever it stands in the record; the first one counts and an empty one adds no sign.
  // The class is matched with its case, so "Locator" makes an ordinary heading.
  const std::vector<Case> cases = {
      {heading("Apples") + heading("red") + heading("dark") + heading("old") + locator("5"),
       "Apples>red>dark>old#5"},
      {heading("Apples") + heading("") + locator("12"), "Apples>#12"},
      {heading("") + heading("red") + locator("12"), ">red#12"},
      {locator("5") + heading("Apples"), "Apples#5"},
      {heading("Apples") + locator(""), "Apples"},
      {heading("Apples"), "Apples"},
      {heading("Apples") + locator("1") + locator("2"), "Apples#1"},
      {heading("Apples") + "<field class=\"Locator\">x</field>" + locator("2"), "Apples>x#2"},
  };
  for (const Case& c : cases) EXPECT_EQ(import(doc_with(record(c.fields))), c.card + "\n") << c.fields;
}

TEST_F(IxmlImport, Refusals) {
  // Three different outcomes: no start line, a document that parses but has no records that count,
  // and a document that does not parse. The first two are shown as info, the last as a warning.
  const std::string no_start =
      "info|Import|The selected file does not contain an <indexdata> element. Please verify that "
      "this is a Cindex (.ixml) file.";
  const std::string no_records =
      "info|Import|The selected file does not contain any index records. Please verify that this "
      "is a Cindex (.ixml) file.";
  const std::string parse = "warning|Import|The selected file could not be opened as an XML file.\nError: ";
  struct Case {
    std::string text, shown;
  };
  // The start tag must begin its line and carry no attributes, so a declaration on the same line
  // is refused too. A record placed directly under the root does not count. The parse failures are
  // an undeclared entity, a missing end tag, an element after the root and a control character
  // that XML 1.0 forbids.
  const std::vector<Case> cases = {
      {"hello\n", no_start},
      {"<?xml version=\"1.0\"?><indexdata>\n</indexdata>", no_start},
      {"<indexdata a=\"1\">\n</indexdata>", no_start},
      {"<indexdata>\n<records></records>\n</indexdata>", no_records},
      {"<indexdata>\n<record><field>x</field></record>\n</indexdata>", no_records},
      {"<indexdata>\n<records><record><field>&foo;</field></record></records></indexdata>", parse},
      {"<indexdata>\n<records><record><field>x</field></record>", parse},
      {"<indexdata>\n</indexdata>\n<extra/>", parse},
      {"<indexdata>\n<records><record><field>x\x01</field></record></records></indexdata>", parse},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    EXPECT_EQ(import(c.text, &ui), std::nullopt) << c.text;
    ASSERT_EQ(ui.shown.size(), 1u) << c.text;
    EXPECT_EQ(ui.shown[0].substr(0, c.shown.size()), c.shown) << c.text;
    // The expected text is just the fixed opening, so a longer message proves that the parser's
    // own words were added.
    if (c.shown == parse) {
      EXPECT_GT(ui.shown[0].size(), parse.size()) << c.text;
    }
  }
}

// Records count only as children of a <records> element under the root, wherever the file
// puts other elements; a namespace prefix nobody declared leaves the file readable, as it is
// well-formed XML.
TEST_F(IxmlImport, WhichRecordsCount) {
  const std::string apples = record(heading("Apples") + locator("1"));
  struct Case {
    std::string text;
    // nullopt stands for a refused import, as when the sole record sits inside a <group> and none
    // is left to count.
    std::optional<std::string> cards;
  };
  // Several <records> elements are read in order, and equal cards are not merged. A record without
  // fields still gives a line, an empty one.
  const std::vector<Case> cases = {
      {"<indexdata>\n<other>" + apples + "</other>\n<records>" + record(heading("Pears")) +
           "</records>\n</indexdata>",
       "Pears\n"},
      {"<indexdata>\n<records><group>" + apples + "</group></records>\n</indexdata>", std::nullopt},
      {"<indexdata>\n<records>" + apples + "</records>\n<records>" + apples +
           "</records>\n</indexdata>",
       "Apples#1\nApples#1\n"},
      {"<indexdata>\n<records><record/>" + apples + "</records>\n</indexdata>", "\nApples#1\n"},
      {"<indexdata>\n<records>" + record("<p:note/>" + heading("Apples") + locator("1")) +
           "</records>\n</indexdata>",
       "Apples#1\n"},
      // A prefix keeps an element from being a record unless it names a namespace.
      {"<indexdata>\n<records><p:record><field>Figs</field></p:record>" + apples +
           "</records>\n</indexdata>",
       "Apples#1\n"},
      {"<indexdata>\n<c:records xmlns:c=\"urn:c\"><c:record><c:field>Figs</c:field>"
       "</c:record></c:records>\n</indexdata>",
       "Figs\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(import(c.text), c.cards) << c.text;
}

// A fault after the last record still refuses the whole file: nothing read before it goes in.
TEST_F(IxmlImport, AFaultAfterTheRecordsRefusesTheFile) {
  std::string many;
  for (int i = 0; i < 2000; ++i) many += record(heading("Entry " + std::to_string(i)) + locator("1"));
  ScriptedUi ui;
  // The stray tag comes after the root has closed, when all 2000 records have already gone by. The
  // empty result shows that their cards are not handed over.
  EXPECT_EQ(import(doc_with(many) + "<extra>", &ui), std::nullopt);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].find("could not be opened as an XML file.\nError: "), std::string::npos);
  EXPECT_NE(ui.shown[0].find("line "), std::string::npos) << ui.shown[0];
}

// The parser goes on past a fault and reports what follows from it: the message names the fault.
TEST_F(IxmlImport, TheMessageNamesTheFirstFault) {
  ScriptedUi ui;
  EXPECT_EQ(import("<indexdata>\n<records><record a\"b\"><field>x</field></record>\n</records>\n"
                   "</indexdata>\n",
                   &ui),
            std::nullopt);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].find("attribute a: line 2, column 19"), std::string::npos) << ui.shown[0];
}

TEST_F(IxmlImport, OutsideEntitiesAreNeverFetched) {
  // An external entity inside the document cannot be declared (the document type is dropped
  // unread), so a reference to it is a parse failure, never a read of the file system.
  const std::string evil =
      "<!DOCTYPE indexdata [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
      "<indexdata>\n<records><record><field>&x;</field></record></records></indexdata>";
  ScriptedUi ui;
  EXPECT_EQ(import(evil, &ui), std::nullopt);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].find("could not be opened as an XML file"), std::string::npos);
}

TEST(IxmlText, NormalizeAndDecode) {
  EXPECT_EQ(normalize_str("a \t\n\u00a0\u2028 b"), "a b");
  EXPECT_EQ(normalize_str("  x  "), " x ");
  // The no-break space and \x1F count as white space and become a plain blank, but \x01 does not
  // and passes through.
  EXPECT_EQ(normalize_str("x\u00a0y\x1Fz\x01"), "x y z\x01");
  EXPECT_EQ(normalize_str("plain words"), "plain words");
  // The ampersand is decoded before the other entities, so "&amp;lt;" turns into "&lt;" and then
  // into "<".
  EXPECT_EQ(xml_to_text("&amp;lt; &gt; &apos; &quot;"), "< > ' \"");
}

}  // namespace
}  // namespace corvane::testing
