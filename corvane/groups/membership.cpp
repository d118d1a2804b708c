// Line membership: one card line into a group or out of it, with group_ranges kept in step.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/groups/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

struct LineSpan {
  std::string start, end;
};

LineSpan line_of(const std::string& index) {
  const std::string at = index.empty() ? "insert" : index;
  return {tk::call({input_text, "index", at + " linestart"}),
          tk::call({input_text, "index", at + " lineend"})};
}

void edit_group_keys(bool on) {
  set_entry_state(groups_menu, 3, on);
  set_entry_state(groups_menu, 4, on);
  tk::call({"bind", root, "<Control-t>", on ? "::corvane::edit_group %W" : "break"});
}

}  // namespace

void add_to_group(const opt_str&, const std::string& group_id, const std::string& index,
                  bool silent, bool set_current) {
  // The pane holds the group text alone: a line number there names another card of the index.
  if (editing_group) {
    my_beep();
    return;
  }
  std::string id = group_id;
  if (id.empty()) id = current_id();
  else if (set_current && id != current_id()) set_current_group(id, true);
  if (id.empty()) {
    if (!silent) inform("Add to Group", "There is no active group.");
    return;
  }
  const LineSpan line = line_of(index);
  if (!silent && is_range_boundary(line.start, tag_ranges(id))) {
    const std::string* name = groups.find(id);
    inform("Add to Group", "This item is already in group " + (name ? *name : id));
    return;
  }
  tk::call({input_text, "tag", "add", id, line.start, line.end});
  tk::call({input_text, "tag", "raise", id});
  raise_highlights_over_groups();
  group_ranges.push_back({id, line.start, line.end});
  edit_group_keys(true);
  make_dirty(std::nullopt, false, true, false, false);
}

void remove_from_group(const opt_str&, const std::string& group_id, const std::string& index,
                       bool silent) {
  const std::string id = group_id.empty() ? current_id() : group_id;
  // Without a group there is no tag to take off; the pane, the records and the menus stay.
  if (id.empty()) {
    if (!silent) inform("Remove from Group", "There is no active group.");
    return;
  }
  const LineSpan line = line_of(index);
  if (!silent && !is_range_boundary(line.start, tag_ranges(id))) {
    inform("Remove from Group", "This item is not already in group " + id);
    return;
  }
  tk::call({input_text, "tag", "remove", id, line.start, line.end});
  group_ranges = without_line_records(group_ranges, id, line.start);
  const std::string current = current_id();
  if (current.empty() || tag_ranges(current).empty()) edit_group_keys(false);
  make_dirty(std::nullopt, false, true);
}

}  // namespace corvane
