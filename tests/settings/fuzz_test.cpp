/*
 * Feeds generated files to the configuration reader and the word-list readers and checks what must
 * hold whatever the bytes were. random_file strings together known keys, separators and stray
 * bytes, so many lines come close to valid ones. After each configuration file, every setting is
 * read as text and set again, and must come back the same; after each set of lists, the maps must
 * be absent or hold something. Settings are not reset between rounds, so a bad value can also come
 * from several files together.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"
#include "support/text/text.h"

namespace corvane {
namespace {

using namespace settings_test;

// Random files made of pieces of real lines and of stray bytes: whatever the reader makes of
// them, every setting must still hold a value of its kind.
std::string random_file(std::mt19937& rng, const std::vector<std::string>& keys) {
  const std::vector<std::string> pieces = {
      "=", " = ", "  ", "\t", "#", "\n", "\r\n", "\r", "yes", "no", "YES", "12", "-1", "0.5",
      "ll", "ww", "multi", "other", ";", "/", ",", "\u2013", "\xE9", "\xFF", std::string(1, '\0'),
      "^", "highlight3", "created20260101", "group_name", "group_range", "group_highlights",
      "1.0 2.0", "1.0 2.0 red", "a b c d", "/tmp", "/no/such", "\xEF\xBB\xBF"};
  std::string out;
  int lines = std::uniform_int_distribution<int>(0, 40)(rng);
  for (int i = 0; i < lines; ++i) {
    int parts = std::uniform_int_distribution<int>(0, 6)(rng);
    // Two lines in three start with a real key, so that the reader gets past the key and has to
    // judge the value.
    if (std::uniform_int_distribution<int>(0, 2)(rng) > 0)
      out += keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng)];
    for (int p = 0; p < parts; ++p)
      out += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
    out += "\n";
  }
  return out;
}

// The test is a round trip: the current text must be accepted by set_setting and read back equal.
// Having no text at all is allowed for file and yes_no settings only.
bool holds_its_kind(const SettingInfo& s) {
  auto now = setting_text(s.key);
  if (!now) return s.kind == SettingKind::file || s.kind == SettingKind::yes_no;
  // The defaults of the one-character keys are empty, which a file could not set.
  if (s.kind == SettingKind::one_char && now->empty()) return true;
  // The built-in backup folder is accepted before the round trip is tried.
  if (s.key == "bak_folder" && *now == appdata + "/Backups/") return true;
  bool ok = set_setting(s.key, *now);
  return ok && setting_text(s.key) == now;
}

TEST_F(SettingsTest, AnyFileLeavesEverySettingOfItsKind) {
  std::vector<std::string> keys;
  for (const auto& s : setting_table()) keys.emplace_back(s.key);
  keys.push_back("unknown");
  // A fixed seed gives the same sequence again, so the round named in a failure can be repeated.
  std::mt19937 rng(20261216);
  for (int round = 0; round < 300; ++round) {
    // Rounds 0, 3, 6 and so on run as Windows, 100 of the 300.
    platform = round % 3 == 0 ? "win32" : "linux";
    std::string bytes = random_file(rng, keys);
    write_file(dir / "random.cfg", bytes);
    read_config(path("random.cfg"));
    for (const auto& s : setting_table()) {
      if (platform == "win32" && s.kind == SettingKind::file) continue;  // held with "\"
      EXPECT_TRUE(holds_its_kind(s)) << s.key << " after round " << round;
    }
    EXPECT_FALSE(input_range_sep.empty());
    // One character may be several bytes: the en dash among the pieces takes three in UTF-8.
    EXPECT_EQ(text::length(input_range_sep), 1u);
  }
}

TEST_F(SettingsTest, AnyListFileGivesAbsentOrNonEmptyMaps) {
  std::vector<std::string> keys = {"of", "the", "US", "St.", " = ", "# x", "=", "a=b=c"};
  std::mt19937 rng(1216);
  auto folder = dir / "Configs" / "default_configs";
  realpha = true;
  for (int round = 0; round < 200; ++round) {
    for (auto ext : {"abb", "n2a", "fws"})
      write_file(folder / (std::string("default.") + ext), random_file(rng, keys));
    // Emptied each round, so that the complaints of 200 rounds do not pile up.
    messages.clear();
    read_realphas();
    read_abbrevs();
    read_fws();
    // A list without a usable entry must leave its map absent; callers can then take a present map
    // as non-empty.
    for (const auto* map : {&realpha_map, &abbrev_map, &fw_map}) {
      if (*map) {
        EXPECT_FALSE((*map)->empty());
      }
    }
    if (fw_map) {
      for (const auto& k : fw_map->keys) EXPECT_FALSE(k.empty());
    }
  }
}

}  // namespace
}  // namespace corvane
