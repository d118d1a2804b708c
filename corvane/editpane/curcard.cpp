// The current card, marked by the tag `curcard` wherever it stands, and the commands that delete
// or collapse the card at the insertion cursor.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The mark that follows the current card's first character.
constexpr const char* card_start_mark = "curcard_start";

using editpane_detail::has_tag;
using editpane_detail::tag_ranges;


constexpr const char* collapse_failure =
    "Unable to collapse. Press Ctrl+Shift+L to verify that this is a valid item.";

std::string resolved(const std::string& index) { return tk::call({input_text, "index", index}); }

// A selection made by a drag or a double-click leaves the cursor on the line where it starts or
// ends; the current card then stays where it was.
bool selection_meets_cursor_line() {
  if (tk::call({input_text, "tag", "ranges", "sel"}).empty()) return false;
  return resolved("sel.first linestart") == resolved("insert linestart") ||
         resolved("sel.last lineend") == resolved("insert lineend");
}

// Only the characters that change are replaced, so the card stays in its groups and keeps its
// highlights and today's marks: deleted and typed anew, it left every group it was in. The line
// break stays, and a cursor on the line ends at its end, behind the new text.
void replace_line(int line, const std::string& text) {
  const bool cursor_here = index2line("insert") == line;
  rewrite_line(line, text);
  if (cursor_here) tk::call({input_text, "mark", "set", "insert", std::to_string(line) + ".end"});
}

// Where the card's own separator begins: the first "#", "+", "=" or "<" after `from`, as the
// card reader finds it. Separator characters further on belong to the target (a URL's "?q=1+2",
// a cross-reference "C++") and are never cut at.
std::size_t card_separator(const std::string& line, std::size_t from) {
  return line.find_first_of("#+=<", from);
}

}  // namespace

int index2line(const std::string& index) {
  std::string pos = index;
  if (!re::match("[1-9][0-9]*\\.[0-9]+$", pos)) pos = resolved(index);
  return std::stoi(re::match("([1-9][0-9]*)\\.", pos).group(1));
}

void highlight_card(const opt_str&, bool raise_tag) {
  tk::call({"focus", input_text});
  tk::call({input_text, "see", "insert"});
  if (has_tag("insert", "curcard")) {
    tk::call({input_text, "tag", "remove", "curcard", "insert linestart", "insert lineend"});
  } else if (!selection_meets_cursor_line()) {
    tk::call({input_text, "tag", "delete", "curcard"});
    tk::call({input_text, "tag", "add", "curcard", "insert linestart", "insert lineend"});
    // The card's start, which a line break typed or put back before it carries down with it.
    tk::call({input_text, "mark", "set", card_start_mark, "insert linestart"});
    tk::call({input_text, "tag", "configure", "curcard", "-background", input_highlight,
              "-foreground", "black"});
    if (raise_tag) tk::call({input_text, "tag", "raise", "curcard"});
  }
  if (scroll_preview) {
    jump_to_preview(std::nullopt, false, "insert", false);
    tk::call({"focus", input_text});
  }
  if (editpane_services.refresh_card_dialog) editpane_services.refresh_card_dialog();
}

namespace editpane_detail {

void keep_curcard_on_one_line() {
  const std::vector<std::string> ranges = tag_ranges("curcard");
  if (ranges.empty()) return;
  // The band goes back on the line that holds the start of the card it was put on: a card split
  // with Return leaves the rest of its text as a new card on the line below, and an undo of a
  // join puts the line break back before the card's start. A start the band no longer touches
  // (the card's line was deleted and its text typed anew) leaves it on the first line it touches.
  int line = index2line(ranges.front());
  if (const auto at = tk::try_call({input_text, "index", card_start_mark})) {
    const int marked = index2line(*at);
    if (marked >= line && marked <= index2line(ranges.back())) line = marked;
  }
  const std::string start = std::to_string(line) + ".0";
  const std::string end = resolved(start + " lineend");
  if (ranges.size() == 2 && ranges[0] == start && ranges[1] == end) return;
  tk::call({input_text, "tag", "remove", "curcard", "1.0", "end"});
  tk::call({input_text, "tag", "add", "curcard", start, end});
}

}  // namespace editpane_detail

void select_card(const opt_str&) {
  tk::call({input_text, "tag", "add", "sel", "insert linestart", "insert lineend"});
  const auto tags = tk::split_list(tk::call({input_text, "tag", "names"}));
  for (const std::string& t : tags)
    if (t == "curcard") tk::call({input_text, "tag", "lower", "curcard", "sel"});
}

std::optional<std::string> collapse_line(const std::string& line) {
  const re::Match head = re::match("[^>]+>", line);
  if (!head) return std::nullopt;
  const std::size_t after = head.end();
  const std::size_t sep = card_separator(line, after);
  if (sep == std::string::npos) return std::nullopt;
  return line.substr(0, after - 1) + line.substr(sep);
}

std::optional<std::string> collapse_heading(const std::string& line) {
  const re::Match m = re::match("(.+?)[>\\+=<#]", line);
  if (!m) return std::nullopt;
  return m.group(1);
}

std::vector<LineRewrite> collapse_all_lines(const std::vector<std::string>& lines,
                                            const std::string& heading) {
  const re::Regex like("^\\s*" + re::escape(text::trim(heading)) + "\\s*>");
  std::vector<LineRewrite> rewrites;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const re::Match m = re::match(like, line);
    if (!m) continue;
    // Only a card with a sub-heading and a locator, an also or an also-under reference with a
    // target is collapsed; see and see-under cards stay.
    const std::size_t sep = card_separator(line, m.end());
    if (sep == std::string::npos || sep == m.end()) continue;
    const std::size_t width = line.compare(sep, 2, "<<") == 0 ? 2 : 1;
    if (line[sep] == '=' || (line[sep] == '<' && width == 1)) continue;
    if (sep + width >= line.size()) continue;
    rewrites.push_back({static_cast<int>(k) + 1, heading + line.substr(sep)});
  }
  return rewrites;
}

std::string delete_card(const opt_str&) {
  as_one_edit([] { tk::call({input_text, "delete", "insert linestart", "insert lineend + 1c"}); });
  make_dirty();
  do_preview(std::nullopt, true, suppress_preview);
  return "break";
}

void collapse_one(const opt_str&) {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  const auto collapsed = collapse_line(line);
  if (!collapsed) {
    failure(collapse_failure);
    return;
  }
  const int n = index2line("insert linestart");
  as_one_edit([&] { replace_line(n, *collapsed); });
  do_color_syntax(n, index2line("insert lineend"));
  tag_created_modified(n, index2line("insert lineend"), false);
  make_dirty(std::nullopt, false);
  go_to_change(std::nullopt, "insert", true);
}

void collapse_all(const opt_str&) {
  const std::string back = resolved("insert linestart");
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  const auto heading = collapse_heading(line);
  if (!heading) {
    failure(collapse_failure);
    return;
  }
  // The lines are read once and matched here; only the lines that change are written back.
  const auto rewrites =
      collapse_all_lines(text::split(tk::call({input_text, "get", "1.0", "end-1c"}), "\n"), *heading);
  as_one_edit([&] {
    for (const LineRewrite& r : rewrites) {
      replace_line(r.line, r.text);
      do_color_syntax(r.line, r.line);
      tag_created_modified(r.line, r.line, false);
    }
  });
  const bool changed = !rewrites.empty();
  if (!changed) return;
  make_dirty(std::nullopt, false);
  go_to_change(std::nullopt, back, true);
}

}  // namespace corvane
