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
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/model/entry.h"
#include "corvane/settings/settings.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Content-changed hub (toolkit) ------------------------------------------------------------

// Brings the title and the modified flag into line with the pane, runs the typing check and lets
// the preview follow the card at the insertion cursor. e is the event when it runs as a handler
// (unused); dirty sets the modified flag first; load skips the preview_one hook.
void make_dirty(const opt_str& e = std::nullopt, bool preview = true, bool dirty = false,
                bool load = false, bool type_check = true);

// ---- Document commands (toolkit) -------------------------------------------------------------
// File "New Index" and "New From Template...", "Save", "Export..."; View "Preview" and "Preview
// By Page Number"; the Save, Export and Preview tools; the New, Save, Preview and Preview By
// Page Number keys on the main window (Control on Windows and Linux, Command on macOS).

// "New Index", "New From Template..." and the New key.
void switch_new_index(bool on);
// "Save" and the Save tool; the key separately, since macOS keeps it bound while clean.
void switch_save(bool on);
void switch_save_key(bool on);
// "Export..." and the Export tool.
void switch_export(bool on);
// "Preview", "Preview By Page Number", the Preview tool and the Preview key.
void switch_preview(bool on);
void switch_preview_by_page_key(bool on);
// Whether some line of the edit pane holds a character; a pane of line breaks only is empty.
bool pane_has_content();
// The document commands as the content-changed hub leaves them for a pane with or without
// content and a document with or without unsaved changes. An empty pane leaves Save as it was,
// and New too while the index has a file. While the sorted view or group editing is on, New
// stays off; while a group is edited, Save stays off as well (the index has no file then).
void set_document_commands(bool content, bool modified);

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
// Every line completed as interpolate_in does it (one result per line, in order). Pure.
std::vector<std::optional<std::string>> interpolate_all(const std::vector<std::string>& lines);

// ---- Clipboard and undo commands (toolkit) ----------------------------------------------------
// e is the event's widget path (%W) when a binding calls the command, no value from a menu.
// Commands that end the event's handling return "break".

std::string cut_text(const opt_str& e = std::nullopt);
// The cut of the group and sorted views: cuts a selection within one line to the clipboard, and
// leaves a selection that holds a line break alone.
std::string cut_group_text(const opt_str& e = std::nullopt);
// The head of a binding of a virtual event on the edit pane: a key that a command of ours
// answers passes on unanswered. Under X the toolkit's <<Cut>> takes Ctrl+W, Close File's key.
inline constexpr const char* pass_claimed_keys = "if {[::corvane::claimed_key %K %s]} continue\n";
// The pane's cut and typing while a group or the sorted view is edited line by line (on: a cut
// or a character typed over the selection takes no line break), or its own again (off).
void bind_view_edits(bool on);
void copy_text(const opt_str& e = std::nullopt);
// "break", or nothing ("") when the event came from a widget other than the pane or paste_tool.
std::string paste_text(const opt_str& e = std::nullopt);
std::string undo(const opt_str& e = std::nullopt);
std::string redo(const opt_str& e = std::nullopt);

// ---- Sorted view ------------------------------------------------------------------------------

// The view made from the pane's lines (pure): the sorted text, each line ended by "\n"; for every
// non-empty line its pre-sort position mapped to its sorted line number; the number of non-empty
// lines; the pane line numbers (from 1) of the empty lines the view leaves out; and whether the
// pane's last line was empty, as the view's always is.
struct SortedView {
  std::string text;
  std::map<int, int> entries_map;
  int saved_len = 0;
  std::vector<int> empty_lines;
  bool ended_empty = false;
};
SortedView sort_lines(const std::vector<std::string>& lines);

// The pane rebuilt in its pre-sort order from the view's lines (pure). now_at gives, for each
// sorted line number from 1 to saved_len in turn, the view line (from 1) that holds that line
// now. Every other line of the view was added there, wherever it stands: those lines follow the
// others in their order and are listed in `added` (line numbers from 1). No value when the
// sorted lines no longer stand on lines of their own in their order (two were joined or one
// taken out): a place would then receive its neighbour's line. Unless the pane ended_empty
// before sorting, an empty last line of the view is the view's own line for new cards and does
// not come back.
struct RevertedView {
  std::string text;  // the lines joined by "\n", no line break after the last
  std::vector<int> added;
  std::map<int, int> placed;  // each view line that comes back: the pane line it comes back on
};
std::optional<RevertedView> revert_lines(const std::vector<std::string>& view_lines,
                                         const std::map<int, int>& entries_map, int saved_len,
                                         const std::vector<int>& now_at, bool ended_empty);

// A stored "line.column" index of the pane before sorting, moved to where its line stands after
// the revert, which no longer has the empty lines (empty_lines ascending). An index on an empty
// line moves to the start of the line that followed it. Other indexes come back unchanged.
std::string shift_index(const std::string& index, const std::vector<int>& empty_lines);

// A "line.column" index of the view moved to the pane line its line came back on (`placed` of
// the revert), the column kept: the line's text is the same. No value for a line that did not
// come back, or an index of another form.
std::optional<std::string> placed_index(const std::string& index,
                                        const std::map<int, int>& placed);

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
  // The checks of the two cards a Return has just made of one, the cursor at the second's start
  // (validation).
  std::function<void()> validate_split_card;
  // The typing check of the lines first..last (from 1) that carry error marks, after an Undo or
  // a Redo rewrote them (validation).
  std::function<void(int first, int last)> recheck_marked_lines;
  // Whether any line of the pane carries an error mark (validation).
  std::function<bool()> any_error_marks;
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

  // Used by the typing aids:
  // Adds the line that holds index to a group (groups' add_to_group with these keywords).
  std::function<void(const std::string& group_id, const std::string& index, bool silent,
                     bool set_current)>
      add_to_group;
  // Rebuilds the automatic group of the first kind of marks present (groups' group_on_marks).
  std::function<void(bool set_current)> group_on_marks;
  // The Groups menu set from the group state, the pane's tags untouched (groups' apply_groups
  // with menu_only true).
  std::function<void()> apply_groups_menu_only;
  // The full check of the card at the insertion cursor (validation's validate_card).
  std::function<void(bool show_valid)> validate_card;
  // Clears the error, find, spelling and jump marks and hides today's date marks (validation's
  // remove_marks).
  std::function<void()> remove_marks;
  // Drops the text marks that hold the error marks' places (validation's forget_error_marks):
  // text deleted wholesale would pile them onto one place, where every later edit walks them.
  std::function<void()> forget_error_marks;
  // Refills the card dialog with the card at the insertion cursor when it is open on an
  // existing card (card dialog).
  std::function<void()> refresh_card_dialog;
  // Whether a widget is the card dialog's locator field (card dialog).
  std::function<bool(const std::string& widget)> is_locator_entry;
};
inline EditpaneServices editpane_services;

// Today's local date as YYYYMMDD (the date marks' suffix).
std::string today_stamp();
// toolkit: empties the edit pane for a text that replaces it, the error marks' places first.
void clear_pane();
// toolkit: the highlights as the pane's tags hold them now, each from its first character to its
// last; a hidden highlight keeps the colour it was recorded with.
std::vector<HighlightRecord> highlights_from_tags();
// toolkit: group_ranges taken again from the groups' tags, so that the records hold the places
// the cards have moved to since they were read or saved.
void record_group_ranges();

// ---- Typing aids: key events ------------------------------------------------------------------

// A key event as a binding hands it over: the widget (%W), the key symbol (%K), the text the key
// produced (%A, empty for none), the modifier mask (%s) and the key code (%k, which a key's press
// and its release share). The bindings pass these words after the command name:
// `::corvane::handle_keyrelease %W %K %A %s %k`; the key code may be left out.
struct KeyEvent {
  std::string widget;
  std::string keysym;
  std::string chars;
  std::string state;
  std::string keycode = {};
};

// The modifier names of a state mask in bit order ("Shift", "Lock", "Control", "Mod1".."Mod5",
// "Button1".."Button5"), then the bits above them in hexadecimal ("0x0" for a mask of nothing).
// No value when mods is not a whole number. Pure.
std::optional<std::vector<std::string>> int2state(const std::string& mods);
std::vector<std::string> int2state(long long mods);
// Whether the key event typed a character, by the rule of `platform`. Pure.
bool char_typed(const KeyEvent& event);

// ---- Typing aids: key presses ------------------------------------------------------------------
// The X server reports a key's release with the modifiers held at that moment, and a user often
// lets go of Shift or Control before the key: the release of Shift+3 then reads "3", that of
// Ctrl+C a plain "c". So a release is classified by what its press was.

// Remembers a key press by its key code (none without one), in place of that key's last press.
void remember_key_press(const KeyEvent& press);
// Asked by a command that a key press of the edit pane ran and that left the cursor where the
// indexer types next: the View commands that show today's marks, when the same press reaches
// them after it, show the marks without moving the cursor there.
void keep_cursor_for_this_press();
// The release with the key symbol and modifiers of the remembered press of its key code, which
// is forgotten then; the release as it came when no press of its key was remembered. The text
// stays the release's own: Windows and macOS judge a key by its text, and the presses of Escape,
// BackSpace and Delete carry a control character that would make their releases count as typing.
KeyEvent as_pressed(const KeyEvent& release);
// Whether the press of a release's key was remembered (a release without a key code counts as
// seen): a key pressed in another window or a menu is released here without one.
bool press_seen(const KeyEvent& release);
// The binding tag that remembers every key press in the widgets that carry it.
inline constexpr const char* key_press_tag = "IndexKeyPress";
// toolkit: a widget remembers its key presses ahead of all its other bindings, also of those that
// end the event.
void remember_key_presses(const std::string& widget);
// toolkit: a letter chord pressed with Caps Lock on runs what the same chord runs without it, in
// every widget of the program, ahead of every other binding of the widget (the remembering of
// presses and the toolkit's classes included).
void relay_locked_chords_everywhere();

// ---- Typing aids: key handlers (toolkit) -------------------------------------------------------
// Handlers that give "break" return it as text; the Tcl commands end the event with it.

// Every key release in the edit pane: date marks, separator colour, autocomplete, typing check
// and the content-changed hub, each judged by the key as it was pressed.
void handle_keyrelease(const KeyEvent& event);
// Every key release in a card dialog field: the field autocomplete, judged the same way.
void handle_keyrelease_entry(const KeyEvent& event);
// Escape: the next suggestion while one is pending ("break"), else "" to let the key through.
std::string handle_esc(const KeyEvent& event);
std::string handle_esc_entry(const KeyEvent& event);
// Return finishes the card at the cursor; in the group and sorted views the new line goes to the
// end of the text.
void handle_return(const opt_str& e = std::nullopt);
// End keeps the text widget's own handling.
void goto_lineend(const opt_str& e = std::nullopt);
// ">" at the cursor, coloured.
void next_level(const opt_str& e = std::nullopt);
// ";" types the locator separator "#" ("break").
std::string enter_pages(const opt_str& e = std::nullopt);
// A real ";".
void type_semicolon(const opt_str& e = std::nullopt);
// Tab accepts a pending suggestion or types ">" ("break").
std::string handle_tab(const KeyEvent& event);
// BackSpace: refuses to join two cards in the group and sorted views, discards a pending
// suggestion with the character before it ("break"); else "".
std::string handle_backspace(const KeyEvent& event);
// Delete that would join two cards of the sorted or group view is refused with a beep.
std::string handle_delete(const KeyEvent& event);
// A press of mouse button 1: the current-card and suggestion marks go.
void handle_mouse(const opt_str& e = std::nullopt);
// Tab and BackSpace in a card dialog field, whose selection is its pending suggestion.
std::string handle_tab_entry(const KeyEvent& event);
std::string handle_backspace_entry(const KeyEvent& event);

// ---- Autocomplete -----------------------------------------------------------------------------

// Offers candidate match_no for the word that ends at the cursor of the edit pane (toolkit).
void autocomplete(const KeyEvent& event, int match_no = 0);
// The same in the card dialog field event.widget (toolkit).
void entry_autocomplete(const KeyEvent& event, int match_no = 0);
// The next candidate (Escape while a suggestion is pending) (toolkit).
void next_match(const KeyEvent& event);
void next_match_entry(const KeyEvent& event);
// The sorted, distinct pieces of the edit pane's cards that complete word (toolkit).
std::vector<std::string> get_matches(const std::string& word);
// The same over a given text (pure).
std::vector<std::string> matches_in(std::string_view text, const std::string& word);

// ---- Syntax colouring (toolkit) ---------------------------------------------------------------

// Colours the separators of lines start_line..last_line (last_line 0: through the end). The
// whole pane of a large index is coloured where it is in view at once and elsewhere a block at a
// time from the event loop (the Tcl command ::corvane::color_syntax_rest).
void do_color_syntax(int start_line = 1, int last_line = 0);
// The edit pane's font description for the toolkit: input_font at the points that input_size
// gives, or at the default size where no font can have that size; bold for the separators.
std::string input_font_description(bool bold = false);
// Makes ::corvane::color_syntax_rest; done by the first colouring that needs it, and at install.
void install_syntax_colouring();
void color_this_line();
// Colours the character just before the insertion cursor.
void color_char();
// The text-widget columns of the separators of one line that the colouring tags; with
// stop_at_hash nothing after the first "#" (pure).
std::vector<int> separator_columns(std::string_view line, bool stop_at_hash);

// ---- Emphasis ---------------------------------------------------------------------------------

// One kind of mark-up: the menus' type word, its keys and its characters.
struct EmphKind {
  const char* type;
  const char* keysym;      // Windows and Linux
  const char* mac_keysym;  // macOS
  const char* opening;
  const char* closing;
  bool in_locator;         // allowed in the locator part of a card
};
// The kind a keysym (by `platform`) or a type word selects; nullptr for none. Pure.
const EmphKind* emph_kind_for_keysym(const std::string& keysym);
const EmphKind* emph_kind_for_type(const std::string& type);
// Whether wrapping `selected` (reference column ref_col, text-widget columns) on a card line
// must be refused. Pure.
bool emph_refused(std::string_view line, std::string_view selected, int ref_col,
                  const EmphKind& kind);
// Edit > Bold etc. (toolkit): with an event that names its key, the key decides, else type.
// "break" when a kind was selected, "" when none.
std::string do_emph(const std::optional<KeyEvent>& e = std::nullopt,
                    const opt_str& type = std::nullopt);
std::string do_emph_entry(const KeyEvent& e);
// "{", "}" and "^" are refused in the locator part ("break"), else "".
std::string handle_sortchars(const opt_str& e = std::nullopt);

// ---- Current card (toolkit) -------------------------------------------------------------------

void highlight_card(const opt_str& e = std::nullopt, bool raise_tag = false);
void select_card(const opt_str& e = std::nullopt);
// The line number of an edit-pane index; a numeric index is taken as it stands.
int index2line(const std::string& index);

// ---- Deleting and collapsing cards ------------------------------------------------------------

// The card with its sub-heading levels dropped (main>sub#12 -> main#12); no value when the line
// cannot be collapsed. Pure.
std::optional<std::string> collapse_line(const std::string& line);
// The first heading collapse_all compares, as written on the line; no value for none. Pure.
std::optional<std::string> collapse_heading(const std::string& line);
// The lines (lines[0] is line 1) that collapse_all rewrites for that heading, with their new
// text, in line order. Pure.
struct LineRewrite {
  int line;
  std::string text;
};
std::vector<LineRewrite> collapse_all_lines(const std::vector<std::string>& lines,
                                            const std::string& heading);
// Item > Delete Item ("break"), Collapse, Collapse All Like This (toolkit).
std::string delete_card(const opt_str& e = std::nullopt);
void collapse_one(const opt_str& e = std::nullopt);
void collapse_all(const opt_str& e = std::nullopt);

// ---- Rewriting cards in place (toolkit) -------------------------------------------------------

// Gives line `line` of the edit pane the text `text`, replacing only the characters that differ,
// so that the card keeps its groups, highlights and date marks: the replaced characters carry
// every tag that covered the whole old line and every card tag that stood on the characters they
// replace (the selection, separator colouring and checking marks are not carried). Nothing
// happens when the text is the same.
void rewrite_line(int line, const std::string& text);
// rewrite_line with the columns from..to of the old line replaced whatever they hold, so that
// characters moved within them (two headings changing places) are new characters, which take the
// marks their owner lays on them, and an undo puts the old ones back with their own.
void rewrite_line_across(int line, const std::string& text, int from, int to);
// The marks of the text as it stands, which their owners lay again and a rewrite never spreads:
// the selection, the separator colouring and the misspellings.
bool is_text_mark(const std::string& tag);
// prefix followed by a number ("highlight3", "modified20261220").
bool is_numbered_name(std::string_view id, std::string_view prefix);
// The pane's tags an undo must give back with the text it puts back: what a card belongs to and
// is stored with (its groups, highlights and date marks), not the marks laid again from the text.
bool kept_by_undo(std::string_view tag);
// toolkit: a line that holds a card's groups or today's date marks on part of its text (text was
// put in at one of its ends) gets them over the whole line. In the group and sorted views, whose
// groups are laid again from their records when the view ends, today's marks only.
void keep_line_marks_whole(int line);
// The same for the first and the last line of text put in, which may be one line.
void keep_line_marks_whole(int first, int last);
// rewrite_line for many lines at once (line, text; distinct lines, in any order), the block they
// span read once: a whole-index renumbering asks the toolkit a few questions, not a few per line.
void rewrite_lines(std::vector<std::pair<int, std::string>> changes);
// Runs edit as one step of the edit pane's undo history, however many inserts and deletes it
// makes; nested calls join the outer step.
void as_one_edit(const std::function<void()>& edit);

// ---- Date marks (toolkit) ---------------------------------------------------------------------

// Today's modified mark (and with created, the created mark) over lines start..last (last 0:
// through the end); each stamped line joins today's automatic group when it exists.
void tag_created_modified(int start_line = 1, int last_line = 0, bool created = true);
// Today's created mark alone over lines start..last: the cards a merged group edit appends are
// new, not changed.
void tag_created_only(int start_line, int last_line);
// Today's created and then modified marks found in the pane, one record for each marked line
// in text order: a range over a line break (from an older file, or carried by text put into a
// marked line) gives a record for each of its lines.
std::vector<DateTagRecord> todays_date_marks();
// Today's records of date_tags tagged and hidden; the list emptied.
void apply_date_tags();
// date_tags replaced by todays_date_marks().
void backup_date_tags();
// View > Highlight Items Created / Modified Today.
void show_hide_created(const opt_str& e = std::nullopt);
void show_hide_modified(const opt_str& e = std::nullopt);

// ---- Command enabling by focus (toolkit) ------------------------------------------------------

void focus_in_input(const opt_str& e = std::nullopt);
void focus_out_input(const opt_str& e = std::nullopt);
void focus_in_preview(const opt_str& e = std::nullopt);
void focus_out_preview(const opt_str& e = std::nullopt);

// ---- Selection and pane utilities (toolkit) ---------------------------------------------------

std::string select_all_input(const opt_str& e = std::nullopt);  // "break"
void select_all_preview(const opt_str& e = std::nullopt);
void unselect_all_preview(const opt_str& e = std::nullopt);
bool isBlank();
bool show_intro();

// ---- Start-up (toolkit) -----------------------------------------------------------------------

// Registers the typing aids' Tcl commands ::corvane::<name>. Key handlers take the event words
// "%W %K %A %s"; commands with an optional event take its widget (or "") and then their own
// parameters (`::corvane::do_emph {} bold`, `::corvane::highlight_card %W 1`); do_emph from a
// key takes `%W {} %K %A %s`. Fills the colouring, date-mark and validation hooks, and attaches
// the introductory tip to the edit pane. Call once after install_editpane.
void install_typing();

// Registers the Tcl commands ::corvane::make_dirty, cut_text, cut_group_text, copy_text,
// paste_text, undo, redo, sort_edit_pane and revert_edit_pane (each takes the event's widget as
// its optional argument), binds the pane's key release to make_dirty and lends interpolate to
// the pipeline and the preview. Needs input_text; call once after the window layout.
void install_editpane();

}  // namespace corvane
