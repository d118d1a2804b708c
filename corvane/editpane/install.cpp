// The edit pane's place in the running program: its Tcl commands, the key-release hub and the
// completion of cards lent to the pipeline and the preview.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

namespace editpane_detail {

void bind_typing(bool views) {
  const std::string wide = "if {[string bytelength %A] > 3} {::corvane::type_wide_char %W %A}";
  const std::string over = "if {[string length %A]} {::corvane::type_over_selection %W %A %s}\n";
  const std::string offer =
      "if {[string length %A] && [llength [%W tag ranges autocomplete]]} {\n"
      "  ::corvane::type_over_offer %W %A %s\n"
      "}\n";
  tk::call({"bind", input_text, "<KeyPress>", offer + (views ? over + wide : wide)});
}

}  // namespace editpane_detail

namespace {

// Whether the words "%W %A %s" of a key press type a character (keys with Control or Alt, and
// the control characters, type nothing through the toolkit's own binding).
bool types_character(const tk::Args& a) {
  if (a.size() < 4) return false;
  const unsigned char first = a[2].empty() ? 0 : static_cast<unsigned char>(a[2][0]);
  return first >= 0x20 && first != 0x7f && (std::stoul(a[3]) & (4u | 8u)) == 0;
}

// A command called from a binding (with the event's widget) that returns "break" ends the
// event there, so the toolkit does not cut or paste a second time. From a menu it just returns.
void event_command(const char* name, std::string (*fn)(const opt_str&)) {
  tk::command(name, [fn](const tk::Args& a) {
    const opt_str w = tk::event_word(a);
    if (fn(w) == "break" && w) throw tk::break_event{};
    return std::string();
  });
}

}  // namespace

void install_editpane() {
  install_syntax_colouring();
  tk::keep_tags_through_history(input_text, kept_by_undo);
  tk::command("::corvane::make_dirty", [](const tk::Args& a) {
    make_dirty(tk::event_word(a));
    return std::string();
  });
  event_command("::corvane::cut_text", &cut_text);
  event_command("::corvane::cut_group_text", &cut_group_text);
  event_command("::corvane::paste_text", &paste_text);
  event_command("::corvane::undo", &undo);
  event_command("::corvane::redo", &redo);
  tk::command("::corvane::copy_text", [](const tk::Args& a) {
    copy_text(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::sort_edit_pane", [](const tk::Args&) {
    sort_edit_pane();
    return std::string();
  });
  tk::command("::corvane::revert_edit_pane", [](const tk::Args&) {
    revert_edit_pane();
    return std::string();
  });
  tk::call({"bind", input_text, "<KeyRelease>", "::corvane::make_dirty %W"});
  // A click, a drag or a middle-button paste past the end of a short line goes to that line's
  // end. The toolkit measures the line break as reaching the pane's right edge and takes the
  // right half of that space for the gap after it, the start of the next line: a click in the
  // right half of the pane then edited the card below the one clicked.
  tk::eval(
      "if {[info procs ::tk::TextClosestGap] ne {} && [info procs ::corvane::toolkit_gap] eq {}} {\n"
      "  rename ::tk::TextClosestGap ::corvane::toolkit_gap\n"
      "  proc ::tk::TextClosestGap {w x y} {\n"
      "    set pos [$w index @$x,$y]\n"
      "    if {[$w compare $pos == \"$pos lineend\"]} {return $pos}\n"
      "    return [::corvane::toolkit_gap $w $x $y]\n"
      "  }\n"
      "}\n");
  // The toolkit puts a typed character above U+FFFF (an emoji from an input method) into the
  // pane in a form that its own case-blind search overruns, which ended the program at a Find
  // with "Match case" off. Such a character goes in as all text the program inserts does; every
  // other key goes on to the text widget's own binding (keys whose character takes at most
  // three bytes do not even reach the command).
  tk::command("::corvane::type_wide_char", [](const tk::Args& a) {
    if (a.size() < 3 || text::tcl_length(a[2]) == text::length(a[2])) return std::string();
    tk::call({"tk::TextInsert", a[1], a[2]});
    throw tk::break_event{};
  });
  // A character typed over the offer goes in as one typed anywhere else: the offer leaves first,
  // outside the undo history, and the toolkit's typing has no selection to replace, which would
  // make the character an undo step of its own.
  tk::command("::corvane::type_over_offer", [](const tk::Args& a) {
    if (types_character(a)) editpane_detail::drop_offer_typed_over();
    return std::string();
  });
  // A character typed over the selection replaces it; in the sorted and group views, where each
  // line goes back to its own card's place, a selection that holds a line break would join two
  // cards and move the rest. Keys with Control or Alt type nothing and go on as they are.
  tk::command("::corvane::type_over_selection", [](const tk::Args& a) {
    if (!types_character(a) || !editpane_detail::typing_joins_cards_in_view())
      return std::string();
    my_beep();
    throw tk::break_event{};
  });
  editpane_detail::bind_typing(false);
  pipeline_services.interpolate = &interpolate;
  pipeline_services.interpolate_all = &interpolate_all;
  preview_services.interpolate = &interpolate;
}

}  // namespace corvane
