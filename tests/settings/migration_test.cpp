/*
 * Checks the one-time move of the old configuration files from Configs to its default_configs
 * folder. The presence of lexmora_config.cfg decides whether update_default_configs does anything;
 * that file becomes default.cfg, and the lists beside it follow. Each test lays out files, runs
 * the function, then looks at both folders and at the captured log, which stays empty unless a
 * step fails. Several tests run the function twice, as two program starts would, to show that the
 * second leaves newer files alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using namespace settings_test;

// Adds the folders of the move to the settings fixture, and a way to make deletion fail. Configs
// is created for each test but default_configs is not, so a test can tell whether the function
// made it.
class MigrationTest : public SettingsTest {
 protected:
  fs::path configs, defaults;
  bool immutable = false;

  void SetUp() override {
    SettingsTest::SetUp();
    configs = dir / "Configs";
    defaults = configs / "default_configs";
    fs::create_directories(configs);
  }

  void TearDown() override {
    // Must come before the base teardown, since files in a read-only or immutable folder cannot be
    // removed.
    allow_deletes();
    SettingsTest::TearDown();
  }

  // Makes files in Configs undeletable: by permissions for an ordinary user, by the immutable
  // attribute for root. False when neither works here.
  bool forbid_deletes() {
    // Deleting a file needs write permission on its folder and not on the file, so the mode is
    // changed on Configs. Root ignores that mode, hence a real attempt on a throwaway file.
    fs::path probe = configs / "probe";
    write_file(probe, "x");
    ::chmod(configs.c_str(), 0555);
    std::error_code ec;
    // The probe outlived the attempt, so the permissions are enough. For root it is gone, and the
    // code goes on to the attribute.
    if (!fs::remove(probe, ec) && fs::exists(probe)) return true;
    ::chmod(configs.c_str(), 0755);
    std::string cmd = "chattr +i '" + configs.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    // Set before the last check, so that TearDown clears the attribute even when this function
    // returns false.
    immutable = true;
    // The probe is already deleted, so the proof is turned round: an immutable folder must refuse
    // to have it created again.
    return !fs::exists(probe) && !std::ofstream(probe);
  }

  // TearDown runs this after every test, so it must also work when nothing was forbidden. The
  // attribute goes first, because the mode of an immutable folder cannot be changed.
  void allow_deletes() {
    if (immutable) {
      std::string cmd = "chattr -i '" + configs.string() + "' 2>/dev/null";
      (void)std::system(cmd.c_str());
      immutable = false;
    }
    ::chmod(configs.c_str(), 0755);
  }
};

TEST_F(MigrationTest, NothingHappensWithoutTheOldConfiguration) {
  write_file(configs / "lexmora.abb", "US = United States\n");
  write_file(configs / "lexmora.fws", "of\n");
  write_file(configs / "lexmora.n2a", "St. = Saint\n");
  update_default_configs();
  EXPECT_FALSE(fs::exists(defaults));
  EXPECT_TRUE(fs::exists(configs / "lexmora.abb"));
  EXPECT_TRUE(fs::exists(configs / "lexmora.fws"));
  EXPECT_TRUE(fs::exists(configs / "lexmora.n2a"));
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(MigrationTest, TheOldConfigurationMovesWithItsBytesUnchanged) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL and the text after it. With the CR LF and the E9 byte, which is not
  // valid UTF-8 here, the content survives only if it is moved as bytes and not as text.
  const std::string bytes = "style = runin\r\npreview_font = Caf\xE9\n\x00tail"s;
  write_file(configs / "lexmora_config.cfg", bytes);
  update_default_configs();
  EXPECT_TRUE(fs::is_directory(defaults));
  EXPECT_EQ(read_file(defaults / "default.cfg"), bytes);
  EXPECT_FALSE(fs::exists(configs / "lexmora_config.cfg"));
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(MigrationTest, OnlyTheListsThatExistMove) {
  write_file(configs / "lexmora_config.cfg", "alpha = ww\n");
  write_file(configs / "lexmora.n2a", "St. = Saint\n");
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ww\n");
  EXPECT_EQ(read_file(defaults / "default.n2a"), "St. = Saint\n");
  EXPECT_FALSE(fs::exists(defaults / "default.abb"));
  EXPECT_FALSE(fs::exists(defaults / "default.fws"));
  EXPECT_FALSE(fs::exists(configs / "lexmora.n2a"));
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(MigrationTest, OldFilesReplaceNewOnesOnceAndNeverAgain) {
  write_file(defaults / "default.cfg", "alpha = ll\n");
  write_file(defaults / "default.abb", "old = new\n");
  write_file(configs / "lexmora_config.cfg", "alpha = ww\n");
  write_file(configs / "lexmora.abb", "US = United States\n");
  write_file(configs / "lexmora.fws", "of\n");
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ww\n");
  EXPECT_EQ(read_file(defaults / "default.abb"), "US = United States\n");
  EXPECT_EQ(read_file(defaults / "default.fws"), "of\n");

  // The next start finds nothing to move, even when old-named lists reappear.
  write_file(defaults / "default.cfg", "alpha = ll\n");
  write_file(configs / "lexmora.abb", "later = list\n");
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ll\n");
  EXPECT_EQ(read_file(defaults / "default.abb"), "US = United States\n");
  EXPECT_TRUE(fs::exists(configs / "lexmora.abb"));
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(MigrationTest, AFailedListMoveIsLoggedAndStopsTheRest) {
  write_file(configs / "lexmora_config.cfg", "alpha = ww\n");
  write_file(configs / "lexmora.abb", "US = United States\n");
  write_file(configs / "lexmora.fws", "of\n");
  // Only the first list is blocked. lexmora.fws has nothing in its way and stays behind all the
  // same, because the function stops at the first failure.
  fs::create_directories(defaults / "default.abb");  // a folder where the list should go
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ww\n");
  EXPECT_FALSE(fs::exists(configs / "lexmora_config.cfg"));
  EXPECT_TRUE(fs::exists(configs / "lexmora.abb"));
  EXPECT_TRUE(fs::exists(configs / "lexmora.fws"));
  EXPECT_FALSE(fs::exists(defaults / "default.fws"));
  std::string log = lg::captured();
  EXPECT_TRUE(log.starts_with(
      "ERROR update_default_configs: could not copy configurations to new location: "));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);

  // The lists left behind stay there for good.
  lg::clear_captured();
  // lexmora_config.cfg has already moved, so this run finds no reason to start and does not log
  // the blocked list again.
  update_default_configs();
  EXPECT_TRUE(fs::exists(configs / "lexmora.fws"));
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(MigrationTest, AFileInPlaceOfTheNewFolderIsLogged) {
  write_file(configs / "lexmora_config.cfg", "alpha = ww\n");
  write_file(defaults, "not a folder");
  update_default_configs();
  EXPECT_TRUE(fs::exists(configs / "lexmora_config.cfg"));
  EXPECT_EQ(read_file(defaults), "not a folder");
  EXPECT_TRUE(lg::captured().starts_with("ERROR update_default_configs: "));
}

TEST_F(MigrationTest, AnUndeletableOldConfigurationIsCopiedOnlyOnce) {
  // The folder and the old file must exist before deletes are forbidden, as Configs takes no new
  // entries after that. default_configs itself stays writable, so the copy succeeds and only
  // removing the original fails.
  fs::create_directories(defaults);
  write_file(configs / "lexmora_config.cfg", "alpha = ww\n");
  if (!forbid_deletes()) GTEST_SKIP() << "cannot make a folder's files undeletable here";
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ww\n");
  EXPECT_TRUE(fs::exists(configs / "lexmora_config.cfg"));
  EXPECT_TRUE(lg::captured().starts_with(
      "ERROR update_default_configs: could not copy configurations to new location: "));

  // The user's later settings survive the next start.
  write_file(defaults / "default.cfg", "alpha = ll\n");
  lg::clear_captured();
  // The old file is still in Configs. Copying it again would turn alpha from ll back to ww at
  // every start.
  update_default_configs();
  EXPECT_EQ(read_file(defaults / "default.cfg"), "alpha = ll\n");
  EXPECT_EQ(lg::captured(), "");
}

}  // namespace
}  // namespace corvane
