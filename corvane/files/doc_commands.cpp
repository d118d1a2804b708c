// The document commands that opening, saving and starting an index switch on and off.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane::files_detail {

namespace {

// Fixed menu positions, the same on every platform.
constexpr int file_new_index = 0, file_new_from_template = 1, file_save = 3, file_export = 5;
constexpr int view_preview = 0, view_preview_by_page = 1;
constexpr int tools_insert_delete_pages = 16;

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
  tk::call({"bind", root, key, command.empty() ? "" : tk::make_list(command)});
}

const std::vector<std::string> preview_alpha = {"::corvane::do_preview", "alpha"};
const std::vector<std::string> preview_page = {"::corvane::do_preview", "page"};

}  // namespace

void switch_save_off() {
  set_entry_state(file_menu, file_save, false);
  set_tool_state(save_tool, false);
}

void enable_document_commands(bool from_backup) {
  set_entry_state(file_menu, file_new_index, true);
  set_entry_state(file_menu, file_new_from_template, true);
  set_entry_state(file_menu, file_save, from_backup);
  set_entry_state(file_menu, file_export, true);
  set_entry_state(view_menu, view_preview, true);
  set_entry_state(view_menu, view_preview_by_page, true);
  const DocKeys& keys = doc_keys();
  bind_root(keys.preview, preview_alpha);
  bind_root(keys.preview_by_page, preview_page);
  bind_root(keys.new_index, {"::corvane::new_file"});
  set_tool_state(save_tool, from_backup, "::corvane::save");
  set_tool_state(export_tool, true, "::corvane::export");
  set_tool_state(preview_tool, true, "::corvane::do_preview");
}

void disable_document_commands(bool whole) {
  if (whole) {
    set_entry_state(file_menu, file_new_index, false);
    set_entry_state(file_menu, file_new_from_template, false);
  }
  set_entry_state(file_menu, file_save, false);
  set_entry_state(file_menu, file_export, false);
  const DocKeys& keys = doc_keys();
  bind_root(keys.new_index, {});
  bind_root(keys.save, {});
  if (whole) {
    set_entry_state(view_menu, view_preview, false);
    set_entry_state(view_menu, view_preview_by_page, false);
  }
  bind_root(keys.preview, {});
  bind_root(keys.preview_by_page, {});
  set_tool_state(save_tool, false);
  set_tool_state(preview_tool, false);
  set_tool_state(export_tool, false);
}

void set_locator_style_entries(bool unbind_key) {
  const bool pages = locator_style != "url";
  set_entry_state(tools_menu, tools_insert_delete_pages, pages);
  set_entry_state(view_menu, view_preview_by_page, pages);
  if (!pages && unbind_key) bind_root(doc_keys().preview_by_page, {});
}

void apply_index_groups() {
  if (file_services.apply_groups) file_services.apply_groups();
}

void apply_document_marks() {
  if (editpane_services.apply_highlights) editpane_services.apply_highlights();
  apply_index_groups();
  apply_date_tags();
}

}  // namespace corvane::files_detail
