// The automatic groups: from the selection (or a found text), from the marks of the spell check,
// the validation and today's date marks, from a main heading, and from a highlight colour. An
// automatic group is rebuilt, never merged: the old group of its id goes first.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/find/find.h"
#include "corvane/groups/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

constexpr const char* shown_date_mark = "#4df4f0";

struct Rebuild {
  bool regen = false;       // the group existed and was removed
  bool show_popup = false;  // it was the only group and the palette was open
};

// Removes the automatic group of this id (and only it) before it is built again.
Rebuild drop_automatic(const std::string& id, const std::string& name) {
  Rebuild r;
  if (!groups.find(id)) return r;
  r.show_popup = groups.size() == 1 && window_open(groups_popup);
  remove_group(name, std::nullopt, id);
  r.regen = true;
  return r;
}

std::string repopulated(const std::string& id) {
  const std::string* name = groups.find(id);
  return "The group \"" + (name ? *name : id) + "\" was repopulated.";
}

void set_topmost(const opt_str& dlog, bool on) {
  if (window_open(dlog)) tk::call({"wm", "attributes", *dlog, "-topmost", on ? "1" : "0"});
}

void raise_dialog(const opt_str& dlog) {
  if (window_open(dlog)) tk::call({"raise", *dlog});
}

// The colour a highlight tag stands for: its background while highlights show, its record's
// colour while they are hidden (the tags then carry the pane's background).
std::string highlight_color(const std::string& tag) {
  if (!hilites_showing)
    for (const HighlightRecord& h : highlights)
      if (h.name == tag) return h.color;
  return tk::try_call({input_text, "tag", "cget", tag, "-background"}).value_or("");
}

}  // namespace

void group_on_selection(const opt_str&, const std::string& selection, int case_val, bool bwd_val,
                        bool regex_val, bool /*group: always grouping here*/, const opt_str& dlog,
                        bool silent) {
  std::string text = selection;
  if (text.empty()) {
    const opt_str sel = tk::try_call({input_text, "get", "sel.first", "sel.last"});
    if (!sel || sel->empty()) return inform("Group on Selection", "There is no selection.");
    text = *sel;
  }
  const std::string id = selection_group_id(text);
  const std::string name = selection_group_name(text);
  if (!storable_in_config(id))
    return inform("Group on Selection",
                  "A group can be made only of text within one line that holds no \"=\" or "
                  "\"^\".");
  const Rebuild r = drop_automatic(id, name);
  save_group(name, id, std::nullopt, true);
  if (r.show_popup) do_groups_popup(std::nullopt, true);
  // Find All reports a pattern that it refuses itself; the group then stays as it left it.
  do_find_all_input(text, case_val, bwd_val, regex_val, true, dlog, id);
  if (!r.regen || silent) return;
  set_topmost(dlog, false);
  inform("Group on Selection", repopulated(id));
  set_topmost(dlog, true);
}

void group_on_marks(const opt_str&, bool set_current, bool silent) {
  // While a group is edited the marks lie on its text, and in the sorted view on the cards in
  // their sorted order, not on the index's lines: lines tagged there would put other cards into
  // the group once the index is back. The group of the marks stays as it was until a check of
  // the whole index.
  if (editing_group || editing_sorted) return;
  struct Kind {
    std::string tag, id, name;
  };
  std::vector<std::string> ranges;
  std::optional<Kind> kind;
  for (const Kind& k : {Kind{"spell", std::string(spell_group_id), "Misspelled"},
                        Kind{"invalid", std::string(invalid_group_id), "Invalid"}}) {
    ranges = tag_ranges(k.tag);
    if (!ranges.empty()) {
      kind = k;
      break;
    }
  }
  if (!kind) {
    const std::string stamp = today_stamp();
    for (const char* what : {"created", "modified"}) {
      const std::string tag = what + stamp;
      ranges = tag_ranges(tag);
      const opt_str bg = tk::try_call({input_text, "tag", "cget", tag, "-background"});
      if (!ranges.empty() && bg == shown_date_mark) {
        kind = Kind{tag, date_group_id(what, stamp), date_group_name(what, stamp)};
        break;
      }
    }
  }
  if (!kind)
    return inform("Group on Marks",
                  "No marks for spelling, validation, or created/modified items were found.");

  const Rebuild r = drop_automatic(kind->id, kind->name);
  save_group(kind->name, kind->id, std::nullopt, false, set_current);
  if (r.show_popup) do_groups_popup(std::nullopt, true);
  for (std::size_t k = 0; k + 1 < ranges.size(); k += 2)
    add_to_group(std::nullopt, kind->id, ranges[k], true, set_current);
  tk::call({input_text, "see", ranges.front()});
  if (r.regen && !silent) inform("Group on Marks", repopulated(kind->id));
}

void group_on_heading(const std::string& text, const opt_str& dlog, bool silent) {
  if (text.empty()) {
    inform("Group on Heading", "Please enter a heading,");
    return raise_dialog(dlog);
  }
  if (heading_has_separator(text)) {
    inform("Group on Heading", "Please enter a valid heading,");
    return raise_dialog(dlog);
  }
  const std::string id = heading_group_id(text);
  const std::string name = heading_group_name(text);
  if (!storable_in_config(id)) {
    inform("Group on Heading",
           "A heading with \"^\" cannot name a group: the group could not be stored with the "
           "index.");
    return raise_dialog(dlog);
  }
  const Rebuild r = drop_automatic(id, name);
  const std::vector<int> members =
      heading_member_lines(text_lines(tk::call({input_text, "get", "1.0", "end"})), text);
  if (members.empty()) {
    inform("Group on heading", "No heading \"" + text + "\" was found.");
    return raise_dialog(dlog);
  }
  save_group(name, id, std::nullopt, true);
  for (int line : members) add_to_group(std::nullopt, id, std::to_string(line) + ".0", true);
  tk::call({input_text, "see", std::to_string(members.front()) + ".0"});
  if (window_open(dlog)) tk::call({"destroy", *dlog});
  if (r.show_popup) do_groups_popup(std::nullopt, true);
  if (r.regen && !silent) inform("Group on Heading", repopulated(id));
}

void group_highlights_by_color(const std::string& color) {
  if (const std::string* bound = highlight_groups.find(color)) {
    if (const std::string* name = groups.find(*bound))
      return inform("Group on Highlights", "The group \"" + *name + "\" is up to date.");
    // The group of the binding is gone (a stale line of the configuration file): the colour
    // can be grouped again.
    highlight_groups.erase(color);
  }
  new_group();
  if (window_open(new_group_dlog)) tk::call({"tkwait", "window", *new_group_dlog});
  if (!added_group_id) return;
  const std::string id = *added_group_id;
  highlight_groups.put(color, id);
  opt_str first;
  static const re::Regex highlight_tag("highlight.");
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"}))) {
    if (!re::match(highlight_tag, tag) || highlight_color(tag) != color) continue;
    const opt_str at = tk::try_call({input_text, "index", tag + ".first"});
    if (!at) {
      lg::debug("group_highlights_by_color: No tag named " + tag + " ... skipping");
      continue;
    }
    add_to_group(std::nullopt, id, *at, true);
    if (!first) first = at;
  }
  if (first) tk::call({input_text, "see", *first});
}

}  // namespace corvane
