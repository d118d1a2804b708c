// What the settings dialog's own files share: the widget record of the open window, the
// builder's widget helpers and the reading of the toolkit's boolean variables.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/find/find.h"

namespace corvane::options_detail {

// A toolkit boolean as a check button stores it ("1"/"0"), or as Tcl reads any boolean word.
bool var_true(std::string_view value);

// The widgets of the open window by name, filled by the builder as it makes each one; the
// commands read it when they run, so they act on the window that is open.
inline std::map<std::string, std::string> widget_paths;

// The controls of the Pages page that depend on the locator style, in the order the commands
// switch them; made at the end of that page.
inline std::vector<std::string> locator_widgets;

// Widget states are set with toggle_widgets of corvane/find/find.h.
using corvane::toggle_widgets;

// Makes a widget of a Tk class ("frame", "radiobutton", "ttk::frame", ...) named name under
// parent with these option words, records it under name and returns its path.
std::string make(const std::string& cls, const std::string& parent, const std::string& name,
                 const std::vector<std::string>& options = {});
// The recorded path of a widget by name ("" for none).
std::string path_of(const std::string& name);

// Creates the dialog variable of key afresh (its traces of an earlier opening go with the old
// variable) and sets it from the setting.
void create_var(const std::string& key);

// The widgets of the named group, by name, as paths.
std::vector<std::string> paths_of(const std::vector<std::string>& names);

// The Pages, References, Alphabetization, Export, Spell Checking and Misc pages.
void build_pages_page(const std::string& tab);
void build_references_page(const std::string& tab);
void build_alpha_page(const std::string& tab);
void build_export_page(const std::string& tab);
void build_spell_page(const std::string& tab);
void build_misc_page(const std::string& tab);

// The locator-style rule of one style and the function-word rule (commands of the controls).
void locator_rule(const std::string& style);
void fw_rule();

// Redraws the See or See also sample from the dialog's variables.
void refresh_see_sample();
void refresh_also_sample();

// Brings the settings window back to the front once a box or chooser it opened has closed; the
// window manager's close box works while that box waits, and a closed window has nothing to raise.
void raise_if_open(const std::string& dialog);


}  // namespace corvane::options_detail
