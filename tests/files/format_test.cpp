// The input file format: reading (line ends, encodings, the header line), writing, and the safe
// writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"
#include "tests/files/temp_dir.h"

namespace {

using namespace files_test;

struct ReadCase {
  std::string name;
  std::string bytes;
  std::optional<std::string> pane;  // no value: not an index file
  bool utf8_failed = false;
};

TEST(InputFile, ReadsTheTextAfterTheHeaderLine) {
  const std::vector<ReadCase> cases = {
      {"plain", "!lexmora\na>b#1\nc>d#2\n", "a>b#1\nc>d#2"},
      {"crlf", "!lexmora\r\na>b#1\r\nc>d#2\r\n", "a>b#1\nc>d#2"},
      {"cr only", "!lexmora\ra>b#1\rc>d#2\r", "a>b#1\nc>d#2"},
      {"no last line end", "!lexmora\na>b#1", "a>b#1"},
      {"typed empty last line", "!lexmora\na>b#1\n\n", "a>b#1\n"},
      {"header only", "!lexmora\n", ""},
      {"latin-1 byte", "!lexmora\ncaf\xe9>x#1\n", "caf\xc3\xa9>x#1", true},
      {"utf-8", "!lexmora\ncaf\xc3\xa9>x#1\n", "caf\xc3\xa9>x#1"},
      {"header without line end", "!lexmora", std::nullopt},
      {"header followed by a blank", "!lexmora \na#1\n", std::nullopt},
      {"header in capitals", "!LEXMORA\na#1\n", std::nullopt},
      {"byte-order mark", "\xef\xbb\xbf!lexmora\na#1\n", std::nullopt},
      {"cards without header", "a>b#1\nc>d#2\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir / "book.lmx";
    write_file(path, c.bytes);
    corvane::InputRead r = corvane::read_input_file(path);
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(r.error1.has_value(), c.utf8_failed);
    EXPECT_FALSE(r.error2.has_value());
    EXPECT_EQ(corvane::input_pane_text(*r.text), c.pane);
  }
}

TEST(InputFile, EmptyFileGivesNoTextAndNoFailure) {
  TempDir dir;
  write_file(dir / "empty.lmx", "");
  corvane::InputRead r = corvane::read_input_file(dir / "empty.lmx");
  ASSERT_TRUE(r.text.has_value());
  EXPECT_EQ(*r.text, "");
  EXPECT_FALSE(r.error1 || r.error2);
  EXPECT_EQ(corvane::could_not_open_message("/x/empty.lmx", r), "Could not open /x/empty.lmx.\n");
}

// Both reads fail, alike: the box gives the reason once. The size limit is the program's own
// reason, a sentence of its own without the path that the box names already.
TEST(InputFile, AFileThatNeitherReadTakesGivesItsReasonOnce) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.lmx");
  const std::string big = dir / "big.iso";
  write_file(big, "!lexmora\n");
  std::filesystem::resize_file(big, corvane::file_read_limit + 1);
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {dir / "folder.lmx", "Is a directory: '" + dir / "folder.lmx" + "'"},
      {dir / "missing.lmx", "No such file or directory: '" + dir / "missing.lmx" + "'"},
      {big, "The file is larger than 64 MB."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    corvane::InputRead r = corvane::read_input_file(c.path);
    EXPECT_FALSE(r.text.has_value());
    ASSERT_TRUE(r.error1 && r.error2);
    EXPECT_EQ(corvane::could_not_open_message(c.path, r),
              "Could not open " + c.path + ".\n" + c.reason);
  }
}

TEST(InputFile, WritesTheHeaderAndThePaneTextWithPlatformLineEnds) {
  corvane::platform = "linux";
  EXPECT_EQ(corvane::input_file_text("a>b#1\nc>d#2\n"), "!lexmora\na>b#1\nc>d#2\n");
  EXPECT_EQ(corvane::input_file_text("\n"), "!lexmora\n\n");
  corvane::platform = "win32";
  EXPECT_EQ(corvane::input_file_text("a>b#1\nc>d#2\n"), "!lexmora\r\na>b#1\r\nc>d#2\r\n");
  corvane::platform = "linux";
}

// The pane's text always ends with the widget's own newline; a file written from it and read
// back must give the pane the same text, however often the cycle runs.
TEST(InputFile, OpenSaveCyclesKeepTheFileByteForByte) {
  for (std::string pane : {"a>b#1\nc>d#2", "a>b#1\n", "", "\n\n", "x#1\n\n# note"}) {
    SCOPED_TRACE(pane);
    std::string file = corvane::input_file_text(pane + "\n");
    for (int cycle = 0; cycle < 3; ++cycle) {
      std::optional<std::string> back = corvane::input_pane_text(file);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(*back, pane);
      EXPECT_EQ(corvane::input_file_text(*back + "\n"), file);
    }
  }
}

TEST(SafeWrite, CreatesAndReplacesFilesLeavingNoTemporaryFile) {
  TempDir dir;
  std::string path = dir / "book.lmx";
  EXPECT_FALSE(corvane::write_file_atomic(path, "one\n"));
  EXPECT_EQ(read_file(path), "one\n");
  ::chmod(path.c_str(), 0640);
  EXPECT_FALSE(corvane::write_file_atomic(path, "two\n"));
  EXPECT_EQ(read_file(path), "two\n");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++entries;
  EXPECT_EQ(entries, 1);

  // A name at the system's limit of 255 bytes is replaced too.
  const std::string longest = dir / (std::string(251, 'n') + ".lmx");
  write_file(longest, "old\n");
  EXPECT_FALSE(corvane::write_file_atomic(longest, "new\n"));
  EXPECT_EQ(read_file(longest), "new\n");
}

TEST(SafeWrite, FailureLeavesWhatWasThere) {
  TempDir dir;
  // A folder where the file should go: the rename fails, the folder and its content stay.
  std::string blocked = dir / "book.lmx";
  write_file(std::filesystem::path(blocked) / "inside.txt", "keep");
  std::optional<std::string> err = corvane::write_file_atomic(blocked, "new");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("directory"), std::string::npos) << *err;
  EXPECT_EQ(read_file(std::filesystem::path(blocked) / "inside.txt"), "keep");

  // A folder that does not exist.
  EXPECT_TRUE(corvane::write_file_atomic(dir / "no/such/folder/x.lmx", "x").has_value());

  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) (void)e, ++entries;
  EXPECT_EQ(entries, 1);

  // A link: the file it names gets the new text, the link stays.
  write_file(dir / "real.lmx", "old");
  std::filesystem::create_symlink(dir / "real.lmx", dir / "link.lmx");
  EXPECT_FALSE(corvane::write_file_atomic(dir / "link.lmx", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.lmx"));
  EXPECT_EQ(read_file(dir / "real.lmx"), "new");

  if (running_as_root()) return;  // the super-user writes into read-only folders and files
  write_file(dir / "locked.lmx", "old");
  ::chmod((dir / "locked.lmx").c_str(), 0444);
  EXPECT_TRUE(corvane::write_file_atomic(dir / "locked.lmx", "new").has_value());
  EXPECT_EQ(read_file(dir / "locked.lmx"), "old");

  std::string ro = dir / "ro";
  std::filesystem::create_directory(ro);
  write_file(ro + "/book.lmx", "old");
  ::chmod(ro.c_str(), 0555);
  EXPECT_TRUE(corvane::write_file_atomic(ro + "/book.lmx", "new").has_value());
  EXPECT_EQ(read_file(ro + "/book.lmx"), "old");
}

}  // namespace

namespace {

// Random pane texts of card characters, line ends, Latin and astral characters: written as an
// index file and read back, they give the pane the same text; random bytes never break the
// reader.
TEST(InputFileProperty, RandomTextsSurviveTheRoundTripAndRandomBytesAreSafe) {
  using namespace files_test;
  corvane::platform = "linux";
  const std::vector<std::string> pieces = {"a", ">", "#", "1", " ", "\n", "\n\n", "\r\n", "\r",
                                           "\xc3\xa9", "\xf0\x9f\x98\x80", "!lexmora", "\t", "~"};
  std::mt19937 rng(20251216);
  TempDir dir;
  std::string path = dir / "random.lmx";
  for (int round = 0; round < 300; ++round) {
    std::string pane;
    int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) pane += pieces[rng() % pieces.size()];
    write_file(path, corvane::input_file_text(pane + "\n"));
    corvane::InputRead r = corvane::read_input_file(path);
    ASSERT_TRUE(r.text.has_value());
    EXPECT_FALSE(r.error1.has_value());
    std::optional<std::string> back = corvane::input_pane_text(*r.text);
    ASSERT_TRUE(back.has_value());
    // The reader's universal line ends turn CR LF and CR into LF (a CR at the end of the pane
    // joins the widget's own newline).
    std::string written = pane + "\n", expected;
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] != '\r') expected += written[i];
      else {
        expected += '\n';
        if (i + 1 < written.size() && written[i + 1] == '\n') ++i;
      }
    }
    expected.pop_back();
    EXPECT_EQ(*back, expected);

    std::string bytes;
    int m = static_cast<int>(rng() % 64);
    if (rng() % 2) bytes = "!lexmora\n";
    for (int i = 0; i < m; ++i) bytes += static_cast<char>(rng() % 256);
    write_file(path, bytes);
    corvane::InputRead any = corvane::read_input_file(path);
    ASSERT_TRUE(any.text.has_value());
    EXPECT_TRUE(text::is_valid_utf8(*any.text));
    corvane::input_pane_text(*any.text);
  }
}

}  // namespace

TEST(InputFile, ALatin1ReadingNamesTheFirstLineThatIsNotUtf8) {
  struct Case {
    const char* bytes;
    std::optional<std::size_t> line;
    const char* line_text;
  };
  const Case cases[] = {
      {"!lexmora\ncaf\xc3\xa9#1\ncaf\xe9#2\nna\xefve#3\n", 3, "caf\xc3\xa9#2"},
      {"!lexmora\r\na#1\r\n\xff#2\r\n", 3, "\xc3\xbf#2"},
      {"!lexmora\ra#1\rb\xe9#2", 3, "b\xc3\xa9#2"},
      {"!lexmora\ncaf\xc3\xa9#1\n", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir / "book.lmx";
    write_file(path, c.bytes);
    corvane::InputRead r = corvane::read_input_file(path);
    EXPECT_EQ(r.latin1_line, c.line) << c.bytes;
    EXPECT_EQ(r.latin1_line_text, c.line_text);
    if (!c.line) continue;
    const std::string box = corvane::latin1_fallback_message(path, r);
    EXPECT_NE(box.find(path), std::string::npos) << box;
    EXPECT_NE(box.find("Line " + std::to_string(*c.line) + " "), std::string::npos) << box;
    EXPECT_NE(box.find(c.line_text), std::string::npos) << box;
  }
}

TEST(InputFile, AFifoOrADeviceIsNotRead) {
  TempDir dir;
  const std::string fifo = dir / "x.lmx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir / "zero.lmx";
  std::filesystem::create_symlink("/dev/zero", zero);
  for (const std::string& path : {fifo, zero}) {
    corvane::InputRead r = corvane::read_input_file(path);  // returns at once
    EXPECT_FALSE(r.text.has_value()) << path;
    ASSERT_TRUE(r.error1.has_value());
    EXPECT_NE(r.error1->find("not a regular file"), std::string::npos) << *r.error1;
  }
}
