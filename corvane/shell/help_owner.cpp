// The owner of the help window while a dialog kept on top of the others has shown it.
#include <string>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

void lend_help_to(const std::string& dialog) {
  if (!help_window || tk::call({"winfo", "exists", *help_window}) != "1") return;
  tk::call({"wm", "transient", *help_window, dialog});
  tk::call({"raise", *help_window});
}

void take_help_back_from(const std::string& dialog) {
  if (help_window && tk::call({"winfo", "exists", *help_window}) == "1" &&
      tk::call({"wm", "transient", *help_window}) == dialog)
    tk::call({"wm", "transient", *help_window, platform == "linux" ? root : ""});
}

}  // namespace corvane
