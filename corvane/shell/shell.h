// The application shell: start-up (main), the main window's layout, the log file, the status
// line, the exception hook and the preview load lock, and the module state that many parts of the
// core share. The settings, the word lists, the Error Report texts, cur_path and the records read
// from an index's configuration live in corvane/settings/settings.h.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/settings/settings.h"
#include "support/desktop/desktop.h"

class InfoStrip;

namespace corvane {

// ---- Entry ---------------------------------------------------------------------------------

// The argument vector: the program's own path, then the arguments. No value counts as empty.
using Argv = std::optional<std::vector<std::string>>;

// Runs the application: start_up, then the event loop until the main window goes.
void main(const Argv& argv = std::nullopt);
// Every step of start-up before the event loop: state, folders, log, settings, the main window
// and its panes. program_folder replaces the folder of the core's own file as my_path (tests
// start the application in a folder of their own). Throws when the log or Tk cannot start.
void start_up(const Argv& argv, const std::optional<std::string>& program_folder = std::nullopt);
// The Tk event loop; returns when the main window is destroyed.
void run_event_loop();
// The absolute folder of the loaded core library (libcorvane.so).
std::string core_folder();

// ---- Log file ------------------------------------------------------------------------------

// The name every record of the core carries.
inline constexpr std::string_view logger = "corvane";
// Sets the log up in folder: creates it, rotates lexmora.log when it holds more than 10000
// lines, opens it for appending and makes it the sink of every record. Returns the log's path.
// Throws std::filesystem::filesystem_error when the folder or file cannot be made or opened.
std::filesystem::path open_log(const std::filesystem::path& folder);
// Closes the log; records go to standard error again.
void close_log();
// The rotation on its own: when file holds more than 10000 lines, copies it to file + YYYYMMDD
// (replacing a copy of that day) and starts it afresh with two lines. Gives the copy's path.
std::optional<std::filesystem::path> rotate_log(const std::filesystem::path& file);
// Line ends in the file, plus one for a last line without its line end.
std::size_t count_log_lines(const std::filesystem::path& file);
// The local time as "%Y-%m-%d %H:%M:%S" (the start and stop records).
std::string log_time_now();

// ---- Status line, exception hook, preview load lock ----------------------------------------

// Fills the status bar from style, alpha and the export switches; with nogroup the group part
// goes back to "None", otherwise only an empty group does.
void set_status(bool nogroup = false);
// The words of the status bar's export part: the names of the switches that are on, or "None".
std::string export_names();

// The hook for errors that escape event callbacks: one critical "Unhandled exception" record
// with the error's kind, its text and its trace on the lines after it. Shows nothing.
void handle_exception(const std::string& exc_type, const std::string& exc_value,
                      const std::string& exc_traceback);
// The same for a C++ exception caught by the callback trampoline.
void handle_exception(const std::exception& e);

// Bound to the preview's load-finished event: carries out the oldest waiting jump, then
// releases the lock 250 ms later, also when the jump fails.
void schedule_release_lock(const std::optional<std::string>& e = std::nullopt);
void release_lock();
// The line of the next waiting jump, taken out of jump_queue ("insert" when the queue is empty
// but a count is left), and jumps_queued lowered by one; no value when no jump waits.
std::optional<std::string> take_waiting_jump();

// Fills the hooks that the folders lend each other; once, after every folder is installed.
void connect_services();

// The main window's frames, panes and status bar under the toolbar.
void layout_main_window();

// ---- Module state --------------------------------------------------------------------------

// Widget handles: Tk path names. The status bar is the one widget object of its own.
inline std::string root = ".";
inline std::string root_frame;
inline std::string panel_frame;
inline std::string html_frame;
inline std::string input_frame;
inline std::string input_text;
inline std::shared_ptr<InfoStrip> status_bar;

// Tool-window handles: the window's path while it is open, no value while it is closed.
using Handle = std::optional<std::string>;
inline Handle help_window;
inline Handle abbrevs_dlog;
inline Handle realpha_dlog;
inline Handle fw_dlog;
inline Handle dict_dlog;
inline Handle charmap_dlog;
inline Handle find_dlog;
inline Handle print_dlog;
inline Handle options_dlog;
inline Handle styles_dlog;
inline Handle edit_dlog;
inline Handle add_highlights_popup;
inline Handle find_highlights_popup;
inline Handle group_highlights_popup;
inline Handle new_group_dlog;
inline Handle ask_heading_dlog;
inline Handle delete_group_dlog;
inline Handle scratchpad;
inline Handle about;
inline Handle error_dlog;
inline Handle insert_delete_dlog;
inline Handle groups_popup;

// Remembered screen positions of tool windows; no value until the window was placed.
inline std::optional<int> edit_x, edit_y;
inline std::optional<int> add_hi_x, add_hi_y;
inline std::optional<int> find_hi_x, find_hi_y;
inline std::optional<int> group_hi_x, group_hi_y;
inline std::optional<int> groups_x, groups_y;

// Document and view state (cur_path, highlights, date_tags, groups, group_ranges and
// highlight_groups are in settings.h).
inline std::optional<std::string> saved_autosave;
inline std::optional<std::string> saved_cur_path;
inline int highlight_num = 0;
inline std::vector<std::string> highlight_colors_used;
inline std::optional<std::string> current_group;
inline bool editing_group = false;
inline bool hilites_showing = true;
inline bool editing_sorted = false;

// Preview state.
inline bool hide_subs = false;
inline bool hide_subsubs = false;
inline bool hide_locs = false;
inline std::optional<std::string> text_for_jump;
inline std::optional<std::string> ref_text_for_jump;
inline std::optional<std::string> type_for_edit;
inline std::optional<std::string> target_for_edit;
inline std::optional<std::string> id_for_preview_jump;
// The preview load lock: set while an alphabetical render and the load of its page are under
// way (never on macOS). Renders and jumps that arrive meanwhile wait.
inline bool html_lock = false;
inline bool preview_queued = false;
inline int jumps_queued = 0;
// Edit-pane index expressions ("insert", "insert -1l"), oldest first, resolved when replayed.
inline std::vector<std::string> jump_queue;
inline std::string preview_style = "alpha";  // "alpha" or "page"

// Reports and editing aids.
inline Handle error_text;
inline int error_num = 0;
struct DictWords {
  std::string lang;
  std::vector<std::string> words;
};
inline std::optional<DictWords> dict_words;
inline int match_num = 0;
inline bool prev_newline = false;

// Menus and toolbar (built once by create_menus and create_toolbar). Empty until then; every
// subsystem that enables or disables a command goes through set_entry_state and set_tool_state.
inline std::string file_menu, edit_menu, item_menu, view_menu, tools_menu, config_menu,
    groups_menu, macros_menu, help_menu;
inline std::string recents_menu, show_hide_menu, group_highlights_menu, group_list_menu;
inline std::string new_index_tool, open_tool, save_tool, import_tool, export_tool, cut_tool,
    copy_tool, paste_tool, undo_tool, redo_tool, bold_tool, italic_tool, new_item_tool,
    edit_item_tool, preview_tool, highlight_tool, settings_tool, styles_tool, save_as_tool;
inline std::string icon_on_color = "orange";
inline std::string icon_off_color = "gray";

// Sets the entry at position of menu to "active" (enabled) or "disabled". A window built
// without its menus (the menus not created yet) has nothing to set.
void set_entry_state(const std::string& menu, int position, bool enabled);
// The position of the entry with this label in a menu, or -1: for the entries that must be
// found whatever the platform's layout puts before them.
int entry_position(const std::string& menu, const std::string& label);
// Sets the entry of menu with this label, when the menu has one, as set_entry_state does.
void set_labelled_entry_state(const std::string& menu, const std::string& label, bool enabled);
// Switches a toolbar glyph on (icon_on_color, event bound to command, a Tcl command name with
// fixed words) or off (icon_off_color, event unbound).
void set_tool_state(const std::string& tool, bool on, const std::string& command = "",
                    const std::string& event = "<Button-1>");

// A dialog kept on top of the other windows would cover its own help, which opens as a window
// of the usual layer: while the dialog is open the help it showed belongs to it, and the window
// manager keeps the help above it. The help goes back, when the dialog closes, to the dialog it
// was lent by while that one is open, else to its usual owner.
void lend_help_to(const std::string& dialog);
void take_help_back_from(const std::string& dialog);

// The rows of a palette built as a plain toplevel (everywhere but Windows) are labels, which the
// toolkit leaves out of the keyboard: with this a row takes the focus by Tab, shows it with a
// solid border as a picker row does, and runs its command (bind words) on Return or Space, as a
// click on it does.
void palette_row_keys(const std::string& row, const std::vector<std::string>& command);
// Tab stops on a scroll bar, and there the arrow and page keys scroll its view: for a view that
// takes no focus itself (a read-only report, a canvas, a table of fields, the help) it is the
// keyboard's way to scroll. The toolkit's scroll bar draws no focus ring by default, so the
// focus would seem lost there; this gives it one.
void show_scroll_focus(const std::string& scrollbar);

// Services. The keyboard controller exists on Windows and macOS only.
inline std::optional<desktop::Keyboard> keyboard;

}  // namespace corvane
