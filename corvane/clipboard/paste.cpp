// The edit pane's paste and formatted paste.
#include <string>

#include <algorithm>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/clipboard/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/html_clipboard/html_clipboard.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace clipboard_detail;

namespace clipboard_detail {

void place_for_pasted(const std::string& txt) {
  if (!editing_group && !editing_sorted) return;
  if (txt.find('\n') == std::string::npos) return;
  end_of_pane_rule(input_text);
  goto_newline();
}

}  // namespace clipboard_detail

namespace {

// Pasted text at the cursor, followed as typing is: coloured, dated, previewed, and the title
// and Save told of the change.
void insert_pasted(const std::string& txt) {
  const int n = static_cast<int>(std::count(txt.begin(), txt.end(), '\n'));
  int first = 0;
  // One undo step, as the toolkit's own paste makes it: not joined to the typing before it.
  as_one_edit([&] {
    place_for_pasted(txt);
    const re::Match m = re::match("(.+)\\.", tk::call({input_text, "index", "insert"}));
    first = std::stoi(m.group(1));
    tk::call({input_text, "insert", "insert", txt});
  });
  if (color_syntax) do_color_syntax(first, first + n);
  tag_created_modified(first, first + n, true);
  keep_line_marks_whole(first, first + n);
  if (type_preview || n > 1) do_preview(std::nullopt, true, suppress_preview);
  make_dirty();
}

}  // namespace

std::string handle_paste(const opt_str&) {
  const auto got = clipboard_detail::clipboard_text();
  if (!got) {
    lg::info("handle_paste: Could not get text from the clipboard");
    return "";
  }
  insert_pasted(*got);
  return "break";
}

// The toolkit's own paste of the selection left the title, Save and the preview as they were:
// Ctrl+S then passed over the pasted cards. A release that ends a drag of the pane with the
// middle button pastes nothing, as in the toolkit.
void paste_selection(const std::string& x, const std::string& y) {
  const std::string moved = "::tk::Priv(mouseMoved)";
  if (tk::call({"info", "exists", moved}) == "1" && tk::get_var(moved).value_or("0") != "0")
    return;
  const auto got = clipboard_detail::selection_text();
  if (!got) return;
  tk::call({input_text, "mark", "set", "insert", tk::call({"::tk::TextClosestGap", input_text, x, y})});
  insert_pasted(*got);
  tk::call({"focus", input_text});
}

// The toolkit's Insert key pasted the selection past every rule of the pane's paste: in the
// line-by-line views its lines took other cards' places. The selection stays where it is, as
// with the middle button; the toolkit's key replaced it when the cursor stood inside it. The
// preview shares the pane's key class and takes no text.
std::string paste_selection_at_cursor(const opt_str& e) {
  if (e && *e != input_text) return "break";
  if (const auto got = clipboard_detail::selection_text()) insert_pasted(*got);
  return "break";
}

namespace {

// The converted or plain text at the edit pane's cursor, the cursor to the end of its line.
void insert_formatted(const std::string& s) {
  as_one_edit([&] {
    place_for_pasted(s);
    tk::call({input_text, "insert", "insert", s});
  });
  tk::call({input_text, "mark", "set", "insert", "insert lineend"});
  tk::call({"focus", input_text});
  make_dirty();
}

}  // namespace

std::string paste_formatted(const opt_str&) {
  if (platform != "win32") return "";
  if (const auto html = html_clipboard::GetHtml()) {
    if (const auto converted = html_to_card_text(*html)) insert_formatted(*converted);
    return "break";
  }
  const std::string plain = clipboard_detail::clipboard_text().value_or("");
  if (!plain.empty()) insert_formatted(plain);
  return "break";
}

std::string paste_formatted_entry(const opt_str& e) {
  if (platform != "win32") return "";
  if (!e) return "break";
  if (const auto html = html_clipboard::GetHtml()) {
    if (const auto converted = html_to_card_text(*html)) insert_in_entry(*e, *converted);
    return "break";
  }
  const std::string plain = clipboard_detail::clipboard_text().value_or("");
  if (!plain.empty()) insert_in_entry(*e, plain);
  return "break";
}

}  // namespace corvane
