// The document commands that opening, saving and starting an index switch on and off.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane::files_detail {

namespace {

constexpr int tools_insert_delete_pages = 16, view_preview_by_page = 1;

}  // namespace

// The key stays bound: an edit that changes no title (a Return alone) must still be saved by
// it, and on a clean index the save finds nothing to write.
void switch_save_off() { switch_save(false); }

void enable_document_commands(bool from_backup) {
  switch_new_index(true);
  // A backup is never written over, so Save (which then asks for a new name) is offered at once.
  switch_save(from_backup);
  switch_save_key(from_backup || platform == "darwin");
  switch_export(true);
  switch_preview(true);
  switch_preview_by_page_key(true);
}

void disable_document_commands(bool whole) {
  switch_new_index(!whole);
  switch_save(false);
  switch_save_key(false);
  switch_export(false);
  switch_preview(false);
  switch_preview_by_page_key(false);
}

void set_locator_style_entries(bool unbind_key) {
  const bool pages = locator_style != "url";
  set_entry_state(tools_menu, tools_insert_delete_pages, pages);
  // An empty pane has nothing to preview in either order.
  set_entry_state(view_menu, view_preview_by_page, pages && pane_has_content());
  if (!pages && unbind_key) switch_preview_by_page_key(false);
}

void apply_index_groups() {
  if (file_services.apply_groups) file_services.apply_groups();
}

void forget_index_marks() {
  // Deleting the text leaves its tags defined, with their colours and their places among the
  // pane's tags: the next index's group of the same id would show in the old current group's
  // colour over its highlights, the Group on Highlights list would offer the old colours, and
  // today's date marks shown on the old index would show at once on the new one's lines.
  std::vector<std::string> words = {input_text, "tag", "delete"};
  for (const std::string& id : groups.keys) words.push_back(id);
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"})))
    if (text::starts_with(tag, "highlight") || re::match("^(created|modified)[0-9]+$", tag))
      words.push_back(tag);
  if (words.size() > 3) tk::call(words);
  groups.clear();
  group_ranges.clear();
  current_group.reset();
  highlight_groups.clear();
}

void apply_document_marks() {
  if (editpane_services.apply_highlights) editpane_services.apply_highlights();
  apply_index_groups();
  apply_date_tags();
}

}  // namespace corvane::files_detail
