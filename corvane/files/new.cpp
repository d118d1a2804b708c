// New Index (also Close File) and New From Template.
#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/tk/tk.h"

namespace corvane {

namespace fs = std::filesystem;
using namespace files_detail;

namespace {

const char* const scratchpad_question =
    "The scratchpad is open. Do you want to review/save the contents before opening a new file?";

void show_blank_preview() {
  drop_queued_preview();
  std::error_code ec;
  if (fs::exists(preview_page_path(), ec)) fs::remove(preview_page_path());
  htmlview::load(html_frame, blank_page_url());
}

void reset_groups() {
  // A new index has no file of its own whose reading could have gone wrong.
  file_problems.erase("index");
  file_problems.erase("cfg");
  forget_index_marks();
  apply_index_groups();
}

void read_word_lists() {
  read_realphas();
  read_abbrevs();
  read_fws();
}

// The common end of both ways to a new index: settings shown, lists read, the pane's edit
// history and the untitled backup cleared.
void finish_new_index(bool whole) {
  set_status(true);
  read_word_lists();
  highlight_num = 0;
  disable_document_commands(whole);
  tk::call({input_text, "edit", "modified", "0"});
  tk::call({input_text, "edit", "reset"});
  remove_untitled_backup();
  editing_group = false;
  editing_sorted = false;
  set_locator_style_entries(false);
}

}  // namespace

void new_file(const opt_str&) {
  if (!ask_save_changes()) return;
  // The scratchpad's review may end with the index kept, and the main window takes cards while
  // it lasts: the windows of the index are let go only after it.
  if (!close_scratchpad("New", scratchpad_question)) return;
  if (!close_index_windows("New", "close this index", "Close it")) return;
  clear_pane();
  show_blank_preview();
  cur_path.reset();
  set_title(std::nullopt);
  reset_groups();
  // The index's settings go back to the system-wide ones; the recent files and the styles belong
  // to the session, which the panes go on showing and Exit writes.
  set_index_defaults();
  finish_new_index(true);
}

void new_from_template(const opt_str&) {
  if (!ask_save_changes()) return;
  if (!close_scratchpad("New", scratchpad_question)) return;
  std::string tpl = open_dialog({{"Template Files", "*.lmxt"}, {"All Files", "*.*"}},
                                "Please select a template (.lmxt) file");
  if (tpl.empty()) return;
  if (opt_str why = unusable_template(tpl)) {
    lg::error("new_from_template: " + *why);
    warn("New", *why + "\nNo new index was made.");
    return;
  }
  std::string chosen = save_dialog({{"Index Files", "*.lmx"}, {"All Files", "*.*"}},
                                   "Enter a name for the new index");
  if (chosen.empty()) return;
  const std::string new_path = new_index_path(chosen);
  if (!confirm_replace("New", chosen, new_path)) return;
  // A new index that cannot be written leaves the open one, and the card being edited in it.
  if (!close_index_windows("New", "close this index", "Close it", true)) return;
  if (opt_str err = write_file_atomic(new_path, input_file_text(""))) {
    lg::error("save: Could not save file " + new_path + " " + *err);
    warn("Save As", *err + "\nUnable to save file ... please try saving to a different folder.");
    return;
  }
  close_card_dialog();
  cur_path = new_path;
  set_title(new_path);
  copy_configs(tpl, new_path, false, true);
  clear_pane();
  show_blank_preview();
  reset_groups();
  set_index_defaults();
  read_config(tpl, ConfigOrigin::index);
  finish_new_index(false);
}

}  // namespace corvane
