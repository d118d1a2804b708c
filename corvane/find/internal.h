// Helpers shared by the files of this folder only.
#pragma once
#include <functional>
#include <string>

#include "corvane/find/find.h"

namespace corvane::find_detail {

// Whether a window was passed and still exists.
bool dlog_given(const opt_str& dlog);
// Runs fn (a message box) with the Find & Replace window taken off the top, then puts it back.
void with_dlog_lowered(const opt_str& dlog, const std::function<void()>& fn);
// Whether a match of count characters from start takes the edit pane's own line break after
// the last line, which is no text of the index: a replacement of it would be stuck onto the last
// card, since that line break cannot be deleted.
bool takes_closing_break(const std::string& start, const std::string& count);
// The warning box for a pattern that the search engine rejected with message, over dlog.
void regex_warning(const opt_str& dlog, const std::string& title, const std::string& message);

}  // namespace corvane::find_detail

namespace corvane {
// The window's controls: "find", "replace", "replace_next", "find_all", "replace_all", "help",
// "backward", "scope_input", "scope_preview", "close".
void find_window_action(const std::string& action);
}  // namespace corvane
