// Backup files: their names, autosave with its single timer, and the backup commands.
#include <cerrno>
#include <cstring>
#include <string_view>

#include "corvane/files/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace fs = std::filesystem;
using namespace files_detail;

// Local time in fixed-width, zero-padded parts from year to second, so names with the same base
// sort by time. Two stamps taken within one second are equal.
std::string backup_stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d_%Hh%Mm%Ss", &local);
  return buf;
}

std::string backup_folder_path(std::string_view folder) {
  std::string f(folder);
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

// The "___" and ".bak" around the stamp are what newest_backup and backups_of_index search for, so
// the three must change together. An index without a path gets the base "untitled", which
// delete_backups_for_index relies on.
std::string backup_file_name(std::string_view folder, const opt_str& index_path, std::time_t when) {
  std::string base = index_path && !index_path->empty() ? base_of(*index_path) : "untitled";
  return backup_folder_path(folder) + base + "___" + backup_stamp(when) + ".bak";
}

namespace {

// The names of a folder in the order the system lists them; none when it cannot be listed.
std::vector<fs::directory_entry> listing(const std::string& folder) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // The increment that takes an error code is used because ++ would throw. An error part way ends
  // the loop and keeps the entries read so far.
  for (; !ec && it != end; it.increment(ec)) out.push_back(*it);
  return out;
}

}  // namespace

// Finds the latest backup of the base that is newer than the given time, or returns an empty
// string. after doubles as the running maximum: starting at 100, files timed 90, 120 and 110 leave
// 120 as the newest. The base is escaped so that a dot in a file name matches only a dot.
std::string newest_backup(const std::string& folder, const std::string& base,
                          fs::file_time_type after) {
  re::Regex rx(re::escape(base) + "___.*\\.bak");
  std::string newest;
  for (const auto& entry : listing(folder)) {
    std::string name = entry.path().filename().string();
    if (!re::match(rx, name)) continue;
    std::error_code ec;
    auto t = fs::last_write_time(entry.path(), ec);
    if (ec || t <= after) continue;
    newest = backup_folder_path(folder) + name;
    after = t;
  }
  return newest;
}

// Returns bare names without the folder; remove_each puts the folder back.
std::vector<std::string> backups_of_index(const std::string& folder, const std::string& base) {
  re::Regex rx(re::escape(base) + "___[^/]+\\.bak");
  std::vector<std::string> names;
  for (const auto& entry : listing(folder)) {
    std::error_code ec;
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && re::match(rx, name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> all_backups(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : listing(folder)) {
    std::error_code ec;
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && extension_of(name) == ".bak") names.push_back(name);
  }
  return names;
}

// Zero means autosave is off, and text that is not a plain number counts as zero. The limit of six
// digits keeps the value at 999999 or less, so stol cannot overflow and throw.
long autosave_minutes() {
  const std::string& v = autosave_int;
  if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(v);
}

// Each run writes a backup only if the pane has changes, then sets the timer for the next run, so
// an unchanged pane keeps the timer going. A failed write returns before the timer is set again.
void autosave() {
  long minutes = autosave_minutes();
  if (minutes == 0) return;
  if (pane_modified()) {
    std::string name = backup_file_name(bak_folder, cur_path, std::time(nullptr));
    // A fresh data folder has no backup folder yet; without it no backup would ever be kept
    // and the timer would stop at its first tick.
    std::error_code ec;
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // write just below.
    fs::create_directories(fs::path(name).parent_path(), ec);
    if (opt_str err = write_file_atomic(name, input_file_text(pane_text()))) {
      lg::error("Could not save the backup file: " + name + "; " + *err);
      return;
    }
  }
  // Autosave can be started while a timer is pending; cancelling that one first keeps a single
  // chain of ticks. autosave_tick clears the id beforehand, as its timer has already fired.
  if (!autosave_timer.empty()) tk::call({"after", "cancel", autosave_timer});
  autosave_timer = tk::call({"after", std::to_string(minutes * autosave_minute_ms),
                             "::corvane::autosave_tick"});
}

namespace {

// The file chooser reads a filter's pattern as a list of patterns: a name with blanks, braces
// or brackets is one pattern, and outside Windows, whose own chooser knows no such escapes, its
// glob characters are taken literally.
std::string literal_prefix_pattern(const std::string& base, const std::string& rest) {
  std::string pattern;
  for (char c : base) {
    if (platform != "win32" && std::string_view("*?[]{}\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  // Only the base is escaped, so the star in rest still works as a wildcard: outside Windows, a
  // base of a[1] gives a\[1\]*.bak.
  return tk::make_list({pattern + rest});
}

}  // namespace

void open_backups(const opt_str&) {
  std::string base = base_of(cur_path.value_or(""));
  std::string chosen = open_dialog({{"Backup Files", literal_prefix_pattern(base, "*.bak")},
                                    {"Index Files", "*.lmx"},
                                    {"All Files", "*.*"}},
                                   "Open Backup", bak_folder);
  if (chosen.empty()) return;
  open_file(std::nullopt, chosen, true);
}

namespace {

// fs::remove returns false without an error when the file is already gone, so both results are
// tested and that case gets its own message. A failure is logged and the remaining names are still
// tried.
void remove_each(const std::vector<std::string>& names, const std::string& who) {
  for (const std::string& name : names) {
    std::error_code ec;
    if (!fs::remove(backup_folder_path(bak_folder) + name, ec) || ec)
      lg::info(who + ": could not delete backup " + name + ": " +
               (ec ? ec.message() : std::string("No such file or directory")));
  }
}

}  // namespace

// The list is taken before the question, so the number shown is the number of files tried, and a
// backup written while the question is open is kept.
void delete_backups_for_index(const opt_str&) {
  const std::string title = "Delete Backups for Index";
  // The untitled index's backups carry the base "untitled".
  std::string filename = cur_path && !cur_path->empty() ? file_name_of(*cur_path) : "untitled";
  std::string base = strip_extension(filename);
  std::vector<std::string> mine = backups_of_index(bak_folder, base);
  if (mine.empty()) {
    inform(title, "No backups found for " + filename);
    return;
  }
  if (ask("yesno", title,
          "Please confirm that you want to delete " + std::to_string(mine.size()) +
              " backup(s) for " + filename + ". This action cannot be undone.") != "yes")
    return;
  remove_each(mine, "delete_backups_for_index");
}

void delete_backups(const opt_str&) {
  const std::string title = "Delete All Backups";
  std::vector<std::string> backups = all_backups(bak_folder);
  if (backups.empty()) {
    inform(title, "No backups found.");
    return;
  }
  // Only the answer "yes" goes on to delete.
  if (ask("yesno", title,
          "Please confirm that you want to delete " + std::to_string(backups.size()) +
              " backup(s). This action cannot be undone.") != "yes")
    return;
  remove_each(backups, "delete_backups");
}

}  // namespace corvane
