// Group ids and names, the group lines of the configuration file, line membership, the heading
// match and the places of the group windows: text in, text out.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/groups/groups.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// "12.5" -> {12, 5}; no value for anything else.
std::optional<std::pair<int, int>> line_column(const std::string& index) {
  // The whole text has to match, so "insert" or "3.0 lineend" gives no value. Indexes must be
  // resolved to line.column first.
  const re::Match m = re::fullmatch("([0-9]+)\\.([0-9]+)", index);
  if (!m) return std::nullopt;
  return std::pair{std::stoi(m.group(1)), std::stoi(m.group(2))};
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Each blank becomes one underscore, and trimming comes first: " To do " gives "To_do". The work
// is done on whole characters, so a blank of several bytes also becomes a single underscore. "To
// do" and "To_do" share an id, and save_group refuses the second one.
std::string group_id_from_name(std::string_view name) {
  std::u32string id = text::to_u32(text::trim(name));
  for (char32_t& c : id)
    if (text::is_space(c)) c = U'_';
  return text::from_u32(id);
}

// Replaces the plain space only; a tab stays, unlike in group_id_from_name.
std::string blanks_to_underscores(std::string_view s) { return text::replace_all(s, " ", "_"); }

bool storable_in_config(std::string_view s) {
  return s.find_first_of("=^\n\r") == std::string_view::npos;
}

// A group's id is also its tag name on the edit pane. If it matched one of the pane's own tags,
// recolouring or deleting the group would act on those marks too.
bool is_pane_tag_name(std::string_view id) {
  static constexpr std::string_view fixed[] = {"sel",   "spell",  "syntax",  "curcard",
                                               "highlight", "jump", "valid", "invalid",
                                               "tagtag", "autocomplete"};
  // Marks numbered per use, and the date marks named by their day.
  static constexpr std::string_view numbered[] = {"invalid", "page", "highlight", "created",
                                                  "modified"};
  for (std::string_view name : fixed)
    if (id == name) return true;
  for (std::string_view prefix : numbered)
    if (is_numbered_name(id, prefix)) return true;
  return false;
}

std::string date_group_id(std::string_view kind, std::string_view stamp) {
  return std::string(kind) + std::string(stamp) + "_xyzzy";
}

// Only the stamp's length is checked: "12345678" becomes "1234-56-78", and a stamp of another
// length is added unchanged. Any kind but "created" reads as "Modified".
std::string date_group_name(std::string_view kind, std::string_view stamp) {
  std::string name = kind == "created" ? "Created " : "Modified ";
  if (stamp.size() != 8) return name + std::string(stamp);
  return name + std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
         std::string(stamp.substr(6, 2));
}

std::string selection_group_id(std::string_view text) {
  return "find_xyzzy_" + blanks_to_underscores(text);
}
std::string selection_group_name(std::string_view text) { return "Group on " + quoted(text); }
std::string heading_group_id(std::string_view heading) {
  return "heading_xyzzy_" + blanks_to_underscores(heading);
}
std::string heading_group_name(std::string_view heading) { return "Heading " + quoted(heading); }

bool is_group_line(std::string_view line) {
  for (std::string_view key : {"group_name", "group_range", "group_highlights"})
    if (text::starts_with(line, key)) return true;
  return false;
}

// Group lines in the old text are dropped and written afresh from the maps, after all other lines,
// which keep their order. The returned ranges hold the same triples as the group_range lines, so
// the caller's records can match the file.
GroupConfig group_config_text(const std::vector<std::string>& old_lines, const TextMap& groups,
                              const std::unordered_map<std::string, std::vector<std::string>>& tag_ranges,
                              const TextMap& highlight_groups, std::string_view eol) {
  GroupConfig out;
  const std::string end(eol);
  for (const std::string& line : old_lines) {
    if (is_group_line(line)) continue;
    // A last line without its line end still gets one, so the group lines start on their own.
    out.text += (text::ends_with(line, "\n") ? line.substr(0, line.size() - 1) : line) + end;
  }
  for (const std::string& id : groups.keys) {
    out.text += "group_name = " + id + "^" + *groups.find(id) + end;
    auto it = tag_ranges.find(id);
    // A group with no ranges still has its name line, so an empty group is not lost.
    if (it == tag_ranges.end()) continue;
    const std::vector<std::string>& flat = it->second;
    // Starts and ends alternate in the flat list. An index left without a partner is ignored:
    // three entries give one range.
    for (std::size_t k = 0; k + 1 < flat.size(); k += 2) {
      out.text += "group_range = " + id + " " + flat[k] + " " + flat[k + 1] + end;
      out.ranges.push_back({id, flat[k], flat[k + 1]});
    }
  }
  for (const std::string& color : highlight_groups.keys)
    out.text += "group_highlights = " + color + " " + *highlight_groups.find(color) + end;
  return out;
}

// Compares index strings with the ends of runs, so a line in the middle of a longer run is not
// found: with "2.0 4.7", "3.0" gives false. Lines tagged by add_to_group stop before their line
// break, so neighbours stay separate runs and each start is listed.
bool is_range_boundary(const std::string& line_start, const std::vector<std::string>& flat_ranges) {
  return std::find(flat_ranges.begin(), flat_ranges.end(), line_start) != flat_ranges.end();
}

// Drops every record with this id and start, duplicates included. The end index plays no part, so
// a line whose length has changed is still found.
std::vector<GroupRangeRecord> without_line_records(const std::vector<GroupRangeRecord>& records,
                                                   const std::string& id,
                                                   const std::string& line_start) {
  std::vector<GroupRangeRecord> kept;
  for (const GroupRangeRecord& r : records)
    if (r.name != id || r.index1 != line_start) kept.push_back(r);
  return kept;
}

std::vector<int> lines_of_ranges(const std::vector<std::string>& flat_ranges) {
  // The set puts the lines in order and keeps a line covered by two ranges from being listed
  // twice.
  std::set<int> lines;
  for (std::size_t k = 0; k + 1 < flat_ranges.size(); k += 2) {
    const auto start = line_column(flat_ranges[k]);
    const auto end = line_column(flat_ranges[k + 1]);
    if (!start || !end) continue;
    int last = end->first;
    if (end->second == 0 && last > start->first) --last;
    for (int line = start->first; line <= last; ++line) lines.insert(line);
  }
  return {lines.begin(), lines.end()};
}

// The text before the first separator, trimmed: "Bees, wild#12" gives "Bees, wild". A line with no
// separator gives no value, but one with only blanks before it gives an empty heading.
opt_str default_heading(const std::string& line) {
  if (line.empty()) return std::nullopt;
  const re::Match m = re::match("([^#=<>\\+]+)[#=<>\\+]", line);
  if (!m) return std::nullopt;
  return text::trim(m.group(1));
}

bool heading_has_separator(std::string_view heading) {
  return heading.find_first_of("<#>+=") != std::string_view::npos;
}

// The heading is escaped, so its dots and brackets match literally. Marks such as "*" may surround
// it, but "#" or ">" must follow: "Bees" matches "*Bees* #12" and not "Bees, wild#12".
std::string heading_pattern(std::string_view heading) {
  return "\\s*[\\*_%]*\\s*" + re::escape(text::trim(heading)) + "\\s*[\\*_%]*\\s*[#>]";
}

std::vector<int> heading_member_lines(const std::vector<std::string>& lines,
                                      std::string_view heading) {
  // Built from the typed heading, so compiled here rather than kept in the pattern cache.
  const re::Regex rx(heading_pattern(heading));
  std::vector<int> members;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line_num = int(i) + 1;
    // The match runs on the interpolated card, while the number recorded is that of the line
    // itself, counted from 1.
    const opt_str card = interpolate_in(lines, line_num, lines[i]);
    if (!card || card->empty()) continue;
    if (re::match(rx, *card)) members.push_back(line_num);
  }
  return members;
}

// A 400 by 100 dialog over an 800 by 600 window at 100, 50 gives "400x100+300+300". A dialog wider
// than its window can get a negative place, written "+-50", which Tk takes as left of the screen's
// edge.
std::string centred_geometry(WindowSize size, int x, int y, int w, int h) {
  const int left = int(std::trunc(x + (w - size.width) / 2.0));
  const int top = int(std::trunc(y + (h - size.height) / 2.0));
  return std::to_string(size.width) + "x" + std::to_string(size.height) + "+" +
         std::to_string(left) + "+" + std::to_string(top);
}

WindowSize group_dialog_size(std::string_view platform) {
  if (platform == "win32") return {300, 80};
  if (platform == "darwin") return {415, 115};
  return {400, 100};
}

WindowSize delete_group_dialog_size(std::string_view platform) {
  if (platform == "win32") return {300, 100};
  if (platform == "darwin") return {415, 115};
  return {400, 100};
}

// Each of the n rows adds 25 pixels to a fixed margin: four groups give a height of 130 on win32,
// 107 on darwin and 105 elsewhere.
WindowSize groups_palette_size(std::string_view platform, int n) {
  if (platform == "win32") return {120, 25 * n + 30};
  if (platform == "darwin") return {150, 25 * n + 7};
  return {150, 25 * n + 5};
}

}  // namespace corvane
