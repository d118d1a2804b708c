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

namespace {

// A field the user types in, outside the preview: the key is the field's own there (the toolkit
// moves to the line's start), and the preview behind a dialog must not change its selection too.
bool typing_field(const opt_str& w) {
  if (!w || tk::call({"winfo", "exists", *w}) != "1") return false;
  if (*w == htmlview::text_path(html_frame)) return false;
  const std::string cls = tk::call({"winfo", "class", *w});
  return cls == "Entry" || cls == "TEntry" || cls == "Spinbox" || cls == "TSpinbox" ||
         cls == "TCombobox" || cls == "Text";
}

}  // namespace

void select_all_preview(const opt_str& e) {
  if (typing_field(e)) return;
  htmlview::select_all(html_frame);
}

void unselect_all_preview(const opt_str&) {
  htmlview::clear_selection(html_frame);
  htmlview::focus(html_frame);
}

bool isBlank() { return text::is_blank(tk::call({input_text, "get", "1.0", "end"})); }

bool show_intro() { return isBlank() && show_tip; }

}  // namespace corvane
