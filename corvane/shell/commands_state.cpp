// Enabling and disabling commands: menu entries by position, toolbar glyphs by colour and click.
#include <string>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

void set_entry_state(const std::string& menu, int position, bool enabled) {
  if (menu.empty()) return;
  tk::call({menu, "entryconfigure", std::to_string(position), "-state",
            enabled ? "active" : "disabled"});
}

// Skipped entries still count towards the position: with a tearoff, Open, a separator and Quit,
// looking for Quit gives 3. The first of two equal labels wins; -1 means no match.
int entry_position(const std::string& menu, const std::string& label) {
  if (menu.empty()) return -1;
  const std::string last = tk::call({menu, "index", "end"});
  // Tk answers "none" for a menu without entries, and std::stoi would throw on that word.
  if (last == "none") return -1;
  for (int i = 0; i <= std::stoi(last); ++i) {
    const std::string pos = std::to_string(i);
    const std::string type = tk::call({menu, "type", pos});
    // These two types have no -label option, so asking for it would raise a Tcl error.
    if (type == "separator" || type == "tearoff") continue;
    if (tk::call({menu, "entrycget", pos, "-label"}) == label) return i;
  }
  return -1;
}

void set_labelled_entry_state(const std::string& menu, const std::string& label, bool enabled) {
  const int pos = entry_position(menu, label);
  if (pos >= 0) set_entry_state(menu, pos, enabled);
}

void set_tool_state(const std::string& tool, bool on, const std::string& command,
                    const std::string& event) {
  if (tool.empty()) return;
  tk::call({tool, "configure", "-foreground", on ? icon_on_color : icon_off_color});
  // Binding an empty script removes the binding, so enabling the tool again needs the command
  // passed anew.
  tk::call({"bind", tool, event, on ? command : ""});
}

}  // namespace corvane
