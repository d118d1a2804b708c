// The Find & Replace window: the Find and Replace texts, four options and the scope, handed
// unchanged to the searches and replacements at the moment of each click or key. There is never
// more than one window; it is not modal, and it stays above the main window.
#include <cmath>
#include <string>
#include <vector>

#include "corvane/find/find.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr const char* dlog_path = ".find_dlog";
// The window's own variables, made afresh at every build.
constexpr const char* find_str_var = "::corvane::find_str";
constexpr const char* replace_str_var = "::corvane::replace_str";
constexpr const char* case_var = "::corvane::case_value";
constexpr const char* bwd_var = "::corvane::bwd_value";
constexpr const char* regex_var = "::corvane::regex_value";
constexpr const char* group_var = "::corvane::group_value";

struct PlatformSize {
  const char* platform;
  int width, height;
};
constexpr PlatformSize sizes[] = {{"win32", 500, 240}, {"linux", 700, 250}, {"darwin", 700, 225}};

// Controls that follow the scope: enabled for the edit pane, disabled for the preview.
std::vector<std::string> scope_widgets;

std::string child(const std::string& parent, const std::string& name) { return parent + "." + name; }

std::string selected_input_text() {
  if (input_text.empty() || tk::call({"winfo", "exists", input_text}) != "1") return "";
  if (tk::call({input_text, "tag", "ranges", "sel"}).empty()) return "";
  return tk::call({input_text, "get", "sel.first", "sel.last"});
}

std::string entry_label() {
  std::string label = "Find:";
  for (int i = 0; i < 7; ++i) label += "\u00a0";
  return label;
}

void build_entry_column(const std::string& dlog) {
  const std::string entry_frame = child(dlog, "entry_frame");
  tk::call({"frame", entry_frame});
  tk::call({"pack", entry_frame, "-side", "left"});

  const std::string find_frame = child(entry_frame, "find_frame");
  tk::call({"frame", find_frame});
  tk::call({"label", child(find_frame, "find_label"), "-text", entry_label(), "-height", "2",
            "-justify", "left"});
  const std::string find_entry = child(find_frame, "find_entry");
  tk::set_var(find_str_var, selected_input_text());
  tk::call({"entry", find_entry, "-textvariable", find_str_var, "-width", "50", "-validate", "key",
            "-validatecommand", "::corvane::do_entry_changed %d %i %P %s %S %v %V %W"});
  tk::call({"pack", child(find_frame, "find_label"), find_entry, "-side", "left"});
  tk::call({"pack", find_frame});

  const std::string replace_frame = child(entry_frame, "replace_frame");
  tk::call({"frame", replace_frame});
  tk::call({"label", child(replace_frame, "replace_label"), "-text", "Replace: ", "-height", "2",
            "-justify", "left"});
  const std::string replace_entry = child(replace_frame, "replace_entry");
  tk::set_var(replace_str_var, "");
  tk::call({"entry", replace_entry, "-textvariable", replace_str_var, "-width", "50"});
  tk::call({"pack", child(replace_frame, "replace_label"), replace_entry, "-side", "left"});
  tk::call({"pack", replace_frame});

  const std::string check_frame = child(entry_frame, "check_frame");
  tk::call({"frame", check_frame});
  struct Box {
    const char* name;
    const char* text;
    const char* var;
  };
  const Box boxes[] = {{"case_btn", "Case-sensitive", case_var},
                       {"bwd_btn", "Search backward", bwd_var},
                       {"regex_btn", "Regular expressions", regex_var},
                       {"group_btn", "Add to group", group_var}};
  for (const Box& b : boxes) {
    const std::string w = child(check_frame, b.name);
    tk::set_var(b.var, "0");
    tk::call({"checkbutton", w, "-text", b.text, "-variable", b.var, "-width", "50", "-anchor", "w",
              "-justify", "left"});
    tk::call({"pack", w});
  }
  tk::call({child(check_frame, "bwd_btn"), "configure", "-command",
            "::corvane::find_window_action backward"});
  tk::call({"pack", check_frame});
  regex_btn = child(check_frame, "regex_btn");
  group_btn = child(check_frame, "group_btn");

  const std::string pane_frame = child(entry_frame, "pane_frame");
  tk::call({"frame", pane_frame, "-pady", "5"});
  const bool mac = platform == "darwin";
  tk::call({"radiobutton", child(pane_frame, "input_radio"), "-text", "Find in Edit pane",
            "-variable", temp_pane, "-value", "input", "-width", mac ? "14" : "22", "-justify",
            "left", "-command", "::corvane::find_window_action scope_input"});
  tk::call({"radiobutton", child(pane_frame, "preview_radio"), "-text", "In Preview pane",
            "-variable", temp_pane, "-value", "preview", "-width", mac ? "13" : "21", "-justify",
            "left", "-command", "::corvane::find_window_action scope_preview"});
  tk::call({"pack", child(pane_frame, "input_radio"), child(pane_frame, "preview_radio"), "-side",
            "left"});
  tk::call({"pack", pane_frame});

  scope_widgets = {replace_entry, group_btn};
  tk::call({"focus", find_entry});
}

void build_button_column(const std::string& dlog) {
  const std::string button_frame = child(dlog, "button_frame");
  tk::call({"frame", button_frame});
  struct Button {
    const char* name;
    const char* text;
    const char* action;
    bool scoped;
  };
  const Button buttons[] = {{"find_btn", "Find Next", "find", false},
                            {"replace_btn", "Replace", "replace", true},
                            {"next_btn", "Replace/Next", "replace_next", true},
                            {"find_all_btn", "Find All", "find_all", false},
                            {"repl_all_btn", "Replace All", "replace_all", true},
                            {"help_btn", "Help", "help", false}};
  int pos = 1;
  for (const Button& b : buttons) {
    const std::string w = child(button_frame, b.name);
    tk::call({"button", w, "-text", b.text, "-width", "10", "-height", "1", "-command",
              std::string("::corvane::find_window_action ") + b.action});
    tk::call({"grid", w, "-column", "0", "-row", std::to_string(pos), "-sticky", "ew", "-padx", "5",
              "-pady", "5"});
    if (b.scoped) scope_widgets.push_back(w);
    ++pos;
  }
  tk::call({"pack", button_frame, "-side", "left"});
}

void bind_window_keys(const std::string& dlog) {
  const std::string find_entry = child(dlog, "entry_frame.find_frame.find_entry");
  const std::string replace_entry = child(dlog, "entry_frame.replace_frame.replace_entry");
  const std::string chord = platform == "darwin" ? "<Command-f>" : "<Control-f>";
  const std::string to_find = tk::make_list({"focus", find_entry});
  tk::call({"bind", dlog, chord, to_find});
  // In the two fields the toolkit's own Ctrl+F would first move the cursor one character on.
  for (const std::string& field : {find_entry, replace_entry})
    tk::call({"bind", field, chord, to_find + "\nbreak"});
  // A Return pressed to close "No more results found." is released here too; it must not search
  // (and ask) again.
  tk::bind_return_release(dlog, "::corvane::find_window_action find");
  tk::call({"bind", dlog, "<Escape>", "::corvane::find_window_action close"});
  tk::call({"bind", dlog, "<F1>", "::corvane::find_window_action help"});
}

bool var_flag(const char* name) { return tk::get_var(name).value_or("0") == "1"; }

}  // namespace

std::string find_geometry(const std::string& platform_name, int x, int y, int w, int h) {
  for (const PlatformSize& s : sizes) {
    if (platform_name != s.platform) continue;
    // Exact halves, cut toward zero; a negative offset follows the plus sign.
    const long gx = static_cast<long>(std::trunc(x + (w - s.width) / 2.0));
    const long gy = static_cast<long>(std::trunc(y + (h - s.height) / 2.0));
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "+" + std::to_string(gx) +
           "+" + std::to_string(gy);
  }
  return "";
}

bool find_dlog_open() {
  return find_dlog && !find_dlog->empty() && tk::call({"winfo", "exists", *find_dlog}) == "1";
}

void find_dialog(const opt_str&) {
  if (find_dlog_open()) {
    tk::focus_where_left(*find_dlog);
    return;
  }
  const std::string dlog = dlog_path;
  tk::call({"toplevel", dlog});
  find_dlog = dlog;
  tk::call({"wm", "attributes", dlog, "-topmost", "1"});
  const auto num = [](const char* what) { return std::stoi(tk::call({"winfo", what, root})); };
  const std::string geometry =
      find_geometry(platform, num("x"), fit::inside_top(root), num("width"), num("height"));
  if (!geometry.empty()) tk::call({"wm", "geometry", dlog, geometry});
  tk::call({"wm", "title", dlog, "Find & Replace"});
  // The close box closes as Escape does: the help the window was lent goes back to the main
  // window, where a destroy alone would leave it with no owner, to sink beneath the main window.
  tk::call({"wm", "protocol", dlog, "WM_DELETE_WINDOW", "::corvane::find_window_action close"});
  if (!tk::get_var(temp_pane)) tk::set_var(temp_pane, "input");

  build_entry_column(dlog);
  build_button_column(dlog);
  toggle_widgets(scope_widgets,
                 tk::get_var(temp_pane).value_or("input") == "input" ? "normal" : "disabled");
  preview_match_num = 0;
  heading_match_num = -1;
  bind_window_keys(dlog);
  fit::fit_window(dlog, geometry.empty() ? fit::Keep::corner : fit::Keep::middle);
}

void close_find(const std::string& dialog, const std::string& pane) {
  take_help_back_from(dialog);
  tk::call({"destroy", dialog});
  const std::string& target = pane == "input" ? input_text : html_frame;
  if (!target.empty() && tk::call({"winfo", "exists", target}) == "1")
    tk::call({"focus", target});
}

// What the window's controls do, each value read at the moment of the click or key.
void find_window_action(const std::string& action) {
  const std::string find_str = tk::get_var(find_str_var).value_or("");
  // Text pasted into the field from another program may end its lines in CR: kept in a card it
  // shows as nothing and splits the card when the file is read again.
  const std::string replace_str =
      text::universal_line_ends(tk::get_var(replace_str_var).value_or(""));
  const int case_val = var_flag(case_var) ? 1 : 0;
  const bool bwd = var_flag(bwd_var);
  const bool regex = var_flag(regex_var);
  const bool group = var_flag(group_var);
  const std::string pane = tk::get_var(temp_pane).value_or("input");
  const opt_str dlog = find_dlog;
  if (action == "find") {
    do_find(find_str, case_val, bwd, regex, pane, dlog, group);
  } else if (action == "replace") {
    do_replace(find_str, replace_str, bwd, regex, dlog);
  } else if (action == "replace_next") {
    do_replace_next(find_str, case_val, bwd, regex, replace_str, dlog);
  } else if (action == "find_all") {
    do_find_all(find_str, case_val, bwd, regex, pane, dlog, group);
  } else if (action == "replace_all") {
    do_replace_all(find_str, case_val, bwd, regex, replace_str, dlog);
  } else if (action == "help") {
    tk::eval("if {[info commands ::corvane::show_help] ne {}} {::corvane::show_help find}");
    // The window stays on top of the others, so its help would open beneath it, unread.
    if (find_dlog_open()) lend_help_to(*find_dlog);
  } else if (action == "backward") {
    do_backward_changed(bwd);
  } else if (action == "scope_input") {
    toggle_widgets(scope_widgets, "normal");
  } else if (action == "scope_preview") {
    toggle_widgets(scope_widgets, "disabled");
  } else if (action == "close") {
    if (dlog) close_find(*dlog, pane);
  }
}

}  // namespace corvane
