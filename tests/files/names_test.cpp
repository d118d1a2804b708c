// Names derived from paths: extensions, Save As and template names, window titles, backup names
// and the backups that belong to an index.
#include <gtest/gtest.h>

#include <ctime>

#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "tests/files/temp_dir.h"

namespace {

using namespace files_test;
namespace fs = std::filesystem;

// One row of the path tables below: the path handed to the function and the path it must return.
// The loops also print `chosen`, so a failing row can be told from the others.
struct NameCase {
  std::string chosen, expected;
};

// The ending is compared as a whole and with its case. "Book.LMX" therefore gains a second ending,
// and "x.lmxt" does not pass for a .lmx file.
TEST(Names, SaveAsKeepsTxtAndLmxAndAppendsLmxToAnythingElse) {
  const std::vector<NameCase> cases = {
      {"/b/book", "/b/book.lmx"},           {"/b/book.txt", "/b/book.txt"},
      {"/b/book.lmx", "/b/book.lmx"},       {"/b/Book.LMX", "/b/Book.LMX.lmx"},
      {"/b/notes.doc", "/b/notes.doc.lmx"}, {"/b/x.lmxt", "/b/x.lmxt.lmx"},
  };
  for (const auto& c : cases) EXPECT_EQ(corvane::save_as_path(c.chosen), c.expected) << c.chosen;
}

// Unlike Save As, the ending is swapped, so "book.txt" gives "book.lmx". Only the part after the
// last dot goes, which keeps "my.notes" whole. A name that is nothing but ".lmx" counts as having
// no extension and gets one appended.
TEST(Names, NewIndexFromTemplateReplacesTheLastExtension) {
  const std::vector<NameCase> cases = {
      {"/b/book", "/b/book.lmx"},         {"/b/book.txt", "/b/book.lmx"},
      {"/b/Book.LMX", "/b/Book.lmx"},     {"/b/notes.doc", "/b/notes.lmx"},
      {"/b/my.notes.lmx", "/b/my.notes.lmx"}, {"/b/.lmx", "/b/.lmx.lmx"},
  };
  for (const auto& c : cases) EXPECT_EQ(corvane::new_index_path(c.chosen), c.expected) << c.chosen;
}

TEST(Names, TemplatesAlwaysEndInLmxt) {
  const std::vector<NameCase> cases = {
      {"/t/novel.txt", "/t/novel.lmxt"},
      {"/t/novel", "/t/novel.lmxt"},
      {"/t/my.settings.old", "/t/my.settings.lmxt"},
      {"/t/novel.lmxt", "/t/novel.lmxt"},
  };
  for (const auto& c : cases) EXPECT_EQ(corvane::template_path(c.chosen), c.expected) << c.chosen;
}

TEST(Names, ExtensionsBaseNamesAndFolders) {
  struct Case {
    std::string path, file, folder, base;
  };
  // Dots at the start of a name don't begin an extension, even two in a row: "..hidden" is its own
  // base, where std::filesystem's stem() would give ".". The folder comes without a closing slash
  // except for the root, and is empty when the path has no slash.
  const std::vector<Case> cases = {
      {"/books/garden.lmx", "garden.lmx", "/books", "garden"},
      {"/books/my.book.lmx", "my.book.lmx", "/books", "my.book"},
      {"/books/.lmx", ".lmx", "/books", ".lmx"},
      {"/books/..hidden", "..hidden", "/books", "..hidden"},
      {"/books/noext", "noext", "/books", "noext"},
      {"/garden.lmx", "garden.lmx", "/", "garden"},
      {"garden.lmx", "garden.lmx", "", "garden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(corvane::file_name_of(c.path), c.file);
    EXPECT_EQ(corvane::folder_of(c.path), c.folder);
    EXPECT_EQ(corvane::base_of(c.path), c.base);
  }
}

TEST(Names, WindowTitleShowsThePathWithBackslashesOnWindows) {
  // The platform is a global that the title depends on, so it is set before each group of checks
  // and left at "linux" for the tests that follow.
  corvane::platform = "linux";
  EXPECT_EQ(corvane::window_title(std::string("D:/books/garden.lmx")),
            "Lexmora 2.1 - D:/books/garden.lmx");
  EXPECT_EQ(corvane::window_title(std::nullopt), "Lexmora 2.1 - Untitled");
  EXPECT_EQ(corvane::window_title(std::string()), "Lexmora 2.1 - Untitled");
  corvane::platform = "win32";
  EXPECT_EQ(corvane::window_title(std::string("D:/books/garden.lmx")),
            "Lexmora 2.1 - D:\\books\\garden.lmx");
  corvane::platform = "linux";
}

// Builds a time from calendar fields in the machine's own zone, so the stamps expected below hold
// in whichever zone the tests run. Months are passed as 1 to 12 and years in full; std::tm wants
// them from 0 and from 1900.
std::time_t local_time(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether daylight saving applies; 0 would claim standard
  // time and could shift the hour in summer.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(BackupNames, FolderBaseStampAndExtension) {
  const std::time_t when = local_time(2025, 3, 8, 10, 0, 0);
  struct Case {
    std::string folder;
    std::optional<std::string> index;
    std::string expected;
  };
  // An absent and an empty index both become "untitled". When the index is itself a backup, its
  // old stamp stays as part of the base and a second one follows.
  const std::vector<Case> cases = {
      {"/data/Backups/", "/books/garden.lmx", "/data/Backups/garden___2025-03-08_10h00m00s.bak"},
      {"/data/Backups/", std::nullopt, "/data/Backups/untitled___2025-03-08_10h00m00s.bak"},
      {"/data/Backups/", "", "/data/Backups/untitled___2025-03-08_10h00m00s.bak"},
      {"/data/Backups/", "/data/Backups/garden___2025-03-07_09h05m03s.bak",
       "/data/Backups/garden___2025-03-07_09h05m03s___2025-03-08_10h00m00s.bak"},
      {"/data/Backups/", "/b/my___book.lmx", "/data/Backups/my___book___2025-03-08_10h00m00s.bak"},
      {"/data/Backups/", "/b/my.book.lmx", "/data/Backups/my.book___2025-03-08_10h00m00s.bak"},
      // A folder set without its closing "/" still holds the backups.
      {"/data/Backups", "/books/garden.lmx", "/data/Backups/garden___2025-03-08_10h00m00s.bak"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(corvane::backup_file_name(c.folder, c.index, when), c.expected);
  // Single digits are padded, so 9:05:03 reads 09h05m03s.
  EXPECT_EQ(corvane::backup_stamp(local_time(2025, 3, 7, 9, 5, 3)), "2025-03-07_09h05m03s");
}

// Each test gets a new fixture, and so an empty folder of its own. File times are set as offsets
// from `base_time`, which stands for the index's own time, because files created moments apart
// would not differ reliably.
class BackupFolder : public ::testing::Test {
 protected:
  TempDir dir;
  fs::file_time_type base_time = fs::file_time_type::clock::now() - std::chrono::hours(24);

  std::string make(const std::string& name, int seconds_later, bool folder = false) {
    fs::path p = dir.path / name;
    if (folder) fs::create_directory(p);
    else write_file(p, "!lexmora\n");
    // Has to come after the file is written, since writing sets the time to now.
    fs::last_write_time(p, base_time + std::chrono::seconds(seconds_later));
    return p.string();
  }
  std::string folder() const { return dir.path.string() + "/"; }
};

// The "bookshelf" and "Book" files are the newest of all, at 30 and 40 seconds, so a match by bare
// prefix or one that ignores case would return the wrong file.
TEST_F(BackupFolder, OffersTheNewestBackupThatIsNewerThanTheIndex) {
  make("book___2025-03-07_09h05m03s.bak", 10);
  std::string newest = make("book___2025-03-08_10h00m00s.bak", 20);
  make("bookshelf___2025-03-09_08h00m00s.bak", 30);
  make("Book___2025-03-09_08h00m00s.bak", 40);
  EXPECT_EQ(corvane::newest_backup(folder(), "book", base_time), newest);
  // Exactly as old as the index: not newer.
  EXPECT_EQ(corvane::newest_backup(folder(), "book", base_time + std::chrono::seconds(20)), "");
  // The folder set without "/" finds the same.
  EXPECT_EQ(corvane::newest_backup(dir.path.string(), "book", base_time), newest);
}

// Read as a regular expression, "my (2)" would match the newer "my 2" file and "my.book" would
// match "myXbook". A folder that doesn't exist yields an empty string.
TEST_F(BackupFolder, MatchesSpecialCharactersOfTheBaseLiterally) {
  std::string mine = make("my (2)___2025-03-08_10h00m00s.bak", 5);
  make("my 2___2025-03-09_10h00m00s.bak", 9);
  make("myXbook___2025-03-09_10h00m00s.bak", 9);
  EXPECT_EQ(corvane::newest_backup(folder(), "my (2)", base_time), mine);
  EXPECT_EQ(corvane::newest_backup(folder(), "my.book", base_time), "");
  EXPECT_EQ(corvane::newest_backup(folder() + "missing/", "book", base_time), "");
}

TEST_F(BackupFolder, SelectsTheBackupsOfAnIndexAndAllBackups) {
  make("garden___2025-03-07_09h05m03s.bak", 1);
  make("garden___2025-03-08_10h00m00s.bak", 2);
  make("gardening___2025-03-08_10h00m00s.bak", 3);
  make("rosegarden___2025-03-08_10h00m00s.bak", 4);
  make("garden.bak", 5);
  // A directory whose name fits the pattern, to show that only files are listed.
  make("garden___old.bak", 6, true);
  // Whatever stands between "garden___" and ".bak" is accepted, so this one counts as a backup of
  // "garden" too.
  make("garden___draft___2025-03-09_10h00m00s.bak", 7);
  make("__untitled.bak", 8);
  make(".bak", 9);
  make("x.BAK", 10);
  make("x.bak.old", 11);
  make("folder.bak", 12, true);

  // Directory order is unspecified, so both lists are sorted before they are compared.
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(corvane::backups_of_index(folder(), "garden")),
            (std::vector<std::string>{"garden___2025-03-07_09h05m03s.bak",
                                      "garden___2025-03-08_10h00m00s.bak",
                                      "garden___draft___2025-03-09_10h00m00s.bak"}));
  // These are bare names, whereas newest_backup returns a full path. A lone ".bak", an upper-case
  // ".BAK" and a name that merely contains ".bak" are left out.
  EXPECT_EQ(sorted(corvane::all_backups(folder())),
            (std::vector<std::string>{"__untitled.bak", "garden.bak",
                                      "garden___2025-03-07_09h05m03s.bak",
                                      "garden___2025-03-08_10h00m00s.bak",
                                      "garden___draft___2025-03-09_10h00m00s.bak",
                                      "gardening___2025-03-08_10h00m00s.bak",
                                      "rosegarden___2025-03-08_10h00m00s.bak"}));
  EXPECT_TRUE(corvane::all_backups(folder() + "missing").empty());
}

TEST(Autosave, IntervalReadsAsWholeMinutesOrOff) {
  struct Case {
    std::string value;
    long minutes;
  };
  // Anything but a plain whole number turns autosave off: "1.5" gives 0, not 1, and so does "-5".
  const std::vector<Case> cases = {{"0", 0},  {"60", 60}, {"1", 1},   {"00", 0},
                                   {"-5", 0}, {"1.5", 0}, {"abc", 0}, {"", 0}};
  std::string saved = corvane::autosave_int;
  for (const auto& c : cases) {
    corvane::autosave_int = c.value;
    EXPECT_EQ(corvane::autosave_minutes(), c.minutes) << c.value;
  }
  // Puts the shared setting back for later tests. The checks use EXPECT, which carries on after a
  // failure, so this line is still reached.
  corvane::autosave_int = saved;
}

}  // namespace
