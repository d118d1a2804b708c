// Editing commands and the character map: commands that change the card under the cursor or
// every card of the edit pane (duplicate, flip, double-post, case, heading format, ignore,
// Unicode entry), the Insert abbreviation window, the preview level toggles, the check for long
// runs of bare locators, and the Character Map window.
//
// The card rewrites are pure (line text in, line text out) and run headless. Everything marked
// "toolkit" works on the edit pane `input_text`, the preview `html_frame` and the main window
// `root` of the shell and runs on the event-loop thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Pure card rewrites -----------------------------------------------------------------------

// A heading flip of one card line with the cursor at column x_pos (Tk columns). An ignored card
// keeps its run of "#" at the start of the line.
struct FlipResult {
  opt_str line;     // the flipped line
  opt_str refusal;  // "Cannot flip headings for this item." or "Cannot flip the current heading."
  // The two headings that changed places, in Tk columns of the old line: the first starts at
  // swap_at, the ">" follows it, then the second; in the new line the second comes first.
  int swap_at = 0;
  int first_len = 0;
  int second_len = 0;
  // The column after the second heading: the exchanged stretch is [swap_at, swap_end()).
  int swap_end() const { return swap_at + first_len + 1 + second_len; }
};
FlipResult flip_line(const std::string& line, int x_pos);

// Where runs of columns (start, end) of a flipped line stand once its two headings have changed
// places: a column inside one heading goes with that heading's words, the ">" between them stays
// between them, and columns outside the pair stay put. The runs given back are sorted and merged.
std::vector<std::pair<int, int>> flipped_runs(const std::vector<std::pair<int, int>>& runs,
                                              const FlipResult& flip);

// The second posting of flip_parens (names false) or flip_names_parens (names true); no value
// when the line has no parenthesised qualifier of that form, or nested parentheses.
opt_str flip_parens_line(const std::string& line, bool names);

// Double posting of the see reference on line line_no (from 1) of lines: every card filed under
// the reference's target, with the card's own heading in its place.
struct DoublePost {
  bool refused = false;           // the line is no "=" card with a main heading
  std::string target;             // the target with its abbreviations expanded
  std::vector<std::string> posts;
};
DoublePost double_post_lines(const std::vector<std::string>& lines, int line_no);

// The one letter a case command changes on a line: its Tk column and the new letter; no value
// when the line offers none (or the letter has that case already). refs: the first letter after
// the first "+", "=", "<" or "<<"; else the first character of the line.
struct CaseChange {
  int column = 0;
  std::string letter;
  std::size_t offset = 0;  // the letter's byte offset in the line
};
std::optional<CaseChange> case_change(const std::string& line, bool refs, bool upper);

// The passes of the heading-format commands: find pattern and replacement.
struct FormatPass {
  const char* find;
  const char* replace;
};
std::vector<FormatPass> heading_format_passes(const std::string& format);  // bold italic plain
// One pass applied to every line (the form used when Find & Replace lends no replace-all);
// gives the number of lines changed.
int apply_format_pass(std::vector<std::string>& lines, const FormatPass& pass);

// The preview search pattern of the undifferentiated-locator check, from max_undiff and
// heading_sep.
std::string undifferentiated_pattern();

// The character of four hexadecimal digits; no value when the text is not exactly four of them
// or names no character (a surrogate half, U+0000).
opt_str unicode_from_hex(const std::string& four);

// ---- Commands on the card under the cursor (toolkit) ------------------------------------------
// e is the event's widget path when a binding calls the command, no value from a menu; unused
// unless stated.

void duplicate_card(const opt_str& e = std::nullopt);
void duplicate_number(const opt_str& e = std::nullopt);
void flip(const opt_str& e = std::nullopt);
void duplicate_flip(const opt_str& e = std::nullopt);
// e: the card dialog's field that received the key.
void flip_entry(const std::string& e);
void flip_parens(const opt_str& e = std::nullopt);
void flip_names_parens(const opt_str& e = std::nullopt);
void double_post(const opt_str& e = std::nullopt);
void toggle_comment(const opt_str& e = std::nullopt);
void enter_unicode(const opt_str& e = std::nullopt);
// e: the entry field that received the key.
void enter_unicode_entry(const std::string& e);

// ---- Commands on every card (toolkit) ---------------------------------------------------------

void do_case_mains(bool upper = true);
void do_case_refs(bool upper = true);
void bold_headings();
void italic_headings();
void plain_headings();
// F8: marks the preview's lines with long runs of bare locators. Its Tcl command returns
// "break".
void get_undifferentiated(const opt_str& e = std::nullopt);

// ---- Preview level toggles (toolkit) ----------------------------------------------------------
// hide_subs, hide_subsubs and hide_locs are the shell's.

void show_hide_subs(const opt_str& e = std::nullopt);
void show_hide_subsubs(const opt_str& e = std::nullopt);
void show_hide_locs(const opt_str& e = std::nullopt);

// ---- Insert abbreviation window and Character Map (toolkit) -----------------------------------

// A new Insert abbreviation window on every call.
void insert_abbrevs(const opt_str& e = std::nullopt);
// Opens the Character Map (charmap_dlog is the shell's), or raises the open one.
void show_charmap(const opt_str& e = std::nullopt);
// Shows the block named by the toolkit variable map_var (one of map_list) in the window dialog;
// mode "dialog": a click copies the cell's character.
void draw_map(const std::string& map_var, const std::vector<std::string>& map_list,
              const std::string& mode, const std::string& dialog);
void copy_str(const std::string& str);
void insert_str(const std::string& str);

// The block labels of the Character Map, in the order of map_names.
const std::vector<std::string>& charmap_labels();
inline const std::vector<std::string> map_names = {"latin1", "latin2",  "cyrillic",  "greek",
                                                   "hebrew", "arabic", "devanagari"};
inline const std::string map_var_name = "::map_var";
// The block frames of the open Character Map, by table name + "_frame".
inline std::string latin1_frame, latin2_frame, cyrillic_frame, greek_frame, hebrew_frame,
    arabic_frame, devanagari_frame;

// ---- Services of folders built beside this one ------------------------------------------------
// Filled at start-up by their owners; an empty one is skipped (or replaced as noted).
struct CommandsServices {
  // Find & Replace's replace-all over the edit pane. Without it the heading-format passes are
  // applied line by line here, with a beep (Linux: "No results found.") for an empty pass.
  std::function<void(const std::string& find_str, bool case_val, bool bwd_val, bool regex_val,
                     const std::string& replace_str, const opt_str& dlog, bool bell)>
      do_replace_all;
};
inline CommandsServices commands_services;

// ---- Start-up ---------------------------------------------------------------------------------

// Registers the Tcl commands of this folder (::corvane::duplicate_card, ::corvane::flip, ...;
// the list is in install.cpp). Call once after the window layout.
void install_commands();

}  // namespace corvane
