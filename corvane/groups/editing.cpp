// Group editing: the current group's lines alone in the edit pane, the commands that act on the
// whole index locked meanwhile, and the merge back that keeps every line number of the index.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/groups/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

// Menu entries switched off while a group is edited, by position; the same on every platform.
struct MenuLock {
  const std::string* menu;
  std::vector<int> positions;
};

const std::vector<MenuLock>& locked_entries() {
  static const std::vector<MenuLock> table = {
      {&item_menu, {3, 8}},
      {&tools_menu, {9, 10, 11, 12, 13}},
      {&config_menu, {0, 1, 2, 3, 4}},
  };
  return table;
}

// The File entries, by label: each platform's menu has its own entries before Close File, and
// Close File and Save As... must be locked on every one. Close File would drop the whole index
// for the group's cards; Save As... onto the index's file would write the group's cards alone.
// Exit stays: it asks before it throws the group edit away.
const std::vector<const char*>& locked_file_entries() {
  static const std::vector<const char*> labels = {
      "New Index", "New From Template...", "Open...",    "Save As...",  "Import...",
      "Merge...",  "Backups",              "Close File", "Recent Files"};
  return labels;
}

// Toolbar glyphs switched off, with the click they lose and the command it gives back.
struct ToolLock {
  const std::string* tool;
  const char* event;
  const char* command;
};

const std::vector<ToolLock>& locked_tools() {
  static const std::vector<ToolLock> table = {
      {&open_tool, "<Button-1>", "::corvane::open_file {}"},
      {&new_index_tool, "<Button-1>", "::corvane::new_file %W"},
      {&save_as_tool, "<Button-1>", "::corvane::save_as {}"},
      {&import_tool, "<Button-1>", "::corvane::do_import %W"},
      {&highlight_tool, "<Button-1>", "::corvane::do_add_highlights_popup %W"},
      // The toolbar also opens the Add Highlight palette on the release: a highlight made in the
      // group text would be laid on another line of the index after the merge.
      {&highlight_tool, "<ButtonRelease-1>", "::corvane::do_add_highlights_popup %W"},
      {&settings_tool, "<ButtonRelease-1>", "::corvane::do_options"},
      {&styles_tool, "<ButtonRelease-1>", "::corvane::styles_dialog %W"},
  };
  return table;
}

// Keys unbound, on the main window (on_pane false) or the edit pane, on macOS (mac) or on the
// other platforms. The keys of the entries locked by label go too, or they would still reach
// the same commands.
struct KeyLock {
  bool mac;
  bool on_pane;
  const char* sequence;
  const char* command;
};

const std::vector<KeyLock>& locked_keys() {
  static const std::vector<KeyLock> table = {
      {false, false, "<Control-n>", "::corvane::new_file %W"},
      {false, false, "<Control-o>", "::corvane::open_file %W"},
      {false, true, "<Control-Key-o>", "::corvane::open_file %W"},
      {false, false, "<Control-Shift-O>", "::corvane::open_backups %W"},
      {false, false, "<Control-Shift-S>", "::corvane::save_as {}"},
      {false, false, "<Control-w>", "::corvane::new_file %W"},
      {false, true, "<Control-Shift-Key-D>", "::corvane::delete_card %W"},
      {false, true, "<Control-Key-4>", "::corvane::delete_ignored_blank %W"},
      {true, true, "<Command-Key-4>", "::corvane::delete_ignored_blank %W"},
      {false, true, "<F7>", "::corvane::do_add_highlights_popup %W"},
      {true, false, "<Command-o>", "::corvane::open_file {}"},
      {true, false, "<Command-Shift-O>", "::corvane::open_backups %W"},
      {true, false, "<Command-Shift-S>", "::corvane::save_as {}"},
      {true, false, "<Command-w>", "::corvane::new_file %W"},
      {false, true, "<Shift-F7>", "::corvane::delete_highlight %W"},
      {true, true, "<Shift-F7>", "::corvane::delete_highlight %W"},
  };
  return table;
}

void switch_locked_keys(bool on) {
  const bool mac = platform == "darwin";
  for (const KeyLock& k : locked_keys())
    if (k.mac == mac)
      tk::call({"bind", k.on_pane ? input_text : root, k.sequence, on ? k.command : ""});
}

void lock_commands() {
  // Settings are locked while the edit lasts. A dialog opened before it could still save: its
  // backup interval would restart the backups that the edit holds back, and give way to the one
  // the edit puts back when it ends.
  if (file_services.close_settings) file_services.close_settings();
  for (int pos = 0; pos <= 10; ++pos) set_entry_state(groups_menu, pos, pos == 5);
  tk::call({"bind", root, "<F12>", "::corvane::revert %W"});
  for (const char* label : locked_file_entries()) set_labelled_entry_state(file_menu, label, false);
  for (const MenuLock& m : locked_entries())
    for (int pos : m.positions) set_entry_state(*m.menu, pos, false);
  for (const ToolLock& t : locked_tools()) set_tool_state(*t.tool, false, "", t.event);
  switch_locked_keys(false);
  bind_view_edits(true);
}

void unlock_commands() {
  const bool pane_focused = tk::call({"focus"}) == input_text;
  for (int pos = 0; pos <= 10; ++pos) {
    const bool needs_pane = pos == 2 || pos == 3 || pos == 6;
    set_entry_state(groups_menu, pos, pos != 5 && (!needs_pane || pane_focused));
  }
  tk::call({"bind", root, "<F12>", ""});
  for (const char* label : locked_file_entries()) set_labelled_entry_state(file_menu, label, true);
  for (const MenuLock& m : locked_entries())
    for (int pos : m.positions) set_entry_state(*m.menu, pos, true);
  for (const ToolLock& t : locked_tools()) set_tool_state(*t.tool, true, t.command, t.event);
  switch_locked_keys(true);
  bind_view_edits(false);
}

}  // namespace

std::string edit_group(const opt_str&) {
  const std::string id = current_id();
  if (id.empty()) {
    inform("Edit Group", "Please select an active group.");
    return "break";
  }
  const std::vector<std::string> ranges = tag_ranges(id);
  if (ranges.empty()) {
    inform("Edit Group", "The active group has no items.");
    return "break";
  }
  record_group_ranges();
  const std::string pane = tk::call({input_text, "get", "1.0", "end"});
  // One position per line the group's tag touches: a member line split by a typed line break
  // still maps each of its lines to a line of the group text.
  GroupText group = build_group_text(text_lines(pane), lines_of_ranges(ranges));
  range_map = std::move(group.range_map);
  backup_date_tags();
  highlights = highlights_from_tags();
  saved_cur_path = cur_path;
  cur_path.reset();
  saved_autosave = autosave_int;
  autosave_int = "0";
  saved_index = pane;
  saved_index_modified = tk::call({input_text, "edit", "modified"}) == "1";
  edited_group_id = id;
  clear_pane();
  tk::call({input_text, "insert", "1.0", group.text});
  const std::string& name = *groups.find(id);
  set_window_title("Lexmora 2.1 - Group " + name);
  show_group_in_status("Editing " + name);
  do_preview(std::nullopt, true, suppress_preview);
  do_color_syntax();
  editing_group = true;
  lock_commands();
  tk::call({input_text, "edit", "modified", "0"});
  tk::call({input_text, "edit", "reset"});
  set_document_commands(pane_has_content(), false);
  for (const opt_str* popup : {&add_highlights_popup, &find_highlights_popup})
    if (window_open(*popup)) tk::call({"destroy", **popup});
  return "break";
}

void revert(const opt_str&) {
  if (!editing_group) return;
  const std::string group_text = tk::call({input_text, "get", "1.0", "end"});
  const MergedIndex merged = merge_group_edits(saved_index, range_map, group_text);
  // The group edited, whatever was made current meanwhile; it is the current group again after.
  const std::string id = groups.find(edited_group_id) ? edited_group_id : std::string();
  if (!id.empty()) current_group = id;
  clear_pane();
  tk::call({input_text, "insert", "insert", merged.text});
  for (int line : merged.modified) tag_created_modified(line, line, false);
  for (int line : merged.added) {
    const std::string start = std::to_string(line) + ".0";
    if (!id.empty()) tk::call({input_text, "tag", "add", id, start, start + " lineend"});
    tag_created_only(line, line);
  }
  tk::call({input_text, "edit", "reset"});
  // A group looked at and merged back unchanged leaves the index as saved: no save is owed.
  if (!saved_index_modified && merged.modified.empty() && merged.added.empty() &&
      tk::call({input_text, "get", "1.0", "end"}) == saved_index)
    tk::call({input_text, "edit", "modified", "0"});

  cur_path = saved_cur_path;
  saved_cur_path.reset();
  if (file_services.populate_recents) file_services.populate_recents(cur_path);
  set_window_title(window_title(cur_path));
  const std::string* name = id.empty() ? nullptr : groups.find(id);
  show_group_in_status(name ? *name : "None");
  if (saved_autosave) autosave_int = *saved_autosave;
  do_preview(std::nullopt, true, suppress_preview);
  reapply_highlights();
  apply_groups(false);
  apply_date_tags();
  do_color_syntax();
  editing_group = false;
  // The groups went back on at the places recorded when the edit began: a card made longer
  // there is in its groups up to its old length only. The pane is the index's again, so its
  // group tags are laid whole.
  for (int line : merged.modified) keep_line_marks_whole(line);
  unlock_commands();
  // The merged index has unsaved changes: the title's mark and Save follow the pane again.
  make_dirty(std::nullopt, false, false, false, false);
  // A tick that fell during the edit found backups off and armed no next one: without a new
  // start no backup would be kept for the rest of the session.
  autosave();
}

}  // namespace corvane
