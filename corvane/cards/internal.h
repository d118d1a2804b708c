// Helpers shared by the files of the card dialog and the saving of cards.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "corvane/cards/cards.h"

namespace corvane::cards_detail {

// The edit pane's mark on the line of the card that an Edit Item dialog was filled from, and
// that line's text then; no text when the dialog's card did not come from the edit pane.
inline const std::string card_source_mark = "card_source";
inline std::optional<std::string> card_source_text;

// The edit pane's lines, line 1 first, without line breaks.
std::vector<std::string> pane_lines();
// Written lines get today's date mark (tag_created_modified) and their separators coloured
// (do_color_syntax), both of corvane/editpane/editpane.h; the rest of the pane keeps its own.
// Carries the edits of a line core out on the pane; with dirty_each the document is marked
// changed after every written line (the page-order save).
void replay(const LineEdits& edits, bool dirty_each);
bool ask_yes(const std::string& title, const std::string& message);
void warn(const std::string& title, const std::string& message);
void set_topmost(const std::string& dlog, bool on);
void follow_edit(const std::string& first_pos);
// The Save button and the release of Return: the dialog's current values to save_card.
void save_action();
// Help (F1 and the Help button): the dialog's topic, readable above the dialog.
void show_help_topic();

}  // namespace corvane::cards_detail
