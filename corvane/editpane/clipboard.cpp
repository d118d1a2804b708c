// Cut, copy, paste, undo and redo in the edit pane: the text widget does the work; these add the
// modified-today mark, the content-changed hub and the line-safe cut of the group and sorted views.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

std::string cut_text(const opt_str&) {
  const bool has_sel = !tk::call({input_text, "tag", "ranges", "sel"}).empty();
  // In the views a cut must never take a line break with it, nor be stamped as an edit.
  if ((editing_group || editing_sorted) && has_sel) {
    cut_group_text();
    return "break";
  }
  tk::call({"event", "generate", input_text, "<<Cut>>"});
  const std::string tag = "modified" + today_stamp();
  if (!editpane_detail::has_tag("insert", tag)) {
    const int line = index2line("insert linestart");
    tag_created_modified(line, line, false);
  }
  make_dirty(std::nullopt, true, false, true);
  return "break";
}

std::string cut_group_text(const opt_str&) {
  if (tk::call({input_text, "tag", "ranges", "sel"}).empty()) return "break";
  const std::string selected = tk::call({input_text, "get", "sel.first", "sel.last"});
  if (selected.find('\n') != std::string::npos) return "break";
  // The words go where the toolkit's own cut puts them: a cut that only deleted them would lose
  // what the indexer meant to paste on another card.
  copy_text();
  tk::call({input_text, "delete", "sel.first", "sel.last"});
  return "break";
}

// The views take Close File and its key away, and with them the main window's binding that
// ended Ctrl+W: the pane's own <<Cut>> must let that key pass as the pane's class does.
void bind_view_edits(bool on) {
  const std::string cut = std::string(pass_claimed_keys) + "::corvane::cut_group_text %W";
  tk::call({"bind", input_text, "<<Cut>>", on ? cut : ""});
  editpane_detail::bind_typing(on);
}

void copy_text(const opt_str&) { tk::call({"event", "generate", input_text, "<<Copy>>"}); }

std::string paste_text(const opt_str& e) {
  const std::string& glyph =
      editpane_services.paste_tool.empty() ? paste_tool : editpane_services.paste_tool;
  if (e && *e != input_text && (glyph.empty() || *e != glyph)) return "";
  if (e && editpane_services.handle_paste)
    editpane_services.handle_paste(e);
  else
    tk::call({"event", "generate", input_text, "<<Paste>>"});
  make_dirty();
  return "break";
}

namespace {

// The lines that the step rewrote, found between the start and the end it left alone: the error
// marks on them were made for other text. A line whose text the stretch held before, as that of a
// card between two hits of a Replace All, keeps its marks.
void recheck_rewritten_lines(const std::vector<std::string>& before) {
  const std::vector<std::string>& after = tk::text_lines(input_text);
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const std::unordered_set<std::string_view> held(before.begin() + static_cast<long>(head),
                                                  before.end() - static_cast<long>(tail));
  // Runs of rewritten lines at a time: the check looks only at the marks inside each run.
  for (std::size_t i = head; i + tail < after.size();) {
    if (held.contains(after[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j + tail < after.size() && !held.contains(after[j])) ++j;
    editpane_services.recheck_marked_lines(static_cast<int>(i) + 1, static_cast<int>(j));
    i = j;
  }
}

// An empty history is the common failure; nothing is shown and the hub is not called.
// An undo can take the separator at the top of the history with it; the separators around it
// keep the next edit from joining the step below, as the toolkit's own Undo does.
std::string step_history(const char* which) {
  const bool undo = std::string_view(which) == "undo";
  const bool separate = undo && tk::call({input_text, "cget", "-autoseparators"}) == "1";
  if (separate) tk::call({input_text, "edit", "separator"});
  // The pane is read before and after the step only when it has error marks to check again: at
  // tens of thousands of cards each reading costs more than a small step itself.
  const EditpaneServices& svc = editpane_services;
  const bool recheck = svc.recheck_marked_lines && svc.any_error_marks && svc.any_error_marks();
  const std::vector<std::string> before =
      recheck ? tk::text_lines(input_text) : std::vector<std::string>();
  try {
    tk::call({input_text, "edit", which});
    if (recheck) recheck_rewritten_lines(before);
    // With link locators a line's separators end at its first "#": a "#" the history puts back
    // before another makes that one part of a link again, and the colour it had as the line's
    // separator must go. Colouring only adds, so the pane starts afresh.
    if (locators_are_links()) tk::call({input_text, "tag", "remove", "syntax", "1.0", "end"});
    // Text the history puts back comes without its colour, wherever in the pane it lies.
    do_color_syntax();
    make_dirty();
    preview_after_step();
  } catch (const std::exception&) {
  }
  if (separate) tk::call({input_text, "edit", "separator"});
  return "break";
}

}  // namespace

std::string undo(const opt_str&) { return step_history("undo"); }
std::string redo(const opt_str&) { return step_history("redo"); }

}  // namespace corvane
