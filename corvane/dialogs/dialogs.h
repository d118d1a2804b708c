// Tool windows: the word-list editors, the styles dialog, the options dialog, the help browser,
// printing, the scratchpad and the About window. Each window is owned by its handle in
// corvane/shell/shell.h and destroyed on close, which empties the handle.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

// ---- Word-list editors ------------------------------------------------------------------------

// ---- Styles -----------------------------------------------------------------------------------

// ---- Options dialog ---------------------------------------------------------------------------

// ---- Help browser -----------------------------------------------------------------------------
// One help window, built by the first show_help and afterwards only withdrawn and shown again,
// shows the manual my_path + "/Help/lexmora_help.html" at a topic (a help id that is also an
// anchor of the manual), with a find bar, Back and Forward through the places visited, and a
// context menu. Everything here but the pure helpers is toolkit code on the event-loop thread.

// The help window's HTML view and the manual's path (set by every show_help).
inline std::string help_frame;
inline std::string help_file;
// The places visited, oldest first (no value before the first show_help), and the one shown.
inline std::optional<std::vector<std::string>> help_history;
inline int help_history_ptr = 0;
// The occurrence the next help find asks for (from 1).
inline int help_match_num = 1;
// The context menu and the Back and Forward glyphs of the find bar.
inline std::string help_popup;
inline std::string back_tool;
inline std::string fwd_tool;

// Shows the help window at topic id (none or "": the page it has). hide keeps the window from
// showing; force reloads the manual on the first load of a new window.
void show_help(const std::optional<std::string>& id = std::nullopt, bool hide = false,
               bool force = false);
// Escape and the close button: back to the top, history restarted, window withdrawn.
void hide_help(const std::optional<std::string>& e = std::nullopt);
// Pure: the address of a topic ("file:///" + file, then "#" + id when given).
std::string help_address(const std::string& file, const std::optional<std::string>& id);
// Pure: the help window's geometry for a main window at x, y that is w pixels wide.
std::string help_geometry(const std::string& platform, int x, int y, int w);

// The find bar: the next occurrence of find_str (a regular expression, case ignored) in the page.
void do_search_help(const std::string& find_str);
bool reset_help_match_num();

// The context menu over the help page.
void add_help_popup();
void show_help_popup(int root_x, int root_y);
void hide_help_popup(const std::optional<std::string>& e = std::nullopt);

// The history. add_to_history without a url reads the href of the element under the pointer
// (the done-loading report of the view).
void add_to_history(const std::optional<std::string>& url = std::nullopt);
void go_back(const std::optional<std::string>& e = std::nullopt);
void go_fwd(const std::optional<std::string>& e = std::nullopt);
// Pure: the history entry for an address ("#x" -> file + "#x", an address without "#" gets
// "#top"; "" stays "").
std::string history_entry(const std::string& url, const std::string& file);

// A link clicked in the manual: "#best" goes to the outside page in the system's browser, "#id"
// to show_help(id), anything else to the help view.
void load_new_page(const std::string& url);
void callback(const std::string& id, bool hide);
// The outside page on best indexing practices.
inline const std::string best_practices_url = "https://www.lexmora.org/best-indexing-practices/";

// Opens the preview ("preview"), the manual ("help"), the list of commands ("commands") or the
// address url ("url"; a url given with another type wins over its file) in the system's browser.
void open_in_browser(const std::string& type = "preview",
                     const std::optional<std::string>& url = std::nullopt);
// Pure: the address handed to the opener for a target file on a platform ("" for none).
std::string browser_address(const std::string& platform, const std::string& target);
// The programs tried in turn on Linux, each with the address as its one argument; the first that
// starts ends the chain (tests point it at programs of their own).
inline std::vector<std::string> browser_programs = {"xdg-open", "/usr/bin/x-www-browser",
                                                    "sensible-browser"};

// Registers ::corvane::show_help, hide_help, do_search_help, add_to_history, go_back, go_fwd,
// load_new_page, callback, open_in_browser, show_help_popup and hide_help_popup.
void install_help();

// ---- Printing, scratchpad and About -----------------------------------------------------------

}  // namespace corvane
