// Configuration files and word lists from somebody else: values that could reach a style sheet,
// a backup folder chosen by a document, and files that are not files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace settings_test;

// The two functions look at the form alone. After "#", the cases take 3, 6 or 12 hex digits and
// refuse 4. An empty value is a valid font but no colour, and quotes, braces, semicolons and tabs
// are refused for both, since they could end a value inside a style sheet.
TEST(ColourAndFontForms, AreJudgedByTheirText) {
  struct Case {
    const char* value;
    bool colour, font;
  };
  const Case cases[] = {
      {"yellow", true, true},
      {"OliveDrab1", true, true},
      {"light blue", true, true},
      {"#fff", true, false},
      {"#ffffff", true, false},
      {"#ffffffffffff", true, false},
      {"#ffff", false, false},
      {"#fffffg", false, false},
      {"", false, true},
      {"1red", false, true},
      {"yellow;}</style><p>INJECTED</p>", false, false},
      {"red; background: url(x)", false, false},
      // Family names have the form of colour names too; the toolkit's judgement tells them apart.
      {"Times New Roman", true, true},
      {"DejaVu Sans Mono", true, true},
      {"Noto Serif CJK JP", true, true},
      {"\xe5\xae\x8b\xe4\xbd\x93", false, true},  // a CJK family name
      {"Times\"", false, false},
      {"Times\tNew", false, false},
      {"Times}", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_colour_text(c.value), c.colour) << c.value;
    // Values starting with "#" are tested as colours only, so their font column is not consulted.
    if (c.value[0] != '#') EXPECT_EQ(is_font_family(c.value), c.font) << c.value;
  }
  EXPECT_FALSE(is_font_family(std::string(201, 'a')));
  EXPECT_FALSE(is_font_family("caf\xe9"));  // not UTF-8
}

// Lines are measured in characters, as the edit pane lays them out, and numbered from 1.
TEST(LongLines, AreFoundByTheirCharacters) {
  // With the limit of 100000 given in the message below, accented has 100000 characters in 200000
  // bytes. A count in bytes would refuse it; a count in characters lets it through, and one more
  // "x" makes it 100001.
  const std::size_t limit = pane_line_limit;
  std::string accented;
  for (std::size_t i = 0; i < limit; ++i) accented += "\xc3\xa9";  // 2 bytes a character
  const struct {
    const char* name;
    std::string text;
    std::optional<std::size_t> line, length;
  } cases[] = {
      {"short lines", "Apples#3\nBananas#4\n", {}, {}},
      {"a line at the limit in characters, twice as long in bytes", "a#1\n" + accented, {}, {}},
      {"one character more", "a#1\n" + accented + "x\nb#2", 2, limit + 1},
      {"the last line, with no line end", "a#1\n\n" + std::string(limit + 5, 'x'), 3, limit + 5},
      {"the first of two", std::string(limit + 1, 'x') + "\n" + std::string(limit + 2, 'y'), 1,
       limit + 1},
  };
  for (const auto& c : cases) {
    const std::optional<LongLine> found = first_long_line(c.text);
    // This must stop the test on a mismatch, as the lines below dereference both optionals.
    ASSERT_EQ(found.has_value(), c.line.has_value()) << c.name;
    if (!found) continue;
    EXPECT_EQ(found->number, *c.line) << c.name;
    EXPECT_EQ(found->length, *c.length) << c.name;
  }
  EXPECT_EQ(long_line_message("/books/a b.lmx", {7, 123456}, "line"),
            "The edit pane cannot take /books/a b.lmx: line 7 holds 123456 characters, and the "
            "pane takes at most 100000 characters a line.\nBreak it into shorter cards in a text "
            "editor and try again.");
}

// Each refused value leaves the setting at its default, and refusing one line does not stop the
// reader: the last two lines of the file are good and still take effect.
TEST_F(SettingsTest, HostileStyleValuesAreRefusedWithAWarning) {
  const fs::path cfg = dir / "book_configs" / "book.cfg";
  write_file(cfg,
             "preview_highlight = yellow;}</style><p>INJECTED</p>\n"
             "preview_background = #ffffff;color:red\n"
             "preview_font = Times;}body{display:none\n"
             "input_font = Courier\"\n"
             "syntax_color = nosuch colour name that is far too long to be one\n"
             "preview_fgd = #123456\n"
             "input_highlight = light blue\n");
  read_config(cfg.string());
  EXPECT_EQ(preview_highlight, "yellow");
  EXPECT_EQ(preview_background, "#ffffff");
  EXPECT_EQ(preview_font, "Times New Roman");
  EXPECT_EQ(input_font, "Courier New");
  EXPECT_EQ(syntax_color, "#ff0000");
  EXPECT_EQ(preview_fgd, "#123456");
  EXPECT_EQ(input_highlight, "light blue");
  // The log must name each refused key, so that the user can find the line.
  const std::string log = lg::captured();
  for (const char* key : {"preview_highlight", "preview_background", "preview_font", "input_font",
                          "syntax_color"})
    EXPECT_NE(log.find(std::string("unknown value for configuration key ") + key),
              std::string::npos)
        << key << "\n" << log;
  EXPECT_EQ(log.find("preview_fgd"), std::string::npos) << log;
}

TEST_F(SettingsTest, TheToolkitsJudgementDecidesOnNames) {
  // colour_judge is a hook for the toolkit's knowledge of colour names. "nosuchcolour" has the
  // form of a name, so only the hook can refuse it, and the earlier orange then stays.
  colour_judge = [](std::string_view c) { return c != "nosuchcolour"; };
  EXPECT_TRUE(set_setting("preview_highlight", "orange"));
  EXPECT_FALSE(set_setting("preview_highlight", "nosuchcolour"));
  EXPECT_EQ(preview_highlight, "orange");
  // The hook is shared state and would go on judging colours after this test.
  colour_judge = nullptr;
}

TEST_F(SettingsTest, HighlightLinesWithABadColourAreRefused) {
  colour_judge = [](std::string_view c) { return c != "nosuchcolour"; };
  const fs::path cfg = dir / "book_configs" / "book.cfg";
  write_file(cfg,
             "highlight1 = 1.0 1.5 red\n"
             "highlight2 = 2.0 2.5 nosuchcolour\n"
             "highlight3 = 3.0 3.5 red;}\n"
             "highlight4 = 4.0 4.5 #00ff00\n"
             "group_highlights = nosuchcolour g1\n"
             "group_highlights = red g2\n");
  read_config(cfg.string());
  ASSERT_EQ(highlights.size(), 2u);
  EXPECT_EQ(highlights[0].color, "red");
  EXPECT_EQ(highlights[1].color, "#00ff00");
  EXPECT_EQ(highlight_groups.size(), 1u);
  EXPECT_NE(highlight_groups.find("red"), nullptr);
  EXPECT_NE(lg::captured().find("refused colour for highlight2"), std::string::npos);
  colour_judge = nullptr;
}

// The backup folder and whether start-up opens the last index belong to the machine: an index's
// file that holds them (the settings window writes them there too) sets neither, or the next
// save of the window would carry the index's value into the machine's file.
TEST_F(SettingsTest, OnlyTheMachinesOwnFileSetsTheBackupFolderAndTheOpeningOfTheLastIndex) {
  const fs::path elsewhere = dir / "elsewhere";
  // The folder has to exist, so that what refuses it below is the origin of the file and not a
  // missing path.
  fs::create_directories(elsewhere);
  const fs::path cfg = dir / "book_configs" / "book.cfg";
  // style is the control: it changes to runin, which shows that the file was read and that only
  // the other two lines were held back.
  write_file(cfg, "bak_folder = " + elsewhere.string() + "\nstyle = runin\nopen_last = no\n");
  ASSERT_TRUE(open_last);
  // Called without an origin, read_config must treat the file as it treats ConfigOrigin::document.
  read_config(cfg.string());  // an index's or a template's file
  EXPECT_EQ(bak_folder, appdata + "/Backups/");
  EXPECT_TRUE(open_last);
  EXPECT_EQ(style, "runin");
  read_config(cfg.string(), ConfigOrigin::document);
  EXPECT_EQ(bak_folder, appdata + "/Backups/");
  EXPECT_TRUE(open_last);
  read_config(cfg.string(), ConfigOrigin::machine);  // default.cfg
  // The stored folder gains the trailing slash that the file left out.
  EXPECT_EQ(bak_folder, elsewhere.string() + "/");
  EXPECT_FALSE(open_last);
}

TEST_F(SettingsTest, OnlyRegularFilesAreReadAndTheLimitHoldsOnWhatIsRead) {
  const fs::path fifo = dir / "x.cfg";
  // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end. A reader
  // that did not check the type of the file first would hang on one and fill memory with the
  // other.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = dir / "zero.cfg";
  fs::create_symlink("/dev/zero", zero);
  const fs::path big = dir / "big.cfg";
  write_file(big, std::string(100, 'x'));
  const fs::path small = dir / "small.cfg";
  write_file(small, "style = runin\n");
  fs::create_directories(dir / "folder.cfg");

  std::string why;
  EXPECT_EQ(read_regular_file(fifo.string(), &why), std::nullopt);  // returns at once
  EXPECT_EQ(why, "not a regular file");
  EXPECT_EQ(read_regular_file(zero.string(), &why), std::nullopt);
  EXPECT_EQ(read_regular_file((dir / "folder.cfg").string(), &why), std::nullopt);
  // The limit is inclusive: the file of 100 bytes is refused at 99 and read whole at 100.
  EXPECT_EQ(read_regular_file(big.string(), &why, 99), std::nullopt);
  EXPECT_NE(why.find("larger than 99 bytes"), std::string::npos);
  EXPECT_EQ(read_regular_file(big.string(), &why, 100), std::string(100, 'x'));
  EXPECT_EQ(read_regular_file(small.string(), &why), "style = runin\n");

  // The configuration reader and the word-list readers meet the same files without waiting.
  read_config(fifo.string());
  read_config(zero.string());
  EXPECT_NE(messages.find("Could not read the configuration file " + fifo.string()),
            std::string::npos);
  const fs::path lists = dir / "Configs" / "default_configs";
  fs::create_directories(lists);
  // The same two kinds of file now stand where the word lists are looked for, so those readers
  // need the same check.
  ASSERT_EQ(::mkfifo((lists / "default.abb").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", lists / "default.fws");
  read_abbrevs();  // returns at once: neither is a list
  read_fws();
  EXPECT_FALSE(abbrev_map.has_value());
  EXPECT_FALSE(fw_map.has_value());
}

TEST_F(SettingsTest, WordListProblemsStayUntilTheListsAreReadAgain) {
  const fs::path book = dir / "book.lmx";
  write_file(book, "");
  // The current index decides where its lists are found: book.lmx has them in book_configs beside
  // it, under its own name.
  cur_path = book.string();
  // The first line has two separators and the .n2a line has none, so neither is a pair. "ok =
  // fine" is good and causes no complaint.
  write_file(dir / "book_configs" / "book.abb", "a = b = c\nok = fine\n");
  write_file(dir / "book_configs" / "book.n2a", "no pair here\n");
  realpha = true;
  read_realphas();
  read_abbrevs();
  const std::string kept = file_problem_text();
  // The entry is quoted with its line end, so the closing quote falls on the next line.
  EXPECT_NE(kept.find("Invalid abbreviation entry \"a = b = c\n\""), std::string::npos) << kept;
  EXPECT_NE(kept.find("Invalid realphabetization entry \"no pair here\n\""), std::string::npos);
  EXPECT_NE(lg::captured().find("Invalid realphabetization entry"), std::string::npos);

  // Reading a list again replaces what its last read found; the others' stay.
  write_file(dir / "book_configs" / "book.abb", "ok = fine\n");
  read_abbrevs();
  EXPECT_EQ(file_problem_text().find("abbreviation"), std::string::npos);
  EXPECT_NE(file_problem_text().find("realphabetization"), std::string::npos);
  // With realpha off, reading again drops the list and its complaint. As the abbreviations were
  // mended before, nothing is left to report.
  realpha = false;
  read_realphas();
  EXPECT_EQ(file_problem_text(), "");
}

}  // namespace
}  // namespace corvane
