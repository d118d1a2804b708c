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

void set_tool_state(const std::string& tool, bool on, const std::string& command,
                    const std::string& event) {
  if (tool.empty()) return;
  tk::call({tool, "configure", "-foreground", on ? icon_on_color : icon_off_color});
  tk::call({"bind", tool, event, on ? command : ""});
}

}  // namespace corvane
