// Saving an index and Save As.
#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace files_detail;

namespace {

bool untitled() { return !cur_path || cur_path->empty(); }

// The highlight, date-mark and group lines of the index's configuration.
void save_document_marks() {
  if (file_services.save_highlights) file_services.save_highlights();
  if (file_services.save_groups) file_services.save_groups();
}

// Save and Save As from the sorted view keep the sorted text and leave the view.
void end_sorted_view() {
  if (!editing_sorted) return;
  revert_edit_pane(std::nullopt, true);
  editing_sorted = false;
}

}  // namespace

bool save(const opt_str&) {
  if (editing_sorted &&
      ask("yesno", "Save As",
          "You are saving the index in sorted form. If you continue, the groups and highlights in "
          "the original index will be lost. Save anyway?") != "yes")
    return false;
  if (untitled()) {
    save_as();
    return false;
  }
  // A backup is never written over: it goes to a file of its own.
  if (extension_of(file_name_of(*cur_path)) == ".bak") {
    save_as();
    end_sorted_view();
    return true;
  }
  if (!pane_modified()) return true;
  autosave();
  const std::string path = *cur_path;
  if (opt_str err = write_file_atomic(path, input_file_text(pane_text()))) {
    lg::error("save: Could not save file " + path + " " + *err);
    warn("Save", *err +
                     "\nUnable to save file ... please click File > Save As and try saving to a "
                     "different folder.");
    return false;
  }
  set_title(path);
  if (!editing_group && !editing_sorted) save_document_marks();
  switch_save_off();
  tk::call({input_text, "edit", "modified", "0"});
  end_sorted_view();
  return true;
}

void save_as(const opt_str&) {
  std::string chosen = save_dialog({{"Index Files", "*.lmx"}, {"All Files", "*.*"}});
  if (chosen.empty()) return;
  if (cur_path && *cur_path == text::replace_all(chosen, "\\", "/")) save();
  const std::string new_path = save_as_path(chosen);
  if (!(cur_path && *cur_path == new_path) && !confirm_replace("Save As", chosen, new_path)) return;

  std::string old_base = untitled() ? "" : base_of(*cur_path);
  std::string text = pane_text();
  autosave();
  if (opt_str err = write_file_atomic(new_path, input_file_text(text))) {
    lg::error("save: Could not save file " + new_path + " " + *err);
    warn("Save As", *err + "\nUnable to save file ... please try saving to a different folder.");
    return;
  }
  set_title(new_path);
  std::string source = old_base.empty() ? appdata + "/Configs/default.lmx" : *cur_path;
  cur_path = new_path;
  copy_configs(source, new_path);
  if (file_services.populate_recents) file_services.populate_recents(new_path);
  tk::call({input_text, "edit", "reset"});
  tk::call({input_text, "edit", "modified", "0"});
  if (!(editing_group && !editing_sorted)) save_document_marks();
  switch_save_off();
  end_sorted_view();
}

}  // namespace corvane
