// Keyboard use of what the toolkit leaves without it: palette rows made of labels, and scroll
// bars that Tab stops on without showing it.
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

void palette_row_keys(const std::string& row, const std::vector<std::string>& command) {
  // The label's own border, flat until now, marks the focus: a focus ring would make every row
  // taller than the height the palette's geometry gives it.
  tk::call({row, "configure", "-takefocus", "1"});
  tk::call({"bind", row, "<FocusIn>", tk::bind_script({row, "configure", "-relief", "solid"})});
  tk::call({"bind", row, "<FocusOut>", tk::bind_script({row, "configure", "-relief", "flat"})});
  for (const char* key : {"<KeyPress-Return>", "<KeyPress-space>"})
    tk::call({"bind", row, key, tk::bind_script(command)});
}

void show_scroll_focus(const std::string& scrollbar) {
  tk::call({scrollbar, "configure", "-highlightthickness", "1"});
}

}  // namespace corvane
