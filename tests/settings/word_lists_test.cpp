/*
 * Checks how the abbreviation, realphabetization and function-word lists are read into the global
 * maps. Each test writes or copies list files under a temporary folder, sets cur_path to choose
 * the open index (or leaves it unset for none), calls the readers and compares the maps. Problems
 * with the lists show up in two further globals, messages for the user and the captured log, so
 * many tests check those as well. The last tests cover the naming rules and copy_config, which
 * decide where an index's own lists live.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using namespace settings_test;

// Flat copy of one map entry, so that a whole list, its order and the origin of each entry can be
// compared in a single EXPECT_EQ.
struct Item {
  std::string key, text;
  bool local;
  bool operator==(const Item&) const = default;
};

// Walks keys rather than the records, so the result has the map's own order. An absent map and an
// empty one both give an empty vector; tests that care about the difference check has_value()
// themselves. The result of find is used unchecked, which relies on every name in keys having a
// record.
std::vector<Item> items(const std::optional<WordMap>& map) {
  std::vector<Item> out;
  if (!map) return out;
  for (const auto& k : map->keys) {
    const WordRecord* r = map->find(k);
    out.push_back({k, r->text, r->local});
  }
  return out;
}

// Lets gtest print readable entries when a comparison fails, for example {NY = New York City
// local}.
std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "{" << i.key << " = " << i.text << (i.local ? " local" : "") << "}";
}

// Stands in for the model's pattern builder: it records what it saw.
int builder_calls = 0;
// Reads fw_map without a check, so it may only be called once the map is filled. Each key is
// followed by a bar, the last one too: keys "of" and "in" give "of|in|".
void fake_builder() {
  ++builder_calls;
  std::string p;
  for (const auto& k : fw_map->keys) p += k + "|";
  fw_pat = p;
}

// Lays out the two places lists come from: the shared defaults under the data folder, and the
// folder next to the index file. Tests pick what to install in each.
class WordListTest : public SettingsTest {
 protected:
  fs::path defaults, books, own;

  // The base SetUp has to run first because it creates dir and clears the maps. The folder own is
  // deliberately not created, so a test can tell from its existence whether the code under test
  // made it.
  void SetUp() override {
    SettingsTest::SetUp();
    defaults = dir / "Configs" / "default_configs";
    books = dir / "books";
    own = books / "atlas_configs";
    fs::create_directories(defaults);
    fs::create_directories(books);
    builder_calls = 0;
    fw_pat_builder = &fake_builder;
  }
  // The builder pointer is global and would otherwise still point to the fake in later tests of
  // the same program.
  void TearDown() override {
    fw_pat_builder = nullptr;
    SettingsTest::TearDown();
  }

  // copy_file fails if the target exists, so this can run only once per test and must come before
  // a test overwrites one of the files.
  void install_defaults() {
    for (auto ext : {"abb", "n2a", "fws"})
      fs::copy_file(fixture(std::string("lists/default.") + ext),
                    defaults / (std::string("default.") + ext));
  }
  void install_own(const fs::path& folder) {
    fs::create_directories(folder);
    for (auto ext : {"abb", "n2a", "fws"})
      fs::copy_file(fixture(std::string("lists/atlas.") + ext), folder / (std::string("atlas.") + ext));
  }
  // Only the path matters here; no atlas.lmx is ever written.
  void open_atlas() { cur_path = (books / "atlas.lmx").string(); }
  // The order fixes the order of the texts in messages: realphabetizations, then abbreviations,
  // then function words.
  void read_all() {
    read_realphas();
    read_abbrevs();
    read_fws();
  }
  std::string def(const std::string& ext) const { return (defaults / ("default." + ext)).string(); }
};

// The atlas lists are installed but no index is open, so none of their entries may appear and no
// entry is marked local.
TEST_F(WordListTest, UntitledIndexReadsOnlyTheDefaultLists) {
  install_defaults();
  install_own(own);
  realpha = true;
  read_all();
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"US", "United States", false},
                                                  {"UK", "United Kingdom", false},
                                                  {"NY", "New York", false},
                                                  {"", "empty key", false},
                                                  {"empty value", "", false}}));
  EXPECT_EQ(items(realpha_map), (std::vector<Item>{{"St.", "Saint", false},
                                                   {"New York", "York, New", false},
                                                   {"Mt", "Mount", false}}));
  // In a function-word list "#" after blanks and "=" are plain text; 'the' and 'The' differ.
  EXPECT_EQ(items(fw_map), (std::vector<Item>{{"of", "", false},
                                              {"the", "", false},
                                              {"The", "", false},
                                              {"# note", "", false},
                                              {"a = b", "", false},
                                              {"in", "", false}}));
  EXPECT_EQ(builder_calls, 1);
  EXPECT_EQ(fw_pat, "of|the|The|# note|a = b|in|");
  // The line break inside the quotes belongs to the rejected line. Nothing follows "skipping ...",
  // so the reports run straight on from one another.
  EXPECT_EQ(messages,
            "Invalid realphabetization entry \"bad line\n\" in " + def("n2a") + " - skipping ..."
            "Invalid abbreviation entry \"  # note\n\" in " + def("abb") + " - skipping ..."
            "Invalid abbreviation entry \"a = b = c\n\" in " + def("abb") + " - skipping ..."
            "Invalid abbreviation entry \"no equals\n\" in " + def("abb") + " - skipping ...");
  // Re-alphabetizations and abbreviations log their invalid lines.
  std::string log = lg::captured();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8);  // four entries, each with its line break
  EXPECT_TRUE(log.starts_with("ERROR Invalid realphabetization entry \"bad line\n\" in "));
  EXPECT_NE(log.find("ERROR Invalid abbreviation entry \"  # note\n\" in "), std::string::npos);
}

// The defaults are read first and the index's list is laid over them. NY is in both, so it stays
// third but takes the new text and turns local; EU is only in the index's list and goes to the
// end.
TEST_F(WordListTest, TheIndexsOwnListWinsAndKeepsTheKeysPlace) {
  install_defaults();
  install_own(own);
  open_atlas();
  realpha = true;
  read_all();
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"US", "United States", false},
                                                  {"UK", "United Kingdom", false},
                                                  {"NY", "New York City", true},
                                                  {"", "empty key", false},
                                                  {"empty value", "", false},
                                                  {"EU", "Europe", true}}));
  EXPECT_EQ(items(realpha_map), (std::vector<Item>{{"St.", "Saint", false},
                                                   {"New York", "York, New", false},
                                                   {"Mt", "Mountain", true},
                                                   {"The", "the", true},
                                                   {"the", "The", true}}));
  EXPECT_EQ(items(fw_map), (std::vector<Item>{{"of", "", true},
                                              {"the", "", false},
                                              {"The", "", false},
                                              {"# note", "", false},
                                              {"a = b", "", false},
                                              {"in", "", false},
                                              {"on", "", true}}));

  // Another index with no lists of its own keeps nothing of the first one's.
  cur_path = (books / "other.lmx").string();
  // The maps are still full from the first index, so this shows that each read starts afresh
  // instead of adding to what is there.
  read_all();
  EXPECT_EQ(abbrev_map->find("EU"), nullptr);
  EXPECT_EQ(realpha_map->find("The"), nullptr);
  EXPECT_EQ(fw_map->find("on"), nullptr);
  EXPECT_FALSE(fs::exists(books / "other_configs"));
}

TEST_F(WordListTest, RealphabetizationOffLeavesTheMapAbsentAndReadsNothing) {
  install_defaults();
  fs::create_directories(dir / "Configs");
  write_file(dir / "Configs" / "atlas.n2a", "x = y\n");
  open_atlas();
  // Starts from a present map, so the check below proves that the reader clears it rather than
  // just leaving it alone.
  realpha_map = WordMap{};
  realpha = false;
  read_realphas();
  EXPECT_FALSE(realpha_map.has_value());
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(fs::exists(own));  // the legacy list was not copied either
}

// Remarks, empty lines and lines of blanks are no entries and raise no complaint. A map without
// entries ends up absent, not present and empty.
TEST_F(WordListTest, ListsWithoutEntriesLeaveTheMapsAbsent) {
  for (auto ext : {"abb", "n2a", "fws"})
    write_file(defaults / (std::string("default.") + ext), "# only a remark\n\n   \n");
  // Switched on so that the absent realpha_map is due to the empty lists and not to the setting.
  realpha = true;
  // Left-over values that the readers have to clear even though they find nothing to put in their
  // place.
  fw_pat = "stale";
  abbrev_map = WordMap{};
  read_all();
  EXPECT_FALSE(abbrev_map.has_value());
  EXPECT_FALSE(realpha_map.has_value());
  EXPECT_FALSE(fw_map.has_value());
  EXPECT_FALSE(fw_pat.has_value());
  EXPECT_EQ(builder_calls, 0);
  EXPECT_EQ(messages, "");

  // No list files at all: the same.
  fs::remove_all(defaults);
  read_all();
  EXPECT_FALSE(abbrev_map.has_value());
  EXPECT_FALSE(fw_pat.has_value());
  EXPECT_EQ(lg::captured(), "");
}

// Lists lying directly in Configs under the index's name are copied to the index's folder and then
// count as its own, hence local.
TEST_F(WordListTest, LegacyListsMoveIntoTheIndexFolderOnFirstRead) {
  fs::create_directories(dir / "Configs");
  write_file(dir / "Configs" / "atlas.abb", "US = United States\n");
  write_file(dir / "Configs" / "atlas.fws", "of\n");
  open_atlas();
  read_abbrevs();
  read_fws();
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"US", "United States", true}}));
  EXPECT_EQ(items(fw_map), (std::vector<Item>{{"of", "", true}}));
  EXPECT_EQ(read_file(own / "atlas.abb"), "US = United States\n");
  EXPECT_EQ(read_file(own / "atlas.fws"), "of\n");
  EXPECT_TRUE(fs::exists(dir / "Configs" / "atlas.abb"));  // legacy files are never removed

  // Later reads take the copy.
  write_file(dir / "Configs" / "atlas.abb", "US = Uncle Sam\n");
  read_abbrevs();
  EXPECT_EQ(abbrev_map->find("US")->text, "United States");
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(WordListTest, LegacyListIsReadEvenWhenItCannotBeCopied) {
  fs::create_directories(dir / "Configs");
  write_file(dir / "Configs" / "atlas.abb", "US = United States\n");
  // A plain file with the folder's name makes creating the folder fail. The list is then read from
  // its old place, and the failure goes to the log at debug level only, not to the user.
  write_file(own, "a file where the folder should be");
  open_atlas();
  read_abbrevs();
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"US", "United States", true}}));
  std::string log = lg::captured();
  EXPECT_TRUE(log.starts_with("DEBUG copy_config: could not create the new configuration file " +
                              own.string() + "/atlas.abb: "))
      << log;
  EXPECT_EQ(messages, "");
}

TEST_F(WordListTest, NoLegacyListCreatesNoFolder) {
  install_defaults();
  open_atlas();
  read_all();
  EXPECT_FALSE(fs::exists(own));
}

// Each default list gets bytes that are not valid UTF-8. One bad line discards the whole file, so
// even "ok = fine", which stands before it, is missing from the result.
TEST_F(WordListTest, UnreadableFilesAreSkippedWholeAndReported) {
  install_defaults();
  install_own(own);
  const std::string bad = "ok = fine\nbroken = caf\xE9\n";
  write_file(defaults / "default.abb", bad);
  write_file(defaults / "default.fws", "of\n\xFF\n");
  write_file(defaults / "default.n2a", "\xC3(\n");
  open_atlas();
  realpha = true;
  read_all();
  // The other list of each pair is still read.
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"NY", "New York City", true},
                                                  {"EU", "Europe", true}}));
  // Here "of" comes after "on", the order of the index's own list, because no default entry holds
  // an earlier place for it.
  EXPECT_EQ(items(fw_map), (std::vector<Item>{{"on", "", true}, {"of", "", true}}));
  EXPECT_EQ(realpha_map->size(), 3u);
  EXPECT_EQ(messages,
            "Found realphabetization file " + def("n2a") + " but could not open it - skipping ...\n"
            "Found abbreviations file " + def("abb") + " but could not open it - skipping ...\n"
            "Found function words file " + def("fws") + " but could not open it - skipping ...\n");
  std::string log = lg::captured();
  EXPECT_NE(log.find("ERROR read_realphas: could not open file: "), std::string::npos);
  EXPECT_NE(log.find("ERROR read_abbrevs: Found abbreviations file " + def("abb") +
                     " but could not open it - skipping: "),
            std::string::npos);
  EXPECT_NE(log.find("ERROR read_fws: Found function words file " + def("fws") +
                     " but could not open it. "),
            std::string::npos);
}

// The mark is not stripped, so the first line no longer starts with "#". As an abbreviation it is
// an entry without "=" and is rejected; as a function word it becomes part of the key.
TEST_F(WordListTest, AByteOrderMarkBelongsToTheFirstLine) {
  write_file(defaults / "default.abb", "\xEF\xBB\xBF# remark\nk = v\n");
  write_file(defaults / "default.fws", "\xEF\xBB\xBFof\nin\n");
  read_abbrevs();
  read_fws();
  EXPECT_EQ(items(abbrev_map), (std::vector<Item>{{"k", "v", false}}));
  EXPECT_EQ(messages, "Invalid abbreviation entry \"\xEF\xBB\xBF# remark\n\" in " + def("abb") +
                          " - skipping ...");
  EXPECT_EQ(fw_map->keys, (std::vector<std::string>{"\xEF\xBB\xBFof", "in"}));
}

// The abbreviation text mixes all the line ends and gives five lines: three entries and two
// rejected ones. The rejected lines are reported with "\n" whichever line end they had. The last
// line counts without one, and "b=2" shows that blanks around "=" are optional.
TEST_F(WordListTest, EveryLineEndCountsAndShowsAsOneLineBreak) {
  write_file(defaults / "default.abb", "a = 1\r\nbad\r\nb=2\rworse\rc = 3");
  write_file(defaults / "default.fws", "of\r\nthe\rin");
  read_abbrevs();
  read_fws();
  EXPECT_EQ(abbrev_map->keys, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(abbrev_map->find("c")->text, "3");
  EXPECT_EQ(messages, "Invalid abbreviation entry \"bad\n\" in " + def("abb") + " - skipping ..." +
                          "Invalid abbreviation entry \"worse\n\" in " + def("abb") +
                          " - skipping ...");
  EXPECT_EQ(fw_map->keys, (std::vector<std::string>{"of", "the", "in"}));
}

TEST_F(WordListTest, AnInvalidLastLineHasNoLineBreakOfItsOwn) {
  write_file(defaults / "default.abb", "abc\nxyz");
  read_abbrevs();
  EXPECT_EQ(messages, "Invalid abbreviation entry \"abc\n\" in " + def("abb") + " - skipping ..." +
                          "Invalid abbreviation entry \"xyz\" in " + def("abb") + " - skipping ...");
  EXPECT_FALSE(abbrev_map.has_value());
}

// With no builder set the words are still read, but the old pattern must go, since it would not
// match the new map.
TEST_F(WordListTest, WithoutABuilderTheFunctionWordPatternStaysAbsent) {
  fw_pat_builder = nullptr;
  write_file(defaults / "default.fws", "of\n");
  fw_pat = "stale";
  read_fws();
  EXPECT_TRUE(fw_map.has_value());
  EXPECT_FALSE(fw_pat.has_value());
}

// Only the last extension is cut, so atlas.final.lmx gives atlas.final. A leading dot starts a
// name, not an extension, and dots in folder names do not count. The folder text ends in a slash.
TEST_F(WordListTest, IndexNamesComeFromTheLastExtension) {
  struct Case {
    std::string cur, base, folder;
  };
  const std::vector<Case> cases = {
      {"/b/atlas.lmx", "atlas", "/b/atlas_configs/"},
      {"/b/atlas.final.lmx", "atlas.final", "/b/atlas.final_configs/"},
      {"/b/atlas", "atlas", "/b/atlas_configs/"},
      {"/b.d/.hidden", ".hidden", "/b.d/.hidden_configs/"},
  };
  for (const auto& c : cases) {
    cur_path = c.cur;
    EXPECT_EQ(index_base_name(), c.base) << c.cur;
    EXPECT_EQ(index_config_folder(), c.folder) << c.cur;
  }
  cur_path.reset();
  EXPECT_FALSE(index_base_name().has_value());
  EXPECT_FALSE(index_config_folder().has_value());
}

// The refused calls come first because they are checked by the folder still being absent; the
// first successful copy creates it.
TEST_F(WordListTest, CopyConfigCopiesOnlyKnownTypesForAnOpenIndex) {
  fs::create_directories(dir / "Configs");
  write_file(dir / "Configs" / "atlas.cfg", "alpha = ww\n");
  write_file(dir / "Configs" / "atlas.txt", "x\n");
  copy_config("atlas", "cfg");  // no index open
  EXPECT_FALSE(fs::exists(own));
  open_atlas();
  copy_config("atlas", "txt");
  EXPECT_FALSE(fs::exists(own));
  copy_config("atlas", "abb");  // no legacy list
  EXPECT_FALSE(fs::exists(own));
  copy_config("atlas", "cfg");
  EXPECT_EQ(read_file(own / "atlas.cfg"), "alpha = ww\n");
  // An existing target is replaced.
  write_file(dir / "Configs" / "atlas.cfg", "alpha = ll\n");
  copy_config("atlas", "cfg");
  EXPECT_EQ(read_file(own / "atlas.cfg"), "alpha = ll\n");
  EXPECT_EQ(lg::captured(), "");
}

}  // namespace
}  // namespace corvane
