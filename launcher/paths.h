// The per-user data folder of the application and the log folder inside it. Both are worked out
// afresh on every call and exist when the call returns; a folder that cannot be created throws
// std::filesystem::filesystem_error to the caller.
#pragma once
#include <filesystem>
#include <string>

namespace paths {

// The only input of the folder rules.
inline constexpr const char* APP_NAME = "Varnholt";

// $XDG_DATA_HOME/Varnholt, or ~/.local/share/Varnholt when XDG_DATA_HOME is unset or not absolute.
std::filesystem::path data_dir();
// data_dir() / "logs".
std::filesystem::path log_dir();
// The per-user data folder of an application of that name under the same XDG rules
// ($XDG_DATA_HOME/<name>, or ~/.local/share/<name>), made when missing.
std::filesystem::path user_data_dir(const std::string& name);

}  // namespace paths
