// Index files: the input file format, opening, saving, Save As, the copying of an index's
// configuration files, New Index, exit, merging, autosave and the backup commands, and index
// templates.
//
// The pure helpers (file format, names, the default.cfg rewrite) take text and paths and return
// text; the commands work on the edit pane `input_text` and the main window `root` of the shell
// and run on the event-loop thread. Every file they write goes to a temporary file in the same
// folder, is flushed and is renamed over the old one, so a failed write never damages the file
// that was there.
#pragma once
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Input file format ------------------------------------------------------------------------

// The first line of every index file.
inline constexpr std::string_view input_header = "!lexmora";

// The file text for an edit pane's whole text ("1.0" to "end", with the widget's own closing
// newline): the header line, then the text; every newline as the platform's line end.
std::string input_file_text(std::string_view pane_text);

// What reading a file gave: the text with universal line ends (none when both reads failed) and
// the failure texts of the UTF-8 and the ISO-8859-1 read (none while that read did not fail).
struct InputRead {
  opt_str text;
  opt_str error1, error2;
  // When the text was read as ISO-8859-1 although the file was readable: the number (from 1) and
  // the text of the first line that is not UTF-8.
  std::optional<std::size_t> latin1_line;
  std::string latin1_line_text;
};
// Reads the whole file as UTF-8, and again as ISO-8859-1 when that fails for any reason.
InputRead read_input_file(const std::string& path);
// The warning for a text read as ISO-8859-1: it names the file and its first line that is not
// UTF-8, so that the user sees it before a save writes the reinterpreted characters.
std::string latin1_fallback_message(const std::string& path, const InputRead& read);
// The pane text of an index file's text: no value when the text does not begin with the header
// line. The line end of the file's last line is dropped as well, because the text widget adds
// its own closing newline: so opening and saving again gives the same file, byte for byte.
opt_str input_pane_text(std::string_view file_text);
// The warning text for a file that gave no text: "Could not open <path>.\n" and the failures.
std::string could_not_open_message(const std::string& path, const InputRead& read);

// ---- Safe writing -----------------------------------------------------------------------------

// write_file_atomic (the safe file writer) is declared in corvane/settings/settings.h.
// Newlines as the platform writes text files: CR LF on "win32", LF elsewhere.
std::string platform_line_ends(std::string_view text);

// ---- Names ------------------------------------------------------------------------------------

// file_name_of and folder_of, which the safe file writer uses too, are declared in
// corvane/settings/settings.h.
// A file name without its last extension; a name whose only dots lead it has none.
std::string strip_extension(std::string_view name);
// The extension of a file name, dot included ("" when it has none).
std::string extension_of(std::string_view name);
// The base name of an index path: its file name without extension.
std::string base_of(std::string_view path);
// The main window's title for an index path ("\" for "/" on win32); "Untitled" without one.
std::string window_title(const opt_str& path);

// Save As: a name ending in ".txt" or ".lmx" stays; any other gets ".lmx" appended.
std::string save_as_path(std::string_view chosen);
// Templates: the last extension replaced by ".lmxt".
std::string template_path(std::string_view chosen);
// New From Template: the last extension replaced by ".lmx".
std::string new_index_path(std::string_view chosen);

// ---- Backup files -----------------------------------------------------------------------------

// The local time as a backup stamp, "%Y-%m-%d_%Hh%Mm%Ss".
std::string backup_stamp(std::time_t when);
// The backup folder with exactly one "/" after it, whether or not the setting ends in one.
std::string backup_folder_path(std::string_view folder);
// folder + base + "___" + stamp + ".bak", base "untitled" for an index without a file.
std::string backup_file_name(std::string_view folder, const opt_str& index_path, std::time_t when);
// The latest entry of the backup folder named base + "___" ... ".bak" (as a prefix) whose
// modification time is later than after; "" when there is none or the folder cannot be listed.
std::string newest_backup(const std::string& folder, const std::string& base,
                          std::filesystem::file_time_type after);
// The names (not paths) of the regular files of the folder that are backups of an index with
// this base name, and of all backups (extension ".bak"), in listing order.
std::vector<std::string> backups_of_index(const std::string& folder, const std::string& base);
std::vector<std::string> all_backups(const std::string& folder);

// Milliseconds in one minute of `autosave_int`; tests shorten it.
inline long autosave_minute_ms = 60000;
// The interval in minutes; 0 (off) for "0", a value that reads as zero, or one that is no whole
// number.
long autosave_minutes();
// The pending autosave timer's id, empty while none is pending.
inline std::string autosave_timer;

// ---- Configuration files ----------------------------------------------------------------------

// Copies the settings file and the three word lists of one index or template to another.
void copy_configs(const std::string& old_path, const std::string& new_path,
                  bool to_template = false, bool from_template = false);
// The lines exit leaves in default.cfg: the old lines that pass its filter, then the recent files,
// the styles and, on Linux, accepted. A value holding a line break gives no line.
std::string exit_config_text(const std::vector<std::string>& old_lines);
// default.cfg with its recent-file lines brought up to date: every old line but those of file0 to
// file4, unchanged, then the recent files as exit writes them.
std::string recent_files_config_text(const std::vector<std::string>& old_lines);
// The lines of a configuration file that a template keeps (all but file, highlight and group
// lines), each with its line end.
std::vector<std::string> template_lines(const std::vector<std::string>& cfg_lines);

// ---- Commands (toolkit) -----------------------------------------------------------------------

// Asks "Save changes" when the edit pane is modified. True when the command may go on: the
// answer was No, there was nothing to save, or the save really happened; false after Cancel, a
// cancelled Save As or a failed write.
bool ask_save_changes();
// The question before an unsaved edit of the card dialog is dropped: "If you <doing> now, they
// will be lost. <verb> anyway?"
std::string unsaved_card_question(const std::string& doing, const std::string& verb);
// Before the pane takes another index's cards: asks, under title, whether to drop an unsaved edit
// of the card dialog (unsaved_card_question), and closes the windows that work on the index being
// left (the card dialog, the word lists, Settings). False when the user keeps the index.
// card_dialog_later: the card dialog is left open for the caller, which closes it once the index
// is really left.
bool close_index_windows(const std::string& title, const std::string& doing,
                         const std::string& verb, bool card_dialog_later = false);
// Whether another running copy shows this index in its main window's title (Windows only; the
// desktop stand-in finds none elsewhere).
bool file_check(const std::string& file);

// Makes an index file the current index. Always returns "break".
std::string open_file(const opt_str& e = std::nullopt, const opt_str& filepath = std::nullopt,
                      bool from_backup = false);
// Arms the start-up open: 500 ms later open_file with the one argument after the program's own
// path (two or more are ignored), else, while open_last is on, with the file0 of that moment.
void schedule_start_open(const std::optional<std::vector<std::string>>& argv);
// Writes the open index back to its file; see the result rules in the code.
bool save(const opt_str& e = std::nullopt);
void save_as(const opt_str& e = std::nullopt);
// Writes a backup while there are unsaved changes and re-arms the single timer.
void autosave();
void new_file(const opt_str& e = std::nullopt);
// Asks, writes default.cfg and the user dictionary and ends the process; returns when stopped.
void exit(const opt_str& e = std::nullopt);
// The part of exit that writes default.cfg (warning boxes titled "Exit" on failure).
void write_default_config();
// Keeps the recent files in default.cfg at once, as exit would write them, so that a session
// that ends without Exit still leaves them for the next start. A default.cfg that is missing or
// cannot be read is left to exit, which reports it; a failure is logged only.
void write_recent_files();
// The part of exit that writes the loaded user dictionary, one word a line. A dictionary that was
// never loaded, or whose file cannot be read, is left as it is.
void write_user_dictionary();
void merge(const opt_str& e = std::nullopt);
void open_backups(const opt_str& e = std::nullopt);
void delete_backups_for_index(const opt_str& e = std::nullopt);
void delete_backups(const opt_str& e = std::nullopt);
void save_as_template(const opt_str& e = std::nullopt);
void apply_template(const opt_str& e = std::nullopt);
void new_from_template(const opt_str& e = std::nullopt);

// ---- Services of folders above the index files -----------------------------------------------
// Filled by those folders when they start; an empty one is skipped. The edit pane's re-tagging
// (apply_highlights, apply_groups, apply_date_tags, do_color_syntax) comes from editpane_services.
struct FileServices {
  // Rewrite the highlight and date-mark lines, and the group lines, of the index's .cfg.
  std::function<void()> save_highlights;
  std::function<void()> save_groups;
  // Loads the user dictionary of spell_lang (writing back the one loaded before).
  std::function<void()> load_dictionary;
  // Moves path to the head of the recent files and rebuilds the Recent Files menu; without a
  // path only rebuilds the menu.
  std::function<void(const opt_str& path)> populate_recents;
  // Refills the Group on Highlights and Find Highlights lists (not on macOS).
  std::function<void()> populate_highlights_menus;
  // Rebuilds the group menus and tags every group range again.
  std::function<void()> apply_groups;
  // Closes the word-list windows of the index about to be left, asking to save their changes;
  // false when the user cancelled.
  std::function<bool()> close_wordlists;
  // Closes the Settings dialog, whose values are those of the index about to be left: saved
  // later, they would go into the next index's configuration.
  std::function<void()> close_settings;
  // Whether the card dialog holds what its Save has not written, and its closing: the dialog
  // works on a card of the index about to be left, whose line the next index does not have.
  std::function<bool()> card_dialog_unsaved;
  std::function<void()> close_card_dialog;
};
inline FileServices file_services;

// Registers the commands above as Tcl commands ::corvane::open_file, ::corvane::save, ... for
// menus, bindings and timers.
void register_file_commands();

}  // namespace corvane
