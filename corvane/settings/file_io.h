// File helpers shared by the settings folder's own files; not for other folders.
#pragma once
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

// Lines of text, each with its line end turned into "\n" (LF, CR LF and CR all end a line); the
// last line has no "\n" when the text does not end in a line break.
std::vector<std::string> lines_with_ends(std::string_view text);

// A text fit for one log line: control characters shown as \xNN, at most limit bytes kept.
std::string printable(std::string_view s, std::size_t limit = 300);

}  // namespace corvane::settings_io
