// The edit pane's state: the content-changed hub that every change of the pane ends with, the
// completion of cards that leave heading levels out, the clipboard and undo commands, and the
// sorted view of the pane with its revert.
//
// The completion of cards and the core of the sorted view are pure (lines in, text out) and run
// headless. Everything marked "toolkit" works on the edit pane `input_text` and the main window
// `root` of the shell and runs on the event-loop thread.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvane/model/entry.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Content-changed hub (toolkit) ------------------------------------------------------------

// Brings the title and the modified flag into line with the pane, runs the typing check and lets
// the preview follow the card at the insertion cursor. e is the event when it runs as a handler
// (unused); dirty sets the modified flag first; load skips the preview_one hook.
void make_dirty(const opt_str& e = std::nullopt, bool preview = true, bool dirty = false,
                bool load = false, bool type_check = true);

// ---- Omitted heading levels -------------------------------------------------------------------

// The card completed from the cards above it in the edit pane (toolkit): `line` unchanged when it
// is an ignored card or leaves nothing out, the rebuilt card when every omitted level was found,
// no value when a level cannot be found or the rebuilt card gives no record. Only the line
// number of linestart counts; the scan starts on the line above it.
std::optional<std::string> interpolate(const std::string& line, const std::string& linestart);

// The same over a list of lines: lines[0] is line 1; line_num is the line the card stands on
// (its own line is never read). Pure.
std::optional<std::string> interpolate_in(const std::vector<std::string>& lines, int line_num,
                                          const std::string& line);

// ---- Clipboard and undo commands (toolkit) ----------------------------------------------------
// e is the event's widget path (%W) when a binding calls the command, no value from a menu.
// Commands that end the event's handling return "break".

std::string cut_text(const opt_str& e = std::nullopt);
// The cut of the group and sorted views: deletes a selection within one line, never a line
// break, and leaves the clipboard alone.
std::string cut_group_text(const opt_str& e = std::nullopt);
void copy_text(const opt_str& e = std::nullopt);
// "break", or nothing ("") when the event came from a widget other than the pane or paste_tool.
std::string paste_text(const opt_str& e = std::nullopt);
std::string undo(const opt_str& e = std::nullopt);
std::string redo(const opt_str& e = std::nullopt);

// ---- Sorted view ------------------------------------------------------------------------------

// The view made from the pane's lines (pure): the sorted text, each line ended by "\n"; for every
// non-empty line its pre-sort position mapped to its sorted line number; the number of non-empty
// lines; and the pane line numbers (from 1) of the empty lines the view leaves out.
struct SortedView {
  std::string text;
  std::map<int, int> entries_map;
  int saved_len = 0;
  std::vector<int> empty_lines;
};
SortedView sort_lines(const std::vector<std::string>& lines);

// The pane rebuilt in its pre-sort order from the view's lines (pure). Lines past saved_len are
// kept in order after the others and listed in `added` (line numbers from 1). No value when the
// view has fewer than saved_len lines: a sorted line number would then point past the last line.
struct RevertedView {
  std::string text;  // the lines joined by "\n", no line break after the last
  std::vector<int> added;
};
std::optional<RevertedView> revert_lines(const std::vector<std::string>& view_lines,
                                         const std::map<int, int>& entries_map, int saved_len);

// A stored "line.column" index of the pane before sorting, moved to where its line stands after
// the revert, which no longer has the empty lines (empty_lines ascending). An index on an empty
// line moves to the start of the line that followed it. Other indexes come back unchanged.
std::string shift_index(const std::string& index, const std::vector<int>& empty_lines);

// toolkit: View > "Sort Edit Pane" and View > "Revert Edit Pane". With env_only (Save and Save
// As in sorted form) the text stays sorted and only the view's environment is restored.
void sort_edit_pane(const opt_str& e = std::nullopt);
void revert_edit_pane(const opt_str& e = std::nullopt, bool env_only = false);

// Sorted-view state, written when the view is entered and read when it is left (editing_sorted
// and saved_autosave are the shell's).
inline std::map<int, int> entries_map;
inline int saved_len = 0;
// The pane lines that were empty before sorting, so that stored marks can follow their lines.
inline std::vector<int> sorted_empty_lines;

// ---- Services of folders above the edit pane ---------------------------------------------------
// Filled by those folders when they start; an empty one is skipped (or, where noted, replaced by
// the plain form written here).
struct EditpaneServices {
  // The typing check of the card at the insertion cursor (validation).
  std::function<void()> validate_typing;
  // File "Save" (index files); the sorted view saves before it changes the pane.
  std::function<void()> save;
  // Starts the autosave chain again (index files); the sorted view stopped it.
  std::function<void()> start_autosave;
  // The created/modified mark of lines start..last (typing aids). Plain form: the tag
  // "created"/"modified" + today's date over each line.
  std::function<void(int start_line, int last_line, bool created)> tag_created_modified;
  // Separator colouring of the whole pane (typing aids).
  std::function<void()> do_color_syntax;
  // Tag the stored highlights, group ranges and today's date marks again (highlights, groups,
  // typing aids). Plain forms: each record tagged at its stored place (date marks of today
  // only, then date_tags emptied).
  std::function<void()> apply_highlights;
  std::function<void()> apply_groups;
  std::function<void()> apply_date_tags;
  // Closes the Add to Group palette (groups).
  std::function<void()> close_groups;
  // The pane's "<<Paste>>" handler (clipboard card entry), with the event's widget; gives
  // "break" when it pasted. Without it the toolkit's own paste runs.
  std::function<std::string(const opt_str& e)> handle_paste;
  // The toolbar's Paste glyph, whose clicks paste_text accepts besides the pane's own events.
  std::string paste_tool;
  // Takes the sorted view's commands away and gives them back (menus and toolbar).
  std::function<void()> disable_sorted_commands;
  std::function<void()> enable_sorted_commands;
};
inline EditpaneServices editpane_services;

// Today's local date as YYYYMMDD (the date marks' suffix).
std::string today_stamp();

// ---- Start-up (toolkit) -----------------------------------------------------------------------

// Registers the Tcl commands ::corvane::make_dirty, cut_text, cut_group_text, copy_text,
// paste_text, undo, redo, sort_edit_pane and revert_edit_pane (each takes the event's widget as
// its optional argument), binds the pane's key release to make_dirty and lends interpolate to
// the pipeline and the preview. Needs input_text; call once after the window layout.
void install_editpane();

}  // namespace corvane
