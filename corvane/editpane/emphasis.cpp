// Emphasis commands: the selection wrapped in the cards' mark-up characters, in the edit pane and
// in the card dialog's fields, refused where the mark-up would break the card's syntax; and the
// refusal of the sort-control characters in the locator part of a card.
#include <string>
#include <string_view>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr EmphKind emph_kinds[] = {
    {"bold", "b", "b", "*", "*", true},      {"italic", "i", "i", "_", "_", true},
    {"small", "m", "m", "%", "%", false},    {"ignore", "g", "g", "{", "}", false},
    {"hide", "h", "u", "^", "^", false},
};

bool has_separator(std::string_view s) { return static_cast<bool>(re::search("[><=\\+#]", s)); }

// The text-widget column of the line's first "#", or no value.
std::optional<int> first_hash_column(std::string_view line) {
  const std::size_t hash = line.find('#');
  if (hash == std::string_view::npos) return std::nullopt;
  return static_cast<int>(text::tcl_length(line.substr(0, hash)));
}

// The column of a text index: the digits after its last ".".
int column_of(const std::string& index) {
  return std::stoi(re::sub(".*\\.", "", index));
}

bool pane_has_selection() { return !tk::call({input_text, "tag", "ranges", "sel"}).empty(); }

}  // namespace

const EmphKind* emph_kind_for_keysym(const std::string& keysym) {
  const bool mac = platform == "darwin";
  for (const EmphKind& k : emph_kinds)
    if (keysym == (mac ? k.mac_keysym : k.keysym)) return &k;
  return nullptr;
}

const EmphKind* emph_kind_for_type(const std::string& type) {
  for (const EmphKind& k : emph_kinds)
    if (type == k.type) return &k;
  return nullptr;
}

bool emph_refused(std::string_view line, std::string_view selected, int ref_col,
                  const EmphKind& kind) {
  if (has_separator(selected)) return true;
  const auto hash = first_hash_column(line);
  if (!hash || *hash >= ref_col) return false;
  return selected.find(',') != std::string_view::npos || !kind.in_locator;
}

std::string do_emph(const std::optional<KeyEvent>& e, const opt_str& type) {
  const EmphKind* kind = nullptr;
  // A binding that passes only its widget names the kind by its type word.
  if (e && !e->keysym.empty())
    kind = emph_kind_for_keysym(e->keysym);
  else if (type)
    kind = emph_kind_for_type(*type);
  if (!kind) return "";
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  const bool has_sel = pane_has_selection();
  const std::string selected = has_sel ? tk::call({input_text, "get", "sel.first", "sel.last"}) : "";
  const int ref_col =
      column_of(tk::call({input_text, "index", has_sel ? "sel.first" : "insert"}));
  if (emph_refused(line, selected, ref_col, *kind)) {
    my_beep();
  } else {
    const int first = index2line(has_sel ? "sel.first" : "insert");
    const int last = index2line(has_sel ? "sel.last" : "insert");
    // The marks are an undo step of their own, apart from the typing around them.
    as_one_edit([&] {
      if (has_sel) {
        tk::call({input_text, "insert", "sel.first", kind->opening});
        tk::call({input_text, "insert", "sel.last", kind->closing});
      } else {
        tk::call({input_text, "insert", "insert", std::string(kind->opening) + kind->closing});
      }
    });
    // A mark put at either end of the card is part of the card.
    keep_line_marks_whole(first, last);
  }
  make_dirty();
  return "break";
}

std::string do_emph_entry(const KeyEvent& e) {
  const EmphKind* kind = emph_kind_for_keysym(e.keysym);
  if (!kind || e.widget.empty()) return "";
  const std::string& w = e.widget;
  if (tk::call({w, "selection", "present"}) != "1") {
    tk::call({w, "insert", "insert", std::string(kind->opening) + kind->closing});
    return "break";
  }
  // Offsets as the field counts them, so that the text is cut where the field shows it.
  const std::string first = tk::call({w, "index", "sel.first"});
  const std::string last = tk::call({w, "index", "sel.last"});
  const std::string selected = tk::call(
      {"string", "range", tk::call({w, "get"}), first, std::to_string(std::stol(last) - 1)});
  if (has_separator(selected) ||
      (editpane_services.is_locator_entry && editpane_services.is_locator_entry(w) &&
       selected.find(',') != std::string::npos)) {
    my_beep();
    return "break";
  }
  // The marks go round the selection itself: the anchor and the cursor need not be its ends, as
  // in the locator field, which selects all it holds when it gets the focus and leaves its
  // cursor where it was.
  tk::call({w, "insert", last, kind->closing});
  tk::call({w, "insert", first, kind->opening});
  return "break";
}

std::string handle_sortchars(const opt_str&) {
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  const int col = column_of(tk::call({input_text, "index", "insert"}));
  const auto hash = first_hash_column(line);
  if (hash && *hash < col) {
    my_beep();
    return "break";
  }
  // The toolkit types the character over the selection, as for any other character, whose
  // press this key's own binding stands in for.
  return editpane_detail::clear_way_for_typing() ? "" : "break";
}

}  // namespace corvane
