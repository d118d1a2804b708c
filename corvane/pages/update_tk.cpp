// The rewrite carried out on the edit pane (toolkit).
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

}  // namespace

std::vector<int> do_update_pages(const std::string& start, int num_pages) {
  const RenumberResult result = renumber_lines(pane_lines(), start, num_pages);
  bool rewritten = false;
  // One undo step for the whole run, and each card rewritten in place so that it keeps its
  // groups, highlights and date marks. From the bottom up, so that every line number still names
  // the line it was worked out for.
  as_one_edit([&] {
    for (auto it = result.changes.rbegin(); it != result.changes.rend(); ++it) {
      const std::string at = std::to_string(it->line);
      if (!it->text) {
        tk::call({input_text, "delete", at + ".0", at + ".end + 1c"});
        continue;
      }
      rewrite_line(it->line, *it->text);
      do_color_syntax(it->line, it->line);
      tag_created_modified(it->line, it->line, false);
      rewritten = true;
    }
  });
  // The change usually refreshes the preview and brings the cursor's entry into view by itself;
  // a second render of the same text would cost as much again at every card.
  const unsigned long before = preview_requests();
  if (rewritten) make_dirty();
  if (preview_requests() == before) do_preview(std::nullopt, true, suppress_preview);
  return result.unsure;
}

}  // namespace corvane
