// Select All in both panes, the preview's selection cleared, and the blank test that lets the
// introductory tip show over an empty edit pane.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

std::string select_all_input(const opt_str&) {
  tk::call({input_text, "tag", "add", "sel", "1.0", "end"});
  tk::call({input_text, "mark", "set", "insert", "1.0"});
  tk::call({input_text, "see", "insert"});
  return "break";
}

void select_all_preview(const opt_str&) { htmlview::select_all(html_frame); }

void unselect_all_preview(const opt_str&) {
  htmlview::clear_selection(html_frame);
  htmlview::focus(html_frame);
}

bool isBlank() { return text::is_blank(tk::call({input_text, "get", "1.0", "end"})); }

bool show_intro() { return isBlank() && show_tip; }

}  // namespace corvane
