// Clipboard card entry: the commands that turn text copied in another application into cards of
// the edit pane or into text at the cursor of a card-dialog field (quotes and emphasis, name
// inversion, splitting lists, right-to-left text, smart paste, plurals, formatted paste), and
// the edit pane's own paste.
//
// The text transforms are pure (text in, text out) and run headless. Everything marked "toolkit"
// works on the edit pane `input_text`, the card dialog's fields and the main window `root`, and
// runs on the event-loop thread. A command's optional argument e is the event's widget path
// (%W), no value when a menu calls it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

using opt_str = std::optional<std::string>;

// ---- Text transforms (pure) -------------------------------------------------------------------

// Texts of the clipboard commands' message boxes.
inline constexpr std::string_view clipboard_notice =
    "Couldn't access the clipboard. Please copy some text to the clipboard and try again.";
inline constexpr std::string_view empty_clipboard_message =
    "The clipboard is empty--nothing to insert.";
inline constexpr std::string_view size_question =
    "It looks like there's a lot of data in the clipboard.\nAre you sure you want to paste it?";
inline constexpr std::string_view one_word_question =
    "It looks like there's only one word or name\nin the clipboard--nothing to invert. Are you\n"
    "sure you want to paste it?";

// Whether the text, trimmed, has more than limit characters (the size question is asked).
bool too_long(std::string_view txt, std::size_t limit);

// How the given names of an inverted name are written.
enum class given_names { whole, initials, initials_no_dots };
// Last word first: "First Middle Last" gives "Last, First Middle", "Last, F. M." or "Last, FM".
// A text of one word comes back trimmed and unchanged.
std::string invert_name(std::string_view txt, given_names style = given_names::whole);
// Whether the text holds a white-space character at all (else the one-word question).
bool has_space(std::string_view txt);

// The pieces of a list: split at every comma and at every lower-case "and" with white space on
// both sides; pieces keep their white space and may be empty.
std::vector<std::string> split_list_items(std::string_view txt);
// The block of card lines the splitting commands insert: one "<item>#<page>\n" per non-blank
// piece, each item trimmed and, with invert, turned last word first.
std::string split_card_block(std::string_view txt, bool invert, std::string_view page = "");

// "@", U+202B, the text, U+202C, "@".
std::string rtl_text(std::string_view txt);
// "@Last@, @First Middle@"; one word comes back alone, without marks.
std::string rtl_name(std::string_view txt);

// A phrase from running text tidied to sit inside a heading: first character lower-cased,
// trailing , . ; : ! ? dropped, white space trimmed and every inner run made one blank.
std::string smarten_up(std::string_view text);

// "es" after a final s, z, sh or ch (case-sensitive), else "s".
std::string plural_suffix(std::string_view txt);

// Card text of an HTML text: bold runs between "*", italic runs between "_", by element name
// (b, strong, h1-h6; em, i) or by a style attribute's font-weight and font-style. No value when
// the parser gives no document.
std::optional<std::string> html_to_card_text(std::string_view html);

// The key sequence that switches the desktop back to the application used before: each step
// a key and whether it goes down. Empty on Linux (and any platform but "win32" and "darwin").
struct KeyStep {
  std::string key;
  bool down;
};
std::vector<KeyStep> return_to_prev_keys(std::string_view platform);

// ---- Commands (toolkit) -----------------------------------------------------------------------

// The clipboard's text, trimmed; no value (after the notice of failure) when it cannot be read
// or holds only white space.
opt_str get_clipboard();
// Raises a toplevel window.
void lift_dialog(const std::string& dialog);

// Quotes and emphasis: a new card "<mark><text><mark>#" in the edit pane, or the marked text at
// a card-dialog field's cursor.
void do_double_quote(const opt_str& e = std::nullopt);
void do_single_quote(const opt_str& e = std::nullopt);
void do_italicize(const opt_str& e = std::nullopt);
void do_embolden(const opt_str& e = std::nullopt);

// Name inversion. invert_clipboard gives "break" on every path.
std::string invert_clipboard(const opt_str& e = std::nullopt);
void invert_initialize(const opt_str& e = std::nullopt);
void invert_initialize2(const opt_str& e = std::nullopt);

// Lists split into one card per item, in the edit pane only.
void split_on_commas(const opt_str& e = std::nullopt);
void split_on_commas_invert(const opt_str& e = std::nullopt);
void split_on_commas_ask_page(const opt_str& e = std::nullopt);
void split_on_commas_invert_ask_page(const opt_str& e = std::nullopt);
// The page prompt: returns, when its window is gone, the text typed into it (also left in
// macro_page_number), untrimmed. Prompts are the windows page_prompt + a running number.
std::string ask_page();
inline const std::string macro_page_number = "::corvane::macro_page_number";
inline const std::string page_prompt = ".enter_page";

// Switches the desktop back to the previously active application (Windows and macOS).
void return_to_prev();

// Right-to-left text into the widget holding the focus; "break" on every path.
std::string paste_rtl(const opt_str& e = std::nullopt);
std::string paste_rtl_name(const opt_str& e = std::nullopt);

// Smart paste into the edit pane at its cursor, or into the event's card-dialog field.
void smart_paste(const opt_str& e = std::nullopt);
void smart_paste_entry(const opt_str& e = std::nullopt);

// Plurals: "<text>es#"/"<text>s#" at the edit pane's cursor, or without "#" into a field.
void pluralize(const opt_str& e = std::nullopt);
void pluralize_entry(const opt_str& e = std::nullopt);

// The edit pane's paste: "break" after a paste, "" when the clipboard could not be read.
std::string handle_paste(const opt_str& e = std::nullopt);
// The middle button's paste of the selection into the edit pane at the pointer (x, y in the
// pane), in place of the toolkit's own.
void paste_selection(const std::string& x, const std::string& y);
// The Insert key's paste of the selection at the edit pane's cursor, by the same rules; "break".
std::string paste_selection_at_cursor(const opt_str& e = std::nullopt);

// Formatted paste (Windows only; elsewhere "" at once): the clipboard's HTML with its bold and
// italic as card mark-up, else its plain text.
std::string paste_formatted(const opt_str& e = std::nullopt);
std::string paste_formatted_entry(const opt_str& e = std::nullopt);

// Binds the clipboard keys of the platform on one field of the card dialog; heading is false
// for the page field, which has no smart paste twin for pluralizing or formatted paste.
void bind_card_field_keys(const std::string& field, bool heading);

// ---- Start-up ---------------------------------------------------------------------------------

// Registers every command above as ::corvane::<name> (each takes the event's widget as its
// optional argument) and lends handle_paste to the edit pane. Needs input_text.
void install_clipboard();

}  // namespace corvane
