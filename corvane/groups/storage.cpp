// The group lines of the index's configuration file, and the restoring of the group tags and
// the group menus.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>

#include "corvane/groups/internal.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

namespace fs = std::filesystem;

// The file's lines, or no value after logging why they could not be read. A file that is not
// UTF-8 is read as the configuration reader read it, and written back as UTF-8.
std::optional<std::vector<std::string>> read_config_lines(const std::string& path) {
  std::string why;
  const std::optional<std::string> read = read_regular_file(path, &why);
  if (!read) {
    lg::error("save_groups: Could not open config file: " + path + " " + why);
    return std::nullopt;
  }
  const std::string& bytes = *read;
  return settings_io::lines_with_ends(settings_io::index_config_text(bytes, "save_groups", path));
}

}  // namespace

void save_groups() {
  if (editing_group || editing_sorted) return;
  if (!cur_path || cur_path->empty()) return;
  const opt_str folder = index_config_folder();
  const opt_str base = index_base_name();
  if (!folder || !base) return;
  const std::string path = *folder + *base + ".cfg";

  std::vector<std::string> old_lines;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    auto lines = read_config_lines(path);
    // Rewriting a file that could not be read would lose its settings and highlights.
    if (!lines) return;
    old_lines = std::move(*lines);
  }
  std::unordered_map<std::string, std::vector<std::string>> runs;
  for (const std::string& id : groups.keys) runs[id] = tag_ranges(id);
  GroupConfig out = group_config_text(old_lines, groups, runs, highlight_groups,
                                      platform == "win32" ? "\r\n" : "\n");
  if (opt_str err = write_file_atomic(path, out.text)) {
    lg::error("save_groups: Could not open config file: " + path + ": " + *err);
    return;
  }
  group_ranges = std::move(out.ranges);
}

void apply_groups(bool menu, bool menu_only) {
  if (menu || menu_only) {
    const std::string current = current_id();
    if (!group_list_menu.empty()) {
      tk::call({group_list_menu, "delete", "0", "end"});
      for (const std::string& id : groups.keys) {
        const std::string& name = *groups.find(id);
        tk::call({group_list_menu, "add", "command", "-label",
                  id == current ? "\u2022 " + name : name, "-command",
                  tk::make_list({"::corvane::set_current_group", id})});
      }
      fit::menu_in_columns(group_list_menu);
    }
    for (int pos : {0, 6, 7, 8, 9, 10}) set_entry_state(groups_menu, pos, true);
    if (editing_group) set_entry_state(groups_menu, 5, true);
    if (!groups.empty() && current.empty()) {
      set_entry_state(groups_menu, 2, true);
      for (int pos : {3, 4, 5}) set_entry_state(groups_menu, pos, false);
      tk::call({"bind", root, "<Control-t>", "break"});
      tk::call({"bind", root, "<F12>", ""});
    } else if (!groups.empty()) {
      set_entry_state(groups_menu, 1, true);
      set_entry_state(groups_menu, 2, true);
      const bool has_lines = !tag_ranges(current).empty();
      set_entry_state(groups_menu, 3, has_lines);
      set_entry_state(groups_menu, 4, has_lines);
      tk::call({"bind", root, "<Control-t>", has_lines ? "::corvane::edit_group %W" : "break"});
      if (!editing_group) {
        set_entry_state(groups_menu, 5, false);
        tk::call({"bind", root, "<F12>", ""});
      }
    } else {
      if (!group_list_menu.empty()) {
        tk::call({group_list_menu, "add", "command", "-label", "(No groups defined)"});
        tk::call({group_list_menu, "entryconfigure", "0", "-state", "disabled"});
      }
      for (int pos : {1, 2, 3, 4, 5}) set_entry_state(groups_menu, pos, false);
      tk::call({"bind", root, "<Control-t>", "break"});
      tk::call({"bind", root, "<F12>", ""});
    }
  }
  if (menu_only) return;
  for (const GroupRangeRecord& r : group_ranges) {
    // A record the pane cannot read (the reader takes any three words) is skipped, not fatal
    // to the records after it.
    if (!tk::try_call({input_text, "tag", "add", r.name, r.index1, r.index2}))
      lg::debug("apply_groups: skipping the group range " + r.name + " " + r.index1 + " " +
                r.index2);
  }
  raise_highlights_over_groups();
}

}  // namespace corvane
