// Helpers shared by the toolkit files of the editing commands.
#pragma once
#include <string>
#include <vector>

namespace corvane::commands_detail {

// The line number of an edit-pane index is index2line of corvane/editpane/editpane.h.
// The edit pane's lines (lines[0] is line 1).
std::vector<std::string> pane_lines();
// The text of the cursor's line.
std::string current_line();
// A refusal by platform: a beep on Windows and macOS, the message on Linux.
void refuse(const std::string& message);
// Tk's geometry text "WxH+X+Y" for a window placed over the main window: X is the main
// window's x plus (w - W) / x_part, Y its y plus (h - H) / 2, each truncated toward zero.
std::string place_over_root(int W, int H, int x_part);
// Brings a scrolling canvas's scroll region to the bounding box of what it holds.
void scroll_region_to_contents(const std::string& canvas);

}  // namespace corvane::commands_detail
