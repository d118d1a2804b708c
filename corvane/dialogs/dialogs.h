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

// ---- Help browser -----------------------------------------------------------------------------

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
// toolkit: the print window of the edit pane ("edit") or the Error Report ("errors"). Printing
// goes through the Windows print spooler; elsewhere an information box says so.
void print_dialog(const std::optional<std::string>& e = std::nullopt,
                  const std::string& target = "edit");
// The text a print job of the target would print: the edit pane's or the Error Report's. No
// value when it holds no non-blank character.
std::optional<std::string> print_text(const std::string& target);

// Registers ::corvane::do_scratchpad, save_scratchpad, close_scratchpad_window, do_about and
// print_dialog (event, then target), and lends the Error Report its print command.
void install_print_scratchpad_about();

}  // namespace corvane
