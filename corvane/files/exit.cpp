// Exit: the questions, the rewrite of default.cfg and the user dictionary, the end.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvane/files/internal.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace fs = std::filesystem;
using namespace files_detail;

namespace {

void config_failure(const std::string& path, const std::string& err) {
  lg::error("exit: Could not open configuration file " + path + " " + err);
  warn("Exit", err);
}

// Text that the configuration reader would take in: UTF-8 everywhere but Windows, whose
// default encoding takes every byte.
bool decodable(const std::string& bytes) {
  return platform == "win32" || text::is_valid_utf8(bytes);
}

}  // namespace

void write_user_dictionary() {
  // A dictionary that was never loaded has no words to write: its file stays as it is.
  if (!dict_words) return;
  std::string path = appdata + "/Dictionaries/lexmora_" + dict_words->lang + ".dict";
  // A file that exists but cannot be read as UTF-8 cannot have been loaded: writing the (empty)
  // list over it would lose its words.
  if (unreadable_text_file(path)) {
    lg::error("exit: the user dictionary " + path + " could not be read; it is left as it is");
    return;
  }
  std::string data;
  for (const std::string& word : dict_words->words) {
    if (!text::is_valid_utf8(word) || word.find_first_of("\r\n") != std::string::npos) {
      lg::error("Could not write Unicode word to user dictionary.");
      lg::error("not a single word of UTF-8 text: " + text::sanitize_utf8(word));
      continue;
    }
    data += word + "\n";
  }
  // The words added this session are in no file yet: a data folder without its Dictionaries
  // folder gets one, as the write-back of an index's opening makes it, rather than losing them.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (opt_str err = write_file_atomic(path, platform_line_ends(data))) {
    lg::error("exit: Could not open dictionary file " + *err);
    warn("Exit", *err);
  }
}

void write_default_config() {
  const std::string path = default_config_file();
  std::vector<std::string> old_lines;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    // Writing only the generated lines would lose every other setting of the file: it stays.
    std::string err;
    const std::optional<std::string> read = read_regular_file(path, &err);
    if (!read) {
      config_failure(path, err + ": '" + path + "'");
      return;
    }
    if (!decodable(*read)) {
      config_failure(path, "The configuration file " + path +
                               " is not valid UTF-8 text, so it was left unchanged.");
      return;
    }
    old_lines = text::split_lines(*read);
  } else {
    config_failure(path, "No such file or directory: '" + path + "'");
  }
  if (opt_str err = write_file_atomic(path, platform_line_ends(exit_config_text(old_lines))))
    config_failure(path, *err);
}

void write_recent_files() {
  const std::string path = default_config_file();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  std::string err;
  const std::optional<std::string> read = read_regular_file(path, &err);
  if (!read || !decodable(*read)) {
    lg::error("write_recent_files: Could not read configuration file " + path + " " +
              (read ? std::string("not valid UTF-8 text") : err));
    return;
  }
  const std::string data = platform_line_ends(recent_files_config_text(text::split_lines(*read)));
  if (data == *read) return;
  if (opt_str werr = write_file_atomic(path, data))
    lg::error("write_recent_files: Could not write configuration file " + path + " " + *werr);
}

namespace {

// An Exit under way: every question and the scratchpad wait for the user, who can press Exit
// (or the window's close button) again meanwhile; that second Exit does nothing.
bool exit_running = false;

// What the user has agreed to lose so far, so that the questions are asked again only about
// something new.
struct ExitConsent {
  bool card = false;
  bool group = false;
  bool sorted = false;
  std::optional<std::string> discarded;  // the pane's text when the user chose not to save
};

std::string pane_text() { return tk::call({input_text, "get", "1.0", "end-1c"}); }

// The questions about the index; false when the user keeps the program running.
bool may_close_index(ExitConsent& consent) {
  if (card_dialog_unsaved() && !consent.card) {
    if (ask("yesno", "Exit", unsaved_card_question("exit", "Exit")) != "yes") return false;
    consent.card = true;
  }
  if (editing_group && !consent.group) {
    if (ask("yesno", "Exit",
            "You are currently editing a group. If you exit now, any changes to the group and "
            "any unsaved changes to the main index will be lost. Exit anyway?") != "yes")
      return false;
    consent.group = true;
  }
  // During a group edit the user has just agreed to lose the changes; a save could only write
  // the group's cards.
  if (editing_group) return true;
  if (editing_sorted) {
    if (consent.sorted) return true;
    if (ask("yesno", "Exit",
            "You are currently editing in sorted mode. If you exit now, any changes will be lost. "
            "Exit anyway?") != "yes")
      return false;
    consent.sorted = true;
    return true;
  }
  if (!pane_modified()) return true;
  if (consent.discarded && *consent.discarded == pane_text()) return true;
  const std::string answer =
      ask("yesnocancel", "Save changes", "Do you want to save changes to the current index?");
  if (answer == "yes") {
    // Only a save that really wrote the index lets the program end.
    return save() && !pane_modified();
  }
  if (answer != "no") return false;
  consent.discarded = pane_text();
  return true;
}

bool scratchpad_open() {
  return scratchpad && tk::call({"winfo", "exists", *scratchpad}) == "1";
}

}  // namespace

void exit(const opt_str&) {
  if (exit_running) return;
  exit_running = true;
  struct Done {
    ~Done() { exit_running = false; }
  } done;
  ExitConsent consent;
  // The user can go on typing cards while a question or the scratchpad waits, so the index is
  // checked again after every wait, until nothing is left open.
  while (true) {
    if (!may_close_index(consent)) return;
    if (!scratchpad_open()) break;
    if (ask("yesno", "Exit",
            "The scratchpad is open. Do you want to review/save the contents before exiting?") ==
        "yes") {
      tk::raise_again(*scratchpad);
      tk::call({"tkwait", "window", *scratchpad});
    } else if (scratchpad_open()) {
      tk::call({"destroy", *scratchpad});
    }
  }
  write_default_config();
  write_user_dictionary();
  lg::info("Shutdown at: " + log_time_now());
  quit();
}

}  // namespace corvane
