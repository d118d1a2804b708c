// Windows that fit their text in the running font. Widths in characters are chosen for one
// platform's fonts; elsewhere a text may be wider than its widget. These rules make such a width
// a least width: the widget grows to its text, and the window to what its widgets ask for.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fit {

// The width in characters that a widget of this font needs for this text: the widest of its
// lines measured in the font, in units of the font's "0" (the unit of Tk's -width).
int text_chars(const std::string& font, const std::string& text);
// The widest of many one-line texts, in the same measure, with one call into the toolkit for
// them all: a list of thousands of words is measured at once.
int widest_text_chars(const std::string& font, const std::vector<std::string>& texts);

// Widens every label, button, check button, radio button and menu button of the window (the
// window itself and its descendants in the same toplevel) whose text does not fit its -width,
// so that the width it was given stays its least width.
void grow_to_text(const std::string& window);

// What stays where the window was put when it is made larger: its upper-left corner, for a
// window at a place of its own (where it was last closed, beside the main window); its middle,
// for one centred on the main window, which must be centred at the size it ends up with, not at
// the size it was given; or the middle of its top edge, for one centred across the main window
// with its top level with the main window's.
enum class Keep { corner, middle, top_middle };

// Makes the toplevel at least as large as its widgets ask for (its minimum size), so that a
// size set for it never cuts them. Computes pending geometry first. A window placed by the main
// window (kept by its middle or the middle of its top edge) is also kept wholly on the screen.
void hold_contents(const std::string& toplevel, Keep keep = Keep::corner);

// Both: what every dialog and tool window runs once its widgets are made.
void fit_window(const std::string& toplevel, Keep keep = Keep::corner);

// Sets a menu's entries side by side in columns when one column would run past the bottom of the
// screen: the toolkit does not scroll a menu, so the entries below the edge could be neither
// seen nor reached with the mouse. The entries keep their order and their positions.
void menu_in_columns(const std::string& menu);

// Places a toplevel over the middle of another window (the main window), at its natural size.
void centre_over(const std::string& toplevel, const std::string& over);

// The place of a toplevel as "wm geometry" takes it back: the upper-left corner of its frame,
// title bar and border included. The x and y that winfo reports are those of the inside, below
// the title bar: a window put back there would come down the screen by a title bar at each
// reopening. Empty for a window that is not there, or a place counted from the right or bottom.
struct Place {
  int x;
  int y;
};
std::optional<Place> frame_place(const std::string& toplevel);

// The title bar that a window manager puts above a window's inside, as the main window shows
// it: how far its inside lies below the place that "wm geometry" gives, less its menu bar. 0
// where no manager frames the windows.
int title_bar(const std::string& main);

// The top of the main window's inside, as the place of another window's frame: a window placed
// by a rule of the main window's inside ("centred on it", "so far below its top") is put this
// much higher than the rule's number, so that its own inside, below its own title bar, lies
// where the rule says and not a title bar lower.
int inside_top(const std::string& main);

// Moves a toplevel placed at a place of its own so that all of it, its frame as the main window's
// shows it included, lies on the screen; a window larger than the screen keeps its upper-left
// corner on it. Computes pending geometry first.
void keep_on_screen(const std::string& toplevel);

// About what a window manager's frame, borders and title bar, adds to a window's inside: a
// place from frame_place is that of the frame.
constexpr int frame_width = 10, frame_height = 40;

// The place nearest to `at` at which a window of that size lies wholly on a screen of that size
// (its upper-left corner, where the window is larger than the screen).
Place on_screen(Place at, int width, int height, int screen_width, int screen_height);

}  // namespace fit
