// The Recent Files submenu: the five settings file0 (newest) to file4, shown newest first.
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

RecentSlots recents_after(const RecentSlots& slots, const opt_str& file,
                          const std::string& platform_name) {
  RecentSlots out = slots;
  if (!file || file->empty()) return out;
  // The path's own earlier entry, or else the oldest, makes room.
  std::size_t k = 4;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == *file) {
      k = i;
      break;
    }
  for (std::size_t i = k; i >= 1; --i) out[i] = out[i - 1];
  out[0] = platform_name == "win32" ? text::replace_all(*file, "/", "\\") : *file;
  return out;
}

void populate_recents(const opt_str& file) {
  std::array<opt_str*, 5> settings = {&file0, &file1, &file2, &file3, &file4};
  RecentSlots slots;
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = *settings[i];
  slots = recents_after(slots, file, platform);
  for (std::size_t i = 0; i < slots.size(); ++i) *settings[i] = slots[i];

  if (recents_menu.empty()) return;
  tk::call({recents_menu, "delete", "0", "end"});
  bool any = false;
  for (const opt_str& path : slots) {
    if (!path || path->empty()) continue;
    // The entry keeps its own copy of the path, as a word of its command.
    tk::call({recents_menu, "add", "command", "-label", *path, "-command",
              tk::make_list({"::corvane::open_file", "", *path})});
    any = true;
  }
  if (!any) tk::call({recents_menu, "add", "command", "-label", "(No recent files)"});
}

}  // namespace corvane
