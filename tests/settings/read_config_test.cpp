/*
 * Checks read_config on files with good and bad lines, odd line ends, several encodings, NUL bytes
 * and very long lines. Most tests write a file into the fixture's folder, read it, then look at
 * the setting globals, at messages for what the user is told, and at the captured log. A line that
 * fails its check leaves the earlier value and reading goes on, while a file that cannot be read
 * leaves the settings as they were. A successful read also derives the range separators and
 * replaces the highlights, whereas date tags are added to those already there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"

namespace corvane {
namespace {

using namespace settings_test;

// Splits the captured log at its line ends. For "a\nb\n" start goes 0, 2, 4 and the loop stops at
// the size, so the final line end adds no empty entry. A last line without a line end is still
// kept.
std::vector<std::string> log_lines() {
  std::vector<std::string> lines;
  std::string all = lg::captured();
  std::size_t start = 0;
  while (start < all.size()) {
    auto end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST_F(SettingsTest, MixedFileSetsGoodValuesAndSkipsTheRest) {
  // One record of each sort from before the read: the highlight must be gone afterwards, the date
  // tag must still come first.
  highlights.push_back({"highlight9", "9.0", "9.1", "blue"});
  date_tags.push_back({"created20200101", "8.0", "8.1"});
  read_config(fixture("mixed.cfg"));

  EXPECT_EQ(style, "runin");
  EXPECT_EQ(alpha, "ll");  // values compare case included
  EXPECT_TRUE(alpha_fw);
  EXPECT_FALSE(realpha);
  EXPECT_EQ(max_page, "500");
  EXPECT_EQ(max_undiff, "6");
  EXPECT_EQ(autosave_int, "0");
  EXPECT_EQ(locator_style, "multi");
  EXPECT_EQ(multi_sep, ":");
  EXPECT_EQ(input_sep, "other");
  EXPECT_EQ(input_other, ";");
  EXPECT_EQ(range_sep, "to");
  EXPECT_EQ(see_other, "");
  EXPECT_EQ(also_other, "");
  EXPECT_EQ(compression_style, "off");  // a remark after the value makes it a wrong value
  EXPECT_EQ(preview_font, "DejaVu Serif");
  EXPECT_EQ(bak_folder, appdata + "/Backups/");
  EXPECT_FALSE(file0.has_value());
  EXPECT_EQ(md5, "0123abcd");
  EXPECT_EQ(elide_config, false);
  EXPECT_EQ(spell_lang, "de");
  EXPECT_EQ(secsep, "letter");

  // The separators follow the values just read.
  EXPECT_EQ(input_range_sep, ";");
  EXPECT_EQ(range_sep_str, " to ");
  EXPECT_EQ(range_sep_rtf, " to ");

  // A successful read starts the highlights afresh; the other containers only grow.
  EXPECT_EQ(highlights, (std::vector<HighlightRecord>{{"highlight1", "1.0", "1.5", "yellow"},
                                                      {"highlight12", "3.0", "3.7", "#ff00ff"}}));
  // Positions are held as text: 4.20 keeps its last zero, which a number would lose.
  EXPECT_EQ(date_tags, (std::vector<DateTagRecord>{{"created20200101", "8.0", "8.1"},
                                                   {"created20261201", "4.0", "4.20"},
                                                   {"modified20261215", "5.0", "5.12"}}));
  // Places stands before People, so this comparison fails if the keys are ever sorted.
  EXPECT_EQ(groups.keys, (std::vector<std::string>{"Places", "People"}));
  EXPECT_EQ(*groups.find("Places"), "Places and lands");
  EXPECT_EQ(*groups.find("People"), "People and peoples");
  EXPECT_EQ(group_ranges, (std::vector<GroupRangeRecord>{{"Places", "1.0", "3.0"}}));
  EXPECT_EQ(highlight_groups.size(), 1u);
  EXPECT_EQ(*highlight_groups.find("yellow"), "Regions");

  // Only unknown keys leave a trace, one warning each.
  auto lines = log_lines();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "WARNING read_config: unknown configuration key colour_scheme",
                       "WARNING read_config: unknown configuration key highlight",
                       "WARNING read_config: unknown configuration key ",
                   }));
  // Refused values and unknown keys do not reach the user.
  EXPECT_EQ(messages, "");
}

TEST_F(SettingsTest, EmptyFileKeepsValuesEmptiesHighlightsAndDerivesSeparators) {
  write_file(dir / "empty.cfg", "");
  alpha = "ww";
  highlights.push_back({"highlight1", "1.0", "1.1", "red"});
  range_sep = "hyphen";  // changed without deriving
  read_config(path("empty.cfg"));
  EXPECT_EQ(alpha, "ww");
  EXPECT_TRUE(highlights.empty());
  // range_sep was set without a call to set_range_seps, so the hyphen can only come from
  // read_config deriving the forms, even with no line to read.
  EXPECT_EQ(range_sep_str, "-");
  EXPECT_EQ(range_sep_rtf, "-");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(SettingsTest, DefaultsThenEmptyFileKeepEveryDefault) {
  write_file(dir / "empty.cfg", "\n\n# nothing\n");
  std::vector<std::optional<std::string>> before;
  // Takes the text of every setting in table order, so the loop after the read can compare by the
  // same index.
  for (const auto& s : setting_table()) before.push_back(setting_text(s.key));
  read_config(path("empty.cfg"));
  for (std::size_t i = 0; i < setting_table().size(); ++i)
    EXPECT_EQ(setting_text(setting_table()[i].key), before[i]) << setting_table()[i].key;
  EXPECT_EQ(range_sep_str, "\u2013");
  EXPECT_EQ(input_range_sep, "-");
}

TEST_F(SettingsTest, LineEndsAndSpacingAroundTheEqualsSign) {
  // Covers CR LF, a lone CR, a lone LF and a last line with no end at all, with spaces or tabs on
  // either side of the sign or none. A stray blank or CR left on a key would make it unknown and
  // show up in the log.
  write_file(dir / "ends.cfg",
             "style=runin\r\nalpha =ww\rsee_cap= uc\n\t conflate\t=\tyes \r\nsecsep = line");
  read_config(path("ends.cfg"));
  EXPECT_EQ(style, "runin");
  EXPECT_EQ(alpha, "ww");
  EXPECT_EQ(see_cap, "uc");
  EXPECT_TRUE(conflate);
  EXPECT_EQ(secsep, "line");
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(SettingsTest, LaterLinesWinWhenTheyPass) {
  // alpha goes ll, ww, ll, and then xx is refused, so the third line does not undo the second.
  // max_page takes 10 and refuses -1 in the same way.
  write_file(dir / "twice.cfg", "alpha = ww\nalpha = ll\nalpha = xx\nmax_page = 10\nmax_page = -1\n");
  read_config(path("twice.cfg"));
  EXPECT_EQ(alpha, "ll");
  EXPECT_EQ(max_page, "10");
}

TEST_F(SettingsTest, ExistingPathsAreTakenForBackupsAndRecentFiles) {
  std::filesystem::create_directories(dir / "bak");
  write_file(dir / "books" / "atlas.lmx", "!lexmora\n");
  // file1 names a file that does not exist and file2 a folder; both must stay absent while the
  // lines around them are taken.
  write_file(dir / "paths.cfg", "bak_folder = " + path("bak") + "\nfile0 = " +
                                    path("books/atlas.lmx") + "\nfile1 = " +
                                    path("books/none.lmx") + "\nfile2 = " + path("books") + "\n");
  read_config(path("paths.cfg"), ConfigOrigin::machine);  // the backup folder is the machine's
  EXPECT_EQ(bak_folder, path("bak") + "/");
  EXPECT_EQ(file0, path("books/atlas.lmx"));
  EXPECT_FALSE(file1.has_value());
  EXPECT_FALSE(file2.has_value());
}

TEST_F(SettingsTest, MissingFileChangesNothingAndIsReported) {
  highlights.push_back({"highlight1", "1.0", "1.1", "red"});
  range_sep = "to";  // not derived: a failed read must not derive either
  std::string missing = path("nowhere.cfg");
  read_config(missing);
  EXPECT_EQ(highlights.size(), 1u);
  // Still the en dash form from before the read, although range_sep now says "to".
  EXPECT_EQ(range_sep_str, "\u2013");
  ASSERT_TRUE(messages.starts_with("Could not read the configuration file " + missing +
                                   "\nProblem: "));
  // One line end after the file name and one after the problem, so exactly one problem is listed.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2);
  EXPECT_TRUE(messages.ends_with("\n"));
  auto lines = log_lines();
  // A file that is not there is tried once; the second encoding is tried only when the text itself
  // cannot be decoded.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ERROR read_config: Could not open file as ASCII: " + missing +
                                   " "));
}

TEST_F(SettingsTest, FolderInPlaceOfTheFileIsReported) {
  std::filesystem::create_directories(dir / "folder.cfg");
  read_config(path("folder.cfg"));
  EXPECT_TRUE(messages.starts_with("Could not read the configuration file " + path("folder.cfg")));
  EXPECT_EQ(style, "indented");
}

// Both reads are UTF-8 here and fail alike: the problem is reported once, and logged for each.
TEST_F(SettingsTest, Latin1FileIsRefusedWithItsProblemOnce) {
  // The first line is 14 bytes with its line end, and "preview_font = Caf" is 18, so the bad byte
  // stands at 14 + 18 = 32, counted from 0. The first line is good, yet style must keep its
  // default: nothing is applied until the whole file has been decoded.
  write_file(dir / "latin1.cfg", "style = runin\npreview_font = Caf\xE9 Sans\n");
  read_config(path("latin1.cfg"));
  EXPECT_EQ(style, "indented");
  EXPECT_EQ(preview_font, "Times New Roman");
  EXPECT_EQ(messages, "Could not read the configuration file " + path("latin1.cfg") +
                          "\nProblem: invalid UTF-8 at position 32\n");
  auto lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("ERROR read_config: Could not open file as ASCII: "));
  EXPECT_TRUE(lines[1].starts_with("ERROR read_config: Could not open file as UTF-8: "));
}

// An index's own file holds its groups, highlights and date marks, which its saves write back:
// one that is not UTF-8 is read all the same, each byte a character, and the Error Report says
// how.
TEST_F(SettingsTest, AnIndexFileThatIsNotUtf8IsReadAsWindows1252) {
  struct Case {
    std::string name_bytes, name;
  };
  // In Windows-1252 the bytes 93 and 94 are curly quotes. In ISO-8859-1 each byte is the character
  // with the same number, so 81 becomes U+0081. E9 is the same letter in both.
  const Case cases[] = {
      {"Caf\xE9 \x93Sans\x94", "Caf\u00e9 \u201cSans\u201d"},
      // A byte that Windows-1252 leaves undefined: every byte is ISO-8859-1 then.
      {"Caf\xE9 x\x81y", "Caf\u00e9 x\u0081y"},
  };
  for (const Case& c : cases) {
    // Date tags only grow from read to read, so without clearing them the second case would find
    // two. The message is compared whole and must start empty too.
    messages.clear();
    date_tags.clear();
    groups = {};
    style = "indented";
    write_file(dir / "book.cfg", "# notes\nstyle = runin\ngroup_name = g1^" + c.name_bytes +
                                     "\ncreated20250308 = 1.0 1.8\n");
    read_config(path("book.cfg"), ConfigOrigin::index);
    EXPECT_EQ(style, "runin");
    ASSERT_TRUE(groups.find("g1"));
    EXPECT_EQ(*groups.find("g1"), c.name);
    EXPECT_EQ(date_tags, (std::vector<DateTagRecord>{{"created20250308", "1.0", "1.8"}}));
    EXPECT_EQ(messages, "The configuration file " + path("book.cfg") +
                            " is not valid UTF-8 text. It was read as Windows-1252 and is saved "
                            "as UTF-8.\n");
  }
}

TEST_F(SettingsTest, WindowsReadsItsOwnEncodingFirst) {
  platform = "win32";
  // The bytes 93 and 94 become curly quotes only if Windows-1252 is tried before UTF-8, where this
  // line is invalid.
  write_file(dir / "cp1252.cfg", "preview_font = Caf\xE9 \x93Sans\x94\n");
  read_config(path("cp1252.cfg"));
  EXPECT_EQ(preview_font, "Caf\u00e9 \u201cSans\u201d");
  EXPECT_EQ(messages, "");

  // A byte that Windows-1252 leaves undefined and that is no UTF-8 either.
  write_file(dir / "bad.cfg", "preview_font = x\x81y\n");
  read_config(path("bad.cfg"));
  // Still the font from the file before, since neither attempt could decode this one.
  EXPECT_EQ(preview_font, "Caf\u00e9 \u201cSans\u201d");
  // One line names the file and one follows for each attempt, because here the two encodings fail
  // for different reasons.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 3);

  // Undefined in Windows-1252 but valid UTF-8: the second attempt reads it.
  messages.clear();
  lg::clear_captured();
  write_file(dir / "utf8.cfg", "input_font = \xE2\x81\x81x\n");  // U+2041, holds byte 0x81
  read_config(path("utf8.cfg"));
  EXPECT_EQ(input_font, "\u2041x");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(log_lines().size(), 1u);  // the first attempt's error stays in the log
}

TEST_F(SettingsTest, NulBytesDoNotBreakTheReader) {
  // The lengths are passed in because a string built from a plain literal would stop at the first
  // NUL. "alpha\0 = ww\n" is 5 + 1 + 3 + 2 + 1 = 12 bytes.
  std::string bytes = "style = runin\n";
  bytes += std::string("\0\0\0\n", 4);
  bytes += std::string("alpha\0 = ww\n", 12);
  bytes += std::string("max_page = 12\0\n", 15);
  bytes += "see_cap = uc\n";
  write_file(dir / "nul.cfg", bytes);
  read_config(path("nul.cfg"));
  EXPECT_EQ(style, "runin");
  EXPECT_EQ(alpha, "ll");
  // The value is "12" with a NUL after it, which is not all digits, so the default stays.
  EXPECT_EQ(max_page, "99999");
  EXPECT_EQ(see_cap, "uc");
  // The NUL belongs to the key, so the key is unknown, and the log shows it as the four characters
  // \x00. The line of three NULs gives no warning.
  EXPECT_EQ(log_lines(),
            (std::vector<std::string>{"WARNING read_config: unknown configuration key alpha\\x00"}));
}

TEST_F(SettingsTest, HugeLinesAreReadAndLoggedShort) {
  // Ten MiB once as a value and once as a key. sub_indent takes any text, so the value is kept
  // whole, while the key is unknown and must be cut before it is logged.
  std::string big(10 * 1024 * 1024, 'x');
  write_file(dir / "big.cfg", "sub_indent = " + big + "\n" + big + " = 1\nstyle = runin\n");
  read_config(path("big.cfg"));
  EXPECT_EQ(sub_indent.size(), big.size());
  // The line after the two huge ones is still read.
  EXPECT_EQ(style, "runin");
  auto lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("WARNING read_config: unknown configuration key xxx"));
  EXPECT_LT(lines[0].size(), 1000u);
}

TEST_F(SettingsTest, WindowsRecentFilesUseBackslashes) {
  write_file(dir / "books" / "atlas.lmx", "!lexmora\n");
  write_file(dir / "win.cfg", "file3 = " + path("books/atlas.lmx") + "\n");
  // Changed after the file is written, so the configuration holds forward slashes and the
  // backslashes must come from read_config.
  platform = "win32";
  read_config(path("win.cfg"));
  std::string expected = path("books/atlas.lmx");
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(file3, expected);
}

}  // namespace
}  // namespace corvane
