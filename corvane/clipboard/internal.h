// Steps of the clipboard command frame that the command files share.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace corvane::clipboard_detail {

void warn(const std::string& title, const std::string& message);
bool ask_yes(const std::string& title, const std::string& message);
// The clipboard's text as its owner gives it, or no value when there is none. Asked for as UTF-8
// first: the X default type carries Latin-1 only, and a name copied from another program would
// lose every other letter. Its line ends come as LF alone.
std::optional<std::string> clipboard_text();
// The edit pane's PRIMARY selection, wherever it was made, with its line ends as LF alone; no
// value when there is none.
std::optional<std::string> selection_text();
// The clipboard read, the empty-clipboard warning and the size question under one title: the
// trimmed text, or no value when the command ends there.
std::optional<std::string> checked_clipboard(const std::string& title, std::size_t limit);
// The widget's Tk class is the text widget's, or the entry's.
bool is_text(const std::string& w);
bool is_entry(const std::string& w);
// While a group or the sorted view is edited, w is scrolled to its end and its cursor put there.
void end_of_pane_rule(const std::string& w);
// While a group or the sorted view is edited, text of several lines would move the cards after
// the cursor onto other cards' places: the pane's cursor goes to a fresh line after its last
// line for it. Text of one line stays at the cursor.
void place_for_pasted(const std::string& txt);
// The edit pane's line of an index.
int line_of(const std::string& index);
// Inserts s at an entry's cursor and puts the cursor right after it.
void insert_in_entry(const std::string& field, const std::string& s);

}  // namespace corvane::clipboard_detail
