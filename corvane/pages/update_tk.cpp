// The rewrite carried out on the edit pane (toolkit).
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/pages/pages.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

std::vector<std::string> pane_lines() {
  const std::string all = tk::call({input_text, "get", "1.0", "end-1c"});
  std::vector<std::string> lines = text::split(all, "\n");
  return lines;
}

// The lines to be looked at, numbered as the pane holds them once the emptied cards above them
// have gone with their lines; the user reads these numbers off the renumbered pane.
std::vector<int> lines_after_removals(std::vector<int> lines,
                                      const std::vector<RenumberedLine>& changes) {
  // The group and sorted views keep an emptied card's line in its place.
  if (editing_group || editing_sorted) return lines;
  // Both lists run top to bottom.
  std::size_t c = 0;
  int removed = 0;
  for (int& line : lines) {
    for (; c < changes.size() && changes[c].line < line; ++c)
      if (!changes[c].text) ++removed;
    line -= removed;
  }
  return lines;
}

}  // namespace

std::vector<int> do_update_pages(const std::string& start, int num_pages) {
  const RenumberResult result = renumber_lines(pane_lines(), start, num_pages);
  // One undo step for the whole run, and each card rewritten in place so that it keeps its
  // groups, highlights and date marks. Without a deleted line no line moves: the colouring and
  // the date mark are laid once per run of neighbouring changed lines instead of once per line.
  bool deletes = false;
  for (const auto& c : result.changes) deletes = deletes || !c.text;
  std::vector<int> changed;
  as_one_edit([&] {
    if (!deletes) {
      std::vector<std::pair<int, std::string>> lines;
      for (const auto& c : result.changes) {
        lines.emplace_back(c.line, *c.text);
        changed.push_back(c.line);
      }
      rewrite_lines(std::move(lines));
      return;
    }
    // From the bottom up, so that every line number still names the line it was worked out for.
    for (auto it = result.changes.rbegin(); it != result.changes.rend(); ++it) {
      const std::string at = std::to_string(it->line);
      if (!it->text) {
        // The group and sorted views go back into the index line by line: there the card's line
        // stays, emptied, and the merge takes it out (or keeps it ignored) in its own place.
        if (editing_group || editing_sorted)
          tk::call({input_text, "delete", at + ".0", at + ".end"});
        else
          tk::call({input_text, "delete", at + ".0", at + ".end + 1c"});
        continue;
      }
      rewrite_line(it->line, *it->text);
      do_color_syntax(it->line, it->line);
      tag_created_modified(it->line, it->line, false);
    }
  });
  std::sort(changed.begin(), changed.end());
  for (std::size_t i = 0; i < changed.size();) {
    std::size_t j = i;
    while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1) ++j;
    do_color_syntax(changed[i], changed[j]);
    tag_created_modified(changed[i], changed[j], false);
    i = j + 1;
  }
  // The change usually refreshes the preview and brings the cursor's entry into view by itself;
  // a second render of the same text would cost as much again at every card.
  const unsigned long before = preview_requests();
  // A run that only took emptied cards out changed the index all the same: without this the
  // title kept no mark of it and Save stayed disabled, so Ctrl+S left the file as it was.
  if (!result.changes.empty()) make_dirty();
  if (preview_requests() == before) do_preview(std::nullopt, true, suppress_preview);
  return lines_after_removals(result.unsure, result.changes);
}

}  // namespace corvane
