// Tool windows: the word-list editors, the styles dialog, the options dialog, the help browser,
// printing, the scratchpad and the About window. Each window is owned by its handle in
// corvane/shell/shell.h and destroyed on close, which empties the handle.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The table of a list window in the frame widget: a header row, and the rows of map shown on as
// many rows of widgets as the window has room for (slots 1, 2, ... in grid rows 1, 2, ...), for
// the list kind of prefix ("delete_abbr_value", "delete_alpha_value", "delete_fw_value",
// "delete_dict_value"). The rows themselves are kept apart from the widgets, so a long list costs
// no more widgets than a short one. Rows inherited from the default list are locked while an
// index is open. Slot j's delete box is the Tcl variable ::corvane::<prefix><j>; its fields are
// <widget>.k<j> and <widget>.v<j>.
void make_table(const std::optional<WordMap>& map, const std::string& widget,
                const std::string& prefix);
// Builds the slots that the window's height leaves room for and shows the rows again.
void fit_rows(const std::string& widget);
// The scrollbar's command ("moveto f", "scroll n units|pages") on the table's rows.
void wordlist_scroll(const std::string& widget, const std::vector<std::string>& how);
// Down (by 1) or Up (by -1) from slot j's field in column (0 key, 1 value): the next row's field,
// the rows moving under the slots at the window's edge.
void wordlist_step(const std::string& widget, int j, int column, int by);
// A click in a field: the keyboard goes where the user clicked, not to a caret kept while the
// keyboard was in another window.
void wordlist_pick(const std::string& widget, const std::string& field);
// The keyboard back in a table's window: it goes to the row it was in, wherever the rows moved.
void wordlist_focus_in(const std::string& widget);
// Drops the rows of a table whose window is gone.
void forget_table(const std::string& widget);
// Whether the rows differ from those the window was built with (a ticked row counts as gone).
bool table_changed(const std::string& widget);
// Every row's key, in order, with the edits in the fields.
std::vector<std::string> table_keys(const std::string& widget);
// Appends an empty editable row, shows it and gives its key field the focus.
void add_entry(const std::string& widget, const std::string& prefix);
// Appends a row for a word the list already holds, unless a row has it: shown, and counted as
// one of the rows the window opened with, since it is no change of the user's in the window.
void show_added_row(const std::string& widget, const std::string& key);
// Takes the ticked rows out of the table.
void delete_entries(const std::string& widget, const std::string& prefix);
// Rebuilds the list (type "abbrev", "realpha", "fw" or "dict") from the table's rows, writes
// fname and destroys dialog. A row that the list's reader would drop or read otherwise ("=" in an
// abbreviation, a line break, a leading "#") is refused with a message: nothing is written and
// the window stays; false then. A file that cannot be written throws and leaves list and window.
bool save_entries(const std::string& widget, const std::string& fname, const std::string& prefix,
                  const std::string& type, const std::string& dialog);
// Closes the open word-list windows before the index (or, with dictionary_only, the spelling
// language) that they edit changes; a window with changes asks first whether to save them.
// False when the user cancelled or a save failed: the change must not go ahead.
bool close_wordlist_windows(bool dictionary_only = false);

// Services of the help browser and the editing commands; an empty one is skipped.
struct WordlistsServices {
  // show_help(id): the manual at a help id.
  std::function<void(const std::string& id)> show_help;
  // enter_unicode_entry on the event's entry field (Alt+X).
  std::function<void(const std::string& widget)> enter_unicode_entry;
};
inline WordlistsServices wordlists_services;

// Registers ::corvane::show_abbrevs, show_realphas, show_fws, show_dict, add_entry,
// delete_entries, save_entries and the table's scrolling commands; lends close_wordlist_windows to
// the index files.
void install_wordlists();

// ---- Styles -----------------------------------------------------------------------------------
// The fonts and colours of the two panes: the preview's rules, the edit pane's look, and the
// Styles window that edits copies of the fourteen style settings (toolkit variables
// ::temp_<key>) and copies them back on Save.

// The preview page's rules for the preview style settings, in a fixed order, each without a
// line end; a rule is left out when its setting is empty. Pure.
std::vector<std::string> gen_styles();
// The Styles window's geometry text centred on a main window of that size and place, or no value
// for a platform without a size of its own. Pure.
std::optional<std::string> styles_geometry(const std::string& platform, int root_w, int root_h,
                                           int root_x, int root_y);
// The font families offered: sorted by code point, names that begin with "@" left out. Pure.
std::vector<std::string> font_choices(std::vector<std::string> raw_fonts);
// Whether a text may replace a style setting on Save, by the setting's position in style_vars
// (sizes must be digits, colours and fonts not empty, the indent and unit anything). Pure.
bool style_value_accepted(std::size_t position, const std::string& value);

// toolkit: the edit pane takes its font, colours, current-card colour and separator colouring
// from the settings. Throws tk::error when the toolkit refuses a value.
void configure_input();
// The same at start-up: a refused value is logged, and the pane keeps the toolkit's defaults.
void apply_input_style();
// toolkit: Config > Styles... and the Styles tool: builds the window, or raises the open one.
void styles_dialog(const std::optional<std::string>& e = std::nullopt);
// toolkit: copies the dialog variables (names, in style_vars order) into the settings and applies
// them to both panes; the window stays open.
void save_styles(const std::vector<std::string>& vars);
// toolkit: every dialog variable back to its setting's value.
void reset_styles();
// toolkit: the "Select..." buttons: the colour chooser's colour into one dialog variable.
void choose_bkg_color();
void choose_pvw_fgd_color();
void choose_pvw_hlt_color();
void choose_input_hlt_color();
void choose_input_bkg_color();
void choose_input_fgd_color();
void choose_input_syntax_color();

// The dialog variables of the last build, in the order save_styles reads them.
inline std::vector<std::string> style_vars;

// Registers ::corvane::styles_dialog, save_styles, reset_styles and the seven choosers, and
// gives the preview page its style rules.
void install_styles();

// ---- Options dialog ---------------------------------------------------------------------------

// The settings window: six notebook pages whose controls edit the toolkit variables
// ::corvane::temp_<key>, one per key of config_names but seealso_style. Only Save turns them into
// settings. options_dlog (corvane/shell/shell.h) keeps naming the window after it is destroyed;
// the next opening asks the toolkit whether it still exists.

// The toolkit name of a key's dialog variable, "::corvane::temp_" + key.
std::string options_var(std::string_view key);
// Whether a key has a dialog variable (every key of config_names but seealso_style).
bool has_options_var(std::string_view key);

// The first of the four checks of Save that fails, as its warning text; none when all pass.
std::optional<std::string> options_check(const std::string& max_undiff_text,
                                         const std::string& autosave_text,
                                         const std::string& max_page_text,
                                         const std::string& bak_folder_text);

// One settings line's key and its value in file form ("yes"/"no" for flags).
struct OptionLine {
  std::string key;
  std::string value;
};
// The warning for the first settings line that the configuration reader would not take back as
// written (a control character, which would break the line; "/" or "," as the section separator;
// more than one character where one is asked for), so that Save never writes a value that
// splits the file or silently reverts at the next read; none when every line reads back.
std::optional<std::string> options_value_problem(const std::vector<OptionLine>& lines);
// A configuration file's new text, with "\n" line ends: the old lines whose key (the text before
// the first "=", blanks trimmed) is none of the written keys, in their order, then one
// "key = value" line for each of lines.
std::string options_config_text(const std::vector<std::string>& old_lines,
                                 const std::vector<OptionLine>& lines);
// default.cfg's new text: every old line whose key (as above) is neither "open_last" nor
// "bak_folder", then the bak_folder line and the open_last line.
std::string system_config_text(const std::vector<std::string>& old_lines,
                               const std::string& bak_folder_text, bool open_last_on);

// The punctuation around a sample reference: the text between the heading and the tag word, and
// the text after the target. punct is "parens", "space" or the mark itself; also picks the
// see-also phrase of the exporters instead of the see phrase.
struct RefPunct {
  std::string opening;
  std::string closing;
};
RefPunct ref_sample_punct(const std::string& punct, bool also);

// Opens the settings window, or raises the open one.
void do_options();
// Checks, writes and applies the dialog's values, then destroys dialog; a refused value, a No to
// the untitled question or an unwritable file leave it open.
void save_options(const std::string& dialog);
// Every dialog variable back to its setting, in config_names order; runs no control command.
void reset_options();
// Opens the help topic of notebook page n (0 "general" ... 5 "misc").
void show_options_help(int n);
// Draws one sample line into a one-line text widget: heading, opening, tag and a blank (under
// the tag "tagtag", italic when ital_tag), ref, closing. Leaves the widget disabled.
void set_ref_sample(const std::string& obj, const std::string& heading = "bruins",
                    const std::string& ref = "bears", const std::string& tag = "see",
                    bool ital_tag = true, const std::string& punct = "parens");
// The Browse button: the folder chooser, then temp_bak_folder with a final "/", then dialog raised.
void get_bak_folder(const std::string& dialog, const std::optional<std::string>& initial_dir);

// The path of a widget of the open settings window by its name ("gen_tab", "single_radio",
// "see_sample_text", ...); "" for a name it does not have.
std::string options_widget(const std::string& name);

// Functions of subsystems built beside this one; an empty one is skipped.
struct OptionsServices {
  // Shows the help manual at a help id (the help browser's show_help, force false).
  std::function<void(const std::string& id)> show_help;
};
inline OptionsServices options_services;

// Registers ::corvane::do_options and the dialog's own commands.
void install_options();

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

// The history. add_to_history without a url reads the href of the element under the pointer;
// the view's done-loading report no longer calls it (every load is recorded where it is asked
// for).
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

// The scratchpad file of an index: <base>.scr in the index's folder. Pure.
std::string scratchpad_path(const std::string& index_path);
// toolkit: the scratchpad window of the open index (text of its .scr file, Save and Close
// buttons), or the open one raised. An index without a file gets a message instead.
void do_scratchpad(const std::optional<std::string>& e = std::nullopt);
// toolkit: Save (writes the text, then closes; a failed write keeps the window open with a
// warning), Close (asks first when the text was changed) and closing without saving.
bool save_scratchpad();
void close_scratchpad_window();
// toolkit: the About window, or the open one raised.
void do_about(const std::optional<std::string>& e = std::nullopt);
// toolkit: the print window of the edit pane ("edit") or the Error Report ("errors"), or the
// open one raised: the printer (preset to the default), the orientation and two-sided printing,
// Print (or Return) and Cancel (or Escape). The printers come from the Windows print spooler;
// elsewhere an information box says that printing is Windows only.
void print_dialog(const std::optional<std::string>& e = std::nullopt,
                  const std::string& target = "edit");
// The text a print job of the target would print: the edit pane's or the Error Report's. No
// value when it holds no non-blank character.
std::optional<std::string> print_text(const std::string& target);
// toolkit: prints the target's text on the printer (empty: the default one) with orientation
// "portrait" or "landscape" and two-sided mode "off", "long" or "short" (flip on the long or
// the short edge). Nothing to print, and a job the spooler refuses, get their message box; true
// when the spooler accepted the job.
bool do_print(const std::string& printer, const std::string& orientation,
              const std::string& two_sided, const std::string& target);

// Registers ::corvane::do_scratchpad, save_scratchpad, close_scratchpad_window, do_about,
// print_dialog (event, then target) and do_print (printer, orientation, two-sided mode,
// target), and lends the Error Report its print command.
void install_print_scratchpad_about();

}  // namespace corvane
