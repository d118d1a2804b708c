/*
 * Picks a per-user base folder from the environment, or failing that from the password database,
 * appends a name and creates the result.
 */
#include "launcher/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace paths {
namespace {

// The XDG base-directory rules: a relative XDG_DATA_HOME is to be ignored.
std::filesystem::path xdg_data_home() {
  // Unset, empty and relative values all fail this test: "/srv/data" is returned as it stands,
  // "data" falls through to the home folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_dir || !*pw->pw_dir)
      throw std::runtime_error("data_dir: no home folder for the per-user data folder");
    // This points into getpwuid's static storage, so the path is built from it before another
    // lookup can overwrite it.
    home = pw->pw_dir;
  }
  return std::filesystem::path(home) / ".local" / "share";
}

// Missing parents are created too, and an existing folder is no error, so repeated calls work.
std::filesystem::path made(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

std::filesystem::path data_dir() { return made(xdg_data_home() / APP_NAME); }

std::filesystem::path log_dir() { return made(data_dir() / "logs"); }

std::filesystem::path user_data_dir(const std::string& name) { return made(xdg_data_home() / name); }

}  // namespace paths
