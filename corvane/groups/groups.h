// Groups: named subsets of the edit pane's card lines. A group is an id and a name in `groups`
// (settings.h); its members are the lines that carry the Tk tag of that id. One group at a time
// is current and shows in its own colour. Groups are made by hand, from the selection, from the
// marks of other commands, from a main heading and from a highlight colour; they are stored with
// the index in its configuration file and restored when it is opened.
//
// Group editing: the cards of the current group are edited alone in the edit pane, with the
// commands that act on the whole index locked, and merged back into the full text, every line
// keeping its line number, so that the group ranges, highlights and date marks recorded at entry
// still fit.
//
// The ids and names, the configuration lines, the membership arithmetic, the heading match and
// the merge are pure and run headless. Everything marked "toolkit" works on the edit pane
// `input_text` and the main window `root` and runs on the event-loop thread.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/settings/settings.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Ids and names (pure) ---------------------------------------------------------------------

// The id of a group named by hand: the name stripped, every whitespace character one "_".
std::string group_id_from_name(std::string_view name);
// Every blank (the space character alone) turned into "_"; the automatic ids use this rule.
std::string blanks_to_underscores(std::string_view s);
// Whether a name or id can stand in the configuration file's one-line records and be read back:
// no "=", no "^" and no line break.
bool storable_in_config(std::string_view s);
// Whether an id is the name of one of the edit pane's own tags (the selection, the checking and
// current-card marks, highlights, date marks): a group of that id would share its members with
// the mark and lose them when the mark is cleared.
bool is_pane_tag_name(std::string_view id);

// The automatic groups.
inline constexpr std::string_view spell_group_id = "spell_xyzzy";
inline constexpr std::string_view invalid_group_id = "invalid_xyzzy";
// kind "created" or "modified", stamp YYYYMMDD: "created20240131_xyzzy", "Created 2024-01-31".
std::string date_group_id(std::string_view kind, std::string_view stamp);
std::string date_group_name(std::string_view kind, std::string_view stamp);
// "find_xyzzy_" + text with blanks as "_", and "Group on "<text>"".
std::string selection_group_id(std::string_view text);
std::string selection_group_name(std::string_view text);
// "heading_xyzzy_" + heading with blanks as "_", and "Heading "<heading>"".
std::string heading_group_id(std::string_view heading);
std::string heading_group_name(std::string_view heading);

// ---- Configuration lines (pure) ----------------------------------------------------------------

// Whether a line of the configuration file is a group line: it begins with group_name,
// group_range or group_highlights at its first character.
bool is_group_line(std::string_view line);

// The rewritten configuration file: the old lines that are not group lines, then per group its
// group_name line and one group_range line per run of its tag, then the group_highlights lines.
// old_lines are as settings_io::lines_with_ends gives them; tag_ranges maps a group id to the
// flat start/end list of its tag (a missing id has no runs). Every line ends with eol.
struct GroupConfig {
  std::string text;
  std::vector<GroupRangeRecord> ranges;  // one record per run written, in file order
};
GroupConfig group_config_text(const std::vector<std::string>& old_lines, const TextMap& groups,
                              const std::unordered_map<std::string, std::vector<std::string>>& tag_ranges,
                              const TextMap& highlight_groups, std::string_view eol = "\n");

// ---- Membership arithmetic (pure) --------------------------------------------------------------

// A line counts as a member when its start index is one of the start or end indexes of the
// tag's runs (the flat list the pane gives).
bool is_range_boundary(const std::string& line_start, const std::vector<std::string>& flat_ranges);
// group_ranges without the records of group id that begin at line_start.
std::vector<GroupRangeRecord> without_line_records(const std::vector<GroupRangeRecord>& records,
                                                   const std::string& id,
                                                   const std::string& line_start);
// The line numbers that the runs of a flat start/end list cover, ascending, each once. A run
// that ends at column 0 of a later line does not cover that line.
std::vector<int> lines_of_ranges(const std::vector<std::string>& flat_ranges);

// ---- Group on Heading (pure) -------------------------------------------------------------------

// The main heading offered for a card line: the text before its first separator, stripped; no
// value for an empty line, a line that begins with a separator or one without any.
opt_str default_heading(const std::string& line);
// Whether a typed heading holds a separator character ("<", "#", ">", "+" or "=").
bool heading_has_separator(std::string_view heading);
// The pattern a completed card line must match at its start to belong to heading's group.
std::string heading_pattern(std::string_view heading);
// The numbers (from 1) of the lines whose completed card has heading as its main heading.
// lines[0] is line 1.
std::vector<int> heading_member_lines(const std::vector<std::string>& lines,
                                      std::string_view heading);

// ---- Dialog and palette places (pure) ----------------------------------------------------------

struct WindowSize {
  int width = 0;
  int height = 0;
};
// "WxH+left+top" centring a window of size on the main window at (x, y) of width w, height h;
// each sum is cut toward zero and a negative offset keeps its sign after the "+".
std::string centred_geometry(WindowSize size, int x, int y, int w, int h);
// The New Group and Group on Heading dialogs, and the Delete Group dialog, per platform.
WindowSize group_dialog_size(std::string_view platform);
WindowSize delete_group_dialog_size(std::string_view platform);
// The Add to Group palette for n groups, per platform.
WindowSize groups_palette_size(std::string_view platform, int n);

// ---- Group editing: the group text and the merge (pure) -----------------------------------------

// The pane text ("1.0" to "end") split into its lines: the widget's final line break ends the
// last line and opens no further one.
std::vector<std::string> text_lines(std::string_view pane_text);

// The group's lines joined by single line breaks (no line break after the last) and the map
// from each line's number in the document to its position in the group text. member_lines
// ascending, from 1; lines[0] is line 1.
struct GroupText {
  std::string text;
  std::map<int, int> range_map;
};
GroupText build_group_text(const std::vector<std::string>& lines,
                           const std::vector<int>& member_lines);

// The document rebuilt from the text saved at entry and the edited group text: one line for
// every saved line, in order (a group line takes its edited text, or becomes an ignored card
// when it was emptied), then the lines typed after the group's lines. No saved line is lost and
// every saved line keeps its number.
struct MergedIndex {
  std::string text;            // the lines joined by "\n", no line break after the last
  std::vector<int> modified;   // line numbers to stamp as modified today
  std::vector<int> added;      // line numbers of the added lines (tag them, stamp as created)
};
MergedIndex merge_group_edits(std::string_view saved_index, const std::map<int, int>& range_map,
                              std::string_view group_text);

// ---- Module state --------------------------------------------------------------------------------
// groups, group_ranges and highlight_groups are in settings.h; current_group, editing_group,
// saved_cur_path, saved_autosave, the window handles and groups_x/groups_y in shell.h.

// The id the latest save_group registered; emptied at the start of every call.
inline opt_str added_group_id;
// Group editing: the pane's text at entry ("1.0" to "end") and, for every group line, its line
// number in the document mapped to its position in the group text.
inline std::string saved_index;
// Whether the index held unsaved changes when the edit began.
inline bool saved_index_modified = false;
inline std::map<int, int> range_map;
// The id of the group being edited: the cards typed in its text join it when it goes back.
inline std::string edited_group_id;

// ---- Registry and membership (toolkit) ------------------------------------------------------------

// Registers a group (id made from the name unless given) and makes it current unless
// set_current is false. Refuses a blank name, a used id and a name that the configuration file
// cannot hold, with a box unless silent; dlog is raised on refusal and destroyed on success.
void save_group(const std::string& name, const std::string& id = "", const opt_str& dlog = std::nullopt,
                bool silent = false, bool set_current = true);
// Makes id current, or switches it off when it is current already.
void set_current_group(const std::string& id, bool silent = false);
// Deletes a group by id, or else the first group of that name, with all its line marks.
void remove_group(const std::string& name, const opt_str& dlog = std::nullopt,
                  const std::string& id = "");
// Puts the whole line of index (default the cursor's) into group_id (default the current group).
void add_to_group(const opt_str& e = std::nullopt, const std::string& group_id = "",
                  const std::string& index = "", bool silent = false, bool set_current = true);
// Takes the whole line of index (default the cursor's) out of group_id (default the current).
void remove_from_group(const opt_str& e = std::nullopt, const std::string& group_id = "",
                       const std::string& index = "", bool silent = false);

// ---- Storage and restoring (toolkit) --------------------------------------------------------------

// Rewrites the group lines of the open index's configuration file from the live tags and
// rebuilds group_ranges from them. Nothing while a group or the sorted view is edited, or for an
// untitled index.
void save_groups();
// The menu job (Show/Hide Group submenu, Groups menu states, Ctrl+T and F12) when menu or
// menu_only; the re-tag job (every group_ranges record tagged again) unless menu_only.
void apply_groups(bool menu = true, bool menu_only = false);

// ---- Add to Group palette (toolkit) ---------------------------------------------------------------

void do_groups_popup(const opt_str& e = std::nullopt, bool silent = false);
// A row used: the card at the insertion cursor joins the row's group.
void groups_row(std::string group_id);
void groups_move(const opt_str& e = std::nullopt);
void close_groups(const opt_str& e = std::nullopt);

// ---- Dialogs and automatic groups (toolkit) -------------------------------------------------------

void new_group(const opt_str& e = std::nullopt);
void delete_group(const opt_str& e = std::nullopt);
void group_on_selection(const opt_str& e = std::nullopt, const std::string& selection = "",
                        int case_val = 0, bool bwd_val = false, bool regex_val = false,
                        bool group = false, const opt_str& dlog = std::nullopt, bool silent = false);
void group_on_marks(const opt_str& e = std::nullopt, bool set_current = true, bool silent = false);
void ask_heading(const opt_str& e = std::nullopt);
void group_on_heading(const std::string& text, const opt_str& dlog, bool silent = false);
void group_highlights_by_color(const std::string& color);

// ---- Group editing (toolkit) ----------------------------------------------------------------------

// Enters group editing; always "break".
std::string edit_group(const opt_str& e = std::nullopt);
// Merges the edited group back and leaves group editing.
void revert(const opt_str& e = std::nullopt);

// ---- Services of folders built beside this one ----------------------------------------------------
// Filled when those folders start; an empty one is skipped or replaced by the plain form noted.
struct GroupsServices {
  // Opens the help window at a topic (help browser).
  std::function<void(const std::string& topic)> show_help;
};
inline GroupsServices groups_services;

// ---- Start-up (toolkit) ---------------------------------------------------------------------------

// Registers the Tcl commands ::corvane::new_group, delete_group, do_groups_popup, ... and fills
// the edit pane's and the index files' hooks for groups. Needs input_text; call once after the
// window layout.
void install_groups();

}  // namespace corvane
