// File helpers shared by the settings folder's own files; not for other folders.
#pragma once
#include "corvane/settings/settings.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::settings_io {

// The whole file as bytes, or absent with a description of the failure in *error.
std::optional<std::string> read_bytes(const std::string& path, std::string* error);

// True when path names an existing file (or folder); false for an empty path or one with a NUL.
bool is_file(const std::string& path);
bool is_folder(const std::string& path);

// lines_with_ends, which other folders use too, is declared in settings.h.

// A text fit for one log line: control characters shown as \xNN, at most limit bytes kept.
std::string printable(std::string_view s, std::size_t limit = 300);

}  // namespace corvane::settings_io
