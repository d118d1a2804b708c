// Helpers shared by the highlight files.
#pragma once
#include <string>
#include <vector>

#include "corvane/highlights/highlights.h"

namespace corvane::highlights_detail {

// The edit pane's tag names, lowest priority first.
std::vector<std::string> pane_tags();
void info_box(const std::string& title, const std::string& message);
// Frees the Windows palettes that were replaced (after idle).
void drop_retired_pickers();

}  // namespace corvane::highlights_detail
