// What the preview's own files share and nobody else calls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane::preview_detail {

// A card line with its omitted heading levels filled in from the cards above linestart, through
// the edit pane's interpolate; no value when they cannot be filled in.
std::optional<std::string> complete_card(const std::string& line, const std::string& linestart);
// The edit pane's text of the whole line that holds linestart, without its line break.
std::string line_at(const std::string& linestart);
// "yes" when the Tk window exists.
bool window_exists(const std::optional<std::string>& path);
// The page writers, appending to out: a preview page is megabytes, and one buffer kept from
// render to render is not allocated and faulted in afresh each time.
void append_indented_preview(const std::vector<Entry>& entries, bool by_locator, std::string& out);
void append_runin_preview(const std::vector<Entry>& entries, std::string& out);
void write_preview_page(const std::vector<Entry>& entries, bool by_locator, std::string& page);

}  // namespace corvane::preview_detail
