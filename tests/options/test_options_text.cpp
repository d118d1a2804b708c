// The settings save's file text and value checks, and the punctuation of the reference samples,
// without a display.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/dialogs/dialogs.h"
#include "corvane/settings/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane;

// Gives each test a fresh temporary folder as appdata. The settings are globals shared by the
// whole process, so they are set to their defaults both before and after a test; otherwise a style
// set in one would still hold in the next.
class OptionsText : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so it needs a modifiable string
    // that outlives the call.
    std::string tmpl = (fs::temp_directory_path() / "lexmora-options-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    appdata = dir.string();
    platform = "linux";
    def_configs();
    set_defaults();
  }
  void TearDown() override {
    set_defaults();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The unnamed stream is closed at the end of the statement, so the file is complete before a
  // test reads it.
  void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
};

// A value the reader accepts for the key and that differs from its default.
std::string other_value(const SettingInfo& info, const std::string& folder) {
  const std::string def(info.default_value.value_or(""));
  switch (info.kind) {
    case SettingKind::yes_no: return def == "yes" ? "no" : "yes";
    case SettingKind::choice:
      // The first choice other than the default wins. When there is none the default comes back,
      // and the round trip could not then tell a written value from an unset one.
      for (std::string_view c : info.choices)
        if (c != def) return std::string(c);
      return def;
    case SettingKind::digits: return "42";
    case SettingKind::one_char: return ";";
    case SettingKind::section_sep: return ".";
    case SettingKind::folder: return folder + "/";
    default: return "x";
  }
}

// Every key the dialog writes comes back from the reader with the value written, and the lines
// that other parts own survive the rewrite.
TEST_F(OptionsText, EveryWrittenKeyReadsBackToTheSameValue) {
  fs::create_directories(dir / "bak");
  std::vector<OptionLine> lines;
  for (const std::string& key : config_names) {
    if (!has_options_var(key)) continue;
    const SettingInfo* info = find_setting(key);
    ASSERT_NE(info, nullptr) << key;
    lines.push_back({key, other_value(*info, (dir / "bak").string())});
  }
  // Pins how many settings the dialog writes, so one added or dropped has to be counted here. It
  // also keeps the loops below from passing on an empty list.
  ASSERT_EQ(lines.size(), 61u);
  const std::vector<std::string> old_lines = {
      "highlight1 = 1.0 1.5 yellow", "# a comment", "style = runin", "seealso_style = uc",
      "group_name = g1 ^ Group one", "created20240101 = 1.0 1.4"};
  const fs::path cfg = dir / "index.cfg";
  write(cfg, options_config_text(old_lines, lines));

  read_config(cfg.string());
  for (const OptionLine& l : lines) {
    // An index's file never sets the backup folder nor the opening of the last index at
    // start-up; the machine's own file does.
    if (machine_only_setting(l.key)) continue;
    EXPECT_EQ(setting_text(l.key), l.value) << l.key;
  }
  const std::string bak = (dir / "bak").string() + "/";
  EXPECT_NE(bak_folder, bak);
  for (const OptionLine& l : lines)
    if (machine_only_setting(l.key)) EXPECT_NE(setting_text(l.key), l.value) << l.key;
  // The values checked from here to the groups come from old_lines, so they show that the rewrite
  // passed those lines on.
  EXPECT_EQ(seealso_style, "uc");
  ASSERT_EQ(highlights.size(), 1u);
  EXPECT_EQ(highlights[0].color, "yellow");
  ASSERT_EQ(date_tags.size(), 1u);
  EXPECT_NE(groups.find("g1"), nullptr);
  // The same lines in the machine's own file set the backup folder too.
  read_config(cfg.string(), ConfigOrigin::machine);
  EXPECT_EQ(bak_folder, bak);
  for (const OptionLine& l : lines)
    if (machine_only_setting(l.key)) EXPECT_EQ(setting_text(l.key), l.value) << l.key;
}

// A line is replaced when its trimmed key is among the written ones: "  style   = runin" goes, and
// so does the bare "style" without "=". "seealso_style" merely contains such a key and stays. The
// written lines follow at the end in the order given, and an empty value still gets its line.
TEST_F(OptionsText, ConfigTextKeepsOtherLinesInOrderAndReplacesWrittenOnes) {
  const std::string out = options_config_text(
      {"highlight1 = 1.0 1.5 red", "  style   = runin", "seealso_style = lc", "", "style"},
      {{"style", "indented"}, {"multi_sep", ""}});
  EXPECT_EQ(out,
            "highlight1 = 1.0 1.5 red\n"
            "seealso_style = lc\n"
            "\n"
            "style = indented\n"
            "multi_sep = \n");
}

// Both old lines are taken out whatever blanks surround the key, then bak_folder and open_last are
// added in that order, with false written as "no".
TEST_F(OptionsText, SystemLinesReplaceTheTwoKeysAndEndTheFile) {
  // Keys compare whole: a recent file whose path holds "open_last" or "bak_folder" stays, as
  // does a remark that names them.
  const std::string out = system_config_text(
      {"file0 = /home/me/bak_folder/a.lmx", "open_last = yes", "preview_font = Times",
       "file1 = /home/me/open_last/b.lmx", "# open_last was on", " bak_folder  = /old/"},
      "/new/", false);
  EXPECT_EQ(out,
            "file0 = /home/me/bak_folder/a.lmx\npreview_font = Times\n"
            "file1 = /home/me/open_last/b.lmx\n# open_last was on\nbak_folder = /new/\n"
            "open_last = no\n");
}

// Written as it is, the value made of ";", a line break and "style = runin" would become two lines
// in the file, the second a setting of its own. An empty separator is accepted, though a filled
// one has limits.
TEST_F(OptionsText, ValuesTheReaderWouldNotTakeBackAreRefused) {
  struct Case {
    std::vector<OptionLine> lines;
    std::string problem;  // a piece of the warning, "" for none
  };
  const std::vector<Case> cases = {
      {{{"style", "indented"}, {"see_other", ";"}, {"multi_sep", ":"}}, ""},
      {{{"see_other", ""}, {"also_other", ""}, {"multi_sep", ""}}, ""},
      {{{"see_other", ";\nstyle = runin"}}, "\"see_other\" holds a line break"},
      {{{"also_other", "\t"}}, "\"also_other\" holds a line break or another control"},
      {{{"multi_sep", "/"}}, "\"/\" of the setting \"multi_sep\" cannot be \"/\" or \",\" alone"},
      {{{"multi_sep", ","}}, "\"multi_sep\" cannot be"},
      {{{"input_other", "ab"}}, "\"input_other\" must be a single character"},
      {{{"style", "sideways"}}, "\"style\" is not a value this setting can hold"},
      {{{"bak_folder", "/no/such/folder/x"}}, "must be an existing folder"},
      // The reader splits a line at "=" and trims its halves.
      {{{"see_other", "="}}, "\"see_other\" holds \"=\""},
      {{{"also_other", "see=also"}}, "\"also_other\" holds \"=\""},
      {{{"see_other", " "}}, "begins or ends with a blank"},
      {{{"multi_sep", "- "}}, "\"- \" of the setting \"multi_sep\" begins or ends with a blank"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = options_value_problem(c.lines);
    if (c.problem.empty()) {
      // The message is built only when the check fails, and then the optional holds a text, so
      // dereferencing it is valid.
      EXPECT_EQ(problem, std::nullopt) << c.lines[0].key << " " << *problem;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.lines[0].value;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

// The fields are checked as locators, interval, page number and folder, and only the first failure
// is reported: the case with "x" in three fields and no folder gets the locator message alone.
TEST_F(OptionsText, ValueChecksReportTheFirstFailureInOrder) {
  const std::string folder = dir.string();
  write(dir / "file.txt", "x");
  const std::string undiff =
      "The Maximum undifferentiated locators value must be a number greater than zero.";
  const std::string interval = "The backup interval must be a number 0 or higher.";
  const std::string page = "The Maximum page number value must be a number less than 100000.";
  const std::string bak = "The backup folder must be an existing folder.";
  struct Case {
    std::string undiff, autosave, max_page, folder;
    std::optional<std::string> expected;
  };
  // Numbers are judged by value, not by length: "00" is refused as zero, while "0099999" passes as
  // 99999. The thirty-digit number fits no 64-bit integer and must still give the page message. A
  // blank behind the digits, as in "5 ", is refused.
  const Case cases[] = {
      {"6", "60", "99999", folder, std::nullopt},
      {"1", "0", "0", folder, std::nullopt},
      {"0", "60", "99999", folder, undiff},
      {"00", "60", "99999", folder, undiff},
      {"", "60", "99999", folder, undiff},
      {"x", "x", "x", "", undiff},
      {"6", "", "99999", folder, interval},
      {"6", "5 ", "99999", folder, interval},
      {"6", "-1", "99999", folder, interval},
      {"6", "60", "100000", folder, page},
      {"6", "60", "0099999", folder, std::nullopt},
      {"6", "60", "123456789012345678901234567890", folder, page},
      {"6", "60", "", folder, page},
      {"6", "60", "99999", "", bak},
      {"6", "60", "99999", (dir / "file.txt").string(), bak},
      {"6", "60", "99999", (dir / "missing").string(), bak},
  };
  for (const Case& c : cases)
    EXPECT_EQ(options_check(c.undiff, c.autosave, c.max_page, c.folder), c.expected)
        << c.undiff << "|" << c.autosave << "|" << c.max_page << "|" << c.folder;
}

// The samples take their punctuation from the exporters' phrases, whatever the index's own
// settings are, and leave those settings as they were.
TEST_F(OptionsText, SamplePunctuationFollowsTheChoiceAndLeavesSettingsAlone) {
  // Set so that a leak would show: if a sample used the index's own settings, the "!" could turn
  // up in place of the punctuation asked for.
  heading_sep = "leader";
  style = "runin";
  see_punct = "space";
  also_punct = "other";
  also_other = "!";
  struct Case {
    std::string punct;
    std::string opening, closing;
  };
  // An empty choice falls back to one blank, and text that names no choice, such as "--", is used
  // as typed with a blank behind it. Only the parentheses need a closing text.
  const Case cases[] = {
      {"parens", " (", ")"}, {"space", " ", ""}, {";", "; ", ""}, {".", ". ", ""}, {"", " ", ""},
      {"--", "-- ", ""},
  };
  for (bool also : {false, true})
    for (const Case& c : cases) {
      RefPunct p = ref_sample_punct(c.punct, also);
      EXPECT_EQ(p.opening, c.opening) << c.punct << " also=" << also;
      EXPECT_EQ(p.closing, c.closing) << c.punct << " also=" << also;
    }
  EXPECT_EQ(heading_sep, "leader");
  EXPECT_EQ(style, "runin");
  EXPECT_EQ(see_punct, "space");
  EXPECT_EQ(also_punct, "other");
  EXPECT_EQ(also_other, "!");
}

}  // namespace
