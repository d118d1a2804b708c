// What the preview's own files share and nobody else calls.
#pragma once
#include <optional>
#include <string>

namespace corvane::preview_detail {

// A card line with its omitted heading levels filled in from the cards above linestart, through
// the edit pane's interpolate; no value when they cannot be filled in.
std::optional<std::string> complete_card(const std::string& line, const std::string& linestart);
// The edit pane's text of the whole line that holds linestart, without its line break.
std::string line_at(const std::string& linestart);
// "yes" when the Tk window exists.
bool window_exists(const std::optional<std::string>& path);

}  // namespace corvane::preview_detail
