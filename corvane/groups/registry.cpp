// The group registry: registering a group, switching the current group, removing a group.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/groups/internal.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

constexpr const char* current_background = "#ffbbff";

void refuse(const std::string& message, const opt_str& dlog, bool silent) {
  if (!silent) inform("Save Group", message);
  if (window_open(dlog)) tk::call({"raise", *dlog});
}

}  // namespace

void save_group(const std::string& name, const std::string& id, const opt_str& dlog, bool silent,
                bool set_current) {
  added_group_id.reset();
  const std::string stripped = text::trim(name);
  if (stripped.empty()) return refuse("The group name cannot be blank.", dlog, silent);
  const std::string group_id = id.empty() ? group_id_from_name(stripped) : id;
  if (groups.find(group_id))
    return refuse("The group name '" + stripped + "' has already been used.", dlog, silent);
  if (is_pane_tag_name(group_id))
    return refuse("The group name '" + stripped +
                      "' is reserved for the edit pane's own marks. Please choose another name.",
                  dlog, silent);
  // The configuration file keeps a group on one line, split at "=" and "^": a group whose name
  // or id holds them would not come back when the index is opened again.
  if (!storable_in_config(stripped) || !storable_in_config(group_id))
    return refuse("The group name cannot contain \"=\", \"^\" or a line break.", dlog, silent);

  groups.put(group_id, stripped);
  make_dirty(std::nullopt, false, true, false, false);
  if (set_current) set_current_group(group_id, true);
  apply_groups(true, true);
  added_group_id = group_id;
  if (window_open(groups_popup)) {
    close_groups();
    do_groups_popup();
  }
  if (window_open(dlog)) tk::call({"destroy", *dlog});
}

void set_current_group(const std::string& id, bool) {
  if (id == current_id()) current_group.reset();
  else current_group = id;
  const std::string current = current_id();
  for (const std::string& gid : groups.keys) {
    const bool is_current = gid == current;
    tk::call({input_text, "tag", "configure", gid, "-background",
              is_current ? current_background : input_background});
    tk::call({input_text, "tag", is_current ? "raise" : "lower", gid});
  }
  raise_highlights_over_groups();
  if (!current.empty()) {
    const auto ranges = tag_ranges(current);
    if (!ranges.empty()) tk::call({input_text, "see", ranges.front()});
  } else {
    // The records first take the highlights' places as they stand: laid again at the places
    // of the last read or save, a highlight would spread onto the cards that moved there.
    if (!editing_group && !editing_sorted) highlights = highlights_from_tags();
    reapply_highlights();
  }
  apply_groups(true, true);
  const std::string* name = current.empty() ? nullptr : groups.find(current);
  show_group_in_status(name ? *name : "None");
}

void remove_group(const std::string& name, const opt_str& dlog, const std::string& id) {
  std::string gid;
  if (!id.empty() && groups.find(id)) {
    gid = id;
  } else {
    for (const std::string& key : groups.keys)
      if (*groups.find(key) == name) {
        gid = key;
        break;
      }
  }
  if (gid.empty()) {
    lg::debug("Attempted to remove non-existent group ");
    return;
  }
  groups.erase(gid);
  tk::call({input_text, "tag", "delete", gid});
  for (const std::string& color : highlight_groups.keys)
    if (*highlight_groups.find(color) == gid) {
      const std::string bound = color;  // erase shifts the key list under the reference
      highlight_groups.erase(bound);
      break;
    }
  if (current_id() == gid) {
    current_group.reset();
    show_group_in_status("None");
  }
  apply_groups(true, true);
  make_dirty(std::nullopt, false, true);
  if (window_open(groups_popup)) {
    close_groups();
    if (!groups.empty()) do_groups_popup(std::nullopt, true);
  }
  if (window_open(dlog)) tk::call({"destroy", *dlog});
}

}  // namespace corvane
