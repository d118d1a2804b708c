// The New Group, Delete Group and Group on Heading dialogs: one of each at a time, centred on
// the main window, Return for the first button, Escape to close, F1 for help.
#include <string>
#include <vector>

#include "corvane/groups/internal.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

constexpr const char* new_group_var = "::corvane::new_group_name";
constexpr const char* delete_group_var = "::corvane::delete_group_name";
constexpr const char* delete_group_id_var = "::corvane::delete_group_id";
constexpr const char* heading_var = "::corvane::ask_heading_text";

// A top-level dialog of the main window with its title, centred for its size.
std::string make_dialog(const std::string& path, const std::string& title, WindowSize size) {
  tk::call({"toplevel", path});
  tk::call({"wm", "title", path, title});
  const RootPlace main = root_place();
  tk::call({"wm", "geometry", path, centred_geometry(size, main.x, main.y, main.width, main.height)});
  return path;
}

// The first row, with its label in column 0; the caller grids its widget in column 1.
std::string field_row(const std::string& dlog, const std::string& label_text) {
  const std::string row = dlog + ".row";
  tk::call({"frame", row, "-padx", "5", "-pady", "10"});
  tk::call({"pack", row, "-side", "top"});
  const std::string label = row + ".label";
  tk::call({"label", label, "-text", label_text, "-width", "10", "-height", "1", "-anchor", "w"});
  tk::call({"grid", label, "-row", "0", "-column", "0"});
  return row;
}

// The button row: the first button runs `action` (also on Return), then Cancel and Help.
void button_row(const std::string& dlog, const std::string& first, const std::string& action) {
  const std::string row = dlog + ".buttons";
  tk::call({"frame", row});
  tk::call({"pack", row, "-side", "top"});
  struct Button {
    std::string name, text, command;
  };
  const Button buttons[] = {
      {"first", first, action},
      {"cancel", "Cancel", tk::make_list({"destroy", dlog})},
      {"help", "Help", "::corvane::groups_help"},
  };
  int column = 1;
  for (const Button& b : buttons) {
    const std::string w = row + "." + b.name;
    tk::call({"button", w, "-text", b.text, "-width", "10", "-height", "1", "-command", b.command});
    tk::call({"grid", w, "-row", "1", "-column", std::to_string(column++), "-sticky", "ew",
              "-padx", "5", "-pady", "5"});
  }
  tk::call({"bind", dlog, "<Escape>", tk::make_list({"destroy", dlog})});
  tk::call({"bind", dlog, "<F1>", "::corvane::groups_help"});
  tk::bind_return_release(dlog, action);
}

// A dialog with one entry bound to var.
void entry_dialog(const std::string& path, const std::string& title, const std::string& label,
                  const char* var, const std::string& first, const std::string& action) {
  make_dialog(path, title, group_dialog_size(platform));
  const std::string row = field_row(path, label);
  const std::string entry = row + ".entry";
  tk::call({"entry", entry, "-width", "16", "-textvariable", var});
  tk::call({"grid", entry, "-row", "0", "-column", "1"});
  button_row(path, first, action);
  fit::fit_window(path, fit::Keep::middle);
  tk::call({"focus", entry});
}

}  // namespace

void new_group(const opt_str&) {
  added_group_id.reset();
  if (window_open(new_group_dlog)) return bring_forward(*new_group_dlog);
  new_group_dlog = ".new_group_dlog";
  tk::set_var(new_group_var, "");
  entry_dialog(*new_group_dlog, "New Group", "Group Name:", new_group_var, "Save",
               "::corvane::new_group_save");
}

void delete_group(const opt_str&) {
  if (window_open(delete_group_dlog)) return bring_forward(*delete_group_dlog);
  // The choice starts at the first group's name, so there must be one.
  if (groups.empty()) return inform("Delete Group", "There are no groups to delete.");
  delete_group_dlog = ".delete_group_dlog";
  const std::string& path = *delete_group_dlog;
  make_dialog(path, "Delete Group", delete_group_dialog_size(platform));
  tk::set_var(delete_group_var, *groups.find(groups.keys.front()));
  tk::set_var(delete_group_id_var, groups.keys.front());
  const std::string row = field_row(path, "Select Group:");
  const std::string choice = row + ".choice";
  std::vector<std::string> words{"tk_optionMenu", choice, delete_group_var};
  for (const std::string& id : groups.keys) words.push_back(*groups.find(id));
  const std::string menu = tk::call(words);
  // Two groups may share a name (a hand-made one and an automatic one): picking an entry also
  // notes its group's id, and the id is what is deleted.
  for (std::size_t i = 0; i < groups.keys.size(); ++i) {
    const std::string note = tk::make_list({"set", delete_group_id_var, groups.keys[i]});
    tk::call({menu, "entryconfigure", std::to_string(i), "-command", note});
  }
  // The choice has the focus at first, but the toolkit leaves option menus out of the Tab
  // order: once Tab had left it, the keyboard could not come back to pick another group.
  tk::call({choice, "configure", "-takefocus", "1"});
  tk::call({"grid", choice, "-row", "0", "-column", "1"});
  button_row(path, "Delete", "::corvane::delete_group_action");
  fit::fit_window(path, fit::Keep::middle);
  tk::call({"focus", choice});
}

void ask_heading(const opt_str&) {
  if (window_open(ask_heading_dlog)) return bring_forward(*ask_heading_dlog);
  ask_heading_dlog = ".ask_heading_dlog";
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  tk::set_var(heading_var, default_heading(line).value_or(""));
  entry_dialog(*ask_heading_dlog, "Group on Heading", "Main heading:", heading_var, "OK",
               "::corvane::ask_heading_action");
}

namespace groups_detail {

void new_group_save() { save_group(tk::get_var(new_group_var).value_or(""), "", new_group_dlog); }

void delete_group_action() {
  remove_group(tk::get_var(delete_group_var).value_or(""), delete_group_dlog,
               tk::get_var(delete_group_id_var).value_or(""));
}

void ask_heading_action() {
  group_on_heading(tk::get_var(heading_var).value_or(""), ask_heading_dlog);
}

void groups_help() {
  if (groups_services.show_help) groups_services.show_help("groups");
}

}  // namespace groups_detail
}  // namespace corvane
