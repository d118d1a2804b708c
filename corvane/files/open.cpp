// Opening an index, the other-instance check and the start-up open.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvane/editpane/editpane.h"
#include "corvane/files/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/desktop/desktop.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace fs = std::filesystem;
using namespace files_detail;

namespace {

bool is_file(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool is_folder(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The index a backup was made from, for the copy of its configuration: a recent file or the
// open index of that base name, else a name in the fallback folder, from which copy_configs
// takes what an old installation kept there.
std::string index_of_backup(const std::string& base) {
  for (const opt_str* f : {&cur_path, &file0, &file1, &file2, &file3, &file4})
    if (*f && !(*f)->empty() && base_of(**f) == base && extension_of(file_name_of(**f)) != ".bak")
      return **f;
  return appdata + "/Configs/" + base + ".lmx";
}

// A new index's first configuration file is a copy of default.cfg, whose settings the open has
// already put in force.
void create_first_config(const std::string& folder, const std::string& cfg_file) {
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec) {
    lg::debug("open_file: could not create configuration file: " + ec.message());
    return;
  }
  std::string why;
  opt_str bytes = read_regular_file(default_config_file(), &why);
  if (!bytes) {
    lg::debug("open_file: could not create configuration file: " + why);
    return;
  }
  if (opt_str err = write_file_atomic(cfg_file, *bytes))
    lg::debug("open_file: could not create configuration file: " + *err);
}

void read_index_config() {
  std::string base = base_of(*cur_path);
  std::string dir = folder_of(*cur_path);
  std::string folder = (dir.empty() ? "." : dir) + "/" + base + "_configs/";
  std::string cfg_file = folder + base + ".cfg";
  if (!is_file(cfg_file)) copy_config(base, "cfg");
  if (is_file(cfg_file)) {
    read_config(cfg_file, ConfigOrigin::index);
  } else {
    lg::debug("open_file: could not open configuration file; using system file");
    // The previous index's locator style or alphabetization would judge these cards by rules
    // they were never written for, and the copy made below would give other ones at the next
    // open: the index runs under the system-wide settings now.
    set_index_defaults();
    if (!is_folder(folder)) create_first_config(folder, cfg_file);
  }
  set_status(true);
}

}  // namespace

bool file_check(const std::string& file) {
  std::string path = text::replace_all(file, "/", "\\");
  std::string title = "Lexmora 2.1 - " + path;
  if (desktop::find_other_instance_window(platform, title)) return true;
  return desktop::find_other_instance_window(platform, title + "*").has_value();
}

bool ask_save_changes() {
  if (!pane_modified()) return true;
  std::string answer =
      ask("yesnocancel", "Save changes", "Do you want to save changes to the current index?");
  if (answer == "no") return true;
  if (answer != "yes") return false;
  save();
  // A cancelled Save As or a failed write leaves the changes unsaved: the caller must not drop
  // them.
  return !pane_modified();
}

std::string open_file(const opt_str&, const opt_str& filepath_in, bool from_backup) {
  const std::string brk = "break";
  if (!ask_save_changes()) return brk;
  if (!close_scratchpad("Open",
                        "The scratchpad is open. Do you want to review/save the contents before "
                        "opening another file?"))
    return brk;

  std::string filepath = filepath_in.value_or("");
  if (!filepath.empty()) {
    if (!is_file(filepath)) {
      warn("Open File",
           "File " + filepath + " does not exist. Perhaps it has been moved or deleted.");
      lg::info("open_file: Could not find  " + filepath);
      return brk;
    }
  } else {
    filepath = open_dialog({{"Index Files", "*.lmx"}, {"Text Files", "*.txt"}, {"All Files", "*.*"}});
    if (filepath.empty()) return brk;
  }
  if (cur_path && filepath == *cur_path) {
    warn("Open", "This file is already open.");
    return brk;
  }
  if (platform == "win32" && file_check(text::replace_all(filepath, "/", "\\")) &&
      ask("yesno", "Open",
          "This file is already open in another instance of Lexmora. If you open the file again, "
          "be careful not to make changes to both copies. Open anyway?") != "yes")
    return brk;

  std::string index_path;  // for a backup: the index it was made from
  if (from_backup) {
    // An index chosen among the backups is no backup: it was made from nothing but itself, and
    // its own configuration stays; another index of the same name must not be copied over it.
    const bool backup = extension_of(file_name_of(filepath)) == ".bak";
    index_path = backup ? index_of_backup(re::sub("___.*", "", base_of(filepath))) : filepath;
  } else {
    std::error_code ec;
    auto file_time = fs::last_write_time(filepath, ec);
    std::string newest = ec ? "" : newest_backup(bak_folder, base_of(filepath), file_time);
    if (!newest.empty() && is_file(newest)) {
      std::string answer = ask("yesnocancel", "Open File",
                               "A newer backup of the selected file was detected. Do you want to "
                               "open the backup (YES) or continue with the selected file (NO)?");
      if (answer == "yes") {
        index_path = filepath;
        filepath = newest;
        from_backup = true;
      } else if (answer != "no") {
        return brk;
      }
    }
  }

  InputRead read = read_input_file(filepath);
  if (read.error1) lg::error("open_file: Could not open file " + filepath + " " + *read.error1);
  if (read.error2) lg::error("open_file: Could not open file " + filepath + " " + *read.error2);
  if (!read.text || read.text->empty()) {
    warn("Open File", could_not_open_message(filepath, read));
    return brk;
  }
  opt_str pane = input_pane_text(*read.text);
  if (!pane) {
    warn("Open File",
         "This does not appear to be a valid Lexmora input file.\n(Exported files should be "
         "opened with a format-appropriate\n viewer/editor, such as Notepad, MS Word, or a web "
         "browser.)");
    return brk;
  }
  // A line the pane would take minutes to lay out at each key is refused before the open index
  // is left, which keeps the user's cards and the window.
  if (std::optional<LongLine> long_line = first_long_line(*read.text)) {
    warn("Open File", long_line_message(filepath, *long_line, "line"));
    return brk;
  }
  // The Latin-1 reading keeps the text, but a save would write it back changed: the user hears
  // of it before anything is saved, and the Error Report keeps it.
  file_problems.erase("index");
  file_problems.erase("cfg");
  if (read.latin1_line) {
    const std::string note = latin1_fallback_message(filepath, read);
    lg::warning("open_file: " + note);
    warn("Open File", note);
    file_problems.put("index", note + "\n");
  }

  // The card dialog, the word-list windows and Settings work on the index being left.
  if (!close_index_windows("Open", "open another file", "Open")) return brk;
  make_room_for_cards(std::size_t(std::count(pane->begin(), pane->end(), '\n')));
  clear_pane();
  tk::call({input_text, "insert", "1.0", *pane});
  tk::call({input_text, "mark", "set", "insert", "1.0"});
  tk::call({"focus", input_text});
  set_title(filepath);
  cur_path = filepath;
  forget_index_marks();
  highlights.clear();
  // Date marks belong to the index whose configuration named them; one without a configuration
  // file must not show the previous index's.
  date_tags.clear();
  if (from_backup) copy_configs(index_path, filepath);
  read_index_config();
  read_realphas();
  read_abbrevs();
  read_fws();
  if (file_services.load_dictionary) file_services.load_dictionary();
  if (file_services.populate_recents) file_services.populate_recents(filepath);
  // On disk at once: after a crash the next start reopens this index, and a backup of it finds
  // the index it was made from.
  write_recent_files();
  preview_from_top();
  do_preview(std::nullopt, true, false);
  apply_document_marks();
  if (platform != "darwin" && file_services.populate_highlights_menus)
    file_services.populate_highlights_menus();
  do_color_syntax();
  enable_document_commands(from_backup);
  editing_group = false;
  editing_sorted = false;
  set_locator_style_entries(true);
  // The text just read is not an unsaved change: clear the flag before autosave looks at it,
  // so that opening keeps no backup of what is already on disk.
  clear_modified_and_undo();
  autosave();
  tk::call({"focus", input_text});
  return brk;
}

void schedule_start_open(const std::optional<std::vector<std::string>>& argv) {
  // Exactly one argument after the program's own name opens that file; more are ignored.
  if (argv && argv->size() == 2 && !(*argv)[1].empty()) {
    // A name relative to the folder the program was started in: the index's configuration
    // folder and backups are found beside its absolute path.
    std::error_code ec;
    fs::path abs = fs::absolute((*argv)[1], ec);
    const std::string path = ec ? (*argv)[1] : abs.lexically_normal().string();
    tk::call({"after", "500", tk::make_list({"::corvane::start_open", path})});
  } else if (open_last && file0 && !file0->empty()) {
    // The last index is the one file0 names when the timer fires.
    tk::call({"after", "500", "::corvane::start_open_last"});
  }
}

}  // namespace corvane
