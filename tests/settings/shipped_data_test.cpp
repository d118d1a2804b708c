#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "corvane/settings/settings.h"
#include "settings_test_util.h"
#include "support/log/log.h"

namespace fs = std::filesystem;

namespace corvane {
namespace {

using namespace settings_test;

// The configuration and word lists that ship in data/Configs/default_configs, copied into a
// test's own data folder.
class ShippedDataTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    fs::path from = fs::path(LEXMORA_SOURCE_DIR) / "data" / "Configs" / "default_configs";
    fs::create_directories(dir / "Configs");
    fs::copy(from, dir / "Configs" / "default_configs", fs::copy_options::recursive);
  }
};

TEST_F(ShippedDataTest, TheShippedConfigurationHoldsTheDefaults) {
  std::vector<std::optional<std::string>> before;
  for (const auto& s : setting_table()) before.push_back(setting_text(s.key));
  read_config(default_config_file());
  for (std::size_t i = 0; i < setting_table().size(); ++i)
    EXPECT_EQ(setting_text(setting_table()[i].key), before[i]) << setting_table()[i].key;
  EXPECT_EQ(messages, "");
  EXPECT_EQ(lg::captured(), "");
}

TEST_F(ShippedDataTest, TheShippedListsReadCleanly) {
  realpha = true;
  read_realphas();
  read_abbrevs();
  read_fws();
  EXPECT_EQ(messages, "");
  EXPECT_EQ(lg::captured(), "");
  ASSERT_TRUE(fw_map.has_value());
  for (const char* w : {"a", "an", "and", "in", "of", "on", "the", "to", "with"})
    EXPECT_NE(fw_map->find(w), nullptr) << w;
  // Each word once, all in lower case, so the pattern's first-letter rule covers capitals.
  std::set<std::string> seen;
  for (const auto& k : fw_map->keys) {
    EXPECT_TRUE(seen.insert(k).second) << k;
    for (char c : k) EXPECT_FALSE(c >= 'A' && c <= 'Z') << k;
  }
}

}  // namespace
}  // namespace corvane
