// The preview: the page writer and its two layouts, the attributes that tie every preview entry
// to its card, the driver with its load lock and deferred render, the page-order preview, the
// jumps between the edit pane and the preview in both directions, link clicks, the Error Report
// window and the feedback helpers.
//
// The page writers, the attributes and the heading patterns are pure (tree or text in, text
// out). Everything marked "toolkit" works on the edit pane `input_text` and the HTML view
// `html_frame` of the shell and runs on the event-loop thread.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/export/html.h"
#include "corvane/model/entry.h"

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Element attributes -----------------------------------------------------------------------

// The heading path of a record: main, then "|" sub, then "|" subsub (only with a sub).
std::string gen_find(const Entry& entry);
// The heading path followed by "+" and the see-also target, else "^" and the see-also-under
// target (each with "&" written as "="), else nothing.
std::string gen_find_reference(const Entry& entry);
// "pages", "see", "also", "under" or "alsounder": the first locator kind the record holds.
std::string get_type(const Entry& entry);
// The record's page locators (roman ones when it has no others), else its reference text.
std::string get_target(const Entry& entry);

// ---- Page writers -----------------------------------------------------------------------------

// The body of the preview page in indented layout; by_locator (the page-order preview) only
// switches the letter headings off.
std::string do_html_indented_preview(const std::vector<Entry>& entries, bool by_locator = false);
// The body in run-in layout. Sets num_levels for every main entry.
std::string do_html_runin_preview(const std::vector<Entry>& entries);
// The whole page text: head, style sheet (with preview_highlight and the user's preview styles)
// and the body of the layout that `style` (or by_locator) chooses. Lines end in "\n".
std::string preview_page(const std::vector<Entry>& entries, bool by_locator = false);
// The text every top-level entry of the last page wrote, kept so that the next page writes
// again only the entries that differ. An item is taken only for a record equal to the one it was
// written from (a deep comparison) under settings whose key equals `key`; anything else is
// written afresh. Run-in items carry whether their entry closed the list, which its
// punctuation depends on.
struct PageCache {
  struct Item {
    Entry entry;
    std::string text;  // without the letter heading before it, which depends on the entries above
    bool last = false;
  };
  std::string key;  // preview_settings_key() of the page the items come from; "" for none
  std::vector<Item> items;
  std::size_t reused = 0;  // how many entries the last page took from here
  void clear() {
    key.clear();
    items.clear();
    reused = 0;
  }
};
// Every value the page writers read besides the tree, in one text: the whole settings table,
// the derived separators, the word-list maps, the shell's hide switches and, for the indented
// layout (which does not set it), num_levels. Read afresh at each call, so a value assigned
// directly counts as much as one set through the table. No value when a map is in a state its
// text could not describe; such a page is not cached.
std::optional<std::string> preview_settings_key(bool by_locator);
// preview_page through cache: the same text, byte for byte, with unchanged entries copied from
// the last page the cache saw and the cache then holding this page.
std::string preview_page(const std::vector<Entry>& entries, bool by_locator, PageCache& cache);
// A setting's text as a CSS value: the characters that could end the value, the rule or the
// style element (; { } < > quotes, backslash, control characters) become CSS escapes, so that a
// value can at worst be an unknown value and never add rules or markup.
std::string css_text(std::string_view value);
// The user's preview styles (the styles code's gen_styles plugs in here). While it is unset the
// page has no rules of the user's.
inline std::vector<std::string> (*gen_styles_fn)() = nullptr;

// Decides which page file this copy of the program writes, once its data folder is known: the
// usual one, or one of its own while another copy runs on the folder; the pages of copies that
// have ended go. The hold on the folder lasts until the process ends, and a page of its own goes
// with it when it ends normally.
void claim_preview_page();
// The page file this copy writes: appdata + "/Previews/__preview.html", or
// "/Previews/__preview-<process id>.html" while another copy runs; and the "file:///" addresses
// of it and the blank page.
std::string preview_page_path();
std::string preview_page_url();
std::string blank_page_url();

// Writes the page for the tree (built whole in memory, written to a temporary file beside the
// page and renamed over it) and appends "HTML preview index written to <path>" to
// final_messages. When the page cannot be written it logs, appends the "Could not open <path>
// for writing. ..." line to final_messages, leaves the old page as it was and returns false.
bool do_html_preview(const std::vector<Entry>& entries, bool by_locator = false);

// ---- Page order -------------------------------------------------------------------------------

// The page-order tree of the edit pane's lines: one record per locator, sorted by first page,
// then by the heading keys; references dropped, nothing merged. No value when no card gives a
// record (the reader's problems are appended to messages); an empty tree when no record has a
// page locator.
std::optional<std::vector<Entry>> page_order_tree(const std::vector<std::string>& lines);

// ---- Heading patterns -------------------------------------------------------------------------

// A heading text as a regular-expression literal for both PCRE2 and the text widget's search.
std::string escape_heading(std::string_view text);
// The pattern of a card line that writes the whole heading path (find_text) out, before its
// separator; "^>" is never its start.
std::string first_pattern(const std::string& find_text);
// The pattern of a card that writes the whole path out and goes on to a deeper level.
std::string fallback_pattern(const std::string& find_text);
// Every written form the card of a heading path may have: pat1, the forms that leave out the
// leading levels, and the forms that use an abbreviation of abbrev_map.
std::vector<std::string> gen_patterns(const std::string& find_text, const std::string& pat1);
// The pattern of a card of a path below a main heading that leaves a level out after its
// written main heading (apple>>seeds#7) or right before its separator (apple>#4, >core>#9);
// no value for a main heading alone. What it matches is only a candidate: the card is the
// path's when its completion matches pat1.
std::optional<std::string> omitted_levels_pattern(const std::string& find_text);
// The id of a heading path typed with ">" between the levels (jump_to_heading); no value when
// the text holds a character an id cannot come from.
std::optional<std::string> heading_path_id(const std::string& find_str);

// ---- Driver (toolkit) -------------------------------------------------------------------------

// Every preview refresh. style "alpha" or "page" switches the mode; the mode picks the renderer.
void do_preview(const opt_str& e = std::nullopt, bool load = true, bool suppress = false,
                const opt_str& style = std::nullopt);
void do_preview_alpha(const opt_str& e = std::nullopt, bool load = true, bool suppress = false);
// How many refreshes have been asked for so far: a command whose own change already brought one
// about need not ask again for the same text.
unsigned long preview_requests();
// The deferred render: waits 500 ms at a time while the lock is held, then renders once.
void do_queued_preview();
// Drops the deferred render: the pane it was to render has gone (a new index).
void drop_queued_preview();
// Before the first render of an index opened or imported: its preview starts at its top, where
// the last index's page stood says nothing of the new one.
void preview_from_top();
// A command about to put these lines into the pane (a Replace All throughout the index) has the
// alphabetical preview's build and page for them worked out on another thread while it edits
// the pane. It waits for them with finish_preview_ahead() before it does anything else that
// builds, and drops them with drop_preview_ahead() once it has asked for its render: the render
// takes them only when the pane then holds these very lines, and builds afresh otherwise.
void start_preview_ahead(std::vector<std::string> lines);
void finish_preview_ahead();
void drop_preview_ahead();
// Hooks consulted before the preview follows an edit; they let it follow always.
bool preview_one(const opt_str& e = std::nullopt);
bool Xpreview_one(const opt_str& e = std::nullopt);
void reload_test(const opt_str& e = std::nullopt);
// The page-order preview.
void sort_by_locator(const opt_str& e = std::nullopt, bool suppress = false);

// Whether the line that holds linestart is a card the preview can follow: not empty, not a
// bare ">" or ">>", holding a separator, its left-out levels filled in from the cards above.
bool card_to_follow(const std::string& linestart);
// After an Undo or Redo: the step may leave the cursor on a line that is no card (the undo of a
// card typed on a new line), so that the hub follows nothing, while the index has changed all
// the same. The preview is rendered then without a jump.
void preview_after_step();
// Renders after a change of the card that holds linestart and then brings its entry into view
// (queued while the load lock is held).
void go_to_change(const opt_str& e = std::nullopt, const std::string& linestart = "insert",
                  bool load = false, bool reload = false);

// ---- Jumps (toolkit) --------------------------------------------------------------------------

// Scrolls the entry of the card that holds linestart into view and marks it.
void jump_to_preview(const opt_str& e = std::nullopt, bool force = false,
                     const std::string& linestart = "insert", bool focus = true,
                     bool reload = false);
void jump_to_heading(const std::string& find_str);
void callback_on_load(const std::string& url);
void no_op();
// A link clicked in the preview: within the page it scrolls and marks; http, https and mailto
// addresses open in the system's browser; anything else is refused.
void load_link(const std::string& url);
// Captures find_text, find_ref_text, type and target of the entry element at node (no value:
// the element under the mouse pointer).
void get_text_for_jump(std::optional<int> node = std::nullopt);
// Tags the cards of the captured (or pointed-at) entry with `jump` and moves to the first one.
void jump_to_input(const opt_str& e = std::nullopt, bool focus = true);
void handle_mouse_preview(const opt_str& e = std::nullopt);
// Beeps and ends the event's handling (throws tk::break_event).
[[noreturn]] void my_break(const opt_str& e = std::nullopt);

// ---- Error Report window (toolkit) ------------------------------------------------------------

void show_feedback();
void update_error_report();
void clear_text(const std::string& text);

// ---- Feedback helpers -------------------------------------------------------------------------

void my_beep(const opt_str& str = std::nullopt);
void failure(const opt_str& str = std::nullopt);
void exit_top(const std::string& top);

// ---- Services of folders above the preview ---------------------------------------------------
// Filled by those folders at start-up; an empty one is skipped.
struct PreviewServices {
  // Completes a card line that leaves heading levels out, from the cards above the edit-pane
  // position pos ("l.c"); no value when it cannot. Defaults to pipeline_services.interpolate.
  std::function<std::optional<std::string>(const std::string& line, const std::string& pos)>
      interpolate;
  // Whether the card dialog is open on an existing card, and its refresh with the captured entry.
  std::function<bool()> card_dialog_edits_card;
  std::function<void()> edit_from_preview_refresh;
  // The print window for the Error Report (Windows only).
  std::function<void()> print_errors;
};
inline PreviewServices preview_services;

// ---- Start-up ---------------------------------------------------------------------------------

// Registers the preview's Tcl commands (::corvane::do_preview, ::corvane::sort_by_locator,
// ::corvane::jump_to_preview, ::corvane::jump_to_input, ::corvane::show_feedback, ...), gives the
// HTML view its link callback (load_link) and its load-finished replay of waiting jumps, binds a
// press of the first mouse button on the preview to handle_mouse_preview, and plugs
// update_error_report into the pipeline. Needs html_frame; call once after the window layout.
void install_preview();

}  // namespace corvane
