// The windows that act on the release of Return. Acting on the release keeps a held key from
// repeating the action; acting only on a release whose press happened in the same window keeps
// a Return that chose a menu entry, or acted in another window, from acting again in the window
// it opened, which then receives that key's release.
#include <string>

#include "support/tk/tk.h"

namespace tk {

namespace {

// The window in which the Return now held down was pressed; empty when none is.
std::string armed;

void register_commands() {
  command("::tkbridge::return_pressed", [](const Args& a) {
    armed = a.size() > 1 ? a[1] : "";
    return std::string();
  });
  command("::tkbridge::return_released", [](const Args& a) {
    // Any release ends the key's stroke, wherever it was pressed.
    const bool ours = a.size() > 1 && !armed.empty() && armed == a[1];
    armed.clear();
    return std::string(ours ? "1" : "0");
  });
}

void keep_return_from_buttons(const std::string& window, const std::string& w) {
  for (const std::string& child : split_list(call({"winfo", "children", w}))) {
    const std::string cls = call({"winfo", "class", child});
    if (cls == "Checkbutton" || cls == "Radiobutton") keep_return_from_button(window, child);
    keep_return_from_buttons(window, child);
  }
}

}  // namespace

void keep_return_from_button(const std::string& window, const std::string& button) {
  register_commands();
  call({"bind", button, "<KeyPress-Return>",
        make_list({"::tkbridge::return_pressed", window}) + "\nbreak"});
}

void bind_return_release(const std::string& window, const std::string& script) {
  register_commands();
  // A window made anew under the path of a closed one starts unarmed.
  if (armed == window) armed.clear();
  call({"bind", window, "<KeyPress-Return>", make_list({"::tkbridge::return_pressed", window})});
  call({"bind", window, "<KeyRelease-Return>",
        "if {[" + make_list({"::tkbridge::return_released", window}) + "]} {\n" + script + "\n}"});
  keep_return_from_buttons(window, window);
}

}  // namespace tk
