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

// The sorted view ends with an empty line to type new cards on; the index saved in sorted form
// must not keep it, or every save in sorted form would add one more.
void drop_sorted_view_last_line() {
  if (!editing_sorted) return;
  const std::string last = tk::call({input_text, "get", "end - 1 lines linestart", "end - 1 chars"});
  if (last.empty() && tk::call({input_text, "compare", "end - 1 lines", ">", "1.0"}) == "1")
    tk::call({input_text, "delete", "end - 2 chars"});
}

// While a group is edited the pane holds the group's cards only and the index has no file: a
// save would write those cards alone, over the index if the user chose its name.
bool refused_during_group_edit(const std::string& title) {
  if (!editing_group) return false;
  inform(title, "Please merge the group back with Groups > Revert to Index before saving.");
  return true;
}

}  // namespace

bool save(const opt_str&) {
  if (refused_during_group_edit("Save")) return false;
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
  drop_sorted_view_last_line();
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
  switch_save_off();
  tk::call({input_text, "edit", "modified", "0"});
  // Saved in sorted form, the stored highlights and groups would fall on other cards: the view
  // has none of their tags, so the lines written after it ends drop them, as the box said.
  end_sorted_view();
  save_document_marks();
  return true;
}

void save_as(const opt_str&) {
  if (refused_during_group_edit("Save As")) return;
  std::string chosen = save_dialog({{"Index Files", "*.lmx"}, {"All Files", "*.*"}});
  if (chosen.empty()) return;
  // Under the index's own name the save's questions come first; a save refused there, or one
  // that failed, writes nothing here either.
  if (cur_path && *cur_path == text::replace_all(chosen, "\\", "/") && !save()) return;
  const std::string new_path = save_as_path(chosen);
  if (!(cur_path && *cur_path == new_path) && !confirm_replace("Save As", chosen, new_path)) return;
  // An open word-list window writes the list of the index it was opened on: its rows go there
  // first, and the copy of the configuration below takes them along to the new name.
  if (file_services.close_wordlists && !file_services.close_wordlists()) return;
  // Only once the save goes ahead: a view whose save was cancelled keeps its line for new cards,
  // which its revert counts.
  drop_sorted_view_last_line();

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
  write_recent_files();
  tk::call({input_text, "edit", "reset"});
  tk::call({input_text, "edit", "modified", "0"});
  switch_save_off();
  end_sorted_view();
  save_document_marks();
}

}  // namespace corvane
