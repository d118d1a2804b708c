// Date marks: the tags created<YYYYMMDD> and modified<YYYYMMDD> over the lines created or changed
// today, their automatic groups, their passage through date_tags across a reload, and the View
// commands that show and hide them.
#include <string>
#include <utility>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using namespace editpane_detail;


constexpr const char* shown_color = "#4df4f0";

std::string background_of(const std::string& tag) {
  return tk::try_call({input_text, "tag", "cget", tag, "-background"}).value_or("");
}

void hide(const std::string& tag) {
  tk::call({input_text, "tag", "configure", tag, "-background", input_background});
  tk::call({input_text, "tag", "lower", tag});
}

void show_hide(const std::string& kind, const opt_str& e) {
  const std::string tag = kind + today_stamp();
  if (tag_ranges(tag).empty()) {
    my_beep();
    return;
  }
  if (background_of(tag) == shown_color) {
    hide(tag);
    return;
  }
  if (editpane_services.remove_marks) editpane_services.remove_marks();
  tk::call({input_text, "tag", "configure", tag, "-background", shown_color});
  tk::call({input_text, "tag", "raise", tag});
  const auto ranges = tag_ranges(tag);
  if (!ranges.empty() && !cursor_kept_for_this_press(e))
    tk::call({input_text, "mark", "set", "insert", ranges[0]});
  tk::call({input_text, "see", "insert"});
  // The day may have turned while the marks were being shown.
  const std::string id = kind + today_stamp() + "_xyzzy";
  if (groups.find(id) && editpane_services.group_on_marks)
    editpane_services.group_on_marks(current_group && *current_group == id);
}

// The stamping of tag_created_modified, with the modified mark left off on request.
void stamp_lines(int start_line, int last_line, bool created, bool modified) {
  const std::string day = today_stamp();
  const std::string created_tag = "created" + day;
  const std::string modified_tag = "modified" + day;
  if (last_line == 0) last_line = index2line(tk::call({input_text, "index", "end"}));
  const bool created_group = groups.find(created_tag + "_xyzzy") != nullptr;
  const bool modified_group = groups.find(modified_tag + "_xyzzy") != nullptr;
  // One tag command per kind for the whole block; the groups want one call per line. The
  // toolkit stops adding at the first empty range, so empty lines are left out of the command.
  std::vector<std::string> add_created = {input_text, "tag", "add", created_tag};
  std::vector<std::string> add_modified = {input_text, "tag", "add", modified_tag};
  const std::vector<std::string> lines =
      start_line <= last_line
          ? text::split(tk::call({input_text, "get", std::to_string(start_line) + ".0",
                                  std::to_string(last_line) + ".0 lineend"}),
                        "\n")
          : std::vector<std::string>{};
  for (int n = start_line; n <= last_line; ++n) {
    const std::size_t k = static_cast<std::size_t>(n - start_line);
    if (k >= lines.size() || lines[k].empty()) continue;
    const std::string l1 = std::to_string(n) + ".0";
    const std::string l2 = l1 + " lineend";
    if (created) {
      add_created.push_back(l1);
      add_created.push_back(l2);
    }
    if (modified) {
      add_modified.push_back(l1);
      add_modified.push_back(l2);
    }
  }
  if (add_created.size() > 4) tk::call(add_created);
  if (add_modified.size() > 4) tk::call(add_modified);
  if (created_group || modified_group)
    for (int n = start_line; n <= last_line; ++n) {
      const std::string l1 = std::to_string(n) + ".0";
      if (created) join_automatic_group(created_tag, l1);
      if (modified) join_automatic_group(modified_tag, l1);
    }
  // Whether the tag covers any text: its first range is enough, and reading all of them once
  // per changed line made a rewrite of many lines grow with the square of their number.
  for (const std::string& tag : {created_tag, modified_tag})
    if (!tk::call({input_text, "tag", "nextrange", tag, "1.0"}).empty()) lower_if_hidden(tag);
}

// A range cut at the line breaks inside it: its part of each line, the line breaks and empty
// parts left out.
std::vector<std::pair<std::string, std::string>> ranges_by_line(const std::string& from,
                                                                const std::string& to) {
  const int first = index2line(from);
  const int last = index2line(to);
  if (first == last) return {{from, to}};
  std::vector<std::pair<std::string, std::string>> out;
  for (int n = first; n <= last; ++n) {
    const std::string start = n == first ? from : std::to_string(n) + ".0";
    const std::string end =
        n == last ? to : tk::call({input_text, "index", std::to_string(n) + ".0 lineend"});
    if (tk::call({input_text, "compare", start, "<", end}) == "1") out.push_back({start, end});
  }
  return out;
}

}  // namespace

namespace editpane_detail {

void unmark_line_break(const std::string& index) {
  if (tk::call({input_text, "get", index}) != "\n") return;
  const std::string day = today_stamp();
  for (const std::string& tag : {"created" + day, "modified" + day})
    tk::call({input_text, "tag", "remove", tag, index});
  // A group holds whole lines: over the line break, the card below would show the group's band
  // and yet not count as one of its cards.
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", index})))
    if (groups.find(tag)) tk::call({input_text, "tag", "remove", tag, index});
}

}  // namespace editpane_detail

void tag_created_modified(int start_line, int last_line, bool created) {
  stamp_lines(start_line, last_line, created, true);
}

void tag_created_only(int start_line, int last_line) {
  stamp_lines(start_line, last_line, true, false);
}

void apply_date_tags() {
  const std::string day = today_stamp();
  bool created = false;
  bool modified = false;
  for (const DateTagRecord& d : date_tags) {
    const re::Match m = re::match("^(modified|created)([0-9]+)$", d.name);
    if (!m || m.group(2) != day) continue;
    // A hand-edited index that is not a text index is passed over, not allowed to stop the
    // restoring of the other marks.
    if (!tk::try_call({input_text, "tag", "add", d.name, d.index1, d.index2})) continue;
    (m.group(1) == "created" ? created : modified) = true;
  }
  if (created) hide("created" + day);
  if (modified) hide("modified" + day);
  date_tags.clear();
}

std::vector<DateTagRecord> todays_date_marks() {
  const std::string day = today_stamp();
  std::vector<DateTagRecord> out;
  for (const std::string& tag : {"created" + day, "modified" + day}) {
    const auto ranges = tag_ranges(tag);
    for (std::size_t k = 0; k + 1 < ranges.size(); k += 2)
      for (auto& [from, to] : ranges_by_line(ranges[k], ranges[k + 1]))
        out.push_back({tag, std::move(from), std::move(to)});
  }
  return out;
}

void backup_date_tags() { date_tags = todays_date_marks(); }

void show_hide_created(const opt_str& e) { show_hide("created", e); }
void show_hide_modified(const opt_str& e) { show_hide("modified", e); }

}  // namespace corvane
