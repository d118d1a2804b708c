// The owner of the help window while a dialog kept on top of the others has shown it.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The open dialogs that have shown the help, the latest last. Insert/Delete Pages opened over the
// card dialog takes the help the card dialog showed: given back to the main window when Pages
// closes, the help would sink beneath the card dialog, which stays on top, keyboard focus and all.
std::vector<std::string> borrowers;

bool help_exists() {
  return help_window && tk::call({"winfo", "exists", *help_window}) == "1";
}

}  // namespace

void lend_help_to(const std::string& dialog) {
  if (!help_exists()) return;
  std::erase(borrowers, dialog);
  borrowers.push_back(dialog);
  tk::call({"wm", "transient", *help_window, dialog});
  tk::call({"raise", *help_window});
}

void take_help_back_from(const std::string& dialog) {
  std::erase(borrowers, dialog);
  std::erase_if(borrowers,
                [](const std::string& d) { return tk::call({"winfo", "exists", d}) != "1"; });
  if (!help_exists() || tk::call({"wm", "transient", *help_window}) != dialog) return;
  if (borrowers.empty()) {
    tk::call({"wm", "transient", *help_window, platform == "linux" ? root : ""});
    return;
  }
  tk::call({"wm", "transient", *help_window, borrowers.back()});
  tk::call({"raise", *help_window});
}

}  // namespace corvane
