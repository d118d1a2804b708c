/*
 * Checks how the log's lines are counted, when a long log is set aside as a dated copy, and what
 * the file holds once records are written. The counting and rotation tests call
 * corvane::count_log_lines and corvane::rotate_log directly on files in a temporary folder; the
 * last ones go through corvane::open_log, the lg functions and corvane::close_log. The open log is
 * shared by the whole process, so a test that opens one closes it before reading the file back.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "tests/shell/temp_dir.h"

namespace {

using namespace shell_test;

std::string lines(std::size_t n, bool last_line_end = true) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\n";
  if (!last_line_end && !s.empty()) s.pop_back();
  return s;
}

// Uses local time, because the suffix of the rotated copy is compared with this string.
std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return buf;
}

struct CountCase {
  std::string text;
  std::size_t expected;
};

// A carriage return adds nothing to the count, so "a\r\nb\r\n" is two lines, just like "a\nb".
TEST(LogFile, CountsLineEndsAndAnUnterminatedLastLine) {
  TempDir dir;
  std::vector<CountCase> cases = {
      {"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"\n\n", 2}, {"a\r\nb\r\n", 2},
      {lines(10000), 10000}, {lines(10000) + "tail", 10001},
  };
  for (const auto& c : cases) {
    write_file(dir.path / "f.log", c.text);
    EXPECT_EQ(corvane::count_log_lines(dir.path / "f.log"), c.expected) << c.text.substr(0, 20);
  }
}

struct RotateCase {
  const char* name;
  std::string text;
  bool rotates;
};

TEST(LogFile, RotatesOnlyPastTenThousandLines) {
  // The limit is on lines, not line ends: 10000 ends plus "last" make 10001 lines and rotate,
  // while 10000 lines short of one end stay at the limit.
  std::vector<RotateCase> cases = {
      {"exactly 10000 lines", lines(10000), false},
      {"10001 lines", lines(10001), true},
      {"10000 line ends and an unterminated line", lines(10000) + "last", true},
      {"10000 lines without the last line end", lines(10000, false), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::path log = dir.path / "lexmora.log";
    write_file(log, c.text);
    auto copy = corvane::rotate_log(log);
    EXPECT_EQ(copy.has_value(), c.rotates) << c.name;
    // A log that is not rotated must be left untouched. The checks further down dereference copy,
    // so this case has to leave the round here.
    if (!copy) {
      EXPECT_EQ(read_file(log), c.text) << c.name;
      continue;
    }
    EXPECT_EQ(*copy, dir.path / ("lexmora.log" + today())) << c.name;
    EXPECT_EQ(read_file(*copy), c.text) << c.name;
    std::string fresh = read_file(log);
    // regex_match has to cover the whole text, so the fresh log holds these two lines and nothing
    // else.
    std::regex layout(
        "Log file created: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n"
        "Previous log backed up to: (.*)\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(fresh, m, layout)) << fresh;
    EXPECT_EQ(m[1].str(), copy->string());
  }
}

TEST(LogFile, MissingLogDoesNotRotate) {
  TempDir dir;
  EXPECT_FALSE(corvane::rotate_log(dir.path / "lexmora.log"));
  EXPECT_FALSE(fs::exists(dir.path / "lexmora.log"));
}

TEST(LogFile, SecondRotationOfTheDayReplacesTheCopy) {
  TempDir dir;
  fs::path log = dir.path / "lexmora.log";
  write_file(log, lines(10001));
  ASSERT_TRUE(corvane::rotate_log(log));
  // Both copies of one day get the same name. The differing line counts, 10001 and 10002, show
  // which text the copy ended up with.
  std::string second = lines(10002);
  write_file(log, second);
  auto copy = corvane::rotate_log(log);
  ASSERT_TRUE(copy);
  EXPECT_EQ(read_file(*copy), second);
  int copies = 0;
  for (const auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename() != "lexmora.log") ++copies;
  EXPECT_EQ(copies, 1);
}

TEST(LogFile, RecordsFollowTheRotationInTheLayout) {
  TempDir dir;
  fs::path folder = dir.path / "logs" / "deeper";
  write_file(folder / "lexmora.log", lines(10001));
  fs::path log = corvane::open_log(folder);
  EXPECT_EQ(log, folder / "lexmora.log");
  lg::info("App directory is: /somewhere");
  // Only the first line of a message gets the time and level; the following lines are written as
  // they are.
  lg::critical("Unhandled exception\ntrace line 1\nstd::runtime_error: boom");
  lg::debug("read_config: unknown configuration key x");
  corvane::close_log();
  // The pattern below must match the entire file, so this record would break the match if it still
  // landed there.
  lg::warning("after closing: goes to standard error, not to the file");

  std::string text = read_file(log);
  std::regex expected(
      "Log file created: [^\n]*\n"
      "Previous log backed up to: [^\n]*\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3} \\[INFO\\] corvane: App directory is: "
      "/somewhere\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3} \\[CRITICAL\\] corvane: Unhandled "
      "exception\ntrace line 1\nstd::runtime_error: boom\n"
      "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3} \\[DEBUG\\] corvane: read_config: "
      "unknown configuration key x\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(LogFile, AppendsToAnExistingLog) {
  TempDir dir;
  write_file(dir.path / "lexmora.log", "earlier record\n");
  corvane::open_log(dir.path);
  lg::error("main: Error copying file: x");
  corvane::close_log();
  std::string text = read_file(dir.path / "lexmora.log");
  EXPECT_EQ(first_line(text), "earlier record");
  EXPECT_NE(text.find("[ERROR] corvane: main: Error copying file: x\n"), std::string::npos);
}

TEST(LogFile, UnusableFolderFailsTheSetUp) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so the folder cannot be made, whatever
  // rights the user has.
  write_file(dir.path / "file", "not a folder");
  EXPECT_THROW(corvane::open_log(dir.path / "file" / "logs"), fs::filesystem_error);
}

}  // namespace
