// The marks that live outside the pane's text (highlights, group ranges, date marks) and the
// created/modified stamps, as the sorted view and the cut need them.
#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {

std::string today_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &local);
  return buf;
}

void clear_pane() {
  if (editpane_services.forget_error_marks) editpane_services.forget_error_marks();
  // What takes the pane's place resets its history.
  tk::HistoryTagsPaused paused;
  tk::call({input_text, "delete", "1.0", "end"});
}

std::vector<HighlightRecord> highlights_from_tags() {
  std::vector<HighlightRecord> out;
  for (const std::string& name : tk::split_list(tk::call({input_text, "tag", "names"}))) {
    // The Find tag "highlight" and group ids that merely begin with the word are no highlights,
    // and the reader would not take their lines back.
    if (!is_numbered_name(name, "highlight")) continue;
    const opt_str first = tk::try_call({input_text, "index", name + ".first"});
    const opt_str last = tk::try_call({input_text, "index", name + ".last"});
    if (!first || !last) continue;
    std::string color;
    if (hilites_showing) {
      color = tk::call({input_text, "tag", "cget", name, "-background"});
    } else {
      for (const HighlightRecord& h : highlights)
        if (h.name == name) {
          color = h.color;
          break;
        }
    }
    if (color.empty()) continue;
    out.push_back({name, *first, *last, color});
  }
  return out;
}

void record_group_ranges() {
  group_ranges.clear();
  for (const std::string& id : groups.keys) {
    const std::vector<std::string> runs =
        tk::split_list(tk::call({input_text, "tag", "ranges", id}));
    for (std::size_t k = 0; k + 1 < runs.size(); k += 2)
      group_ranges.push_back({id, runs[k], runs[k + 1]});
  }
}

bool is_numbered_name(std::string_view id, std::string_view prefix) {
  if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return false;
  return id.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

bool kept_by_undo(std::string_view tag) {
  // Lent by both neighbours, the separators' colour would cover a heading put back between two.
  if (tag == "syntax") return true;
  for (std::string_view prefix : {"highlight", "created", "modified"})
    if (is_numbered_name(tag, prefix)) return true;
  return groups.find(std::string(tag)) != nullptr;
}

void keep_line_marks_whole(int first, int last) {
  keep_line_marks_whole(first);
  if (last != first) keep_line_marks_whole(last);
}

void keep_line_marks_whole(int line) {
  const std::string start = std::to_string(line) + ".0";
  const std::string end = tk::call({input_text, "index", start + " lineend"});
  if (end == start) return;
  // Text put in at either end of a card has a tagged neighbour on one side only, and the
  // toolkit gives it the tags of neither: the marks that stand for the whole card (its groups,
  // today's created and modified marks) are laid over the line again, so the new text is part
  // of the card they mark. Typed at one end, the other end still carries them.
  // The line-by-line views (a group edited alone, the sorted view) hold copies of the cards
  // without their groups and lay the stored groups again when they end: a group tag there is
  // none of the index's. Today's marks made there are the view's own, shown by Highlight Items
  // Created/Modified Today as anywhere.
  const bool groups_here = !editing_group && !editing_sorted;
  const std::string day = today_stamp();
  std::vector<std::string> whole;
  for (const std::string& at : {start, end + " -1c"})
    for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", at}))) {
      const bool card_mark = tag == "created" + day || tag == "modified" + day ||
                             (groups_here && groups.find(tag) != nullptr);
      if (card_mark && std::find(whole.begin(), whole.end(), tag) == whole.end())
        whole.push_back(tag);
    }
  for (const std::string& tag : whole) tk::call({input_text, "tag", "add", tag, start, end});
}

namespace editpane_detail {

void apply_highlights() {
  if (editpane_services.apply_highlights) {
    editpane_services.apply_highlights();
    return;
  }
  for (const HighlightRecord& h : highlights) {
    tk::call({input_text, "tag", "add", h.name, h.index1, h.index2});
    tk::call({input_text, "tag", "configure", h.name, "-background", h.color});
  }
}

void apply_groups() {
  if (editpane_services.apply_groups) {
    editpane_services.apply_groups();
    return;
  }
  for (const GroupRangeRecord& g : group_ranges)
    tk::call({input_text, "tag", "add", g.name, g.index1, g.index2});
}

void shift_stored_marks(const std::vector<int>& empty_lines) {
  if (empty_lines.empty()) return;
  auto shift = [&](auto& records) {
    for (auto& r : records) {
      r.index1 = shift_index(r.index1, empty_lines);
      r.index2 = shift_index(r.index2, empty_lines);
    }
  };
  shift(highlights);
  shift(group_ranges);
  shift(date_tags);
}

void record_todays_marks() {
  const std::string created = "created" + today_stamp();
  const std::string modified = "modified" + today_stamp();
  std::erase_if(date_tags,
                [&](const DateTagRecord& d) { return d.name == created || d.name == modified; });
  for (DateTagRecord& d : todays_date_marks()) date_tags.push_back(std::move(d));
}

bool has_tag(const std::string& index, const std::string& tag) {
  const auto tags = tk::split_list(tk::call({input_text, "tag", "names", index}));
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<std::string> tag_ranges(const std::string& tag) {
  return tk::split_list(tk::call({input_text, "tag", "ranges", tag}));
}

void lower_if_hidden(const std::string& tag) {
  const auto bg = tk::try_call({input_text, "tag", "cget", tag, "-background"});
  if (bg && *bg == input_background) tk::call({input_text, "tag", "lower", tag});
}

void join_automatic_group(const std::string& tag, const std::string& index) {
  // A line of the sorted view is not at its card's place in the index, where the group's record
  // would lay it again: the view's marks join their groups once their lines are back.
  if (editing_sorted) return;
  const std::string id = tag + "_xyzzy";
  if (groups.find(id) && editpane_services.add_to_group)
    editpane_services.add_to_group(id, index, true, false);
}

long entry_selection_length(const std::string& entry) {
  return std::stol(tk::call({entry, "index", "sel.last"})) -
         std::stol(tk::call({entry, "index", "sel.first"}));
}

void warn(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-icon", "warning", "-title", title, "-message",
            message});
}

}  // namespace editpane_detail
}  // namespace corvane
