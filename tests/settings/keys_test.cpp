/*
 * Checks the settings table against a second, hand-written copy of it, then the functions that
 * read and change settings. Three lists of key, kind and default stand for the table; one test
 * joins them in table order, compares them row by row and looks each key up by name. Other tests
 * change the globals directly or through set_setting, then check what set_defaults and
 * set_index_defaults put back, what each kind accepts, and that a refused value leaves the old
 * one. Settings are globals, so the tests that change them run on the shared SettingsTest fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"

namespace corvane {
namespace {

using K = SettingKind;
using namespace settings_test;

// One expected row of the settings table. The default is in the text form that setting_text
// returns, so a flag is written yes or no, not true or false.
struct KeyCase {
  std::string key;
  K kind;
  std::optional<std::string> def;  // file form; absent: no default or absent value
};

// The whole key table as the program documents it, in file order.
const std::vector<KeyCase> config_keys = {
    {"style", K::choice, "indented"},        {"alpha", K::choice, "ll"},
    {"compression_in", K::yes_no, "no"},     {"compression_style", K::choice, "off"},
    {"see_style", K::choice, "paren"},       {"seealso_style", K::choice, "paren"},
    {"alpha_fw", K::yes_no, "no"},           {"alpha_abbrev", K::yes_no, "no"},
    {"subhead_order", K::choice, "alpha"},   {"also_pos", K::choice, "end"},
    {"realpha", K::yes_no, "no"},            {"conflate", K::yes_no, "no"},
    {"alpha_nums", K::yes_no, "no"},         {"export_text", K::yes_no, "yes"},
    {"export_html", K::yes_no, "yes"},       {"export_rtf", K::yes_no, "yes"},
    {"export_rtfp", K::yes_no, "no"},        {"export_cin", K::yes_no, "no"},
    {"export_sky8", K::yes_no, "no"},        {"export_epub", K::yes_no, "no"},
    {"export_mbk", K::yes_no, "no"},         {"export_tabbed", K::yes_no, "no"},
    {"export_ind", K::yes_no, "no"},         {"export_idxmgr", K::yes_no, "no"},
    {"export_quark", K::yes_no, "no"},       {"double_space", K::yes_no, "no"},
    {"uni2ascii", K::yes_no, "yes"},         {"ignore_articles", K::yes_no, "yes"},
    {"alpharom", K::choice, "text"},         {"spell_lang", K::choice, "en"},
    {"locator_style", K::choice, "single"},  {"multi_sep", K::section_sep, ""},
    {"use_ignored", K::yes_no, "no"},        {"glyphlink", K::yes_no, "no"},
    {"max_undiff", K::digits, "6"},          {"max_page", K::digits, "99999"},
    {"autosave_int", K::digits, "60"},       {"show_tip", K::yes_no, "yes"},
    {"range_sep", K::choice, "endash"},      {"heading_sep", K::choice, "comma"},
    {"spaces_for_tab", K::yes_no, "no"},     {"fw_in_emph", K::yes_no, "no"},
    {"see_cap", K::choice, "lc"},            {"see_punct", K::choice, "parens"},
    {"see_other", K::one_char, ""},          {"see_italic", K::yes_no, "yes"},
    {"also_cap", K::choice, "lc"},           {"also_punct", K::choice, "parens"},
    {"also_other", K::one_char, ""},         {"also_italic", K::yes_no, "yes"},
    {"type_preview", K::yes_no, "yes"},      {"suppress_preview", K::yes_no, "no"},
    {"scroll_preview", K::yes_no, "yes"},    {"scroll_input", K::yes_no, "yes"},
    {"check_typing", K::yes_no, "yes"},      {"use_autocomplete", K::yes_no, "yes"},
    {"open_last", K::yes_no, "yes"},         {"bak_folder", K::folder, "<appdata>/Backups/"},
    {"secsep", K::choice, "none"},           {"elide_sec", K::yes_no, "yes"},
    {"input_sep", K::choice, "hyphen"},      {"input_other", K::one_char, ""},
};

// Held apart from config_keys because style_names must contain exactly these keys in this order. A
// new style key belongs here, and the count of 14 in the tests below must grow with it.
const std::vector<KeyCase> style_keys = {
    {"preview_font", K::font, "Times New Roman"},
    {"preview_size", K::digits, "14"},
    {"sub_indent", K::any_text, "0.25"},
    {"indent_unit", K::choice, "in"},
    {"preview_background", K::colour, "#ffffff"},
    {"preview_fgd", K::colour, "#000000"},
    {"input_font", K::font, "Courier New"},
    {"input_size", K::digits, "12"},
    {"input_background", K::colour, "#ffffff"},
    {"input_fgd", K::colour, "#000000"},
    {"syntax_color", K::colour, "#ff0000"},
    {"color_syntax", K::yes_no, "yes"},
    {"preview_highlight", K::colour, "yellow"},
    {"input_highlight", K::colour, "OliveDrab1"},
};

// Keys that stand in neither config_names nor style_names but still belong to the settings table,
// after the other two groups. For the rows with nullopt, setting_text must give nullopt as well.
const std::vector<KeyCase> other_keys = {
    {"file0", K::file, std::nullopt},     {"file1", K::file, std::nullopt},
    {"file2", K::file, std::nullopt},     {"file3", K::file, std::nullopt},
    {"file4", K::file, std::nullopt},     {"use_comma", K::yes_no, "yes"},
    {"accepted", K::yes_no, "no"},        {"elide_config", K::yes_no, std::nullopt},
    {"md5", K::any_text, ""},
};

// Keeps the order of the rows, since the callers compare whole vectors and a key in the wrong
// place must fail.
std::vector<std::string> keys_of(const std::vector<KeyCase>& cases) {
  std::vector<std::string> keys;
  for (const auto& c : cases) keys.push_back(c.key);
  return keys;
}

// Swaps the <appdata> marker for the appdata folder, which is read when the test runs and not when
// the tables are built. The marker is 9 characters long, so "<appdata>/Backups/" loses those and
// becomes appdata + "/Backups/". Other defaults pass through unchanged.
std::string expected_default(const KeyCase& c) {
  std::string d = c.def.value_or("");
  if (d.starts_with("<appdata>")) d = appdata + d.substr(9);
  return d;
}

TEST_F(SettingsTest, KeyListsHoldTheKeysInFileOrder) {
  EXPECT_EQ(config_names, keys_of(config_keys));
  EXPECT_EQ(style_names, keys_of(style_keys));
  // The lengths are written out as well, so that dropping a key from both the program and the
  // table above still fails.
  EXPECT_EQ(config_names.size(), 62u);
  EXPECT_EQ(style_names.size(), 14u);
  // No key may be in both lists; one that is fails here with its name.
  std::set<std::string> both(config_names.begin(), config_names.end());
  for (const auto& k : style_names) EXPECT_FALSE(both.count(k)) << k;
  // States the end of the list once more without using config_keys, so a slip made in that table
  // cannot hide a changed tail.
  std::vector<std::string> last5(config_names.end() - 5, config_names.end());
  EXPECT_EQ(last5, (std::vector<std::string>{"bak_folder", "secsep", "elide_sec", "input_sep",
                                             "input_other"}));
}

TEST_F(SettingsTest, DefConfigsTwiceDoesNotGrowTheLists) {
  // The lists are already filled when a test starts, as the test above shows. Appending to them
  // instead of refilling would leave 3 * 62 = 186 config names after these two calls.
  def_configs();
  def_configs();
  EXPECT_EQ(config_names.size(), 62u);
  EXPECT_EQ(style_names.size(), 14u);
}

TEST_F(SettingsTest, EveryKeyHasItsKindAndDefault) {
  // Config keys, style keys, then the rest: this is the order of setting_table itself, 62 + 14 + 9
  // = 85 rows.
  std::vector<KeyCase> all = config_keys;
  all.insert(all.end(), style_keys.begin(), style_keys.end());
  all.insert(all.end(), other_keys.begin(), other_keys.end());
  // Ends the test on a length mismatch, because the loop uses positions in all as positions in
  // setting_table.
  ASSERT_EQ(setting_table().size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& c = all[i];
    EXPECT_EQ(setting_table()[i].key, c.key);
    // Finds the entry by name as well as by position, so both ways to it are covered. The ASSERT
    // keeps a null result from being dereferenced in the next check.
    const SettingInfo* s = find_setting(c.key);
    ASSERT_NE(s, nullptr) << c.key;
    EXPECT_EQ(s->kind, c.kind) << c.key;
    // A row without a default is compared with nullopt and not with an empty text, so that an
    // absent value and an empty one stay distinct.
    if (c.def)
      EXPECT_EQ(setting_text(c.key), expected_default(c)) << c.key;
    else
      EXPECT_EQ(setting_text(c.key), std::nullopt) << c.key;
  }
}

// Reads the globals themselves and not their text form. That shows the yes_no keys to be usable as
// bools and the keys without a default to be empty optionals. elide_config is a yes_no key that
// can also be absent, so it has three states.
TEST_F(SettingsTest, YesNoKeysAreFlagsAndRecentFilesAreAbsent) {
  EXPECT_FALSE(compression_in);
  EXPECT_TRUE(export_text);
  EXPECT_TRUE(use_comma);
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(file0.has_value());
  EXPECT_FALSE(file4.has_value());
  EXPECT_FALSE(elide_config.has_value());
  EXPECT_EQ(bak_folder, appdata + "/Backups/");
}

TEST_F(SettingsTest, SetDefaultsRestoresChangedValuesAndSeparators) {
  alpha = "ww";
  export_rtf = false;
  file2 = "/x/y.lmx";
  multi_sep = ":";
  range_sep = "to";
  // Derives the output separators from "to" first. Without this call range_sep_str would show no
  // trace of the change, and the checks below could pass even if set_defaults did not derive them
  // again.
  set_range_seps();
  md5 = "abc";
  elide_config = true;
  set_defaults();
  EXPECT_EQ(alpha, "ll");
  EXPECT_TRUE(export_rtf);
  EXPECT_FALSE(file2.has_value());
  EXPECT_EQ(multi_sep, "");
  // The test does not call set_range_seps after the reset, so these forms prove that set_defaults
  // does the derivation itself.
  EXPECT_EQ(range_sep_str, "\u2013");
  EXPECT_EQ(range_sep_html, "&#8211;");
  // Keys without a default are left as they are.
  EXPECT_EQ(md5, "abc");
  // An optional compared with a bool is equal only if it holds a value and that value is true.
  EXPECT_EQ(elide_config, true);
}

// An index without a configuration file runs under default.cfg's values over the built-in
// defaults, whatever the index before it set; the styles and recent files of the session stay.
TEST_F(SettingsTest, IndexDefaultsAreTheSystemWideOnesAndKeepStylesAndRecentFiles) {
  // Both paths must exist before the configuration is read, since a backup folder or recent file
  // that is not there is refused. Writing the file keep is what makes the folder.
  const std::string backups = path("elsewhere");
  const std::string recent = path("book.lmx");
  write_file(backups + "/keep", "");
  write_file(recent, "!lexmora\n");
  // Mixes keys that must be taken, such as alpha and bak_folder, with two that must be passed over
  // here, preview_font and file1. The file1 path names an existing file, so a missing file cannot
  // be the reason that file1 stays absent.
  write_file(default_config_file(), "locator_style = single\nalpha = ww\nbak_folder = " + backups +
                                        "\npreview_font = Arial\nfile1 = " + recent + "\n");
  // Plays the part of the index open before. Each value down to realpha differs from the one
  // expected afterwards, so a leftover shows, and the separators are derived from "to" for the
  // same reason.
  locator_style = "multi";
  multi_sep = ".";
  range_sep = "to";
  see_other = "compare";
  realpha = true;
  set_range_seps();
  // These three belong to the session and not to the index, so they must come through the call
  // unchanged.
  preview_font = "Gentium";
  file0 = recent;
  accepted = true;
  set_index_defaults();
  EXPECT_EQ(locator_style, "single");
  EXPECT_EQ(alpha, "ww");
  EXPECT_EQ(bak_folder, backups + "/") << "the machine's own file may name the backup folder";
  // Keys that default.cfg lacks take their built-in defaults, not the previous values.
  EXPECT_EQ(multi_sep, "");
  EXPECT_EQ(see_other, "");
  EXPECT_FALSE(realpha);
  EXPECT_EQ(range_sep_str, "\u2013");
  EXPECT_EQ(preview_font, "Gentium");
  EXPECT_EQ(file0, recent);
  EXPECT_FALSE(file1.has_value());
  EXPECT_TRUE(accepted);
}

// Compares each choice list in order, then sets each listed value and reads it back. A value that
// is listed but refused by set_setting therefore fails too.
TEST_F(SettingsTest, ChoiceKeysListTheirValues) {
  struct ChoiceCase {
    std::string key;
    std::vector<std::string> values;
  };
  // Has a row for every choice key in the tables above. A new choice key needs its own row, as
  // this test does not notice a missing one.
  const std::vector<ChoiceCase> cases = {
      {"style", {"indented", "runin"}},
      {"alpha", {"ll", "ww"}},
      {"compression_style", {"oxford", "cms", "off"}},
      {"see_style", {"lc", "uc", "paren"}},
      {"seealso_style", {"lc", "uc", "paren"}},
      {"subhead_order", {"page", "alpha"}},
      {"also_pos", {"afterheading", "afterpages", "subhead", "end"}},
      {"alpharom", {"dec", "dectext", "text"}},
      {"spell_lang", {"ar", "de", "en", "es", "fr", "it", "nl", "pt", "ru"}},
      {"locator_style", {"single", "multi", "url", "heading"}},
      {"range_sep", {"endash", "hyphen", "to"}},
      {"heading_sep", {"comma", "tab", "space", "leader"}},
      {"see_cap", {"lc", "uc"}},
      {"see_punct", {"parens", "space", "other"}},
      {"also_cap", {"lc", "uc"}},
      {"also_punct", {"parens", "space", "other"}},
      {"secsep", {"none", "letter", "line"}},
      {"input_sep", {"hyphen", "other"}},
      {"indent_unit", {"in", "cm", "em"}},
  };
  for (const auto& c : cases) {
    const SettingInfo* s = find_setting(c.key);
    ASSERT_NE(s, nullptr) << c.key;
    // Copied into a vector of strings so that it can be compared with the expected list.
    std::vector<std::string> got(s->choices.begin(), s->choices.end());
    EXPECT_EQ(got, c.values) << c.key;
    for (const auto& v : c.values) {
      EXPECT_TRUE(set_setting(c.key, v)) << c.key << "=" << v;
      EXPECT_EQ(setting_text(c.key), v);
    }
  }
}

TEST_F(SettingsTest, SetSettingChecksTheKind) {
  // The folder and file rows need real paths: a folder must exist and be a folder, and a recent
  // file must exist and not be a folder. The names missing and gone.lmx are never created, so they
  // are refused.
  std::filesystem::create_directories(dir / "bak");
  write_file(dir / "recent.lmx", "!lexmora\n");
  struct Case {
    std::string key, value;
    bool accepted;
    // The text read back can differ from the text given, as with the folder that gains its
    // trailing slash.
    std::optional<std::string> stored;  // when accepted
  };
  // The rows mark the edges of each kind. A yes_no key takes lower-case yes or no only. Digits are
  // kept as typed, so 007 stays 007 and does not become 7. A one_char value is counted in
  // characters and not bytes: the en dash has 3 bytes in UTF-8 and the emoji 4, and both pass,
  // while "ab" fails. A section separator may be "//" but not a lone slash or comma.
  const std::vector<Case> cases = {
      {"realpha", "yes", true, "yes"},
      {"realpha", "no", true, "no"},
      {"realpha", "Yes", false, {}},
      {"realpha", "true", false, {}},
      {"realpha", "", false, {}},
      {"elide_config", "yes", true, "yes"},
      {"alpha", "WW", false, {}},
      {"alpha", "ww # word by word", false, {}},
      {"max_page", "0", true, "0"},
      {"max_page", "007", true, "007"},
      {"max_page", "1.5", false, {}},
      {"max_page", "-3", false, {}},
      {"max_page", "", false, {}},
      {"max_page", "\u0663", false, {}},  // an Arabic-Indic digit is not ASCII
      {"autosave_int", "0", true, "0"},
      {"see_other", ";", true, ";"},
      {"see_other", "\u2013", true, "\u2013"},
      {"see_other", "\U0001F600", true, "\U0001F600"},
      {"see_other", "", false, {}},
      {"also_other", "ab", false, {}},
      {"input_other", "::", false, {}},
      {"multi_sep", "", true, ""},
      {"multi_sep", ":", true, ":"},
      {"multi_sep", "/", false, {}},
      {"multi_sep", ",", false, {}},
      {"multi_sep", "//", true, "//"},
      {"preview_font", "", true, ""},
      {"preview_font", "DejaVu Sans Mono", true, "DejaVu Sans Mono"},
      // A font or colour goes into the preview's style sheet: nothing that could end a rule.
      {"preview_font", "DejaVu Sans; x", false, {}},
      {"preview_highlight", "yellow;}", false, {}},
      {"input_background", "#12345", false, {}},
      {"md5", "d41d8cd98f00b204e9800998ecf8427e", true, "d41d8cd98f00b204e9800998ecf8427e"},
      {"bak_folder", (dir / "bak/").string(), true, (dir / "bak/").string()},
      // A folder without its trailing "/" still names that folder.
      {"bak_folder", (dir / "bak").string(), true, (dir / "bak/").string()},
      {"bak_folder", (dir / "missing").string(), false, {}},
      {"bak_folder", (dir / "recent.lmx").string(), false, {}},
      {"bak_folder", "", false, {}},
      {"file0", (dir / "recent.lmx").string(), true, (dir / "recent.lmx").string()},
      {"file1", (dir / "gone.lmx").string(), false, {}},
      {"file2", dir.string(), false, {}},
      {"file3", (dir / "recent.lmx").string() + std::string(1, '\0') + "x", false, {}},
      {"no_such_key", "yes", false, {}},
  };
  // The file3 row adds a NUL and an x to the path of a real file. Cut off at the NUL it would name
  // recent.lmx and pass, so the refusal shows that the whole string counts.
  for (const auto& c : cases) {
    // Keeps one row's result from leaking into the next. Not every key goes back, since md5 and
    // elide_config have no default to restore, so the old value is read after this call and not
    // assumed.
    set_defaults();
    auto before = setting_text(c.key);
    EXPECT_EQ(set_setting(c.key, c.value), c.accepted) << c.key << "=" << c.value;
    if (c.accepted)
      EXPECT_EQ(setting_text(c.key), c.stored) << c.key << "=" << c.value;
    else
      EXPECT_EQ(setting_text(c.key), before) << c.key << "=" << c.value;
  }
}

TEST_F(SettingsTest, WindowsHoldsRecentFilesWithBackslashes) {
  write_file(dir / "books" / "atlas.lmx", "!lexmora\n");
  platform = "win32";
  std::string p = dir.string() + "/books/atlas.lmx";
  // The path given has forward slashes and names a file that exists, as the file kind requires;
  // only the stored text has them turned into backslashes.
  ASSERT_TRUE(set_setting("file0", p));
  std::string expected = p;
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(file0, expected);
}

// The toolkit reads a size with a leading zero as octal; the styles mean decimal points.
TEST(FontPoints, DecimalDigitsUpToTheLargestFontSize) {
  // Leading zeros carry no meaning: "010" is 10 and not octal 8, and "08", which is no octal
  // number, is 8. The limit of 1000 applies to the value and not to the length, so "0001000"
  // passes and "1001" does not. Twenty nines would overflow a 64-bit integer and must give
  // nullopt, not a wrapped number. Signs, spaces and a trailing line end are refused, not skipped.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"12", 12},
      {"010", 10},
      {"08", 8},
      {"007", 7},
      {"0", 0},
      {"1000", 1000},
      {"0001000", 1000},
      {"1001", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"12.5", std::nullopt},
      {"+12", std::nullopt},
      {" 12", std::nullopt},
      {"12\n", std::nullopt},
  };
  for (const auto& [text, points] : cases) EXPECT_EQ(font_points(text), points) << text;
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// quit ends the process, so it has to run in a child. EXPECT_EXIT passes only if that child exits
// by itself with status 0; a crash or a plain return fails.
TEST(QuitDeathTest, EndsTheProcessWithStatusZero) {
  // Runs the test program anew for the child instead of going on from a bare fork, which is
  // unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(quit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvane
