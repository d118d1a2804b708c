// Feedback when a command finds nothing to do: a sound where the platform has one, and on
// Linux an information box that can carry the reason.
#include <cstdio>

#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/desktop/desktop.h"
#include "support/tk/tk.h"

namespace corvane {

void my_beep(const opt_str&) {
  if (platform == "win32") {
    desktop::beep(platform);
  } else if (platform == "darwin") {
    std::fputs("\a\n", stdout);
    std::fflush(stdout);
  }
}

void failure(const opt_str& str) {
  if (platform == "win32" || platform == "darwin") {
    my_beep();
    return;
  }
  const std::string reason =
      str && !str->empty() ? *str : "Could not complete the requested operation.";
  tk::call({"tk_messageBox", "-parent", root, "-title", "Lexmora", "-icon", "info", "-message",
            reason});
}

void exit_top(const std::string& top) {
  tk::call({"destroy", top});
  tk::update();
}

}  // namespace corvane
