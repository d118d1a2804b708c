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
// A warning box over the main window.
void warn(const std::string& title, const std::string& message);

}  // namespace corvane::editpane_detail
