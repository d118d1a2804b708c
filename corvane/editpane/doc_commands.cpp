// The document commands: what can be done with the index as a whole (start a new one, save it,
// export it, preview it), offered in the File and View menus, on the toolbar and on the keys.
// Every change of the document's state switches them here, so the menu, the glyph and the key of
// one command never disagree.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Menu positions, the same on every platform.
constexpr int file_new_index = 0, file_new_from_template = 1, file_save = 3, file_export = 5;
constexpr int view_preview = 0, view_preview_by_page = 1;

struct DocKeys {
  const char* new_index;
  const char* save;
  const char* preview;
  const char* preview_by_page;
};

const DocKeys& doc_keys() {
  static const DocKeys control{"<Control-n>", "<Control-s>", "<Control-p>",
                               "<Control-Shift-Key-P>"};
  static const DocKeys command{"<Command-n>", "<Command-s>", "<Command-p>",
                               "<Command-Shift-Key-P>"};
  return platform == "darwin" ? command : control;
}

void bind_root(const char* key, const std::vector<std::string>& command) {
  if (root.empty()) return;
  tk::call({"bind", root, key, command.empty() ? "" : tk::make_list(command)});
}

const std::vector<std::string> new_command = {"::corvane::new_file", "%W"};
const std::vector<std::string> save_command = {"::corvane::save", "%W"};
const std::vector<std::string> preview_alpha = {"::corvane::do_preview", "alpha"};
const std::vector<std::string> preview_page = {"::corvane::do_preview", "page"};

}  // namespace

void switch_new_index(bool on) {
  set_entry_state(file_menu, file_new_index, on);
  set_entry_state(file_menu, file_new_from_template, on);
  bind_root(doc_keys().new_index, on ? new_command : std::vector<std::string>{});
}

void switch_save(bool on) {
  set_entry_state(file_menu, file_save, on);
  set_tool_state(save_tool, on, tk::make_list(save_command));
}

void switch_save_key(bool on) {
  bind_root(doc_keys().save, on ? save_command : std::vector<std::string>{});
}

void switch_export(bool on) {
  set_entry_state(file_menu, file_export, on);
  set_tool_state(export_tool, on, "::corvane::export");
}

void switch_preview(bool on) {
  set_entry_state(view_menu, view_preview, on);
  // Link locators have no page order: the entry stays off under them, as its key does.
  set_entry_state(view_menu, view_preview_by_page, on && locator_style != "url");
  // The tool previews in the current mode, so its click passes none.
  set_tool_state(preview_tool, on, "::corvane::do_preview");
  bind_root(doc_keys().preview, on ? preview_alpha : std::vector<std::string>{});
}

void switch_preview_by_page_key(bool on) {
  bind_root(doc_keys().preview_by_page, on ? preview_page : std::vector<std::string>{});
}

bool pane_has_content() {
  return !tk::call({input_text, "search", "-regexp", "--", ".+", "1.0", "end"}).empty();
}

void set_document_commands(bool content, bool modified) {
  const bool untitled = !cur_path || cur_path->empty();
  // The sorted view and group editing take New away for as long as they last; an edit inside
  // them must not give it back, or New would drop the view and the index it stands for.
  const bool view_locked = editing_group || editing_sorted;
  if (content) {
    switch_new_index(!view_locked);
    // While a group is edited the pane holds only the group's cards and the index has no file:
    // a save then would write those cards alone over the index, so Save waits for the merge.
    const bool can_save = modified && !editing_group;
    switch_save(can_save);
    // macOS keeps Command+S whenever there is content.
    switch_save_key(platform == "darwin" ? !editing_group : can_save);
    switch_export(true);
    switch_preview(true);
    if (locator_style != "url") switch_preview_by_page_key(true);
    return;
  }
  if (untitled) switch_new_index(false);
  switch_export(false);
  switch_preview(false);
  switch_preview_by_page_key(false);
}

}  // namespace corvane
