// Writing the dialog's card into the edit pane, the rewrites that follow from it, and the
// pane's line operations that go with them (toolkit).
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/cards/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {
namespace cards_detail {

std::vector<std::string> pane_lines() {
  const std::string all = tk::call({input_text, "get", "1.0", "end-1c"});
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = all.find('\n', start);
    lines.push_back(all.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

namespace {

bool continues_char(const std::string& s, std::size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// A rewritten card keeps its marks: only the characters that changed are replaced, so that the
// highlights over the rest stay where they were, and the groups, the date marks and the
// current-card band, which mark whole lines, are laid over the new line again.
void replace_line_keeping_marks(const std::string& at, const std::string& text) {
  static const re::Regex date_mark("(created|modified)[0-9]{8}$");
  const std::string end = at + " lineend";
  const std::string old = tk::call({input_text, "get", at, end});
  std::vector<std::string> line_tags;
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"})))
    if ((tag == "curcard" || groups.find(tag) || re::match(date_mark, tag)) &&
        !tk::call({input_text, "tag", "nextrange", tag, at, end}).empty())
      line_tags.push_back(tag);
  std::size_t pre = 0;
  while (pre < old.size() && pre < text.size() && old[pre] == text[pre]) ++pre;
  while (pre > 0 && (continues_char(old, pre) || continues_char(text, pre))) --pre;
  std::size_t suf = 0;
  while (suf < old.size() - pre && suf < text.size() - pre &&
         old[old.size() - 1 - suf] == text[text.size() - 1 - suf])
    ++suf;
  while (suf > 0 && continues_char(old, old.size() - suf)) --suf;
  // The widget counts characters as Tcl does.
  const auto chars = [](const std::string& s) { return tk::call({"string", "length", s}); };
  const std::string from = at + " + " + chars(old.substr(0, pre)) + " chars";
  const std::string to = from + " + " + chars(old.substr(pre, old.size() - pre - suf)) + " chars";
  const std::string inserted = text.substr(pre, text.size() - pre - suf);
  tk::call({input_text, "delete", from, to});
  tk::call({input_text, "insert", from, inserted});
  // Text put in between two separators takes their colour with the others of both sides; the
  // line's own separators are coloured again after it.
  tk::call(
      {input_text, "tag", "remove", "syntax", from, from + " + " + chars(inserted) + " chars"});
  for (const std::string& tag : line_tags) tk::call({input_text, "tag", "add", tag, at, end});
}

}  // namespace

void replay(const LineEdits& edits, bool dirty_each) {
  for (const LineEdit& e : edits.edits) {
    const std::string at = std::to_string(e.line) + ".0";
    int line = e.line;
    switch (e.kind) {
      case LineEdit::replace:
        replace_line_keeping_marks(at, e.text);
        break;
      case LineEdit::remove:
        tk::call({input_text, "delete", at, at + " lineend + 1c"});
        break;
      case LineEdit::append:
        tk::call({input_text, "mark", "set", "insert", e.newline ? "end linestart" : "end"});
        goto_newline();
        line = corvane::index2line("insert linestart");
        tk::call({input_text, "insert", "insert", e.newline ? e.text + "\n" : e.text});
        break;
    }
    if (e.kind == LineEdit::remove) continue;
    if (e.date_mark) tag_created_modified(line, line, false);
    if (e.color) do_color_syntax(line, line);
    if (dirty_each && (e.kind == LineEdit::replace || e.kind == LineEdit::append))
      make_dirty(std::nullopt, true, false, false);
  }
}

bool ask_yes(const std::string& title, const std::string& message) {
  return tk::call({"tk_messageBox", "-title", title, "-message", message, "-icon", "question",
                   "-type", "yesno"}) == "yes";
}

void warn(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-title", title, "-message", message, "-icon", "warning", "-type",
            "ok"});
}

void set_topmost(const std::string& dlog, bool on) {
  if (tk::call({"winfo", "exists", dlog}) != "1") return;
  tk::call({"wm", "attributes", dlog, "-topmost", on ? "1" : "0"});
}

// The preview follows an edited card, or is refreshed when it does not follow edits.
void follow_edit(const std::string& first_pos) {
  if (!type_preview) {
    do_preview(std::nullopt, true, suppress_preview);
    return;
  }
  if (platform == "darwin" || !preview_one()) go_to_change(std::nullopt, first_pos, true);
}

}  // namespace cards_detail

using namespace cards_detail;

void goto_newline() {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  if (re::match("\\s*$", line)) {
    tk::call({input_text, "mark", "set", "insert", "insert linestart"});
    return;
  }
  const std::string start = tk::call({input_text, "index", "insert linestart"});
  tk::call({input_text, "insert", "insert lineend", "\n"});
  tk::call({input_text, "mark", "set", "insert", start + " + 1 line linestart"});
}

void join(const opt_str&) {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  const std::string joined = re::sub("\\s*>\\s*", " ", line);
  // The joined card is the same card: rewritten in place, it stays in its groups and keeps its
  // highlights, which a line deleted and typed anew lost.
  const int n = corvane::index2line("insert linestart");
  as_one_edit([&] { rewrite_line(n, joined); });
  tk::call({input_text, "mark", "set", "insert", std::to_string(n) + ".end"});
  tag_created_modified(corvane::index2line("insert linestart"), corvane::index2line("insert lineend"), false);
  make_dirty(std::nullopt, false);
  go_to_change(std::nullopt, "insert", true);
}

namespace {

// The "Save Item" warning, shown under the dialog's always-on-top state switched off.
void refuse(const std::string& dlog, const std::string& message) {
  set_topmost(dlog, false);
  warn("Save Item", message);
  set_topmost(dlog, true);
}

// After a save the dialog edits the card as written, so that another save rewrites the same
// card(s), which no longer carry the old headings or locator. The new_ fields of a propagating
// save stay as they were.
void now_editing(CardItem& current, const std::string& main, const std::string& sub,
                 const std::string& subsub, const std::string& type, const std::string& locator) {
  current.main = main;
  current.sub = sub;
  current.subsub = subsub;
  current.type = type;
  current.locator = locator;
}

}  // namespace

void propagate_changes(const CardItem& diffs, int card_line) {
  std::vector<std::string> lines = pane_lines();
  replay(propagate_lines(lines, diffs, card_line), false);
}

void save_card_from_page_preview(const std::string& main, const std::string& sub,
                                 const std::string& subsub, const std::string& locator,
                                 const std::string& loc_type, CardItem& current, bool propagate) {
  // The card written here is a "#" card of the fields as typed: without headings it would be
  // an ignored card, without a locator a malformed line, and with a separator or a line break
  // in a field another card; a sub-sub-heading without a sub-heading cannot be written at all.
  // Any of them would take the locator out of its list and out of the index.
  const opt_str refused = check_card_fields(main, sub, subsub, locator, "pages");
  if (refused || (sub.empty() && !subsub.empty())) {
    refuse(edit_dlog.value_or(""), refused.value_or(sub_heading_needed));
    return;
  }
  std::vector<std::string> lines = pane_lines();
  const LineEdits edits = page_preview_lines(lines, main, sub, subsub, locator, current);
  const std::string new_locator = re::sub("\u2013", "-", locator);
  as_one_edit([&] {
    replay(edits, true);
    if (edits.found && propagate) {
      current.new_main = main;
      current.new_sub = sub;
      current.new_subsub = subsub;
      current.new_type = loc_type;
      current.new_locator = new_locator;
      propagate_changes(current);
    }
  });
  if (edits.found) now_editing(current, main, sub, subsub, "pages", new_locator);
  follow_edit(edits.found ? std::to_string(edits.first_line) + ".0" : "1.0");
}

namespace {

const std::string source_gone =
    "The item being edited has been changed or deleted in the Edit pane. Please open it again "
    "for editing.";

void place_bottom(const std::string& card) {
  tk::call({input_text, "mark", "set", "insert", "end linestart"});
  goto_newline();
  tk::call({input_text, "insert", "insert", card + "\n"});
  const int line = corvane::index2line("insert linestart -1l");
  do_color_syntax(line, corvane::index2line("insert lineend -1l"));
  tk::call({input_text, "see", "end"});
  tag_created_modified(line, line, true);
}

// Returns the start of the card's line, where the preview is to follow.
std::string place_current(const std::string& card) {
  const std::string after = tk::call({input_text, "get", "insert lineend", "end"});
  const bool newline = static_cast<bool>(re::match("\\s*$", after));
  goto_newline();
  tk::call({input_text, "insert", "insert", newline ? card + "\n" : card});
  const int line = corvane::index2line(newline ? "insert linestart -1l" : "insert linestart");
  do_color_syntax(line, line);
  tag_created_modified(line, line, true);
  return std::to_string(line) + ".0";
}

// The start of the line that the dialog's card was read from, while that line still holds it;
// no value when the line has changed or gone, so that no other card is written over.
opt_str source_line() {
  if (!card_source_text) return std::nullopt;
  const auto marks = tk::split_list(tk::call({input_text, "mark", "names"}));
  if (std::find(marks.begin(), marks.end(), card_source_mark) == marks.end()) return std::nullopt;
  const std::string start = tk::call({input_text, "index", card_source_mark + " linestart"});
  if (tk::call({input_text, "get", start, start + " lineend"}) != *card_source_text)
    return std::nullopt;
  return start;
}

void place_replace(const std::string& card, const std::string& at) {
  tk::call({input_text, "mark", "set", "insert", at});
  replace_line_keeping_marks(tk::call({input_text, "index", "insert linestart"}), card);
  tk::call({input_text, "mark", "set", "insert", "insert lineend"});
  const int line = corvane::index2line("insert linestart");
  do_color_syntax(line, line);
  tag_created_modified(line, line, false);
  card_source_text = card;
}

std::string place_replace_all(const std::string& card, const CardItem& current) {
  std::vector<std::string> lines = pane_lines();
  const LineEdits edits = replace_all_lines(lines, card, current);
  replay(edits, false);
  const std::string first_pos = std::to_string(edits.first_line) + ".0";
  if (edits.found) tk::call({input_text, "mark", "set", "insert", first_pos});
  tk::call({input_text, "see", first_pos});
  return first_pos;
}

}  // namespace

void save_card(const std::string& main_var, const std::string& sub_var,
               const std::string& subsub_var, const std::string& locator,
               const std::string& loc_type, const std::string& insert_pos, const std::string& dlog,
               bool keep, CardItem& current, bool propagate, const std::string& widget,
               bool from_page_order) {
  const std::string main = tk::get_var(main_var).value_or("");
  const std::string sub = tk::get_var(sub_var).value_or("");
  const std::string subsub = tk::get_var(subsub_var).value_or("");
  if (from_page_order) {
    save_card_from_page_preview(main, sub, subsub, locator, loc_type, current, propagate);
    return;
  }
  opt_str refused = check_card_fields(main, sub, subsub, locator, loc_type);
  if (!refused) refused = check_card_levels(main, sub, subsub, current);
  if (refused) {
    refuse(dlog, *refused);
    return;
  }
  const opt_str source = insert_pos == "replace" ? source_line() : std::nullopt;
  if (insert_pos == "replace" && !source) {
    refuse(dlog, source_gone);
    return;
  }
  const std::string card = compose_card(main, sub, subsub, loc_type, locator);
  std::string first_pos = source.value_or(tk::call({input_text, "index", "insert"}));
  std::string written;
  // The card, and the changes carried to the cards of its headings, are one undo step of their
  // own: typing before the dialog and after it stays apart.
  as_one_edit([&] {
    if (insert_pos == "bottom") place_bottom(card);
    else if (insert_pos == "current") written = place_current(card);
    else if (insert_pos == "replace") place_replace(card, *source);
    else if (insert_pos == "replaceall") first_pos = place_replace_all(card, current);
    if (!keep && propagate) {
      current.new_main = main;
      current.new_sub = sub;
      current.new_subsub = subsub;
      current.new_type = loc_type;
      current.new_locator = locator;
      // A card saved over its own line reads the headings it leaves out from the cards above.
      propagate_changes(current, source ? corvane::index2line(*source) : 0);
    }
  });
  tk::call({"focus", input_text});
  make_dirty(std::nullopt, false);

  if (!keep) {
    now_editing(current, main, sub, subsub, loc_type, locator);
    follow_edit(first_pos);
    return;
  }
  tk::set_var(main_var, "");
  tk::set_var(sub_var, "");
  tk::set_var(subsub_var, "");
  if (tk::call({"winfo", "exists", widget}) == "1") tk::call({"focus", widget});
  if (!type_preview) {
    do_preview(std::nullopt, true, suppress_preview);
  } else if (insert_pos == "bottom") {
    const std::string here = tk::call({input_text, "index", "insert"});
    go_to_change(std::nullopt, tk::call({input_text, "index", here + " -1l"}), true, true);
  } else if (insert_pos == "current") {
    // The new card is not always at the cursor (after the last card the cursor rests on the
    // line below it), and the preview must be built again to show it at all.
    go_to_change(std::nullopt, written, true, true);
  } else {
    go_to_change();
  }
}

}  // namespace corvane
