// The menu bar: one table per menu, in creation order, so an entry's index in its table on a
// platform is the position other subsystems switch it by.
#include <algorithm>
#include <map>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/internal.h"
#include "corvane/ui/ui.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// One row of a menu table. An accelerator beginning "Mod+" gets the platform's prefix; the
// linux and mac texts, where given, replace the common one there.
struct Row {
  // The defaults make a bare Row{EntryKind::separator} complete: no text, no command, shown on
  // every platform.
  EntryKind kind = EntryKind::command;
  const char* label = "";
  // Character index of the letter Alt navigation uses. It counts from 0, so -1 stands for none,
  // and resolve copies the value only when it is 0 or more.
  int underline = -1;
  // Text that the menu displays, nothing more: Tk's -accelerator option binds no key, so a change
  // here needs the matching key binding changed as well.
  const char* accel = nullptr;
  std::vector<std::string> command;
  // Key into paths(), not a Tk path. The menu must be registered there before add_entries reaches
  // this row.
  const char* submenu = nullptr;
  unsigned platforms = on_all;
  // Null keeps the common text, while an empty string replaces it with nothing.
  const char* linux_accel = nullptr;
  const char* mac_accel = nullptr;
};

Row cmd(const char* label, int underline, const char* accel, std::vector<std::string> command,
        unsigned platforms = on_all) {
  // The values follow the field order of Row, so moving a field there means changing this line and
  // cascade() too. The two platform texts are left out and stay null.
  return Row{EntryKind::command, label, underline, accel, std::move(command), nullptr, platforms};
}
Row cascade(const char* label, int underline, const char* submenu, unsigned platforms = on_all) {
  return Row{EntryKind::cascade, label, underline, nullptr, {}, submenu, platforms};
}
Row separator() { return Row{EntryKind::separator}; }
// Works on a copy of the row, so it can wrap cmd() inside a table. Pass nullptr for a platform
// that keeps the common accelerator.
Row vary(Row r, const char* linux_accel, const char* mac_accel) {
  r.linux_accel = linux_accel;
  r.mac_accel = mac_accel;
  return r;
}

// Like the other table functions, builds its rows on the first call and returns the same vector
// from then on, so references and pointers to it stay valid. Lexmora comes first on darwin, which
// puts File at position 1 there and at 0 elsewhere. Clipboard underlines its l because
// Configuration already has the C.
const std::vector<Row>& bar_rows() {
  static const std::vector<Row> rows = {
      cascade("Lexmora", -1, "app", on_darwin),  cascade("File", 0, "file"),
      cascade("Edit", 0, "edit"),                cascade("Item", 0, "item"),
      cascade("View", 0, "view"),                cascade("Tools", 0, "tools"),
      cascade("Configuration", 0, "config"),     cascade("Groups", 0, "groups"),
      cascade("Clipboard", 1, "macros"),         cascade("Window", -1, "window", on_darwin),
      cascade("Help", 0, "help"),
  };
  return rows;
}

const std::vector<Row>& app_rows() {
  static const std::vector<Row> rows = {cmd("About Lexmora", -1, nullptr, {"do_about"}),
                                        separator()};
  return rows;
}

// Print Edit Pane exists only on win32, so positions after Backups differ by platform: Close File
// is at 10 on win32 and 9 on linux and darwin. Positions 0 to 8 are the same everywhere, and
// create_menus relies on that when it addresses Save as 3 and Export as 5.
const std::vector<Row>& file_rows() {
  static const std::vector<Row> rows = {
      cmd("New Index", 0, "Mod+N", {"new_file", ""}),
      cmd("New From Template...", 9, nullptr, {"new_from_template"}),
      // No path, so open_file asks for the file.
      cmd("Open...", 0, "Mod+O", {"open_file", ""}),
      cmd("Save", 0, "Mod+S", {"save", ""}),
      cmd("Save As...", 5, "Mod+Shift+S", {"save_as", ""}),
      cmd("Export...", 0, "Mod+R", {"export"}),
      cmd("Import...", 0, nullptr, {"do_import"}),
      cmd("Merge...", 3, nullptr, {"merge"}),
      cascade("Backups", 0, "backups"),
      cmd("Print Edit Pane", 0, nullptr, {"print_dialog", "", "edit"}, on_win32),
      // Closing the index is starting a new untitled one.
      cmd("Close File", 0, "Mod+W", {"new_file"}),
      cmd("Exit", 1, nullptr, {"exit", ""}, not_darwin),
      cascade("Recent Files", 0, "recents"),
  };
  return rows;
}

const std::vector<Row>& backups_rows() {
  static const std::vector<Row> rows = {
      cmd("Go To Backups", 6, "Mod+Shift+O", {"open_backups"}),
      cmd("Delete Backups for This Index", 0, nullptr, {"delete_backups_for_index"}),
      cmd("Delete All Backups", 7, nullptr, {"delete_backups"}),
  };
  return rows;
}

// The emphasis entries share do_emph and differ in its last word. Hide shows Ctrl+H on win32 and
// linux but Command+U on darwin, where Command+H is the system's shortcut for hiding the
// application.
const std::vector<Row>& edit_rows() {
  static const std::vector<Row> rows = {
      cmd("Find...", 0, "Mod+F", {"find_dialog", ""}),
      cmd("Cut", 0, "Mod+X", {"cut_text"}),
      cmd("Copy", 1, "Mod+C", {"copy_text"}),
      cmd("Paste", 0, "Mod+V", {"paste_text"}),
      cmd("Smart Paste", 0, "Mod+Shift+V", {"smart_paste"}),
      cmd("Paste Formatted", 6, "Mod+Alt+V", {"paste_formatted"}, on_win32),
      cmd("Undo", 0, "Mod+Z", {"undo"}),
      cmd("Redo", 0, "Mod+Y", {"redo"}),
      cmd("Bold", 0, "Mod+B", {"do_emph", "", "bold"}),
      cmd("Italic", 0, "Mod+I", {"do_emph", "", "italic"}),
      cmd("Small Caps", 1, "Mod+M", {"do_emph", "", "small"}),
      cmd("Ignore in Sort", 1, "Mod+G", {"do_emph", "", "ignore"}),
      vary(cmd("Use in Sort and Hide", 16, "Mod+H", {"do_emph", "", "hide"}), nullptr, "Mod+U"),
  };
  return rows;
}

// Underlines are chosen within this one menu, so adding or renaming an entry means checking its
// letter against the others. Several sit inside the word for that reason: Duplicate Item uses u,
// because D belongs to Delete Item, and Uncapitalize uses the z at index 10.
const std::vector<Row>& item_rows() {
  static const std::vector<Row> rows = {
      cmd("New Item...", 0, "Mod+K", {"new_card", ""}),
      cmd("Edit Item...", 0, "Mod+E", {"edit_card", ""}),
      cmd("Select Item", 0, "Mod+Shift+A", {"select_card"}),
      vary(cmd("Delete Item", 0, "Mod+Shift+D", {"delete_card"}), nullptr, "Mod+Shift+X"),
      cmd("Toggle Ignore Item", 2, "Mod+Q", {"toggle_comment", ""}),
      cmd("Flip Headings", 0, "Mod+1", {"flip", ""}),
      cmd("Duplicate Item", 1, "Mod+2", {"duplicate_card", ""}),
      cmd("See to Double-post", 8, "Mod+3", {"double_post"}),
      cmd("Delete Ignored/Blank Items", 7, "Mod+4", {"delete_ignored_blank"}),
      cmd("Collapse", 0, "Mod+5", {"collapse_one"}),
      cmd("Collapse All Like This", 9, "Mod+6", {"collapse_all"}),
      cmd("Duplicate Pages", 2, "Mod+7", {"duplicate_number"}),
      cmd("Join Headings", 0, "Mod+8", {"join"}),
      cmd("Duplicate and Flip", 3, "Mod+9", {"duplicate_flip"}),
      vary(cmd("Flip in Parentheses", 10, "Mod+Shift+1", {"flip_parens"}), "Mod+Shift+J",
           nullptr),
      // The h of "Parentheses": the one letter of the label no other entry of the menu
      // underlines, so that Alt+I, H reaches it (the N of "Names" is New Item's).
      vary(cmd("Flip Names in Parentheses", 20, "Mod+Shift+2", {"flip_names_parens"}),
           "Mod+Shift+K", nullptr),
      cascade("Capitalize", 4, "cap"),
      cascade("Uncapitalize", 10, "lower"),
      cascade("Main Headings Format", 0, "headings"),
  };
  return rows;
}

// Runs the same two commands as lower_rows, with the last word "1" here and "0" there; the labels
// are identical, so that word is the whole difference.
const std::vector<Row>& cap_rows() {
  static const std::vector<Row> rows = {cmd("Main headings", 0, nullptr, {"do_case_mains", "1"}),
                                        cmd("References", 0, nullptr, {"do_case_refs", "1"})};
  return rows;
}

const std::vector<Row>& lower_rows() {
  static const std::vector<Row> rows = {cmd("Main headings", 0, nullptr, {"do_case_mains", "0"}),
                                        cmd("References", 0, nullptr, {"do_case_refs", "0"})};
  return rows;
}

const std::vector<Row>& headings_rows() {
  static const std::vector<Row> rows = {cmd("Bold", 0, nullptr, {"bold_headings"}),
                                        cmd("Italic", 0, nullptr, {"italic_headings"}),
                                        cmd("Plain", 0, nullptr, {"plain_headings"})};
  return rows;
}

const std::vector<Row>& view_rows() {
  static const std::vector<Row> rows = {
      // The preview's command takes the mode as its one word; it renders even while
      // suppress_preview holds the automatic refreshes back.
      cmd("Preview", 0, "Mod+P", {"do_preview", "alpha"}),
      cmd("Preview By Page Number", 16, "Mod+Shift+P", {"do_preview", "page"}),
      cmd("Highlight Items Created Today", 0, "Mod+Shift+Q", {"show_hide_created"}),
      cmd("Highlight Items Modified Today", 16, "Mod+Shift+R", {"show_hide_modified"}),
      cmd("Scratchpad...", 0, nullptr, {"do_scratchpad"}),
      cmd("Sort Edit Pane", 5, nullptr, {"sort_edit_pane"}),
      cmd("Revert Edit Pane", 0, nullptr, {"revert_edit_pane"}),
      cascade("Show/Hide", 2, "show_hide"),
  };
  return rows;
}

// The check mark is part of the label text, as these are plain command entries and not Tk
// checkbuttons. It and the space after it take indices 0 and 1, so underline 2 is the first letter
// of the name: S for Sub-headings, L for Locators. Subsub-headings takes 3, its u, to keep clear
// of that S.
const std::vector<Row>& show_hide_rows() {
  // The flags are false at every start, so the entries begin with their check marks.
  static const std::vector<Row> rows = {
      cmd("\u2713 Sub-headings", 2, nullptr, {"show_hide_subs"}),
      cmd("\u2713 Subsub-headings", 3, nullptr, {"show_hide_subsubs"}),
      cmd("\u2713 Locators", 2, nullptr, {"show_hide_locs"}),
  };
  return rows;
}

// Separators count as positions: with those at 8 and 15, Insert/Delete Pages is at 16, the number
// create_menus uses. Statistics runs the command of File's Export with the extra word "1". Add
// Highlight passes an empty mac text, so darwin shows no F7 beside it.
const std::vector<Row>& tools_rows() {
  static const std::vector<Row> rows = {
      cmd("Validate Index", 0, "Mod+L", {"do_validate", ""}),
      cmd("Check Item", 0, "Mod+Shift+L", {"validate_card", ""}),
      cmd("Error Report", 0, nullptr, {"show_feedback"}),
      cmd("Check Spelling", 6, "F2", {"check_spelling"}),
      cmd("Next Mark", 0, "F3", {"next_error", ""}),
      cmd("Previous Mark", 0, "F4", {"prev_error", ""}),
      cmd("Check Undifferentiated", 6, "F8", {"get_undifferentiated"}),
      cmd("Statistics", 1, nullptr, {"export", "1"}),
      separator(),
      vary(cmd("Add Highlight", 0, "F7", {"do_add_highlights_popup"}), nullptr, ""),
      cmd("Remove Highlight", 0, "Shift+F7", {"delete_highlight"}),
      cmd("Remove All Highlights", 8, nullptr, {"remove_highlights"}),
      cmd("Find Highlights", 0, nullptr, {"do_find_highlights_popup"}),
      cmd("Hide Highlights", 5, nullptr, {"show_hide_highlights"}),
      cmd("Remove Marks", 10, nullptr, {"remove_marks"}),
      separator(),
      cmd("Insert/Delete Pages...", 0, nullptr, {"insert_delete_pages"}),
      cmd("Character Map...", 10, nullptr, {"show_charmap"}),
  };
  return rows;
}

// Settings is left out on darwin, where the application menu's Preferences request reaches
// do_options through register_mac_hooks. Every later entry therefore sits one position lower
// there: Styles is at 0 on darwin and at 1 on win32 and linux.
const std::vector<Row>& config_rows() {
  static const std::vector<Row> rows = {
      cmd("Settings...", 0, nullptr, {"do_options"}, not_darwin),
      cmd("Styles...", 2, nullptr, {"styles_dialog"}),
      cmd("Abbreviations...", 0, nullptr, {"show_abbrevs"}),
      cmd("Realphabetizations...", 0, nullptr, {"show_realphas"}),
      cmd("Function Words...", 0, nullptr, {"show_fws"}),
      cmd("Edit User Dictionary...", 0, nullptr, {"show_dict"}),
      separator(),
      cmd("Save As Template...", 8, nullptr, {"save_as_template"}),
      cmd("Apply Template...", 0, nullptr, {"apply_template"}),
  };
  return rows;
}

// Group on Highlights has two rows with complementary platforms, a cascade off darwin and a popup
// command on it. Each platform gets exactly one of them, at position 8, so Group on Heading stays
// at 9 and Show/Hide Group at 10. The cascade's platforms must agree with the condition in
// create_menus that creates the group_highlights menu.
const std::vector<Row>& groups_rows() {
  static const std::vector<Row> rows = {
      cmd("New Group...", 0, nullptr, {"new_group"}),
      cmd("Delete Group...", 0, nullptr, {"delete_group"}),
      cmd("Add Item to Group", 0, nullptr, {"do_groups_popup"}),
      cmd("Remove Item from Group", 0, nullptr, {"remove_from_group"}),
      cmd("Edit Group", 0, "Mod+T", {"edit_group"}),
      cmd("Revert to Index", 2, "F12", {"revert"}),
      cmd("Group on Selection", 9, nullptr, {"group_on_selection"}),
      cmd("Group on Marks", 9, nullptr, {"group_on_marks"}),
      cascade("Group on Highlights", 9, "group_highlights", not_darwin),
      cmd("Group on Highlights...", 0, nullptr, {"do_group_highlights_popup"}, on_darwin),
      cmd("Group on Heading...", 0, nullptr, {"ask_heading"}),
      cascade("Show/Hide Group", 3, "group_list"),
  };
  return rows;
}

const std::vector<Row>& macros_rows() {
  static const std::vector<Row> rows = {
      cmd("Invert Name", 0, "Mod+F1", {"invert_clipboard"}),
      cmd("Invert Name and Initialize", 7, "Mod+F2", {"invert_initialize"}),
      cmd("Invert Name and Initialize (no dots)", 2, "Mod+F3", {"invert_initialize2"}),
      cmd("Split at Commas", 0, "Mod+F4", {"split_on_commas"}),
      cmd("Split Names at Commas and Invert", 2, "Mod+F5", {"split_on_commas_invert"}),
      cmd("Pluralize", 0, "Mod+F6", {"pluralize"}),
      cmd("Paste Right-to-left name", 6, "Mod+F7", {"paste_rtl_name"}),
      cmd("Paste Right-to-left text", 20, "Mod+F8", {"paste_rtl"}),
      // The two quotation texts carry no prefix: darwin shows the Ctrl texts of win32.
      vary(cmd("Double Quotes", 0, "Ctrl+\"", {"do_double_quote"}), "Ctrl+Shift+Q", nullptr),
      vary(cmd("Single Quotes", 7, "Ctrl+'", {"do_single_quote"}), "Ctrl+Shift+U", nullptr),
      cmd("Italicize", 7, "Mod+Shift+I", {"do_italicize"}),
      cmd("Embolden", 0, "Mod+Shift+B", {"do_embolden"}),
  };
  return rows;
}

// On darwin only Commands remains: About is in the application menu and the help request arrives
// through register_mac_hooks.
const std::vector<Row>& help_rows() {
  static const std::vector<Row> rows = {
      cmd("Help File", 0, "F1", {"show_help"}, not_darwin),
      cmd("Commands", 0, nullptr, {"open_in_browser", "commands"}),
      cmd("About", 0, nullptr, {"do_about"}, not_darwin),
  };
  return rows;
}

// Maps a name to its table function rather than to a vector, so a table is built only when it is
// first asked for. The result points at that function's static vector and must not be freed. Names
// without a table, such as "recents", "window" and "group_list", give null.
const std::vector<Row>* rows_of(const std::string& menu) {
  static const std::map<std::string, const std::vector<Row>& (*)()> tables = {
      {"bar", bar_rows},     {"app", app_rows},         {"file", file_rows},
      {"backups", backups_rows}, {"edit", edit_rows},   {"item", item_rows},
      {"cap", cap_rows},     {"lower", lower_rows},     {"headings", headings_rows},
      {"view", view_rows},   {"show_hide", show_hide_rows}, {"tools", tools_rows},
      {"config", config_rows}, {"groups", groups_rows}, {"macros", macros_rows},
      {"help", help_rows},
  };
  auto it = tables.find(menu);
  return it == tables.end() ? nullptr : &it->second();
}

// Turns a table row into the entry for one platform. It does not test r.platforms; menu_entries
// has done that before calling.
MenuEntry resolve(const Row& r, const std::string& platform_name) {
  MenuEntry e;
  e.kind = r.kind;
  e.label = r.label;
  // Left unset for -1, so that add_entries can tell no underline from an underline at index 0.
  if (r.underline >= 0) e.underline = r.underline;
  const char* accel = r.accel;
  if (platform_name == "linux" && r.linux_accel) accel = r.linux_accel;
  if (platform_name == "darwin" && r.mac_accel) accel = r.mac_accel;
  // Tests the pointer, not the text: an empty override still sets the accelerator, to an empty
  // string.
  if (accel) {
    std::string text = accel;
    // Only a leading "Mod+" is replaced. "Mod+Shift+S" becomes "Command+Shift+S" on darwin and
    // "Ctrl+Shift+S" elsewhere, while "F2" or "Ctrl+'" passes through unchanged.
    if (text.rfind("Mod+", 0) == 0) text = accelerator_prefix(platform_name) + text.substr(4);
    e.accelerator = text;
  }
  e.command = ui_detail::command_words(r.command);
  if (r.submenu) e.submenu = r.submenu;
  return e;
}

// The Tk path of a child window.
std::string child(const std::string& parent, const std::string& name) {
  // The main window's path is itself a dot, so joining with another would give "..menu_bar"
  // instead of ".menu_bar".
  return parent == "." ? "." + name : parent + "." + name;
}

// The menus' handles by table name while create_menus runs.
std::map<std::string, std::string>& paths() {
  // Shared by create_menus, fill and add_entries. It is empty outside a run of create_menus, so
  // add_entries cannot resolve a cascade at any other time.
  static std::map<std::string, std::string> p;
  return p;
}

// Appends in the order given, so an entry's position in the menu equals its index in the vector as
// long as the menu was empty and has no tear-off line.
void add_entries(const std::string& path, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& e : entries) {
    if (e.kind == EntryKind::separator) {
      // Handled apart because a separator takes none of the label, accelerator or command options
      // below.
      tk::call({path, "add", "separator"});
      continue;
    }
    std::vector<std::string> words = {path, "add",
                                      e.kind == EntryKind::cascade ? "cascade" : "command",
                                      "-label", e.label};
    if (e.underline) {
      words.push_back("-underline");
      words.push_back(std::to_string(*e.underline));
    }
    if (e.accelerator) {
      words.push_back("-accelerator");
      words.push_back(*e.accelerator);
    }
    if (e.kind == EntryKind::cascade) {
      words.push_back("-menu");
      // at() throws for a menu that was not registered, where operator[] would quietly hand Tk an
      // empty path.
      words.push_back(paths().at(e.submenu));
    } else if (!e.command.empty()) {
      words.push_back("-command");
      // Tk evaluates this option as a script, so the words are quoted as a list; joined with
      // spaces, an empty word would vanish and one with a space would split.
      words.push_back(tk::make_list(e.command));
    }
    tk::call(words);
  }
}

// Uses the running platform, and throws if the menu is not in paths() yet.
void fill(const std::string& menu) { add_entries(paths().at(menu), menu_entries(menu, platform)); }

// The handlers of the nine top-level menus' focus-out on Linux.
constexpr const char* hidden_menus[] = {"file", "edit",   "view",   "tools", "macros",
                                        "help", "item",   "config", "groups"};

// Holds the addresses of the globals, not their values, so the map can be built once and still
// show the paths create_menus assigns later. Its keys must cover hidden_menus, because
// create_menus dereferences the result for each of those names unchecked.
std::string* global_of(const std::string& which) {
  static const std::map<std::string, std::string*> globals = {
      {"file", &file_menu},     {"edit", &edit_menu},     {"item", &item_menu},
      {"view", &view_menu},     {"tools", &tools_menu},   {"config", &config_menu},
      {"groups", &groups_menu}, {"macros", &macros_menu}, {"help", &help_menu},
  };
  auto it = globals.find(which);
  return it == globals.end() ? nullptr : it->second;
}

// Registers one Tcl command per top-level menu, such as ::corvane::hide_file_menu. The FocusOut
// bindings in create_menus build the same names, so both spellings must change together.
void register_menu_commands() {
  for (const char* which : hidden_menus) {
    std::string name = which;
    // The name is captured by value because the handler outlives the loop. The optional argument
    // is the window the event arrived on; called without it, hide_menu falls back to the paths it
    // can work out itself.
    tk::command("::corvane::hide_" + name + "_menu", [name](const tk::Args& a) {
      hide_menu(name, a.size() > 1 ? opt_str(a[1]) : std::nullopt);
      return std::string();
    });
  }
}

// The operating system's Quit, Preferences and Help requests on macOS.
void register_mac_hooks() {
  // These are the procedures Tk calls on macOS for the application menu's requests. The namespace
  // eval comes first because proc fails when the namespace does not exist.
  tk::eval("namespace eval ::tk::mac {}\n"
           "proc ::tk::mac::Quit {} {::corvane::exit}\n"
           "proc ::tk::mac::ShowPreferences {} {::corvane::do_options}\n"
           "proc ::tk::mac::ShowHelp {} {::corvane::show_help}\n");
}

}  // namespace

// Zero means an unknown name. menu_entries treats it as a case of its own, since masking with it
// would drop every row.
unsigned platform_bit(const std::string& name) {
  if (name == "win32") return on_win32;
  if (name == "linux") return on_linux;
  if (name == "darwin") return on_darwin;
  return 0;
}

// An unknown platform gets "Ctrl+" as well, in line with menu_entries treating it like win32 and
// linux.
std::string accelerator_prefix(const std::string& platform_name) {
  return platform_name == "darwin" ? "Command+" : "Ctrl+";
}

// Filters and resolves a table without touching Tk, keeping the row order, so an index in the
// result is the position on that platform. An unknown menu gives an empty vector.
std::vector<MenuEntry> menu_entries(const std::string& menu, const std::string& platform_name) {
  std::vector<MenuEntry> out;
  const std::vector<Row>* rows = rows_of(menu);
  if (!rows) return out;
  // A platform outside the three gets what win32 and linux share.
  const unsigned bit = platform_bit(platform_name);
  for (const Row& r : *rows) {
    // With no platform bit, a row must carry both the win32 and the linux bit. Exit, marked
    // not_darwin, is kept; Print Edit Pane, win32 only, and the Lexmora menu, darwin only, are
    // dropped.
    const bool here = bit ? (r.platforms & bit) : (r.platforms & not_darwin) == not_darwin;
    if (here) out.push_back(resolve(r, platform_name));
  }
  return out;
}

int close_file_position() {
  // Looked up by label because the number varies by platform. The text must match the row in
  // file_rows exactly, so rename both together.
  return ui_detail::position_of(menu_entries("file", platform), "Close File");
}
int recent_files_position() {
  // Print Edit Pane and Exit both come earlier and are platform-bound, which puts this entry at 12
  // on win32, 11 on linux and 10 on darwin.
  return ui_detail::position_of(menu_entries("file", platform), "Recent Files");
}

namespace {

// The bind tag of a top-level menu's focus-out handler. The toolkit posts the menu bar's menus as
// clones of them, which take the menu's bind tags but not its own name: the handler goes on a
// tag of its own, so that the clone that is actually posted carries it.
std::string hide_tag(const std::string& which) { return "corvane_hide_" + which; }

// The toolkit's name for the clone of a menu bar menu: ".#menu_bar.#menu_bar#file" for
// ".menu_bar.file" of the main window's bar ".menu_bar".
std::string bar_clone(const std::string& menu) {
  // Drops the leading dot and turns the others into '#', so ".menu_bar.file" becomes
  // "menu_bar#file", a single path component.
  auto flat = [](std::string p) {
    p.erase(0, 1);
    std::replace(p.begin(), p.end(), '.', '#');
    return p;
  };
  const std::size_t dot = menu.rfind('.');
  // No parent menu in the path, as in ".popup", means there is no bar to derive a clone name from,
  // so the path comes back as it is.
  if (dot == std::string::npos || dot == 0) return menu;
  const std::string bar = menu.substr(0, dot);
  const std::string top = tk::call({"winfo", "toplevel", bar});
  // A top of "." is replaced by nothing, as the next piece brings its own dot.
  return (top == "." ? "" : top) + ".#" + flat(bar) + ".#" + flat(menu);
}

}  // namespace

// Unposts at most one window of the menu. It does nothing for an unknown name or for a menu whose
// path is still empty.
void hide_menu(const std::string& which, const opt_str& event_window) {
  const std::string* menu = global_of(which);
  if (!menu || menu->empty()) return;
  // The focus went on to another menu (a submenu, the next menu of the bar): the toolkit's own
  // traversal of the bar carries on with it.
  const std::string now = tk::call({"focus"});
  // The focus is empty when no window of the application has it, and asking for the class of an
  // empty path would be a Tcl error, so that test comes first.
  if (!now.empty() && tk::call({"winfo", "class", now}) == "Menu") return;
  // Candidates from most to least specific: the window that got the event, the derived clone name,
  // then the menu itself. The first one found on screen is used.
  std::vector<std::string> shown;
  if (event_window && !event_window->empty()) shown.push_back(*event_window);
  shown.push_back(bar_clone(*menu));
  shown.push_back(*menu);
  for (const std::string& m : shown) {
    // The order matters: ismapped raises an error for a window that does not exist, so exists has
    // to be asked before it.
    if (tk::call({"winfo", "exists", m}) != "1" || tk::call({"winfo", "ismapped", m}) != "1")
      continue;
    // The bar holds the pointer while one of its menus is open: the toolkit's unposting of a
    // menu lets it go as well, where the menu's own unpost would leave every click to the bar.
    tk::call({"tk::MenuUnpost", m});
    return;
  }
}

// Works in stages that depend on each other: create and register the menus, add the Linux bind
// tags, fill the menus, fill the bar, attach it to the window, then set entry states by position.
// Tk refuses to create a window whose path is in use, so the old menus must be gone before this
// runs again.
void create_menus() {
  register_menu_commands();
  // Drops anything left over from an earlier run that did not reach the clear at the end.
  paths().clear();
  const bool mac = platform == "darwin";
  const std::string menu_bar = child(root, "menu_bar");
  tk::call({"menu", menu_bar});
  if (mac) {
    // The table is called "app" but the widget must be named "apple", the name by which Tk on
    // macOS recognises the application menu of a menu bar.
    paths()["app"] = child(menu_bar, "apple");
    tk::call({"menu", paths()["app"]});
  }
  struct Top {
    const char* name;
    std::string* global;
  };
  // This order only decides when the widgets are created. What the user sees follows bar_rows,
  // where Tools comes before Configuration although it is created after it here.
  const Top tops[] = {{"file", &file_menu},     {"edit", &edit_menu},   {"item", &item_menu},
                      {"view", &view_menu},     {"config", &config_menu}, {"tools", &tools_menu},
                      {"macros", &macros_menu}, {"groups", &groups_menu}};
  for (const Top& t : tops) {
    *t.global = child(menu_bar, t.name);
    paths()[t.name] = *t.global;
    // A tear-off line would occupy position 0 and push every entry down by one, so Save would no
    // longer be at 3.
    tk::call({"menu", *t.global, "-tearoff", "0"});
  }
  if (mac) {
    // Registered so that the bar's Window cascade finds its path. It has no table and gets no
    // entries from this function.
    paths()["window"] = child(menu_bar, "window");
    tk::call({"menu", paths()["window"]});
  }
  help_menu = child(menu_bar, "help");
  paths()["help"] = help_menu;
  tk::call({"menu", help_menu, "-tearoff", "0"});

  // Submenus are children of the menu whose cascade opens them.
  struct Sub {
    const char* name;
    const char* parent;
    // Null when no global keeps the submenu's path.
    std::string* global;
  };
  const Sub subs[] = {{"cap", "item", nullptr},           {"headings", "item", nullptr},
                      {"backups", "file", nullptr},       {"lower", "item", nullptr},
                      {"group_list", "groups", &group_list_menu}};
  for (const Sub& s : subs) {
    // The parent must already be registered: operator[] would otherwise insert an empty path, and
    // "cap" would become ".cap" instead of a child of the Item menu.
    paths()[s.name] = child(paths()[s.parent], s.name);
    if (s.global) *s.global = paths()[s.name];
    tk::call({"menu", paths()[s.name], "-tearoff", "0"});
  }
  // Before the bar takes its cascades: each clone copies its menu's bind tags when it is made.
  if (platform == "linux")
    for (const char* which : hidden_menus) {
      const std::string& menu = *global_of(which);
      std::vector<std::string> tags = tk::split_list(tk::call({"bindtags", menu}));
      // Second place, after the menu's own tag and ahead of the Menu class tag, so this handler
      // runs before Tk's class bindings for the same event.
      tags.insert(tags.begin() + 1, hide_tag(which));
      tk::call({"bindtags", menu, tk::make_list(tags)});
      // Tk replaces %W with the window that received the event, which tells hide_menu which clone
      // was posted.
      tk::call({"bind", hide_tag(which), "<FocusOut>",
                tk::make_list({std::string("::corvane::hide_") + which + "_menu", "%W"})});
    }
  // Created empty, since it has no table; it is registered because the File table has a cascade to
  // it.
  recents_menu = child(file_menu, "recents");
  paths()["recents"] = recents_menu;
  tk::call({"menu", recents_menu, "-tearoff", "0"});
  // Cleared first so that on darwin, where the menu is not created, the global is empty rather
  // than holding an old path.
  group_highlights_menu.clear();
  if (!mac) {
    group_highlights_menu = child(groups_menu, "group_highlights");
    paths()["group_highlights"] = group_highlights_menu;
    tk::call({"menu", group_highlights_menu, "-tearoff", "0"});
  }
  show_hide_menu = child(view_menu, "show_hide");
  paths()["show_hide"] = show_hide_menu;
  tk::call({"menu", show_hide_menu, "-tearoff", "0"});

  // Filling starts only now because cascades are resolved through paths(): File needs both backups
  // and recents registered. The count() test skips "app" where it was not created.
  for (const char* menu : {"app", "backups", "file", "edit", "cap", "lower", "headings", "item",
                           "show_hide", "view", "tools", "config", "groups", "macros", "help"})
    if (paths().count(menu)) fill(menu);
  if (mac) register_mac_hooks();
  // Fills the bar from its own table: nine cascades on win32 and linux, and eleven on darwin with
  // Lexmora and Window.
  add_entries(menu_bar, menu_entries("bar", platform));

  tk::call({root, "configure", "-menu", menu_bar});
  // Positions in file_rows: 3 is Save and 5 is Export. A row inserted above them means changing
  // these numbers.
  set_entry_state(file_menu, 3, false);
  set_entry_state(file_menu, 5, false);
  // Positions in view_rows: 0 and 1 are the two previews and 6 is Revert Edit Pane.
  set_entry_state(view_menu, 0, false);
  set_entry_state(view_menu, 1, false);
  set_entry_state(view_menu, 6, false);
  if (locator_style == "url") {
    // Position 16 is Insert/Delete Pages, counting the two separators before it.
    set_entry_state(tools_menu, 16, false);
    set_entry_state(view_menu, 1, false);
  }
  paths().clear();
}

}  // namespace corvane
