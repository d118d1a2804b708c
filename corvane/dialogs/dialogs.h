// Tool windows: the word-list editors, the styles dialog, the options dialog, the help browser,
// printing, the scratchpad and the About window. Each window is owned by its handle in
// corvane/shell/shell.h and destroyed on close, which empties the handle.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

// ---- Word-list editors ------------------------------------------------------------------------

// Configuration > Abbreviations..., Realphabetizations..., Function Words... and Edit User
// Dictionary...: one window per list (handles abbrevs_dlog, realpha_dlog, fw_dlog, dict_dlog),
// brought forward while it is open. The lists are saved to the open index's configuration
// folder, or to the default lists without an index; the dictionary to its language's file.
void show_abbrevs();
void show_realphas();
void show_fws();
void show_dict();

// The table of a list window: a header row and one row per entry of map in the frame widget,
// for the list kind of prefix ("delete_abbr_value", "delete_alpha_value", "delete_fw_value",
// "delete_dict_value"). Rows inherited from the default list are locked while an index is open.
// Each row's delete box is the Tcl variable ::corvane::<prefix><row>.
void make_table(const std::optional<WordMap>& map, const std::string& widget,
                const std::string& prefix);
// Appends an empty editable row; scrolls canvas to its bottom when one is given.
void add_entry(const std::string& widget, const std::string& prefix,
               const std::optional<std::string>& canvas = std::nullopt);
// Takes the ticked rows out of the grid.
void delete_entries(const std::string& widget, const std::string& prefix);
// The canvas's scroll region follows what it holds.
void onFrameConfigure(const std::string& canvas);
// Rebuilds the list (type "abbrev", "realpha", "fw" or "dict") from the table's rows, writes
// fname and destroys dialog. A file that cannot be written throws and leaves list and window.
void save_entries(const std::string& widget, const std::string& fname, const std::string& prefix,
                  const std::string& type, const std::string& dialog);

// Services of the help browser and the editing commands; an empty one is skipped.
struct WordlistsServices {
  // show_help(id): the manual at a help id.
  std::function<void(const std::string& id)> show_help;
  // enter_unicode_entry on the event's entry field (Alt+X).
  std::function<void(const std::string& widget)> enter_unicode_entry;
};
inline WordlistsServices wordlists_services;

// Registers ::corvane::show_abbrevs, show_realphas, show_fws, show_dict, add_entry,
// delete_entries, onFrameConfigure and save_entries.
void install_wordlists();

// ---- Styles -----------------------------------------------------------------------------------

// ---- Options dialog ---------------------------------------------------------------------------

// ---- Help browser -----------------------------------------------------------------------------

// ---- Printing, scratchpad and About -----------------------------------------------------------

}  // namespace corvane
