// Find and replace: the Find & Replace window, its option rules and the two preview match
// counters, the searches in the edit pane (the text widget's own search) and in the preview (the
// HTML view's find and the heading-path search), replacing in the edit pane, and the removal of
// ignored cards and blank lines.
//
// The heading-path patterns, the ids they give and their sort key are pure and run headless.
// Everything marked "toolkit" works on the edit pane `input_text` and the preview `html_frame`
// of the shell and runs on the event-loop thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Window state ----------------------------------------------------------------------------

// The Tcl variable that holds the search scope, "input" or "preview". It is made by the first
// opening of the window and keeps the last choice for the rest of the run.
inline const std::string temp_pane = "::corvane::temp_pane";
// The option boxes of the current window (replaced at each build).
inline std::string regex_btn;
inline std::string group_btn;
// The 1-based number of the preview text match the next Find Next selects (0: no position).
inline int preview_match_num = 0;
// The 0-based position in the sorted heading-search ids of the next element shown (-1: none).
inline int heading_match_num = -1;

// ---- Options and counters (toolkit) ----------------------------------------------------------

// Sets the state option of every widget in order ("normal", "disabled", "active").
void toggle_widgets(const std::vector<std::string>& widgets, const std::string& state);
// The Find entry's key validation: with the scope "preview" every edit resets both counters and
// "Regular expressions" is disabled while the text holds ">". Accepts every edit.
bool do_entry_changed(const std::string& d, const std::string& i, const std::string& P,
                      const std::string& s, const std::string& S, const std::string& v,
                      const std::string& V, const std::string& W);
// "Search backward" changed to bwd: moves both counters by 2 (preview scope only), so the next
// Find Next shows the neighbour of the last match in the new direction.
void do_backward_changed(bool bwd);

// ---- Find in the edit pane (toolkit) ---------------------------------------------------------

// Dispatch by scope: "input" searches the edit pane, anything else the preview.
void do_find(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
             const std::string& pane, const opt_str& dlog, bool group = false);
// One match from the insertion cursor, tagged "highlight" (or, with group, its line added to the
// automatic find group). stop: no wrapping round the text. bell: tell when nothing is found.
bool do_find_input(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                   const opt_str& dlog, bool stop = false, bool group = false, bool bell = true);
void do_find_all(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                 const std::string& pane, const opt_str& dlog, bool group = false);
// The first match of every line, from the top; with group the lines join group id (empty: the
// automatic find group of find_str).
bool do_find_all_input(const std::string& find_str, int case_val = 0, bool bwd_val = false,
                       bool regex_val = false, bool group = false, const opt_str& dlog = std::nullopt,
                       const std::string& id = "");

// The automatic find group of a text: id "find_xyzzy_" + the text with white space as "_", and
// its display name "Group on \"<text>\"". Pure.
std::string find_group_id(const std::string& find_str);
std::string find_group_name(const std::string& find_str);
// The pane's lines as a Replace All leaves them, for hits that each lie inside one line: each
// hit at a "line.column" position of the text widget (where a character above U+FFFF counts
// two), counts[i] characters long, replaced by texts[i]; the hits in search order, from the end
// when backwards. No value where the hits do not follow one another apart inside the lines.
// Pure.
std::optional<std::vector<std::string>> lines_replaced(std::vector<std::string> lines,
                                                       const std::vector<std::string>& starts,
                                                       const std::vector<std::string>& counts,
                                                       const std::vector<std::string>& texts,
                                                       bool backwards);

// The Replace text as the engine's substitution template: a lone \0 stands for the whole hit
// (\g<0>); everything else, \1 and \\ among it, is passed on as written. Pure.
std::string replace_template(const std::string& replace_str);

// ---- Preview searches (toolkit) --------------------------------------------------------------

// Their boxes show over the window dlog (when given), which gives up staying on top meanwhile.
void do_find_preview(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                     const opt_str& dlog = std::nullopt);
void do_find_all_preview(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                         const opt_str& dlog = std::nullopt);
// The heading-path search: every card whose heading path begins with the levels of find_str is
// highlighted in the preview, and one per call is scrolled to, in sorted order.
void do_find_headings(const std::string& find_str, int case_val, bool bwd_val);

// The pure half of the heading search.
// The five edit-pane patterns of a heading path, in search order; the last is the
// ">"-terminated one. Patterns read alike in PCRE2 and in the text widget's regular expressions.
std::vector<std::string> heading_patterns(const std::string& find_str);
// The element id of a matched heading text ("*Apple*>Pie" -> "Apple_Pie").
std::string heading_id(const std::string& heading_text);
// Every abbreviation mark ".key" of abbrev_map replaced by its expansion, keys in map order.
std::string interpolate_abbrevs(const std::string& line);
// The sort key of an id: lower case, a leading article dropped when ignore_articles is on, "-"
// dropped when alpha is "ll".
std::string do_articles_ids(const std::string& id);
// The ids' sort order (stable, by do_articles_ids of the lower-cased id).
void sort_heading_ids(std::vector<std::string>& ids);
// The counter brought into 0..n-1 (a change of direction may leave it outside): -1 becomes the
// first or last position, others their remainder modulo n.
int wrap_heading_position(int num, int n, bool bwd);

// ---- Replace in the edit pane (toolkit) ------------------------------------------------------

// The outcome of one Replace: replaced, a rejected pattern or template, nothing tagged.
enum class ReplaceOutcome { replaced, regex_error, nothing_tagged, refused };
ReplaceOutcome do_replace(const std::string& find_str, const std::string& replace_str, bool bwd_val,
                          bool regex_val, const opt_str& dlog);
void do_replace_next(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                     const std::string& replace_str, const opt_str& dlog);
void do_replace_all(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                    const std::string& replace_str, const opt_str& dlog, bool bell = false);

// ---- Ignored and blank cards (toolkit) -------------------------------------------------------

// Removes every line that begins with "#" and every empty line.
void delete_ignored_blank(const opt_str& e = std::nullopt);

// ---- The window (toolkit) --------------------------------------------------------------------

// Opens the Find & Replace window, or gives the open one the focus.
void find_dialog(const opt_str& e = std::nullopt);
// Destroys the window and gives the focus to the edit pane ("input") or the preview.
void close_find(const std::string& dialog, const std::string& pane);
// The window's geometry on a platform for a main window at x, y of w x h pixels; "" for a
// platform without a size of its own. Pure.
std::string find_geometry(const std::string& platform, int x, int y, int w, int h);
// Whether the window is open (its handle set and the window existing).
bool find_dlog_open();

// ---- Services of folders built beside this one ------------------------------------------------
// Filled by their owners at start-up; an empty one is skipped.
struct FindServices {
  // Groups: creates a group (name, id, dlog, silent); puts the card line at index into group
  // group_id (silent: no message for a line already in it); rebuilds the automatic find group of
  // a selection (the group form of Find All).
  std::function<void(const std::string& name, const std::string& id, const opt_str& dlog,
                     bool silent)>
      save_group;
  std::function<void(const std::string& index, const std::string& group_id, bool silent)>
      add_to_group;
  std::function<void(const std::string& selection, int case_val, bool bwd_val, bool regex_val,
                     const opt_str& dlog, bool group)>
      group_on_selection;
};
inline FindServices find_services;

// ---- Start-up --------------------------------------------------------------------------------

// Registers the Tcl commands ::corvane::find_dialog, close_find, do_find, do_find_all,
// do_find_input, do_find_all_input, do_replace, do_replace_next, do_replace_all,
// delete_ignored_blank, toggle_widgets, do_entry_changed and do_backward_changed. Call once after
// the window layout.
void install_find();

}  // namespace corvane
