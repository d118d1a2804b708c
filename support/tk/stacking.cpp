// Windows brought above the others. Window managers differ in what they take for a request to
// restack: some restack a window whose always-on-top state is switched on and off again, others
// (openbox among them) only on a raise. A box or chooser that the toolkit places above the main
// window may land under a tool window already over it, where a modal box looks like a hung
// program; so every standard box and chooser is raised as it is shown, and kept on top itself:
// a raise alone leaves it under the tool windows that stay on top (Find & Replace, the card
// dialog).
#include <string>

#include "support/tk/tk.h"

namespace tk {

namespace {
void show_if_minimised(const std::string& window) {
  if (call({"wm", "state", window}) == "iconic") call({"wm", "deiconify", window});
}
}  // namespace

void bring_forward(const std::string& window) {
  show_if_minimised(window);
  call({"wm", "attributes", window, "-topmost", "1"});
  call({"wm", "attributes", window, "-topmost", "0"});
  call({"raise", window});
}

void raise_again(const std::string& window) {
  show_if_minimised(window);
  call({"raise", window});
}

void focus_where_left(const std::string& window) {
  // A minimised window takes no keys and shows nothing of the request.
  show_if_minimised(window);
  const std::string left = call({"focus", "-lastfor", window});
  // The field left may have been disabled or hidden since (Find's Replace field while the
  // preview is searched), or have gone, which leaves the window itself: neither takes keys, and
  // what the user typed next would go nowhere. The window's first field that takes them has it.
  if (left != window && call({"::tk::FocusOK", left}) == "1") {
    call({"focus", left});
    return;
  }
  const std::string first = call({"tk_focusNext", window});
  call({"focus", first.empty() ? window : first});
}

void raise_boxes_when_shown() {
  // The classes of the toolkit's message box and dialog, file choosers, folder chooser and
  // colour chooser.
  for (const char* box : {"Dialog", "TkFDialog", "TkChooseDir", "TkColorDialog"})
    call({"bind", box, "<Map>",
          "+if {[winfo toplevel %W] eq \"%W\"} {wm attributes %W -topmost 1}; raise %W"});
}

}  // namespace tk
