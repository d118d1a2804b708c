// Helpers shared by the files of the ui folder.
#pragma once
#include <string>
#include <vector>

#include "corvane/ui/ui.h"

namespace corvane::ui_detail {

// The Tcl words of a table's command: its first word, a short command name, becomes
// ::corvane::<name>; "break" (the handler that only ends the event) stays as it is.
std::vector<std::string> command_words(const std::vector<std::string>& words);
// The index of the first entry with this label, -1 when there is none.
int position_of(const std::vector<MenuEntry>& entries, const std::string& label);
// Registers a Tcl command ::corvane::<name> that calls fn with the optional event word.
void event_command(const std::string& name, void (*fn)(const opt_str&));

}  // namespace corvane::ui_detail
