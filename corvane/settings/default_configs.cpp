// The system-wide configuration folder, and the one-time move of an older installation's
// configuration files into it.
#include <filesystem>
#include <fstream>

#include "corvane/settings/file_io.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"

namespace fs = std::filesystem;

namespace corvane {

namespace {

struct Move {
  const char* old_name;  // in appdata/Configs
  const char* new_name;  // in appdata/Configs/default_configs
};

// The configuration comes first: it is the trigger, and the lists follow only once it has moved.
constexpr Move moves[] = {
    {"/lexmora_config.cfg", "/default.cfg"},
    {"/lexmora.abb", "/default.abb"},
    {"/lexmora.fws", "/default.fws"},
    {"/lexmora.n2a", "/default.n2a"},
};

// Left in default_configs when the old configuration was copied but could not be deleted, so
// that later starts do not copy it over default.cfg again (and undo the user's changes).
constexpr const char* moved_marker = "/.lexmora_config_moved";

// Copies the bytes over any file of that name, then deletes the source; throws on failure.
void move_file(const std::string& from, const std::string& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::remove(from);
}

void mark_moved(const std::string& folder) {
  std::ofstream mark(folder + moved_marker, std::ios::binary | std::ios::trunc);
  mark << "lexmora_config.cfg was copied to default.cfg but could not be deleted.\n";
  if (!mark)
    lg::error("update_default_configs: could not record the moved configuration in " + folder);
}

}  // namespace

std::string default_configs_folder() { return appdata + "/Configs/default_configs"; }
std::string default_config_file() { return default_configs_folder() + "/default.cfg"; }

void update_default_configs() {
  const std::string old_folder = appdata + "/Configs";
  const std::string new_folder = default_configs_folder();
  const std::string trigger = old_folder + moves[0].old_name;
  if (!settings_io::is_file(trigger)) return;
  if (settings_io::is_file(new_folder + moved_marker)) return;

  if (!settings_io::is_folder(new_folder)) {
    std::error_code ec;
    fs::create_directory(new_folder, ec);
    if (ec || !settings_io::is_folder(new_folder)) {
      lg::error("update_default_configs: could not create the folder " + new_folder + ": " +
                (ec ? ec.message() : std::string("a file of that name is in the way")));
      return;
    }
  }

  try {
    fs::copy_file(trigger, new_folder + moves[0].new_name, fs::copy_options::overwrite_existing);
    try {
      fs::remove(trigger);
    } catch (...) {
      mark_moved(new_folder);
      throw;
    }
    for (std::size_t i = 1; i < std::size(moves); ++i) {
      const std::string from = old_folder + moves[i].old_name;
      if (settings_io::is_file(from)) move_file(from, new_folder + moves[i].new_name);
    }
  } catch (const std::exception& e) {
    lg::error(std::string("update_default_configs: could not copy configurations to new location: ") +
              e.what());
  }
}

}  // namespace corvane
