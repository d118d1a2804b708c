// The command surface of the main window: the menu bar with every menu, the recent-files list,
// the icon toolbar, the key bindings of Windows and Linux and of macOS, the context menus of the
// edit pane and the preview, and the scrolling keys of the two HTML views.
//
// Every entry, tool, key and context-menu item runs a Tcl command ::corvane::<name> of the
// subsystem that owns the command, with its words fixed when the entry is made (an event's
// widget path %W, the empty word for "no event", or keyword words such as "bold"). The tables
// below are data: each row carries the platforms it exists on, so the win32, darwin and linux
// variants are built (and tested) on any machine by setting `platform` first.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Platforms -----------------------------------------------------------------------------

// Platforms as bits for the tables' platform columns.
enum PlatformBit : unsigned {
  on_win32 = 1,
  on_linux = 2,
  on_darwin = 4,
  not_darwin = on_win32 | on_linux,
  on_all = on_win32 | on_linux | on_darwin,
};
// The bit of a platform name; 0 for a name that is none of the three.
unsigned platform_bit(const std::string& name);
// "Command+" on darwin, "Ctrl+" everywhere else.
std::string accelerator_prefix(const std::string& platform_name);

// ---- Menus ---------------------------------------------------------------------------------

enum class EntryKind { command, cascade, separator };

// One entry of a menu as the running platform builds it.
struct MenuEntry {
  EntryKind kind = EntryKind::command;
  std::string label;
  std::optional<int> underline;
  std::optional<std::string> accelerator;  // the text shown; an empty text is still given
  std::vector<std::string> command;        // Tcl words, empty for no command
  std::string submenu;                     // cascades: the name of the submenu (see below)
};

// The menus by name: "app", "file", "backups", "edit", "item", "cap", "lower", "headings",
// "view", "show_hide", "tools", "config", "groups", "macros", "help". The cascades of the menu
// bar are listed under "bar". Submenu names of cascades: "backups", "recents", "cap", "lower",
// "headings", "show_hide", "group_highlights", "group_list", and the bar's menu names.
// The entries of one menu on one platform, in creation order (so a position is an index).
std::vector<MenuEntry> menu_entries(const std::string& menu, const std::string& platform_name);

// Builds the menu bar with every menu and submenu, attaches it to `root` and disables the
// entries that start disabled. Fills the global menu handles of the shell. Once, at start-up.
void create_menus();
// Unposts one menu; bound to the <FocusOut> of the top-level menus on Linux. `which` is one of
// "file", "edit", "view", "tools", "macros", "help", "item", "config", "groups".
void hide_menu(const std::string& which, const opt_str& e = std::nullopt);

// The File menu positions that follow the platform-only entries.
int close_file_position();
int recent_files_position();

// ---- Recent files --------------------------------------------------------------------------

using RecentSlots = std::array<opt_str, 5>;
// The slots file0..file4 after `file` is put at the front (pure): an equal path moves up, a new
// one pushes the oldest out; on win32 the front path gets "\" for "/". No value or an empty
// text leaves the slots as they are.
RecentSlots recents_after(const RecentSlots& slots, const opt_str& file,
                          const std::string& platform_name);
// Puts `file` at the front of file0..file4 and rebuilds `recents_menu` from them: one entry per
// stored path, opening it, or the single entry "(No recent files)".
void populate_recents(const opt_str& file = std::nullopt);

// ---- Toolbar -------------------------------------------------------------------------------

struct Tool {
  std::string handle;      // the shell global's name ("new_index_tool"), or "" for none
  std::string local_name;  // the name of a tool without a global ("find_tool")
  char32_t glyph;
  std::string tooltip;     // the text shown as tip on this platform
  bool starts_on;
  std::string event;                  // "<Button-1>" or "<ButtonRelease-1>"
  std::vector<std::string> command;   // its action (also the one its switchers bind)
  int gap;                            // pixels left of it when packed
};
// The 26 tools on a platform, in creation order. windows_build matters on win32 only.
std::vector<Tool> toolbar_tools(const std::string& platform_name, int windows_build);
// The Windows build number the Check Spelling glyph depends on (0: unknown or not Windows).
inline int windows_build = 0;
// Builds the toolbar frame with its tools and packs it at the top of the main window.
void create_toolbar();
// Whether the toolkit knows the icon font; without it the tools show stand-in symbols in a
// common font. Read once, when the toolbar is made.
inline bool icon_font_installed = false;
// The text a tool shows for its glyph: the icon itself, or its stand-in symbol.
std::string shown_glyph(char32_t glyph);
// The toolbar frame, once built.
inline std::string toolbar_frame;
// The event and the Tcl script that switch a tool with a global handle on again, exactly as the
// toolbar bound them. Empty for a name without a tool.
struct ToolClick {
  std::string event;
  std::string script;
};
ToolClick tool_click(const std::string& handle);

// A column of eight command buttons in the paned area; nothing calls it at start-up.
void add_buttons();
inline std::string button_frame, refresh, export_btn, save_btn;

// ---- Sorted view and group editing ----------------------------------------------------------

// Takes away (false) or gives back (true) what the sorted view and group editing cannot run:
// file, item, view, tools, configuration and groups entries, the document tools and their keys.
void set_sorted_commands(bool enabled);

// ---- Key bindings --------------------------------------------------------------------------

enum class Target { input, root, all, html, input_popup, preview_popup };
struct KeyBinding {
  std::string sequence;  // the sequence as the toolkit accepts it
  Target target;
  std::string script;    // the handler's Tcl words as one list
};
// The bindings add_shortcuts (win32, linux and any other name but darwin) or add_shortcuts_mac
// (darwin) makes, in order.
std::vector<KeyBinding> key_bindings(const std::string& platform_name);
// A key named by the character it types inside "<...>" ("<Control-Key-'>") is given its keysym
// name ("<Control-Key-apostrophe>"), which is the only form the toolkit's parser accepts.
std::string toolkit_sequence(const std::string& sequence);
// Whether a sequence is a chord: a key held with Control, Alt, Command or Option.
bool is_chord(const std::string& sequence);
// Whether a binding of this sequence on the edit pane or the main window ends the event after
// its command: every chord and every function key, so that neither the text's class nor a later
// tag's binding of a less specific pattern (the main window's F1, the menu bar's F10) runs too.
bool ends_event(const std::string& sequence);
// Whether a sequence names a function key ("<F8>", "<Control-Key-F7>"), and whether it is held
// with a modifier there ("<Shift-F7>").
bool names_function_key(const std::string& sequence);
bool modified_function_key(const std::string& sequence);
// The script a key table binds: the handler's words, followed by "break" where the row ends the
// event and does not pass the key on.
std::string key_script(const std::vector<std::string>& handler, const std::string& sequence,
                       Target target, bool passes_on = false);
// Binds the table of this platform; the edit pane and the preview get their own text class, and
// the chords bound for every widget are taken out of the Text and Entry classes.
void add_shortcuts();
void add_shortcuts_mac();

// ---- Context menus -------------------------------------------------------------------------

inline std::string input_popup, preview_popup;
std::vector<MenuEntry> popup_entries(const std::string& which, const std::string& platform_name);
// Builds both context menus and binds the platform's context button to their display.
void add_popups();
void hide_input_menu(const opt_str& e = std::nullopt);
void hide_html_menu(const opt_str& e = std::nullopt);
// Whether "View in Preview pane" (first) and "Insert Abbreviation" (second) are enabled, from
// the pane's whole text, the cursor's line and the cursor's column (in the widget's positions).
std::pair<bool, bool> input_popup_states(const std::string& whole, const std::string& line,
                                         int column);
// Shows a context menu at the pointer's screen position.
void input_menu_popup(int x_root, int y_root);
void html_menu_popup(int x_root, int y_root);

// ---- Scrolling keys ------------------------------------------------------------------------

void do_end(const opt_str& e = std::nullopt);
void do_home(const opt_str& e = std::nullopt);
void do_page_up(const opt_str& e = std::nullopt);
void do_page_down(const opt_str& e = std::nullopt);

// ---- Services of parallel folders ----------------------------------------------------------
struct UiServices {
  // The help window's HTML view while it exists (help browser).
  std::function<opt_str()> help_frame;
};
inline UiServices ui_services;

// ---- Start-up ------------------------------------------------------------------------------

// Registers this folder's Tcl commands and fills the hooks other folders call it through
// (recent files, the sorted view's command switch, the paste tool). After create_toolbar.
void install_ui();
// add_popups, then the key table of the running platform.
void install_keys();

}  // namespace corvane
