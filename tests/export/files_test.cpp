// The export files: names, result lines, failures to open, line ends, the RTF heads, and a real
// RTF reader (unrtf) on every RTF file written.
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "export_test_util.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace fs = std::filesystem;

namespace corvane::testing {
namespace {

// Reads in binary mode so that line ends arrive as they stand on disk, which the "\r\n" comparison
// in PlainTextFile relies on. A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs unrtf on a file; its exit status and what it printed on standard output.
std::pair<int, std::string> unrtf_text(const fs::path& p) {
  // The single quotes keep a path with a blank in it, such as "My Index.rtf", one argument for the
  // shell. The reader's warnings are dropped so that only the converted text is searched.
  const std::string cmd = "unrtf --text '" + p.string() + "' 2>/dev/null";
  std::FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  // pclose gives a wait status, not an exit code, so it has to be decoded. A reader ended by a
  // signal reports -1, which fails the comparison with 0 just as a failed popen does.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool all_ascii(const std::string& s) {
  // The loop variable is unsigned because plain char may be signed; a byte such as 0xC3 would then
  // be negative and never reach 0x80.
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// RTF groups balance and never close below the document's own group.
bool groups_balance(const std::string& rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    // The depth drops only on a closing brace, since && does not evaluate the decrement otherwise.
    if (rtf[i] == '}' && --depth < 0) return false;
    // Once the depth is 0 only line ends may follow: "{a}\n" passes, while "{a}{b}" fails at the
    // first closing brace although its braces pair up.
    if (depth == 0 && i + 1 < rtf.size() && rtf.find_first_not_of("\r\n", i + 1) != std::string::npos)
      return false;
  }
  // An empty string passes as well, so this check alone does not show that a file has any content.
  return depth == 0;
}

std::vector<Entry> sample_tree() {
  return {
      E("apples").pages("3").also("Pears").kids(
          {E("apples", "cooking").pages("12").kids({E("apples", "cooking", "baked").pages("4")}),
           E("apples", "storage").pages("15-17")}),
      E("bananas").pages("20"),
      E("Caf\u00e9 society").pages("41"),
      E("\"Quoted\" heading").pages("7"),
      E("O'Brien, _Flann_").pages("9"),
      E("pippin").see("apples"),
      E("braces } and \\ back {").pages("60").also("x}{y"),
      E("\u05e9\u05dc\u05d5\u05dd").pages("50"),
  };
}

// Gives each test a folder of its own and points the global export settings at it. The writers
// take their file names from cur_path: "My Index.lmx" leads to "My Index.txt", "My Index.rtf" and
// "My Index_p.rtf".
class ExportFiles : public ExportTest {
 protected:
  fs::path dir;
  void SetUp() override {
    // The base class resets the settings first, so that nothing it restores can overwrite the
    // paths set below.
    ExportTest::SetUp();
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() /
          ("lexmora_export_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    appdata = dir.string();
    cur_path = (dir / "My Index.lmx").string();
    export_path = dir.string();
    // The writers append their result lines here and the tests compare the whole text, so it has
    // to start empty.
    final_messages.clear();
  }
  void TearDown() override {
    cur_path.reset();
    export_path.clear();
    final_messages.clear();
    fs::remove_all(dir);
    ExportTest::TearDown();
  }
  // Every RTF file: pure ASCII, balanced groups, and unrtf reads it and finds the texts.
  void check_rtf(const fs::path& p, const std::vector<std::string>& texts) {
    const std::string rtf = read_file(p);
    EXPECT_TRUE(all_ascii(rtf)) << p;
    EXPECT_TRUE(groups_balance(rtf)) << p;
    auto [status, out] = unrtf_text(p);
    EXPECT_EQ(status, 0) << p;
    for (const std::string& t : texts) EXPECT_NE(out.find(t), std::string::npos) << t << " in\n" << out;
  }
};

TEST_F(ExportFiles, PlainTextFile) {
  do_text(sample_tree());
  const fs::path p = dir / "My Index.txt";
  ASSERT_TRUE(fs::exists(p));
  const std::string text = read_file(p);
  // rfind with position 0 matches only at the start, so this compares the beginning of the file.
  // The hyphen in "15-17" comes out as an en dash, and the see-also phrase follows the
  // subheadings.
  EXPECT_EQ(text.rfind("apples, 3\n\tcooking, 12\n\t\tbaked, 4\n\tstorage, 15\u201317\n"
                       "\t(see also Pears)\nbananas, 20\nCaf\u00e9 society, 41\n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("\u05e9\u05dc\u05d5\u05dd, 50\n"), std::string::npos);
  EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0);  // no byte-order mark
  EXPECT_EQ(final_messages, "Plain text index written to " + p.string() + "\n");
  // A leftover with ".tmp" in its name would mean that a writer did not clear up after itself.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

  // A second export replaces the first file.
  do_text({E("zebra").pages("1")});
  EXPECT_EQ(read_file(p), "zebra, 1\n");

  style = "runin";
  do_text({E("zebra").pages("1")});
  // Run-in text puts the line break before each main heading and none after the last, hence the
  // leading "\n" and no closing one.
  EXPECT_EQ(read_file(p), "\nzebra, 1");

  style = "indented";
  platform = "win32";
  do_text({E("zebra").pages("1"), E("zoo").pages("2")});
  EXPECT_EQ(read_file(p), "zebra, 1\r\nzoo, 2\r\n");
}

TEST_F(ExportFiles, FolderThatCannotBeWritten) {
  lg::capture(true);
  lg::clear_captured();
  // A folder that does not exist fails for root too, which a folder without write permission would
  // not.
  export_path = (dir / "missing").string();
  EXPECT_NO_THROW(do_text(sample_tree()));
  EXPECT_NO_THROW(do_rtf(sample_tree()));
  EXPECT_NO_THROW(do_rtf_plain(sample_tree()));
  const std::string base = export_path + "/My Index";
  const std::string tail = " for writing. Please check if it is open in another application and try again.\n";
  // Each of the three writers reports its own failure, so one that fails does not keep the next
  // from running or wipe its message.
  EXPECT_EQ(final_messages, "Could not open " + base + ".txt" + tail + "Could not open " + base +
                                ".rtf" + tail + "Could not open " + base + "_p.rtf" + tail);
  const std::string log = lg::captured();
  EXPECT_NE(log.find("do_text: error opening file: "), std::string::npos) << log;
  EXPECT_NE(log.find("do_rtf: error opening file: "), std::string::npos) << log;
  EXPECT_NE(log.find("do_rtf_plain: error opening file: "), std::string::npos) << log;
  lg::capture(false);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A file the user has made read-only is not replaced: its writer says it could not open it, as
// for a folder that cannot be written, and the file keeps what it held. Root may write any
// file, so as root the export runs in a child that has given up root.
TEST_F(ExportFiles, AReadOnlyFileIsLeftAsItIs) {
  const fs::path p = dir / "My Index.txt";
  { std::ofstream(p) << "kept\n"; }
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder is open to everyone, so the file's own mode is the only obstacle. Replacing a file
  // by renaming another over it needs write permission on the folder alone and would succeed here.
  fs::permissions(dir, fs::perms::all);
  // The result is a number rather than an EXPECT because the check may run in a forked child,
  // whose recorded failures would be lost; only its exit status reaches the parent.
  const auto export_and_check = [&]() -> int {
    do_text(sample_tree());
    const std::string want = "Could not open " + p.string() + " for writing. ";
    if (final_messages.rfind(want, 0) != 0) return 1;
    if (read_file(p) != "kept\n") return 2;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().string().find(".tmp") != std::string::npos) return 3;
    return 0;
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(export_and_check(), 0) << final_messages;
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is given up first, since after setuid the process may no longer change it. _exit
    // leaves without running the exit handlers or flushing the output buffers copied from the
    // parent. Status 9 means that root could not be given up.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(9);
    ::_exit(export_and_check());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no open failure reported, 2: file replaced, 3: temporary file left";
}

TEST_F(ExportFiles, RtfHeads) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so tm_mon 2 is March and appears as mo03.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  const std::string head = rtf_head(when);
  EXPECT_NE(head.find("\\creatim\\yr2026\\mo03\\dy05\\hr09\\min07"), std::string::npos);
  EXPECT_EQ(head.find("\\creatim\\yr2022"), std::string::npos);
  EXPECT_NE(head.find("cols2"), std::string::npos);
  const std::string plain_head = rtf_head(when, true);
  EXPECT_EQ(plain_head, text::replace_all(head, "cols2", "cols1"));
  // What the layouts name must be defined by the head.
  for (const char* needed : {"{\\f6", "\\red0\\green0\\blue255;", "{\\*\\cs24 "})
    EXPECT_NE(rtf_top.find(needed), std::string::npos) << needed;
  for (const std::string* s : {&s21, &s21k, &s22, &s22k, &s23, &s26, &s21t, &s21kt, &s22t, &s22kt, &s23t})
    EXPECT_EQ(std::count(s->begin(), s->end(), '{'), 1) << *s;
  // The italic "see" style has the font and size of the entries it sits in, so a reader that
  // applies the style shows the words in the entry's own font.
  const auto font_and_size = [&](const std::string& style) {
    // Cuts the style's definition from its name up to the next semicolon and gives font and size
    // as "font/size". The font pattern needs a digit right after \f, so it does not match \fs20.
    const std::size_t at = rtf_top.find(style);
    if (at == std::string::npos) return std::string("missing");
    const std::string def = rtf_top.substr(at, rtf_top.find(';', at) - at);
    std::smatch f, fs;
    const std::regex font("\\\\f([0-9]+)"), size("\\\\fs([0-9]+)");
    std::regex_search(def, f, font);
    std::regex_search(def, fs, size);
    return (f.empty() ? "no font" : f[1].str()) + "/" + (fs.empty() ? "no size" : fs[1].str());
  };
  EXPECT_EQ(font_and_size("{\\*\\cs24 "), font_and_size("{\\s21"));
  // The comparison above would also hold if both styles were missing; the fixed value rules that
  // out.
  EXPECT_EQ(font_and_size("{\\*\\cs24 "), "6/20");

  const std::string doc = rtf_plain_document({E("a").pages("1")}, when);
  EXPECT_EQ(doc, plain_head + "\\f6\\fs20\\deftab360 a, 1\\par " + rtf_bottom);
  // An empty tree still gives a complete document, the head directly followed by the bottom.
  EXPECT_EQ(rtf_document({}, when), head + rtf_bottom);
}

struct RtfCase {
  const char* name;
  std::function<void()> settings;
};

TEST_F(ExportFiles, RtfFilesReadByUnrtf) {
  // In "other punctuation" the marks themselves are the hard input: a dash outside ASCII and a
  // closing brace, which check_rtf would notice if they were written raw.
  const std::vector<RtfCase> cases = {
      {"defaults", {}},
      {"runin", [] { style = "runin"; }},
      {"letters", [] { secsep = "letter"; }},
      {"letters runin", [] { secsep = "letter"; style = "runin"; }},
      {"line", [] { secsep = "line"; also_pos = "subhead"; }},
      {"leaders", [] { heading_sep = "leader"; also_pos = "afterpages"; }},
      {"other punctuation",
       [] { see_punct = "other"; see_other = "\u2014"; also_punct = "other"; also_other = "}"; }},
      {"spaces, double", [] { spaces_for_tab = true; double_space = true; style = "runin"; also_pos = "subhead"; }},
  };
  for (const RtfCase& c : cases) {
    // Starts each case from the defaults so that no setting carries over from the one before; the
    // paths and messages are set again after it.
    reset();
    appdata = dir.string();
    export_path = dir.string();
    final_messages.clear();
    // The "defaults" case holds an empty function, and calling that would throw.
    if (c.settings) c.settings();
    set_range_seps();
    do_rtf(sample_tree());
    do_rtf_plain(sample_tree());
    SCOPED_TRACE(c.name);
    const fs::path styled = dir / "My Index.rtf", plain = dir / "My Index_p.rtf";
    ASSERT_TRUE(fs::exists(styled));
    ASSERT_TRUE(fs::exists(plain));
    EXPECT_EQ(final_messages, "RTF index written to " + styled.string() + "\n" +
                                  "Plain RTF index written to " + plain.string() + "\n");
    const std::vector<std::string> texts = {"apples", "cooking", "baked", "storage", "bananas",
                                            "20", "41", "Pears", "pippin", "60"};
    check_rtf(styled, texts);
    check_rtf(plain, texts);
    EXPECT_NE(read_file(plain).find("cols1"), std::string::npos);
  }
}

// The reader sees a heading too long for the dot leader apart from its page.
TEST_F(ExportFiles, PlainRtfLeaderPastTheColumnReadByUnrtf) {
  heading_sep = "leader";
  do_rtf_plain({E("a heading that runs past the forty eight column mark").pages("33"),
                E("bananas").pages("20")});
  const fs::path plain = dir / "My Index_p.rtf";
  // The first heading is 52 characters long, past column 48, so a single blank parts it from its
  // page. "bananas" has 7, and with 39 dots and the 2 digits of "20" the line ends at column 48.
  check_rtf(plain, {"column mark 33", "bananas" + std::string(39, '.') + "20"});
  EXPECT_EQ(unrtf_text(plain).second.find("mark33"), std::string::npos);
}

TEST_F(ExportFiles, DriverRunsTheRegisteredWriters) {
  register_text_rtf_writers();
  EXPECT_TRUE(has_export_writer("do_text"));
  EXPECT_TRUE(has_export_writer("do_rtf"));
  EXPECT_TRUE(has_export_writer("do_rtf_plain"));
  // Every format is switched off through its pointer first, so that just the three chosen below
  // run and the messages can be compared in full.
  for (const ExportFormat& f : export_formats()) *f.enabled = false;
  export_text = export_rtf = export_rtfp = true;
  run_export_writers(sample_tree());
  EXPECT_EQ(final_messages,
            "Plain text index written to " + (dir / "My Index.txt").string() + "\n" +
                "RTF index written to " + (dir / "My Index.rtf").string() + "\n" +
                "Plain RTF index written to " + (dir / "My Index_p.rtf").string() + "\n");
  // Empty functions take the place of the three writers, so that this test does not leave them
  // registered for later ones.
  register_export_writer("do_text", {});
  register_export_writer("do_rtf", {});
  register_export_writer("do_rtf_plain", {});
}

TEST_F(ExportFiles, CardsThroughThePipeline) {
  std::ifstream in(std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/export/small_index.txt");
  std::vector<std::string> cards;
  for (std::string line; std::getline(in, line);) cards.push_back(line);
  // A fixture file that cannot be opened gives no cards; stopping here shows that at once instead
  // of as missing texts later.
  ASSERT_FALSE(cards.empty());
  std::optional<Tree> tree = go(cards, false, false);
  ASSERT_TRUE(tree);
  do_text(*tree);
  do_rtf(*tree);
  do_rtf_plain(*tree);
  const std::string text = read_file(dir / "My Index.txt");
  EXPECT_NE(text.find("apples, 3\n\tcooking, 12\n\t\tbaked, 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Caf\u00e9 society, 41"), std::string::npos) << text;
  const std::vector<std::string> texts = {"apples", "cooking", "baked", "bananas", "Hague", "UNESCO"};
  // The search is case-sensitive, and the styled file is expected to read back as "unesco" where
  // the plain one gives "UNESCO", so the two need separate lists.
  check_rtf(dir / "My Index.rtf", {"apples", "cooking", "baked", "bananas", "Hague", "unesco"});
  check_rtf(dir / "My Index_p.rtf", texts);
}

}  // namespace
}  // namespace corvane::testing
