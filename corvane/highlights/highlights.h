// Highlights: coloured backgrounds over card text in the edit pane. Each highlight is a text tag
// "highlight<N>" of `input_text` and a record in `highlights` (corvane/settings); the records are
// stored as lines of the index's configuration file together with today's date marks. Three
// floating palettes add highlights, find them by colour and (on macOS) turn them into groups.
//
// The pure helpers (positions, ordering, the configuration lines, palette geometry) take records
// and text and run headless; the commands work on `input_text` and `root` on the event-loop
// thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Positions and ordering (pure) ------------------------------------------------------------

// line * 1000 + column of a "line.column" index (anything after the digits is ignored); no value,
// and one info line in the log, for any other text.
std::optional<long> index2dec(const std::string& index);
// The counter after laying these records: the larger of their number and 1 + the highest N of
// the names "highlight<N>...".
int next_highlight_num(const std::vector<HighlightRecord>& records);
// Stable sort by the position of index1; a record without a position goes last.
void sort_by_start(std::vector<HighlightRecord>& records);
// The records of one colour (exact comparison), sorted by start.
std::vector<HighlightRecord> highlights_by_color(const std::vector<HighlightRecord>& records,
                                                 const std::string& color);
// Which record of a list sorted by start a find from position ins goes to: the first that starts
// at or after ins, else the last (no wrap-around). No value for an empty list.
std::optional<std::size_t> next_highlight_target(long ins,
                                                 const std::vector<HighlightRecord>& list);
// The distinct colours of the records in order of first appearance.
std::vector<std::string> distinct_colors(const std::vector<HighlightRecord>& records);

// ---- Configuration lines (pure) ---------------------------------------------------------------

// Whether a line of the index's .cfg is one that save_highlights writes anew (highlight<digit>,
// md5, created, modified at its very first character).
bool is_highlight_config_line(const std::string& line);
// "highlight3 = 12.0 12.25 #ffff00" and "created20260105 = 7.0 7.31", without the line end.
std::string highlight_line(const HighlightRecord& h);
std::string date_mark_line(const DateTagRecord& d);
// The new file text: the kept old lines (each ended by "\n", a last line without one too), then
// the highlight lines and the date-mark lines. Line ends are "\n"; the writer converts them.
std::string highlight_config_text(const std::vector<std::string>& old_lines,
                                  const std::vector<HighlightRecord>& hl,
                                  const std::vector<DateTagRecord>& dates);

// ---- Palette geometry (pure) ------------------------------------------------------------------

enum class Palette { add, find, group };
// The window geometry a palette is given ("150x105+150+150"), or no value when none is set: on
// an unknown platform, and for the Add Highlight palette when a coordinate is 0. x and y are the
// remembered position or the default one (root + 50 + offset, root + 110) and are updated.
// rows: the colour rows (a "Choose Color..." row is not counted); others_open: how many of the
// other palettes that shift this one are open. With the screen's width and height, a remembered
// position is moved as little as puts the palette, frame included, wholly on the screen.
opt_str palette_geometry(Palette p, const std::string& platform, int rows, int others_open,
                         int root_x, int root_y, std::optional<int>& x, std::optional<int>& y,
                         std::optional<std::pair<int, int>> screen = std::nullopt);

// ---- Commands (toolkit) -----------------------------------------------------------------------

// Tools > Remove Highlight, Shift+F7: removes every highlight under the insertion cursor.
// Returns "break".
std::string delete_highlight(const opt_str& e = std::nullopt);
// Tools > Remove All Highlights, after an OK/Cancel question.
void remove_highlights();
// Lays the tags of `highlights` again, recomputes highlight_num and sorts the records.
void apply_highlights();
// Rewrites the highlight and date-mark lines of the open index's .cfg from the pane's tags and
// rebuilds `highlights` and `date_tags` from what it wrote.
void save_highlights();

// Tools > Hide/Show Highlights.
void show_hide_highlights(const opt_str& e = std::nullopt);
// Moves the cursor to the next highlight of a colour; "break" when the colour has a record, ""
// otherwise.
std::string find_highlight_by_color(const std::string& color);
// Scrolls to the target of next_highlight_target and puts the cursor at its end.
void find_next_highlight(long ins, const std::vector<HighlightRecord>& list);
// Refills the Groups menu's Group on Highlights submenu with the colours in use.
void populate_highlights_menus();

// Palettes. The handles and positions are in corvane/shell/shell.h.
bool palette_open(const opt_str& handle);
void do_add_highlights_popup(const opt_str& e = std::nullopt);
void add_highlights_move(const opt_str& e = std::nullopt);
void close_add_highlights(const opt_str& e = std::nullopt);
// Highlights the selection in color, or in a colour from the chooser. Returns "break".
std::string add_highlight(const opt_str& e = std::nullopt, const opt_str& color = std::nullopt);
void do_find_highlights_popup(const opt_str& e = std::nullopt);
void find_highlights_move(const opt_str& e = std::nullopt);
void close_find_highlights(const opt_str& e = std::nullopt);
void do_group_highlights_popup(const opt_str& e = std::nullopt);
void group_highlights_move(const opt_str& e = std::nullopt);

// ---- Services of the groups code ----------------------------------------------------------------
// Filled by the integrator; an empty one is skipped.
struct HighlightsServices {
  // add_to_group(e, group_id, index, silent, set_current)
  std::function<void(const std::string& group_id, const std::string& index, bool silent,
                     bool set_current)>
      add_to_group;
  // remove_from_group(e, group_id, index "insert", silent)
  std::function<void(const std::string& group_id, bool silent)> remove_from_group;
  // Turns the highlights of one colour into a group (Groups > Group on Highlights).
  std::function<void(const std::string& color)> group_highlights_by_color;
};
inline HighlightsServices highlights_services;

// Registers the Tcl commands ::corvane::delete_highlight, remove_highlights, ... and fills the
// index-file and edit-pane hooks. Call once after the window layout.
void install_highlights();

}  // namespace corvane
