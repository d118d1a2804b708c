// The frame of the clipboard commands and the commands that put one card or one phrase in:
// quotes and emphasis, name inversion, right-to-left text, smart paste and plurals.
#include <string>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/clipboard/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace clipboard_detail {

void warn(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-icon", "warning", "-type", "ok", "-title", title,
            "-message", message});
}

bool ask_yes(const std::string& title, const std::string& message) {
  return tk::call({"tk_messageBox", "-parent", root, "-icon", "question", "-type", "yesno",
                   "-title", title, "-message", message}) == "yes";
}

std::optional<std::string> checked_clipboard(const std::string& title, std::size_t limit) {
  const opt_str txt = get_clipboard();
  if (!txt || txt->empty()) {
    warn(title, std::string(empty_clipboard_message));
    return std::nullopt;
  }
  if (too_long(*txt, limit) && !ask_yes(title, std::string(size_question))) return std::nullopt;
  return txt;
}

bool is_text(const std::string& w) { return tk::call({"winfo", "class", w}) == "Text"; }

bool is_entry(const std::string& w) {
  const std::string cls = tk::call({"winfo", "class", w});
  return cls == "Entry" || cls == "TEntry";
}

void end_of_pane_rule(const std::string& w) {
  if (!editing_group && !editing_sorted) return;
  tk::call({w, "see", "end"});
  tk::call({w, "mark", "set", "insert", "end"});
}

int line_of(const std::string& index) {
  const std::string at = tk::call({input_text, "index", index});
  return std::stoi(at.substr(0, at.find('.')));
}

void insert_in_entry(const std::string& field, const std::string& s) {
  const long at = std::stol(tk::call({field, "index", "insert"}));
  tk::call({field, "insert", "insert", s});
  tk::call({field, "icursor", std::to_string(at + static_cast<long>(text::tcl_length(s)))});
}

// Text copied from a Windows program or an old Mac one ends its lines with CR LF or CR. A CR
// left in the pane shows as nothing and keeps the card on one line, but the file reader takes
// it for a line end: the card would come back from the saved file split in two.
std::optional<std::string> clipboard_text() {
  for (const char* type : {"UTF8_STRING", "STRING"})
    if (auto got = tk::try_call({"clipboard", "get", "-displayof", root, "-type", type}))
      return text::universal_line_ends(*got);
  return std::nullopt;
}

std::optional<std::string> selection_text() {
  if (auto got = tk::try_call({"::tk::GetSelection", input_text, "PRIMARY"}))
    return text::universal_line_ends(*got);
  return std::nullopt;
}

}  // namespace clipboard_detail

using namespace clipboard_detail;

namespace {

// The edit-pane insertion steps: a new card line "<s>#", coloured, and the hub. The line is a
// card created today, as a pasted one is: the page typed after it would mark it modified only,
// and the day's new cards would be shown without it.
void insert_card(const std::string& w, const std::string& s) {
  // One undo step of its own: an Undo takes the card back, not what was typed before it.
  as_one_edit([&] {
    end_of_pane_rule(w);
    goto_newline();
    tk::call({w, "insert", "insert", s + "#"});
  });
  const int line = line_of("insert");
  do_color_syntax(line, line);
  tag_created_modified(line, line, true);
  make_dirty();
}

// The card insertion steps: the text at the field's cursor, then on to the page field.
void insert_in_field(const std::string& w, const std::string& s) {
  tk::call({w, "insert", "insert", s});
  tk::call({"focus", locator_entry});
}

void marked_paste(const opt_str& e, const std::string& title, const std::string& mark) {
  const std::string w = e ? *e : input_text;
  const auto txt = checked_clipboard(title, 200);
  if (!txt) return;
  if (is_text(w)) {
    insert_card(w, mark + *txt + mark);
    // Linux's double-quote key goes on to show today's created cards, and the page is still to
    // be typed after this card's "#".
    if (e) keep_cursor_for_this_press();
  } else {
    insert_in_field(w, mark + *txt + mark);
  }
}

void inversion(const opt_str& e, std::size_t limit, given_names style) {
  const std::string w = e ? *e : input_text;
  const opt_str txt = get_clipboard();
  if (!txt || txt->empty()) {
    warn("Invert", std::string(empty_clipboard_message));
    return_to_prev();
    return;
  }
  if (too_long(*txt, limit) && !ask_yes("Invert", std::string(size_question))) {
    return_to_prev();
    return;
  }
  if (!has_space(*txt) && !ask_yes("Invert", std::string(one_word_question))) {
    return_to_prev();
    return;
  }
  const std::string out = invert_name(*txt, style);
  if (is_text(w))
    insert_card(w, out);
  else
    insert_in_field(w, out);
}

std::string rtl_paste(bool name) {
  const auto txt = checked_clipboard("Paste", 200);
  if (!txt) return "break";
  const std::string marked = name ? rtl_name(*txt) : rtl_text(*txt);
  const std::string w = tk::call({"focus", "-displayof", root});
  if (w.empty()) return "break";
  if (is_text(w) && w != input_text) {
    // Another text window (the scratchpad) takes the text at its cursor; the index is not
    // touched, so it gains no line and is not marked changed.
    tk::call({w, "insert", "insert", marked + "#"});
  } else if (is_text(w)) {
    as_one_edit([&] {
      end_of_pane_rule(w);
      goto_newline();
      tk::call({w, "insert", "insert", marked + "#"});
    });
    const int line = line_of("insert");
    tag_created_modified(line, line, true);
    make_dirty();
  } else if (is_entry(w)) {
    insert_in_field(w, marked);
  }
  return "break";
}

}  // namespace

opt_str get_clipboard() {
  const auto got = clipboard_detail::clipboard_text();
  if (!got || text::trim(*got).empty()) {
    failure(std::string(clipboard_notice));
    return std::nullopt;
  }
  return text::trim(*got);
}

void lift_dialog(const std::string& dialog) { tk::call({"raise", dialog}); }

void do_double_quote(const opt_str& e) { marked_paste(e, "Double quotes", "\""); }
void do_single_quote(const opt_str& e) { marked_paste(e, "Single quotes", "'"); }
void do_italicize(const opt_str& e) { marked_paste(e, "Italicize", "_"); }
void do_embolden(const opt_str& e) { marked_paste(e, "Bold", "*"); }

std::string invert_clipboard(const opt_str& e) {
  inversion(e, 100, given_names::whole);
  return "break";
}
void invert_initialize(const opt_str& e) { inversion(e, 200, given_names::initials); }
void invert_initialize2(const opt_str& e) { inversion(e, 200, given_names::initials_no_dots); }

std::string paste_rtl(const opt_str&) { return rtl_paste(false); }
std::string paste_rtl_name(const opt_str&) { return rtl_paste(true); }

void smart_paste(const opt_str&) {
  const opt_str txt = get_clipboard();
  if (!txt || txt->empty()) return;
  if (too_long(*txt, 200) && !ask_yes("Smart Paste", std::string(size_question))) return;
  const int first = index2line("insert");
  as_one_edit([&] { tk::call({input_text, "insert", "insert", smarten_up(*txt)}); });
  // Put in at either end of a card, the text is the card's all the same.
  keep_line_marks_whole(first, index2line("insert"));
  tk::call({input_text, "mark", "set", "insert", "insert lineend"});
  tk::call({"focus", input_text});
  make_dirty();
}

void smart_paste_entry(const opt_str& e) {
  const opt_str txt = get_clipboard();
  if (!e) return;
  const std::string field = *e;
  if (!txt || txt->empty()) return;
  if (too_long(*txt, 200) && !ask_yes("Smart Paste", std::string(size_question))) return;
  insert_in_entry(field, smarten_up(*txt));
}

void pluralize(const opt_str&) {
  const opt_str txt = get_clipboard();
  if (!txt || txt->empty()) return;
  const std::string plural = *txt + plural_suffix(*txt) + "#";
  // A plural of several lines is a paste like any other to the line-by-line views.
  as_one_edit([&] {
    place_for_pasted(plural);
    tk::call({input_text, "insert", "insert", plural});
  });
  tk::call({input_text, "mark", "set", "insert", "insert lineend"});
  tk::call({"focus", input_text});
  make_dirty();
}

void pluralize_entry(const opt_str& e) {
  const opt_str txt = get_clipboard();
  if (!e || !txt || txt->empty()) return;
  insert_in_entry(*e, *txt + plural_suffix(*txt));
}

}  // namespace corvane
