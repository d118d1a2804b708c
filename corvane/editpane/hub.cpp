// The content-changed hub: every change of the edit pane ends here, so that the title, the
// document commands, the modified flag, the current card's band, the typing check and the live
// preview follow the pane.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The path as the title shows it: "Untitled" until the index has a name; Windows writes
// backslashes, and other instances look for exactly that form.
std::string shown_path() {
  std::string path = cur_path && !cur_path->empty() ? *cur_path : "Untitled";
  if (platform == "win32")
    for (char& c : path)
      if (c == '/') c = '\\';
  return path;
}

}  // namespace

void make_dirty(const opt_str&, bool preview, bool dirty, bool load, bool type_check) {
  editpane_detail::keep_curcard_on_one_line();
  if (dirty) tk::call({input_text, "edit", "modified", "1"});
  const std::string path = shown_path();
  // One reading serves the whole call: emptying a modified pane still shows "*" this time.
  const bool modified = tk::call({input_text, "edit", "modified"}) == "1";
  if (!editing_group)
    tk::call({"wm", "title", root, "Lexmora 2.1 - " + path + (modified ? "*" : "")});
  // The search stops at the first character that is not a line break, so this stays cheap on
  // every key release.
  const bool content = pane_has_content();
  set_document_commands(content, modified);
  if (!content) tk::call({input_text, "edit", "modified", "0"});

  if (type_check && check_typing && editpane_services.validate_typing)
    editpane_services.validate_typing();

  if (!preview || !type_preview) return;
  if (platform != "darwin" && !load && preview_one()) return;
  go_to_change(std::nullopt, "insert", true);
}

}  // namespace corvane
