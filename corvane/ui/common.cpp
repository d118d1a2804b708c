// Helpers shared by the menus, the toolbar, the keys and the context menus.
#include "corvane/ui/internal.h"
#include "support/tk/tk.h"

namespace corvane::ui_detail {

// Small lookups and adapters between the ui tables and Tcl: short command names become full ones,
// labels become positions, and C++ functions become Tcl commands.
std::vector<std::string> command_words(const std::vector<std::string>& words) {
  std::vector<std::string> out = words;
  if (!out.empty() && out[0] != "break" && out[0].rfind("::", 0) != 0)
    out[0] = "::corvane::" + out[0];
  return out;
}

int position_of(const std::vector<MenuEntry>& entries, const std::string& label) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].label == label) return static_cast<int>(i);
  return -1;
}

void event_command(const std::string& name, void (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    // a[0] is the command's own name, so the event word, if there is one, is a[1].
    fn(a.size() > 1 ? opt_str(a[1]) : std::nullopt);
    return std::string();
  });
}

}  // namespace corvane::ui_detail
