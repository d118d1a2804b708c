// The scratchpad: free notes kept beside each index in <base>.scr.
#include <fstream>
#include <sstream>
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/files/files.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

const std::string pad = ".scratchpad";
const std::string pad_text = pad + ".frame.text";
const char* const needs_a_file =
    "The index must be saved to a file before you can write to the scratchpad.";
// What the file held when the window was opened, to tell whether Close must ask.
std::string loaded_text;

std::string pad_contents() { return tk::call({pad_text, "get", "1.0", "end -1c"}); }

bool pad_open() { return scratchpad && tk::call({"winfo", "exists", *scratchpad}) == "1"; }

// The index the scratchpad belongs to: while a group is edited the pane holds no file of its
// own, and the notes still go beside the index the group came from.
const std::optional<std::string>& index_path() {
  return editing_group ? saved_cur_path : cur_path;
}

// Only a regular file: opening a FIFO of that name would wait for a writer for ever.
std::string read_pad_file(const std::string& path) {
  std::string why;
  return read_regular_file(path, &why).value_or("");
}

}  // namespace

std::string scratchpad_path(const std::string& index_path) {
  const std::string folder = folder_of(index_path);
  const std::string name = base_of(index_path) + ".scr";
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

void do_scratchpad(const std::optional<std::string>&) {
  if (pad_open()) {
    tk::raise_again(*scratchpad);
    tk::call({"focus", pad_text});
    return;
  }
  const std::optional<std::string>& index = index_path();
  if (!index || index->empty()) {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Scratchpad",
              "-message", needs_a_file});
    return;
  }
  loaded_text = read_pad_file(scratchpad_path(*index));
  tk::call({"toplevel", pad});
  scratchpad = pad;
  tk::call({"wm", "title", pad, "Scratchpad - " + base_of(*index)});
  tk::call({"frame", pad + ".frame"});
  tk::call({"text", pad_text, "-wrap", "word", "-undo", "1", "-width", "60", "-height", "20",
            "-yscrollcommand", pad + ".frame.scroll set"});
  tk::call({"scrollbar", pad + ".frame.scroll", "-command", pad_text + " yview"});
  show_scroll_focus(pad + ".frame.scroll");
  tk::call({"pack", pad + ".frame.scroll", "-side", "right", "-fill", "y"});
  tk::call({"pack", pad_text, "-side", "left", "-fill", "both", "-expand", "1"});
  tk::call({"pack", pad + ".frame", "-fill", "both", "-expand", "1"});
  tk::call({"frame", pad + ".buttons"});
  tk::call({"button", pad + ".buttons.save", "-text", "Save", "-width", "10", "-command",
            "::corvane::save_scratchpad"});
  tk::call({"button", pad + ".buttons.close", "-text", "Close", "-width", "10", "-command",
            "::corvane::close_scratchpad_window"});
  tk::call({"pack", pad + ".buttons.save", pad + ".buttons.close", "-side", "left", "-padx", "5",
            "-pady", "5"});
  tk::call({"pack", pad + ".buttons"});
  tk::call({pad_text, "insert", "1.0", loaded_text});
  tk::call({pad_text, "edit", "reset"});
  tk::call({"bind", pad, "<Escape>", "destroy " + pad});
  fit::fit_window(pad);
  tk::call({"focus", pad_text});
}

bool save_scratchpad() {
  if (!pad_open()) return false;
  const std::optional<std::string>& index = index_path();
  if (!index || index->empty()) {
    lg::error("save_scratchpad: the index has no file to keep the scratchpad beside");
    tk::call({"tk_messageBox", "-parent", *scratchpad, "-icon", "warning", "-title", "Scratchpad",
              "-message", needs_a_file});
    return false;
  }
  const std::string path = scratchpad_path(*index);
  if (const auto err = write_file_atomic(path, pad_contents())) {
    lg::error("save_scratchpad: Could not write " + path + ": " + *err);
    tk::call({"tk_messageBox", "-parent", *scratchpad, "-icon", "warning", "-title", "Scratchpad",
              "-message", "Could not save the scratchpad to " + path + ".\n\nError: " + *err});
    return false;
  }
  tk::call({"destroy", *scratchpad});
  return true;
}

void close_scratchpad_window() {
  if (!pad_open()) return;
  if (pad_contents() != loaded_text &&
      tk::call({"tk_messageBox", "-parent", *scratchpad, "-icon", "question", "-type", "yesno",
                "-title", "Scratchpad", "-message",
                "The contents of the scratchpad have been changed. Do you want to save before "
                "closing?"}) == "yes") {
    save_scratchpad();  // a failed save keeps the window and its text
    return;
  }
  tk::call({"destroy", *scratchpad});
}

}  // namespace corvane
