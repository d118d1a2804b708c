// Helpers shared by the group source files. Not for other folders.
#pragma once
#include <string>
#include <vector>

#include "corvane/groups/groups.h"

namespace corvane::groups_detail {

// An information box over the main window.
void inform(const std::string& title, const std::string& message);
// Whether a window handle names a window that still exists.
bool window_open(const opt_str& w);
// Brings an open dialog in front of every window and gives it the focus.
void bring_forward(const std::string& w);
// The flat start/end list of a tag's runs on the edit pane (empty for a tag that covers nothing).
std::vector<std::string> tag_ranges(const std::string& tag);
// Puts every highlight tag above the group tags, which paint their lines (the current group's
// colour, or the pane's own background) and would hide a highlight beneath them.
void raise_highlights_over_groups();
// The current group's id, "" when none is current.
std::string current_id();
// The highlights laid again (the highlights' own form when it is there, else each record).
void reapply_highlights();
// The group part of the status line.
void show_group_in_status(const std::string& text);
// "Lexmora 2.1 - ..." for the main window.
void set_window_title(const std::string& title);
// The main window's geometry: x, y, width, height.
struct RootPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
RootPlace root_place();
// Registers ::corvane::<name>, which calls fn with the event's widget word (no value for "" or
// none) and throws break when fn gives "break" for a binding.
void event_command(const std::string& name, void (*fn)(const opt_str&));
// The dialogs' buttons and keys.
void new_group_save();
void delete_group_action();
void ask_heading_action();
void groups_help();
// A Tcl word read as a flag ("1", "true", "yes", "on").
bool flag(const std::string& word);

}  // namespace corvane::groups_detail
