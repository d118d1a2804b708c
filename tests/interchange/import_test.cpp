// The Import command's core: reading files, the line list, own index files, dispatch.
#include <array>

#include "tests/interchange/interchange_test_util.h"

namespace corvane::testing {
namespace {

using ImportCore = InterchangeTest;

// Text as Windows saves it as "Unicode": a byte-order mark, then two bytes a character.
std::string utf16(const std::string& ascii, bool little_endian = true) {
  // Works for ASCII input only, since the second byte of each pair is set to zero. "A" becomes 41
  // 00 in little-endian order and 00 41 in big-endian order, after the mark.
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) bytes += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

TEST(ImportBytes, Utf16AndNulBytesAreNoText) {
  // Both texts lack a subject because import_file puts the path in front of them and its advice
  // behind them, as the messages expected in Outcomes show.
  const std::string utf16_says = "is saved as UTF-16 (Unicode) text, not as UTF-8 or Latin-1 text.";
  const std::string nul_says = "holds NUL bytes: it is not UTF-8 or Latin-1 text.";
  struct Case {
    std::string bytes;
    std::optional<std::string> says;
  };
  // The strings with NULs need an explicit length, or they would end at the first NUL. The UTF-16
  // cases that also hold NULs must report UTF-16, so the mark takes precedence. A lone FF without
  // FE after it still counts as Latin-1 text.
  const std::vector<Case> cases = {
      {utf16("Apples, 3\r\n"), utf16_says},
      {utf16("Apples, 3\r\n", false), utf16_says},
      {"\xFF\xFE\xB1\x03", utf16_says},  // Greek: no NUL byte at all
      {std::string("A\0p\0p\0", 6), nul_says},
      {std::string("Apples, 3\n\0", 11), nul_says},
      {"Apples, 3\n", std::nullopt},
      {"\xEF\xBB\xBFApples, 3\n", std::nullopt},
      {"Caf\xE9, 3\n", std::nullopt},
      {"\xFF, 3\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(not_import_text(c.bytes), c.says) << ::testing::PrintToString(c.bytes);
}

TEST(ImportLines, LineEnds) {
  // CR LF counts as one line end, not two, and each kind of end comes out as a single line feed. A
  // last line without an end is kept as it is, so callers can't rely on a closing line feed.
  EXPECT_EQ(split_import_lines("a\r\nb\rc\nd"), (Lines{"a\n", "b\n", "c\n", "d"}));
  EXPECT_EQ(split_import_lines("a\n\n"), (Lines{"a\n", "\n"}));
  EXPECT_EQ(split_import_lines(""), Lines{});
  // The byte-order mark survives the splitting. Dropping it is left to a later step, which the
  // "bom" cases in Outcomes check through import_file.
  EXPECT_EQ(split_import_lines("\xEF\xBB\xBFx\n"), Lines{"\xEF\xBB\xBFx\n"});
}

TEST_F(ImportCore, ReadsUtf8ElseLatin1) {
  ImportRead utf = read_import_file(write_file("a.txt", "Caf\xC3\xA9\n").string());
  EXPECT_EQ(utf.lines, Lines{"Caf\u00e9\n"});
  EXPECT_FALSE(utf.error1);
  ImportRead latin = read_import_file(write_file("b.txt", "Caf\xE9, 3\n").string());
  EXPECT_EQ(latin.lines, Lines{"Caf\u00e9, 3\n"});
  // error1 records that the UTF-8 reading failed, error2 that the Latin-1 reading did. error1
  // alone is therefore no failure: the lines are usable, but came from the second reading.
  EXPECT_TRUE(latin.error1);
  EXPECT_FALSE(latin.error2);
  ImportRead missing = read_import_file((dir() / "none.txt").string());
  EXPECT_TRUE(missing.lines.empty());
  EXPECT_TRUE(missing.error1 && missing.error2);
}

TEST_F(ImportCore, Outcomes) {
  const std::string d = dir().string();
  struct Case {
    std::string name, bytes;
    std::optional<std::string> cards;
    std::vector<std::string> shown;
  };
  // The extension is matched without regard to case but quoted in the message as written. A name
  // that is only ".txt" has no extension, as in std::filesystem. Own index files are recognised by
  // how their text begins, before the extension picks a reader: "own.ixml" raises the question and
  // no XML complaint.
  std::vector<Case> cases = {
      {"INDEX.TXT", "Apples, 3\n", "Apples#3\n", {}},
      {"latin.txt", "Apples, 2\nCaf\xE9, 3\n", "Apples#2\nCaf\u00e9#3\n",
       {"warning|Import|The file " + d + "/latin.txt is not valid UTF-8 text. Line 2 is the first "
        "line that is not UTF-8:\nCaf\u00e9, 3\nThe file was read as ISO-8859-1, so some "
        "characters may be wrong. Check the text before you save it."}},
      // A Latin-1 file that gives no card has nothing to check.
      {"latin.tab", "Caf\xE9\n", std::nullopt,
       {"warning|Lexmora|Did not detect tab-separated columns in the input. Please select a "
        "tab-separated input file."}},
      {"empty.txt", "", std::nullopt, {"warning|Import|Could not open " + d + "/empty.txt\n"}},
      {"noext", "Apples, 3\n", std::nullopt, {"warning|Import|Unknown file type \"\"."}},
      {"x.DOC", "Apples, 3\n", std::nullopt, {"warning|Import|Unknown file type \".DOC\"."}},
      {".txt", "Apples, 3\n", std::nullopt, {"warning|Import|Unknown file type \"\"."}},
      {"own.txt", "!lexmora 2\nA#1\n", std::nullopt,
       {"question|Lexmora|The file you selected is a Lexmora saved input file. Do you want to "
        "open it?"}},
      {"own.ixml", "!lexmorafoo\n", std::nullopt,
       {"question|Lexmora|The file you selected is a Lexmora saved input file. Do you want to "
        "open it?"}},
      {"a.tab", "A\t1\n", "A#1\n", {}},
      {"a.txtsky8", "/b1A/b0\t1\n", "*A*#1\n", {}},
      {"a.mbk", "A, 1\n", "A#1\n", {}},
      {"a.ixml", "<indexdata>\n<records><record><field>A</field></record></records></indexdata>",
       "A\n", {}},
  };
  // A byte-order mark is no part of the first heading, which is the same as the next one's.
  for (const auto& [name, bytes, cards] : std::vector<std::array<std::string, 3>>{
           {"bom.txt", "Smith, 12\nSmith, 15\n", "Smith#12\nSmith#15\n"},
           {"bom.tab", "Smith\t12\nSmith\t15\n", "Smith#12\nSmith#15\n"},
           {"bom.txtsky8", "/b1Smith/b0\t12\n/b1Smith/b0\t15\n", "*Smith*#12\n*Smith*#15\n"},
           {"bom.mbk", "Smith, 12\nSmith, 15\n", "Smith#12\nSmith#15\n"},
           {"bom.ixml",
            "<indexdata><records><record><field>Smith</field><field class=\"locator\">12"
            "</field></record></records></indexdata>",
            "Smith#12\n"}})
    cases.push_back({name, "\xEF\xBB\xBF" + bytes, cards, {}});
  // A file of no text that the readers take is refused before any reader sees it.
  for (const char* name : {"u.txt", "u.tab", "u.txtsky8", "u.mbk", "u.ixml"})
    cases.push_back({name, utf16("Apples, 3\r\n"), std::nullopt,
                     {"warning|Import|" + d + "/" + name +
                      " is saved as UTF-16 (Unicode) text, not as UTF-8 or Latin-1 text. Please "
                      "save it as UTF-8 text and import it again."}});
  // The length 6 keeps the embedded NULs. There is no byte-order mark here, so the NUL message is
  // expected in place of the UTF-16 one.
  cases.push_back({"nul.txt", std::string("A\0p\0p\0", 6), std::nullopt,
                   {"warning|Import|" + d + "/nul.txt holds NUL bytes: it is not UTF-8 or Latin-1 "
                    "text. Please save it as UTF-8 text and import it again."}});
  for (const Case& c : cases) {
    // Set again for each case, so that a change made by one case can't carry over into the next.
    cur_path = "/somewhere/old.lex";
    ScriptedUi ui;
    // The answer no is for the two own index files. It is also why import_file can be given a null
    // open action below: the action is wanted only after a yes.
    ui.answers = {false};
    const std::string path = write_file(c.name, c.bytes).string();
    EXPECT_EQ(import_file(path, ui.ui(), nullptr), c.cards) << c.name;
    EXPECT_EQ(ui.shown, c.shown) << c.name;
    // Reading and refusing never detach the open index from its file; only the import finish,
    // which replaces the pane, makes it untitled.
    EXPECT_EQ(cur_path, std::optional<std::string>("/somewhere/old.lex")) << c.name;
  }
}

TEST_F(ImportCore, MissingFileMessage) {
  ScriptedUi ui;
  const std::string path = (dir() / "gone.txt").string();
  EXPECT_EQ(import_file(path, ui.ui(), nullptr), std::nullopt);
  ASSERT_EQ(ui.shown.size(), 1u);
  // rfind with start position 0 can match only at the front, so this tests for a prefix. The
  // wording of the reason after "Error: " is left open.
  EXPECT_EQ(ui.shown[0].rfind("warning|Import|Could not open " + path + "\nError: ", 0), 0u);
  // Both readings fail alike on a missing file: its reason is given once.
  EXPECT_EQ(ui.shown[0].find("\nError: ", ui.shown[0].find("Error: ") + 1), std::string::npos);
}

TEST_F(ImportCore, HugeFileIsRefusedUnread) {
  const std::size_t old = import_size_limit;
  // The limit is shared state, lowered so that a short file is enough: 64 letters and ", 1\n" make
  // 68 bytes against a limit of 16.
  import_size_limit = 16;
  ScriptedUi ui;
  const std::string path = write_file("big.txt", std::string(64, 'x') + ", 1\n").string();
  EXPECT_EQ(import_file(path, ui.ui(), nullptr), std::nullopt);
  // Restored before the first ASSERT, which would leave the test on failure and let the tiny limit
  // spoil later tests.
  import_size_limit = old;
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "warning|Import|Could not open " + path +
                             "\nError: The file is larger than 16 bytes and cannot be imported.");
}

TEST_F(ImportCore, OwnIndexOpenedOnOk) {
  ScriptedUi ui;
  ui.answers = {true};
  std::string opened;
  const std::string path = write_file("own.txt", "!lexmora\n").string();
  // Opening an own index gives no cards, so the result is nullopt even on success. What shows
  // success is that the action ran with the same path; had it not run, opened would still be
  // empty.
  EXPECT_EQ(import_file(path, ui.ui(), [&](const std::string& p) { opened = p; }), std::nullopt);
  EXPECT_EQ(opened, path);
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// Files as outside programs write them: CR LF line ends, a declaration and a document type that
// names a remote file (never fetched), character references.
TEST_F(ImportCore, OutsideFiles) {
  const std::string fixtures = std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/interchange/";
  struct Case {
    const char* name;
    std::string cards;
  };
  // Several locators of one record stay together on one card, as in "#12,15-17", whereas separate
  // input lines with the same heading give separate cards, as the "Smith" cases in Outcomes show.
  const std::vector<Case> cases = {
      {"outside.ixml",
       "Caf\u00e9 _society_#12,15-17\n{The }Times>letters+Newspapers\nAT&T<Telephones\n"},
      {"outside.mbk", "Birds#12,15-18\nBirds>winter+Snow\nZo\u00eb#*7*\n"},
      {"outside.txtsky8", "*Birds*#12\nBirds>winter+Snow\n"},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    EXPECT_EQ(import_file(fixtures + c.name, ui.ui(), nullptr), c.cards) << c.name;
    // The cards alone are not enough: a warning or question raised along the way would also fail
    // the case.
    EXPECT_TRUE(ui.shown.empty()) << c.name;
  }
}

}  // namespace
}  // namespace corvane::testing
