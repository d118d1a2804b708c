// The card dialog and the saving of cards: the card line writer, the dialog that creates or edits
// one card field by field, the writing of its card back into the edit pane (at the bottom, after
// the current card, over the current card or over every copy of it), the propagation of a changed
// heading to the cards under it, the page-order save, and editing a card picked in the preview.
//
// The writer and the cores of placement and propagation are pure (lines in, edits out) and run
// headless. Everything marked "toolkit" works on the edit pane `input_text` of the shell and on
// the dialog `edit_dlog`, and runs on the event-loop thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Card line writer -------------------------------------------------------------------------

// One card line per record, no line breaks: the present heading levels joined by ">" (an absent
// level before a present one stays as an empty level), then the first present of "#" pages,
// "#" rom, "=" see, "+" also, "<<" alsounder, "<" under. Values are written as they are; an
// empty text counts as absent.
std::vector<std::string> serialize(const std::vector<Entry>& entries);
std::string serialize_one(const Entry& entry);

// ---- The card of the dialog -------------------------------------------------------------------

// The card that the dialog works on, as it was before any change; a propagating save adds the
// new_ fields. Empty text and no value mean the same throughout.
struct CardItem {
  opt_str main, sub, subsub, type, locator;
  opt_str new_main, new_sub, new_subsub, new_type, new_locator;
};

// Type word of a card separator ("#" "pages", "=" "see", "<" "under", "+" "also", "<<"
// "alsounder") and back; no value for anything else.
opt_str type_word(const std::string& sep);
opt_str type_separator(const std::string& type);

// The card line of the dialog's fields: the headings as typed, ">" levels only up to the last
// non-empty one, the separator of the type and the locator.
std::string compose_card(const std::string& main, const std::string& sub, const std::string& subsub,
                         const std::string& loc_type, const std::string& locator);
// The warning that refuses the dialog's fields ("You must enter at least one heading." and the
// others), or no value when they may be saved. Reads locator_style.
opt_str check_card_fields(const std::string& main, const std::string& sub,
                          const std::string& subsub, const std::string& locator,
                          const std::string& loc_type);

// A main heading and a sub-sub-heading without a sub-heading can only be written "main>>subsub",
// which the edit pane reads as a card that takes its sub-heading from the card above: refused
// (sub_heading_needed), unless `current`, the card the dialog was filled from, was itself
// written so.
extern const char* const sub_heading_needed;
opt_str check_card_levels(const std::string& main, const std::string& sub,
                          const std::string& subsub, const CardItem& current);

// ---- Pure cores of placement and propagation -------------------------------------------------
// `lines` are the edit pane's lines (lines[0] is line 1, no line breaks). Each core changes
// `lines` as the pane is to change and lists the edits in the order they are to be made, so that
// the toolkit side replays them on the pane with its tags kept on untouched lines.

struct LineEdit {
  enum Kind { replace, remove, append } kind;
  int line = 0;      // replace, remove; append: the line it lands on
  std::string text;      // replace, append
  bool color = true;     // colour the written line's separators
  bool date_mark = true; // mark the written line as modified today
  bool newline = false;  // append: a line break follows the card
};
struct LineEdits {
  std::vector<LineEdit> edits;
  bool found = false;
  int first_line = 0;  // the first rewritten or appended line; 0 when none
};

// Whether a heading change of the dialog's card must be carried over to the cards under it.
bool needs_propagation(const CardItem& diffs);
// Every other card under the old main heading rewritten with the new headings (only replace
// edits; line numbers never shift). Cards that do not parse or give no record, ignored cards and
// comments stay as they were. card_line is the line the edited card was saved on in place (0
// when none): a card without a main heading stands under the one it takes from above it there.
LineEdits propagate_lines(std::vector<std::string>& lines, const CardItem& diffs,
                          int card_line = 0);
// Every copy of the old card (a line whose written or filled-in headings are the old ones, then
// "#") gives way to `card`: the first copy is replaced, later ones removed unless the line below
// or another card below takes levels from them (past blank and ignored lines, as the completion
// reads); with no copy the card is appended.
LineEdits replace_all_lines(std::vector<std::string>& lines, const std::string& card,
                            const CardItem& current);
// The page-order save: the old locator of `current` changed in place when the headings stayed,
// else taken out of its list (the line removed when nothing is left, the cards that read
// heading levels from it written out in full first) and a new "#" card appended for each
// matching line.
LineEdits page_preview_lines(std::vector<std::string>& lines, const std::string& main,
                             const std::string& sub, const std::string& subsub,
                             const std::string& locator, const CardItem& current);

// ---- Dialog state -----------------------------------------------------------------------------
// edit_dlog, edit_x and edit_y are the shell's. The dialog counts as open only while edit_dlog
// names a window that still exists (closing destroys it and keeps the name).

inline bool edit_new = false;
inline CardItem current_item;
// The flags the open window was built with; its buttons and keys use them.
inline bool edit_window_new = false;
// The dialog's card was picked in the preview while it showed the index in page order: one
// locator of it is saved, whatever order the preview shows by the time of the save.
inline bool edit_window_from_page_order = false;
// Toolkit variables of the fields, of the type and position choices and of the check box.
inline const std::string main_str = "::corvane_card_main";
inline const std::string sub_str = "::corvane_card_sub";
inline const std::string subsub_str = "::corvane_card_subsub";
inline const std::string locator_str = "::corvane_card_locator";
inline const std::string temp_locator_type = "::temp_locator_type";
inline const std::string temp_insert_pos = "::temp_insert_pos";
inline const std::string propagate_var = "::corvane_card_propagate";
// Entry widgets of the last build (destroyed widgets after the dialog closed).
inline std::string main_entry, sub_entry, subsub_entry, locator_entry;

// ---- Dialog (toolkit) -------------------------------------------------------------------------

bool edit_dlog_open();
// Item > New Item...: the dialog for a new card. Returns "break".
std::string new_card(const opt_str& e = std::nullopt);
// Item > Edit Item...: the dialog on the card at the insertion cursor (or on `card`).
void edit_card(const opt_str& e = std::nullopt, const opt_str& card = std::nullopt,
               bool refresh = false, bool from_preview = false);
// Builds the dialog, or brings the open one forward (refilled with this card when refresh is on
// and it edits an existing card). Returns "break".
std::string card_dialog(const opt_str& main, const opt_str& sub, const opt_str& subsub,
                        const opt_str& type, const opt_str& locator, bool new_, bool replaceall = false,
                        bool refresh = false, bool from_preview = false);

// ---- Saving (toolkit) -------------------------------------------------------------------------

// The dialog's save: checks the fields (warning boxes "Save Item"), writes the card at insert_pos
// ("bottom", "current", "replace", "replaceall"), marks it, marks the document changed and lets
// the preview follow; a card picked in the page-order preview goes to the page-order save
// instead. main_var, sub_var and subsub_var are toolkit variable names.
void save_card(const std::string& main_var, const std::string& sub_var,
               const std::string& subsub_var, const std::string& locator,
               const std::string& loc_type, const std::string& insert_pos, const std::string& dlog,
               bool keep, CardItem& current, bool propagate, const std::string& widget,
               bool from_page_order = false);
void save_card_from_page_preview(const std::string& main, const std::string& sub,
                                 const std::string& subsub, const std::string& locator,
                                 const std::string& loc_type, CardItem& current, bool propagate);
void propagate_changes(const CardItem& diffs, int card_line = 0);

// ---- Closing and line operations (toolkit) ----------------------------------------------------

void close_edit(const opt_str& e = std::nullopt);
// Whether the open dialog holds what no Save has written yet: fields changed from the card it
// edits, or the headings of a new card. Closed, it holds nothing.
bool card_dialog_unsaved();
// Ctrl+5 (Command+5) in a field: the sub-heading fields emptied; the dialog's Save writes it.
void collapse_one_entry(const opt_str& e = std::nullopt);
// e: the widget that got the focus.
void select_text(const opt_str& e = std::nullopt);
void join_entry(const std::string& main_var, const std::string& sub_var,
                const std::string& subsub_var);
void join(const opt_str& e = std::nullopt);
void goto_newline();

// The card of the entry picked in the preview in the dialog, saving over every copy.
void edit_from_preview(const opt_str& e = std::nullopt, bool refresh = false);

// ---- Services of folders above the card dialog ------------------------------------------------
struct CardServices {
  // The keys that other folders give a field (clipboard commands, flips, Unicode entry);
  // heading is false for the locator field.
  std::function<void(const std::string& field, bool heading)> bind_field_keys;
};
inline CardServices card_services;

// ---- Start-up ---------------------------------------------------------------------------------

// Lends serialize to the pipeline, the dialog test and refresh to the preview's click handler and
// to the current card, and registers ::corvane::new_card, ::corvane::edit_card, ::corvane::join,
// ::corvane::edit_from_preview and ::corvane::collapse_one_entry (each takes the event's widget
// as its optional argument).
// Call once at start-up, after the window layout.
void install_card_services();

}  // namespace corvane
