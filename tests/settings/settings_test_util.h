// Shared by the settings tests: a temporary folder per test and a clean settings state.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace corvane::settings_test {

inline std::string fixture(const std::string& name) {
  return std::string(LEXMORA_SOURCE_DIR) + "/tests/fixtures/settings/" + name;
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Each test gets its own data folder as appdata, defaults in every setting, empty containers,
// no open index, and a fresh capture of the log.
class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("lexmora_settings_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    platform = "linux";
    appdata = dir.string();
    cur_path.reset();
    def_configs();
    set_defaults();
    elide_config.reset();
    md5.clear();
    messages.clear();
    highlights.clear();
    date_tags.clear();
    groups.clear();
    group_ranges.clear();
    highlight_groups.clear();
    file_problems.clear();
    colour_judge = nullptr;
    realpha_map.reset();
    abbrev_map.reset();
    fw_map.reset();
    fw_pat.reset();
    lg::capture(true);
    lg::clear_captured();
  }

  void TearDown() override {
    lg::capture(false);
    platform = "linux";
    cur_path.reset();
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
  }

  std::string path(const std::string& rel) const { return (dir / rel).string(); }
};

}  // namespace corvane::settings_test
