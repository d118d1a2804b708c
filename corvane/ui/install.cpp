// The folder's place in the running program: its Tcl commands, the hooks other folders reach it
// through, and the commands that the sorted view and group editing take away.
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/internal.h"
#include "corvane/ui/ui.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

struct Key {
  const std::string* widget;
  const char* sequence;
  std::vector<std::string> handler;
};

// The document keys that the sorted view and group editing take away. On macOS its own keys are
// the ones that open files; elsewhere the edit pane's Ctrl+O goes too, or it would still open
// another index over the view.
std::vector<Key> document_keys() {
  if (platform == "darwin")
    return {{&root, "<Command-o>", {"open_file", ""}},
            {&root, "<Command-Shift-O>", {"open_backups", "%W"}},
            {&root, "<Command-w>", {"new_file", "%W"}},
            {&input_text, "<Shift-F7>", {"delete_highlight", "%W"}},
            {&input_text, "<Command-Key-4>", {"delete_ignored_blank", "%W"}}};
  return {{&root, "<Control-n>", {"new_file", "%W"}},
          {&root, "<Control-o>", {"open_file", "%W"}},
          {&input_text, "<Control-Key-o>", {"open_file", "%W"}},
          {&root, "<Control-Shift-O>", {"open_backups", "%W"}},
          // Close File is taken away with its entry: it would drop the view for a new index.
          {&root, "<Control-w>", {"new_file", "%W"}},
          {&input_text, "<Control-Shift-Key-D>", {"delete_card", "%W"}},
          {&input_text, "<F7>", {"do_add_highlights_popup", "%W"}},
          {&input_text, "<Shift-F7>", {"delete_highlight", "%W"}},
          // Delete Ignored/Blank Items takes lines out, which the view could not put back.
          {&input_text, "<Control-Key-4>", {"delete_ignored_blank", "%W"}}};
}

void switch_tool(std::string* tool, const std::string& handle, bool on) {
  const ToolClick click = tool_click(handle);
  set_tool_state(*tool, on, click.script, click.event);
  // The highlight tool answers the release; the press is what other switchers bind, so a tool
  // switched off answers neither.
  if (handle == "highlight_tool" && !on && !tool->empty())
    tk::call({"bind", *tool, "<Button-1>", ""});
}

}  // namespace

void set_sorted_commands(bool enabled) {
  // Settings are locked while the view lasts. A dialog opened before it could still save: its
  // backup interval would restart the backups that the view holds back, and give way to the one
  // the view puts back when it ends.
  if (!enabled && file_services.close_settings) file_services.close_settings();
  for (int pos : {0, 1, 2, 6, 7, 8, close_file_position(), recent_files_position()})
    if (pos >= 0) set_entry_state(file_menu, pos, enabled);
  for (int pos : {3, 8}) set_entry_state(item_menu, pos, enabled);
  set_entry_state(view_menu, 5, enabled);
  set_entry_state(view_menu, 6, !enabled);
  for (int pos = 9; pos <= 13; ++pos) set_entry_state(tools_menu, pos, enabled);
  // Settings... to Function Words...; macOS has no Settings... entry.
  const int last_config = platform == "darwin" ? 3 : 4;
  for (int pos = 0; pos <= last_config; ++pos) set_entry_state(config_menu, pos, enabled);
  for (int pos = 0; pos <= 10; ++pos) set_entry_state(groups_menu, pos, enabled);

  struct Switched {
    std::string* tool;
    const char* handle;
  };
  const Switched tools[] = {{&new_index_tool, "new_index_tool"}, {&open_tool, "open_tool"},
                            {&import_tool, "import_tool"},       {&settings_tool, "settings_tool"},
                            {&styles_tool, "styles_tool"},       {&highlight_tool, "highlight_tool"}};
  for (const Switched& s : tools) switch_tool(s.tool, s.handle, enabled);

  for (const Key& k : document_keys()) {
    if (k.widget->empty()) continue;
    const Target target = k.widget == &input_text ? Target::input : Target::root;
    tk::call({"bind", *k.widget, k.sequence,
              enabled ? key_script(k.handler, k.sequence, target) : ""});
  }
}

void install_ui() {
  tk::command("::corvane::populate_recents", [](const tk::Args& a) {
    populate_recents(a.size() > 1 ? opt_str(a[1]) : std::nullopt);
    return std::string();
  });
  ui_detail::event_command("do_end", &do_end);
  ui_detail::event_command("do_home", &do_home);
  ui_detail::event_command("do_page_up", &do_page_up);
  ui_detail::event_command("do_page_down", &do_page_down);
  tk::command("::corvane::add_buttons", [](const tk::Args&) {
    add_buttons();
    return std::string();
  });
  file_services.populate_recents = [](const opt_str& path) { populate_recents(path); };
  editpane_services.disable_sorted_commands = [] { set_sorted_commands(false); };
  editpane_services.enable_sorted_commands = [] { set_sorted_commands(true); };
  editpane_services.paste_tool = paste_tool;
}

void install_keys() {
  add_popups();
  if (platform != "darwin")
    add_shortcuts();
  else
    add_shortcuts_mac();
}

}  // namespace corvane
