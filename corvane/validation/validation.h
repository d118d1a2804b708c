// Validation: the error marks of the edit pane with their message windows, the check of every
// card, of the card at the cursor and of the card being typed, and the steps from mark to mark.
//
// The wording of a card's problems is pure (line in, message out). Everything marked "toolkit"
// works on the edit pane `input_text` of the shell and runs on the event-loop thread. The
// counter of error marks is the shell's `error_num`.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvane/pipeline/pipeline.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Error marks ------------------------------------------------------------------------------
// An error mark is the tag "invalid" over its text, drawn pink, with two text marks that follow
// the text: "invalid<n>" or "page<n>" at its start and the same name with "_end" at its end (n the
// value of error_num when the mark was made). Its message shows in a small window while the
// pointer rests on it. All marks share the one tag and its bindings: a tag per mark made every
// tag operation of the pane cost the number of marks.

// The message window opened last (never emptied; closing it leaves the handle).
inline opt_str error_tooltip_window;

// The number of an error mark's start mark ("invalid<n>", "page<n>"); 0 for any other name.
int error_mark_number(const std::string& name);
// The message window's wrap length in pixels: (min(characters, 50) + 2) * 7.
int tooltip_wraplength(const std::string& msg);

// toolkit: one error mark over start..end with the message text; tag_name "invalid" or "page".
void add_error_tag(const std::string& text, const std::string& start, const std::string& end,
                   const std::string& tag_name = "invalid");
// One whole-line mark as add_error_marks left it: its line, number and prefix; text points into
// the marks given.
struct LineMarkState {
  int line = 0;
  int number = 0;
  std::string tag_name;
  const std::string* text = nullptr;
};
// toolkit: error marks over whole lines, numbered and replacing one another as add_error_tag's
// would, made in a few calls in all without a search of the pane. Returns the marks that
// cover their line afterwards, in number order.
std::vector<LineMarkState> add_error_marks(const std::vector<LineMark>& marks,
                                           const std::string& tag_name = "invalid");
// toolkit: the message window at the pointer, and its closing.
void show_tooltip(const std::string& msg = "");
void hide_tooltip();
// toolkit: the message of the error mark that the character at index shows, if one does.
std::optional<std::string> mark_message_at(const std::string& index);
// toolkit: the message window of the error mark under the pointer ("current"); none off a mark.
// Moving over the same mark leaves its window as it is.
void show_mark_tooltip(const std::string& index = "current");
// toolkit: the error marks that the first character of start..end shows, or that start inside it,
// go, and the tag "invalid" leaves the range.
void remove_error_marks(const std::string& start, const std::string& end);
// toolkit: the text marks of every error mark go with their messages, the tag and error_num
// staying: for text about to be deleted wholesale, which would pile the marks onto one place.
void forget_error_marks();
// toolkit: every error mark, the valid mark, the find hit, misspellings and the jump mark go;
// today's created and modified marks are hidden; error_num starts again from 0.
void remove_marks(const opt_str& e = std::nullopt);

// ---- Checks -----------------------------------------------------------------------------------

// Which check asks: the validation of all cards and the check of one card word the omitted
// heading differently.
enum class CheckWording { all_cards, one_card };
// The problems of one card line joined by "; " in the order syntax, omitted heading, locators,
// formatting; "" for a sound card. heading_found says whether the omitted levels can be filled
// in from the cards above (asked only for a line that leaves a level out); built says whether
// the index's reading of the cards fills in every level it finds left out of this one. Pure.
std::string card_problems(const std::string& line, const std::function<bool()>& heading_found,
                          CheckWording wording, bool built = true);
// Whether the index's reading counts heading levels in the card's target: a ">" after the
// separator, which only the link styles let through the card check. Pure.
bool target_adds_levels(const std::string& line);

// toolkit: Tools > "Validate Index": marks every faulty card, then goes to the first one or
// reports "The input is valid.".
void do_validate(const opt_str& e = std::nullopt);
// toolkit: Tools > "Check Item": the card at the insertion cursor; show_valid marks a sound card
// green.
void validate_card(const opt_str& e = std::nullopt, bool show_valid = true);
// toolkit: the marks of the pipeline's cross-reference checks (add_error_marks with "invalid"),
// remembered for the cursor step of a validation under way.
void add_cross_card_marks(const std::vector<LineMark>& marks);
// toolkit: the check while typing (only faults that typing on cannot mend).
void validate_typing(const opt_str& e = std::nullopt);
// toolkit: after a Return that cut a card in two, the cursor at the start of the second part:
// the card Return ended, on the line above, gets the check of Return and the cursor line the
// check while typing, so that neither keeps the mark of the whole line.
void validate_split_card();
// The typing check of the lines first..last that carry error marks (lines from 1).
void recheck_marked_lines(int first, int last);
// toolkit: whether any text of the edit pane carries the tag "invalid".
bool any_error_marks();

// ---- Steps through marks (toolkit) ------------------------------------------------------------

// The next (previous) stretch of the current group, an error mark, a misspelling, the jump mark
// or today's shown date marks, searched in that order. Both return "break".
std::string next_error(const opt_str& e = std::nullopt);
std::string prev_error(const opt_str& e = std::nullopt);

// ---- Services of folders built beside this one ------------------------------------------------
// Filled by their owners at start-up; an empty one is skipped.
struct ValidationServices {
  // Typing aids: makes the card at the cursor the current card (raise_tag: its highlight on top).
  std::function<void(bool raise_tag)> highlight_card;
  // Groups: rebuilds the automatic group of the first kind of marks present.
  std::function<void(bool set_current)> group_on_marks;
};
inline ValidationServices validation_services;

// ---- Start-up ---------------------------------------------------------------------------------

// Registers ::corvane::do_validate, validate_card, validate_typing, next_error, prev_error,
// remove_marks, add_error_tag, show_tooltip and hide_tooltip, and lends add_error_tag to the
// pipeline's cross-reference checks, validate_typing to the edit pane and do_validate to the
// imports. Call once after the window layout.
void install_validation();

}  // namespace corvane
