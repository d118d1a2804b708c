// Helpers shared by the edit pane's source files.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane::editpane_detail {

// One record written as a card line, the way the card writer writes it.
std::string card_line(const Entry& e);
// The record key of a card separator ("#" pages, "=" see, "+" also, "<" under, "<<" alsounder).
std::string locator_type(const std::optional<std::string>& sep);

// The stored highlights and group ranges tagged again (the owners' forms when they are there,
// else each record at its place).
void apply_highlights();
void apply_groups();
// Moves every stored mark from the pane before sorting to where its line stands after the
// revert, which no longer has the empty lines.
void shift_stored_marks(const std::vector<int>& empty_lines);
// Records today's created and modified marks found in the pane in date_tags, replacing records
// of the same names, so that they outlive the text they are on.
void record_todays_marks();
// Whether the character at an edit-pane index carries tag, and a tag's ranges (start, end, ...).
bool has_tag(const std::string& index, const std::string& tag);
std::vector<std::string> tag_ranges(const std::string& tag);
// Today's date marks and the groups taken off the character at index when it is a line break: a
// line break typed between two marked characters takes their marks, and a mark covers one line's
// text, a group whole lines.
void unmark_line_break(const std::string& index);
// Today's date-mark tag lowered below every other tag while it is hidden.
void lower_if_hidden(const std::string& tag);
// The line at index joins the automatic group of a date-mark tag when that group exists; in the
// sorted view it waits for the revert.
void join_automatic_group(const std::string& tag, const std::string& index);
// Whether an entry field's selection is still the completion offered in it, rather than a
// selection of the user's or of the field's own (a field entered selects what it holds).
bool entry_offer_pending(const std::string& entry);
// The edit pane's offer (the text tagged autocomplete) taken away, and taken into the undo
// history as typed, as its own step (own_step) or with the typing around it. A key that would
// type over the selected offer takes it away first: true when it did.
void drop_offer();
void keep_offer(bool own_step);
bool drop_offer_typed_over();
// Whether an offer waits at the cursor. An offer that the cursor has left (End, an arrow key, a
// command that moved it) is let go first and stays as the card's own text, as a click leaves it.
bool offer_at_cursor();
// The number of characters selected in an entry field.
long entry_selection_length(const std::string& entry);
// In the sorted and group views, whether the pane's selection holds a line break, which a
// deletion or a character typed over it would take, joining two cards.
bool selection_breaks_lines_in_view();
// Whether a character typed now would replace such a selection.
bool typing_joins_cards_in_view();
// Before one of the pane's own keys types its character: the offer it types over taken away, and
// false, with a beep, where the character would join two cards of the sorted or group view.
bool clear_way_for_typing();
// The pane's own handling of typed characters: a wide character goes in as all inserted text
// does; in the line-by-line views (views) a character typed over a selection is checked first.
void bind_typing(bool views);
// The current card's band over the whole of one line again: the line of the card's start when the
// band still touches it, else the first it touches. The toolkit
// gives a character typed inside a tagged stretch the tag of both its neighbours, so a line
// break typed inside the current card takes the band onto the next line; and an undo puts
// characters back at the card's end without it.
void keep_curcard_on_one_line();

// Whether a command of the key press now being handled asked to keep the cursor, and the event
// that asks is of that press's widget (a key of another widget is a press of its own).
bool cursor_kept_for_this_press(const std::optional<std::string>& e);
// Colours the character just before index as a separator, by the rules of color_char.
void color_char_before(const std::string& index);
// A warning box over the main window.
void warn(const std::string& title, const std::string& message);

}  // namespace corvane::editpane_detail
