/*
 * Wraps Tk's message boxes and file choosers, reads and resets the state of the edit pane, and
 * closes the windows that belong to an index. The message helpers go through ask, which returns
 * the name of the button pressed, and callers compare it with "yes". The closing functions that
 * return a bool use false to tell the caller to stop. Windows owned elsewhere are reached through
 * the hooks in file_services, which are tested before use because they may be unset.
 */
#include "corvane/files/internal.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/tk/tk.h"

namespace corvane::files_detail {

namespace {

// Builds a list of label and pattern pairs. make_list quotes each level, so a pattern that is
// itself a list, as open_backups passes, stays one element.
std::string filter_list(const Filters& types) {
  std::vector<std::string> items;
  for (const auto& [label, pattern] : types) items.push_back(tk::make_list({label, pattern}));
  return tk::make_list(items);
}

}  // namespace

std::string ask(const std::string& type, const std::string& title, const std::string& message,
                const std::string& icon) {
  return tk::call({"tk_messageBox", "-parent", root, "-type", type, "-icon", icon, "-title", title,
                   "-message", message});
}

void warn(const std::string& title, const std::string& message) {
  ask("ok", title, message, "warning");
}

void inform(const std::string& title, const std::string& message) {
  ask("ok", title, message, "info");
}

// A cancelled chooser returns an empty string, which callers must test for.
std::string open_dialog(const Filters& types, const std::string& title,
                        const std::string& initialdir) {
  std::vector<std::string> words = {"tk_getOpenFile", "-parent", root, "-filetypes",
                                    filter_list(types)};
  if (!title.empty()) words.insert(words.end(), {"-title", title});
  if (!initialdir.empty()) words.insert(words.end(), {"-initialdir", initialdir});
  return tk::call(words);
}

std::string save_dialog(const Filters& types, const std::string& title) {
  std::vector<std::string> words = {"tk_getSaveFile", "-parent", root, "-filetypes",
                                    filter_list(types)};
  if (!title.empty()) words.insert(words.end(), {"-title", title});
  return tk::call(words);
}

bool confirm_replace(const std::string& title, const std::string& chosen,
                     const std::string& final_path) {
  if (final_path == chosen) return true;  // the dialog has asked already
  std::error_code ec;
  if (!std::filesystem::exists(final_path, ec)) return true;
  return ask("yesno", title,
             final_path + " already exists.\nDo you want to replace it?", "warning") == "yes";
}

// Tk keeps a newline at the end of a text widget and "end" includes it, so an empty pane gives one
// newline, not an empty string.
std::string pane_text() { return tk::call({input_text, "get", "1.0", "end"}); }

bool pane_modified() { return tk::call({input_text, "edit", "modified"}) == "1"; }

void clear_modified_and_undo() {
  tk::call({input_text, "edit", "modified", "0"});
  tk::call({input_text, "edit", "reset"});
}

void set_title(const opt_str& path) { tk::call({"wm", "title", root, window_title(path)}); }

// Returns true when the caller may go on. The name may outlive its window, hence the check with
// winfo. Answering "yes" keeps the scratchpad open for review and waits until it is closed; if the
// pane's text changed meanwhile, ask_save_changes decides the result. Any other answer destroys it
// at once.
bool close_scratchpad(const std::string& title, const std::string& message) {
  if (!scratchpad || tk::call({"winfo", "exists", *scratchpad}) != "1") return true;
  if (ask("yesno", title, message) != "yes") {
    tk::call({"destroy", *scratchpad});
    return true;
  }
  // The main window stays open to typing while the scratchpad is reviewed.
  const std::string before = pane_text();
  tk::raise_again(*scratchpad);
  tk::call({"tkwait", "window", *scratchpad});
  return pane_text() == before || ask_save_changes();
}

bool card_dialog_unsaved() {
  return file_services.card_dialog_unsaved && file_services.card_dialog_unsaved();
}

void close_card_dialog() {
  if (file_services.close_card_dialog) file_services.close_card_dialog();
}

void remove_untitled_backup() {
  std::string bak = backup_folder_path(bak_folder) + "__untitled.bak";
  std::error_code ec;
  if (std::filesystem::is_regular_file(bak, ec)) std::filesystem::remove(bak);
}

}  // namespace corvane::files_detail

namespace corvane {

std::string unsaved_card_question(const std::string& doing, const std::string& verb) {
  return "The item being edited has changes that are not saved in the edit pane. If you " + doing +
         " now, they will be lost. " + verb + " anyway?";
}

// The two steps that can refuse come first, so a false result leaves the settings and card dialogs
// open. With card_dialog_later the card dialog stays open and closing it is left to the caller.
bool close_index_windows(const std::string& title, const std::string& doing,
                         const std::string& verb, bool card_dialog_later) {
  using namespace files_detail;
  if (card_dialog_unsaved() && ask("yesno", title, unsaved_card_question(doing, verb)) != "yes")
    return false;
  if (file_services.close_wordlists && !file_services.close_wordlists()) return false;
  if (file_services.close_settings) file_services.close_settings();
  if (!card_dialog_later) close_card_dialog();
  return true;
}

}  // namespace corvane
