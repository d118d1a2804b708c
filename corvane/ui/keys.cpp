// The key and mouse bindings of the main window: one table for Windows and Linux and one for
// macOS, each made in order with plain binds, so a later row replaces an earlier one of the same
// event on the same widget.
//
// A shortcut does its one command and nothing else. The toolkit's Text and Entry classes bind
// many chords of their own (Ctrl+T transposes, Ctrl+F moves, Ctrl+Y pastes, Ctrl+K deletes), and
// a class binding runs before the main window's and beside the widget's. So a chord or function
// key bound on the edit pane or the main window ends the event after its command (unless its row
// passes the key on to every widget's binding of it), and the edit pane and the preview carry a
// class of their own, a copy of Text in which every chord a command of ours answers does
// nothing and a plain key whose toolkit binding would pass our rules by (Insert) calls our
// command. Chords bound for every widget are taken out of the Text and Entry classes themselves,
// so they do only their command in dialogs too.
#include <cctype>
#include <map>
#include <set>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/internal.h"
#include "corvane/ui/ui.h"
#include "support/htmlview/htmlview.h"
#include "support/keynames/keynames.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// A handler's words: "%W" is the event's widget, "" the explicit "no event" of an adapter;
// "break" alone swallows the key.
struct KeyRow {
  const char* sequence;
  Target target;
  std::vector<std::string> handler;
  unsigned platforms;
  // The key goes on, after the command, to the main window's and every widget's binding of it;
  // the text's class still does nothing with it.
  bool passes_on = false;
};

constexpr Target input = Target::input;
constexpr Target root_w = Target::root;
constexpr Target all = Target::all;
constexpr Target html = Target::html;
constexpr unsigned both = not_darwin;
// Bound only under one of the platform names "win32" and "linux", never under another name.
constexpr unsigned named = 8;

const std::vector<KeyRow>& shortcut_rows() {
  static const std::vector<KeyRow> rows = {
      {"<Control-x>", input, {"cut_text", "%W"}, both},
      {"<Control-v>", input, {"paste_text", "%W"}, both},
      {"<Control-z>", input, {"undo", "%W"}, both},
      {"<Control-f>", root_w, {"find_dialog", "%W"}, both},
      {"<Control-Key-o>", root_w, {"open_file", "%W"}, both},
      // open_file ends the event here, so the main window's binding does not open twice.
      {"<Control-Key-o>", input, {"open_file", "%W"}, both},
      {"<Control-Shift-O>", root_w, {"open_backups", "%W"}, both},
      {"<Control-Shift-S>", root_w, {"save_as", ""}, both},
      {"<Control-r>", root_w, {"export", "0"}, both},
      {"<Control-k>", root_w, {"new_card", "%W"}, both},
      {"<Control-k>", input, {"new_card", "%W"}, both},
      {"<Control-e>", input, {"edit_card", "%W"}, both},
      {"<Control-Shift-E>", all, {"edit_from_preview", "%W"}, both},
      {"<Control-w>", root_w, {"new_file", "%W"}, both},
      {"<Control-l>", input, {"do_validate", "%W"}, both},
      {"<Control-Shift-L>", input, {"validate_card", "%W"}, both},
      {"<F3>", input, {"next_error", "%W"}, both},
      {"<F4>", input, {"prev_error", "%W"}, both},
      {"<Control-q>", input, {"toggle_comment", "%W"}, both},
      {"<Control-Key-2>", input, {"duplicate_card", "%W"}, both},
      {"<Control-Key-1>", input, {"flip", "%W"}, both},
      {"<Control-Shift-Key-!>", input, {"flip_parens", "%W"}, on_win32},
      {"<Control-Shift-Key-J>", input, {"flip_parens", "%W"}, on_linux},
      {"<Control-Shift-Key-@>", input, {"flip_names_parens", "%W"}, on_win32},
      {"<Control-Shift-Key-K>", input, {"flip_names_parens", "%W"}, on_linux},
      {"<F1>", root_w, {"show_help"}, both},
      {"<F2>", input, {"check_spelling", "%W"}, both},
      {"<Control-Key-3>", input, {"double_post", "%W"}, both},
      {"<Control-Key-4>", input, {"delete_ignored_blank", "%W"}, both},
      {"<F8>", root_w, {"get_undifferentiated", "%W"}, both},
      {"<F7>", input, {"do_add_highlights_popup", "%W"}, both},
      {"<Shift-F7>", input, {"delete_highlight", "%W"}, both},
      {"<Control-F1>", input, {"invert_clipboard", ""}, both},
      {"<Control-F2>", input, {"invert_initialize", "%W"}, both},
      {"<Control-F3>", input, {"invert_initialize2", "%W"}, both},
      {"<Control-F4>", input, {"split_on_commas", "%W"}, both},
      {"<Control-F5>", input, {"split_on_commas_invert", "%W"}, both},
      {"<Control-F6>", input, {"pluralize", "%W"}, both},
      {"<Control-Key-F7>", input, {"paste_rtl_name", "%W"}, both},
      {"<Control-F8>", input, {"paste_rtl", "%W"}, both},
      {"<Control-F9>", input, {"split_on_commas_ask_page", "%W"}, both},
      {"<Control-F10>", input, {"split_on_commas_invert_ask_page", "%W"}, both},
      {"<Control-Shift-Key-\">", input, {"do_double_quote", "%W"}, on_win32},
      {"<Control-Key-'>", input, {"do_single_quote", "%W"}, on_win32},
      // On Linux every widget binds this key too, to show_hide_created: in the edit pane the
      // quote command runs first and the marks are shown after it, the cursor left after the
      // new card's "#".
      {"<Control-Shift-Key-Q>", input, {"do_double_quote", "%W"}, on_linux, true},
      {"<Control-Shift-Key-U>", input, {"do_single_quote", "%W"}, on_linux},
      {"<Control-Shift-Key-I>", input, {"do_italicize", "%W"}, both},
      {"<Control-Shift-Key-B>", input, {"do_embolden", "%W"}, both},
      {"<Control-Shift-Key-A>", input, {"select_card", "%W"}, both},
      {"<Control-Shift-Key-D>", input, {"delete_card", "%W"}, both},
      {"<Control-Key-5>", input, {"collapse_one", "%W"}, both},
      {"<Control-Key-6>", input, {"collapse_all", "%W"}, both},
      {"<Control-Alt-v>", input, {"paste_formatted", "%W"}, on_win32},
      {"<Control-Shift-V>", input, {"smart_paste", "%W"}, both},
      {";", input, {"enter_pages", "%W"}, both},
      {"{", input, {"handle_sortchars", "%W"}, both},
      {"}", input, {"handle_sortchars", "%W"}, both},
      {"^", input, {"handle_sortchars", "%W"}, both},
      {"<Control-Key-;>", input, {"type_semicolon", "%W"}, on_win32},
      // Replaces the start-up's key-release binding to make_dirty: the typing aids call it.
      {"<Any-KeyRelease>", input, {"handle_keyrelease", "%W", "%K", "%A", "%s", "%k"}, both},
      {"<Tab>", input, {"handle_tab", "%W", "%K", "%A", "%s"}, both},
      {"<Escape>", input, {"handle_esc", "%W", "%K", "%A", "%s"}, both},
      {"<KeyPress-Return>", input, {"handle_return", "%W"}, both},
      {"<Button-1>", input, {"handle_mouse", "%W"}, both},
      {"<ButtonRelease-1>", input, {"highlight_card", "%W"}, both},
      {"<KeyPress-BackSpace>", input, {"handle_backspace", "%W", "%K", "%A", "%s"}, both},
      {"<KeyPress-Delete>", input, {"handle_delete", "%W", "%K", "%A", "%s"}, both},
      {"<<Paste>>", input, {"handle_paste", "%W"}, both},
      {"<Control-d>", input, {"add_to_dictionary", "%W"}, both},
      {"<Control-a>", input, {"select_all_input", "%W"}, on_linux},
      {"<Control-a>", all, {"select_all_preview", "%W"}, both},
      {"<FocusOut>", Target::input_popup, {"hide_input_menu", "%W"}, on_linux},
      {"<FocusOut>", Target::preview_popup, {"hide_html_menu", "%W"}, on_linux},
      {"<End>", input, {"goto_lineend", "%W"}, both},
      // The preview's jump reads the line from its own word, so the key passes none.
      {"<Control-Left>", input, {"jump_to_preview"}, both},
      {"<Control-Right>", all, {"jump_to_input", "%W"}, both | named},
      {"<Button-1>", html, {"handle_mouse_preview", "%W"}, both},
      {"<End>", all, {"do_end", "%W"}, both},
      {"<Home>", all, {"do_home", "%W"}, both},
      {"<Prior>", all, {"do_page_up", "%W"}, both},
      {"<Next>", all, {"do_page_down", "%W"}, both},
      {"<Control-Key-7>", input, {"duplicate_number", "%W"}, both},
      // Would select all (Ctrl+/) or clear the selection (Ctrl+\) through the text's class.
      {"<Control-slash>", input, {"break"}, both},
      {"<Control-backslash>", input, {"break"}, both},
      {"<Control-Alt-V>", input, {"paste_formatted", "%W"}, on_win32},
      // The Edit menu shows Ctrl+Y beside Redo; the toolkit would paste with it.
      {"<Control-y>", input, {"redo", "%W"}, both},
      // The toolkit's own Redo key under X, given the program's redo, which colours what it puts
      // back and marks the index changed. With Caps Lock on, Ctrl+Z gives the same key symbol
      // and still undoes, as in the toolkit.
      {"<Control-Key-Z>", input, {"redo", "%W"}, on_linux},
      {"<Control-Lock-Key-Z>", input, {"undo", "%W"}, on_linux},
      {"<Control-Key-8>", input, {"join", "%W"}, both},
      {"<Control-Key-9>", input, {"duplicate_flip", "%W"}, both},
      {"<FocusIn>", input, {"focus_in_input", "%W"}, both},
      {"<FocusOut>", input, {"focus_out_input", "%W"}, on_win32},
      {"<FocusIn>", html, {"focus_in_preview", "%W"}, both},
      {"<FocusOut>", html, {"focus_out_preview", "%W"}, both},
      {"<Alt-Key-x>", input, {"enter_unicode", "%W"}, both},
      {"<Control-Shift-Q>", all, {"show_hide_created", "%W"}, both},
      {"<Control-Shift-R>", all, {"show_hide_modified", "%W"}, both},
      // The emphasis keys carry their kind, so the command needs no key symbol.
      {"<Control-b>", input, {"do_emph", "%W", "bold"}, both},
      {"<Control-i>", input, {"do_emph", "%W", "italic"}, both},
      {"<Control-g>", input, {"do_emph", "%W", "ignore"}, both},
      {"<Control-h>", input, {"do_emph", "%W", "hide"}, both},
      {"<Control-m>", input, {"do_emph", "%W", "small"}, both},
      {"<Control-Key-0>", all, {"scan_for_dict", "%W"}, both},
  };
  return rows;
}

const std::vector<KeyRow>& mac_rows() {
  constexpr unsigned mac = on_darwin;
  static const std::vector<KeyRow> rows = {
      {"<Command-x>", input, {"cut_text", "%W"}, mac},
      {"<Command-v>", input, {"paste_text", "%W"}, mac},
      {"<Command-f>", root_w, {"find_dialog", "%W"}, mac},
      {"<Command-o>", root_w, {"open_file", ""}, mac},
      {"<Command-Shift-O>", root_w, {"open_backups", "%W"}, mac},
      {"<Command-Shift-S>", root_w, {"save_as", ""}, mac},
      {"<Command-r>", root_w, {"export", "0"}, mac},
      {"<Command-k>", root_w, {"new_card", "%W"}, mac},
      {"<Command-e>", input, {"edit_card", "%W"}, mac},
      {"<Command-Shift-E>", all, {"edit_from_preview", "%W"}, mac},
      {"<Command-w>", root_w, {"new_file", "%W"}, mac},
      {"<Command-l>", input, {"do_validate", "%W"}, mac},
      {"<Command-Shift-L>", input, {"validate_card", "%W"}, mac},
      {"<F3>", input, {"next_error", "%W"}, mac},
      {"<F4>", input, {"prev_error", "%W"}, mac},
      {"<Command-q>", input, {"toggle_comment", "%W"}, mac},
      {"<Command-Key-2>", input, {"duplicate_card", "%W"}, mac},
      {"<Command-Key-1>", input, {"flip", "%W"}, mac},
      {"<Command-Shift-Key-!>", input, {"flip_parens", "%W"}, mac},
      {"<Command-Shift-Key-@>", input, {"flip_names_parens", "%W"}, mac},
      {"<F1>", root_w, {"show_help"}, mac},
      {"<F2>", root_w, {"check_spelling", "%W"}, mac},
      {"<Command-Key-3>", input, {"double_post", "%W"}, mac},
      {"<Command-Key-4>", input, {"delete_ignored_blank", "%W"}, mac},
      {"<F8>", root_w, {"get_undifferentiated", "%W"}, mac},
      {"<Shift-F7>", input, {"delete_highlight", "%W"}, mac},
      {"<Command-F1>", input, {"invert_clipboard", ""}, mac},
      {"<Command-F2>", input, {"invert_initialize", "%W"}, mac},
      {"<Command-F3>", input, {"invert_initialize2", "%W"}, mac},
      {"<Command-F4>", input, {"split_on_commas", "%W"}, mac},
      {"<Command-F5>", input, {"split_on_commas_invert", "%W"}, mac},
      // Replaced further down by the same event's binding to pluralize.
      {"<Command-F6>", input, {"split_on_commas_ask_page", "%W"}, mac},
      {"<Command-F7>", input, {"split_on_commas_invert_ask_page", "%W"}, mac},
      {"<Command-F8>", all, {"paste_rtl_name", "%W"}, mac},
      {"<Command-F9>", all, {"paste_rtl", "%W"}, mac},
      {"<Command-Shift-Key-\">", input, {"do_double_quote", "%W"}, mac},
      {"<Command-Key-'>", input, {"do_single_quote", "%W"}, mac},
      {"<Command-Shift-Key-I>", input, {"do_italicize", "%W"}, mac},
      {"<Command-Shift-Key-B>", input, {"do_embolden", "%W"}, mac},
      {"<Command-Shift-Key-A>", input, {"select_card", "%W"}, mac},
      {"<Command-Shift-Key-X>", input, {"delete_card", "%W"}, mac},
      {"<Command-Key-5>", input, {"collapse_one", "%W"}, mac},
      {"<Command-Key-6>", input, {"collapse_all", "%W"}, mac},
      {"<Command-Shift-V>", input, {"smart_paste", "%W"}, mac},
      {";", input, {"enter_pages", "%W"}, mac},
      {"{", input, {"handle_sortchars", "%W"}, mac},
      {"}", input, {"handle_sortchars", "%W"}, mac},
      {"^", input, {"handle_sortchars", "%W"}, mac},
      {"<Command-Key-;>", input, {"type_semicolon", "%W"}, mac},
      {"<Any-KeyRelease>", input, {"handle_keyrelease", "%W", "%K", "%A", "%s", "%k"}, mac},
      {"<Tab>", input, {"handle_tab", "%W", "%K", "%A", "%s"}, mac},
      {"<Escape>", input, {"handle_esc", "%W", "%K", "%A", "%s"}, mac},
      {"<KeyPress-Return>", input, {"handle_return", "%W"}, mac},
      {"<Button-1>", input, {"handle_mouse", "%W"}, mac},
      {"<ButtonRelease-1>", input, {"highlight_card", "%W"}, mac},
      {"<KeyPress-BackSpace>", input, {"handle_backspace", "%W", "%K", "%A", "%s"}, mac},
      {"<KeyPress-Delete>", input, {"handle_delete", "%W", "%K", "%A", "%s"}, mac},
      {"<<Paste>>", input, {"handle_paste", "%W"}, mac},
      {"<Command-d>", input, {"add_to_dictionary", "%W"}, mac},
      {"<Command-a>", all, {"select_all_preview", "%W"}, mac},
      {"<End>", input, {"goto_lineend", "%W"}, mac},
      {"<Command-Left>", input, {"jump_to_preview"}, mac},
      {"<Command-Right>", all, {"jump_to_input", "%W"}, mac},
      {"<Button-1>", html, {"handle_mouse_preview", "%W"}, mac},
      {"<End>", all, {"do_end", "%W"}, mac},
      {"<Home>", all, {"do_home", "%W"}, mac},
      {"<Prior>", all, {"do_page_up", "%W"}, mac},
      {"<Next>", all, {"do_page_down", "%W"}, mac},
      {"<Command-Key-7>", input, {"duplicate_number", "%W"}, mac},
      {"<Command-Key-F6>", input, {"pluralize", "%W"}, mac},
      {"<Command-y>", input, {"redo", "%W"}, mac},
      {"<Command-Key-8>", input, {"join", "%W"}, mac},
      {"<FocusIn>", input, {"focus_in_input", "%W"}, mac},
      {"<FocusOut>", input, {"focus_out_input", "%W"}, mac},
      {"<FocusIn>", html, {"focus_in_preview", "%W"}, mac},
      {"<FocusOut>", html, {"focus_out_preview", "%W"}, mac},
      {"<Option-Key-x>", input, {"enter_unicode", "%W"}, mac},
      {"<Command-Shift-Q>", all, {"show_hide_created", "%W"}, mac},
      {"<Command-Shift-R>", all, {"show_hide_modified", "%W"}, mac},
      {"<Command-b>", input, {"do_emph", "%W", "bold"}, mac},
      {"<Command-i>", input, {"do_emph", "%W", "italic"}, mac},
      {"<Command-g>", input, {"do_emph", "%W", "ignore"}, mac},
      {"<Command-u>", input, {"do_emph", "%W", "hide"}, mac},
      {"<Command-m>", input, {"do_emph", "%W", "small"}, mac},
  };
  return rows;
}

std::string target_path(Target t) {
  switch (t) {
    case Target::input: return input_text;
    case Target::root: return root;
    case Target::all: return "all";
    case Target::html: return html_frame;
    case Target::input_popup: return input_popup;
    case Target::preview_popup: return preview_popup;
  }
  return "";
}

// Keys that a command of ours answers in the class's own binding, not on the widget: the
// toolkit still picks among the key's bindings as before, so Shift+Insert stays the clipboard's
// paste and Ctrl+Insert a copy (their virtual events are the closer match), and only the plain
// key is ours. The command ends the event.
struct ClassKey {
  const char* sequence;
  std::vector<std::string> handler;
};

const std::vector<ClassKey>& class_keys() {
  static const std::vector<ClassKey> rows = {
      // The toolkit's own pasted the selection past the rules of the pane's paste.
      {"<Insert>", {"paste_selection_at_cursor", "%W"}},
  };
  return rows;
}

// The class the edit pane and the preview carry in place of Text.
constexpr const char* own_text_class = "IndexText";
// A class binding that does nothing: it hides the class's own (and virtual) binding of the same
// chord, yet lets the main window's and every widget's bindings run.
constexpr const char* no_op = "# answered by a command of the program";

// Chords bound on the main window by other commands while the program runs (the document keys,
// Edit Group), and the letters of the toolkit's own editing chords; Ctrl+C stays a copy.
constexpr const char* other_chords[] = {"<Control-n>", "<Control-s>", "<Control-p>",
                                        "<Control-Shift-Key-P>", "<Control-t>"};
constexpr const char* other_mac_chords[] = {"<Command-n>", "<Command-s>", "<Command-p>",
                                            "<Command-Shift-Key-P>", "<Command-t>"};
constexpr const char* class_letters = "abdefhiklnoprtvwxyzABDEFHIKLNOPRTVWXYZ";

using keynames::canonical_chord;
using keynames::chord_form;
using enum keynames::ChordBit;

std::string canonical_event(const std::string& keysym, long long state, bool mac) {
  unsigned mods = 0;
  if (state & (1LL << 0)) mods |= shift;
  if (state & (1LL << 2)) mods |= ctrl;
  // Mod1, and the toolkit's own Meta and Alt bits.
  if (state & ((1LL << 3) | (1LL << 16) | (1LL << 17))) mods |= alt;
  // Mod2 is Num Lock on X and Windows; only the macOS table names Option.
  if (mac && (state & (1LL << 4))) mods |= option;
  return chord_form(mods, keysym, (state & (1LL << 1)) != 0);
}

// The chords the edit pane's and the preview's class leaves to our commands, in canonical form.
std::set<std::string> claimed_forms;
bool claimed_mac = false;

std::set<std::string> claimed_chords(const std::vector<KeyBinding>& table, bool mac) {
  std::set<std::string> out;
  for (const KeyBinding& b : table)
    if (is_chord(b.sequence)) out.insert(b.sequence);
  for (const char* c : mac ? other_mac_chords : other_chords) out.insert(c);
  const std::string prefix = mac ? "<Command-Key-" : "<Control-Key-";
  for (const char* c = class_letters; *c; ++c) out.insert(prefix + *c + ">");
  return out;
}

std::set<std::string> canonical_set(const std::set<std::string>& chords) {
  std::set<std::string> out;
  for (const std::string& c : chords) out.insert(canonical_chord(c));
  return out;
}

// A copy of the Text class with the chords of our commands taken out, given to the edit pane and
// the preview in place of Text. A chord our command answers does nothing in the class, also
// where the toolkit makes it a virtual event (Ctrl+F is <<NextChar>>, Ctrl+Y <<Paste>>): the
// class's virtual bindings pass such a key on to the next tag. They still answer the virtual
// event itself, which the cut, copy and paste commands generate.
void own_text_bindings(const std::set<std::string>& chords) {
  claimed_forms = canonical_set(chords);
  const std::string pass_claimed = pass_claimed_keys;
  for (const std::string& seq : tk::split_list(tk::call({"bind", "Text"}))) {
    const std::string script = tk::call({"bind", "Text", seq});
    const bool virtual_event = seq.rfind("<<", 0) == 0;
    tk::call({"bind", own_text_class, seq, virtual_event ? pass_claimed + script : script});
  }
  for (const std::string& seq : chords) tk::call({"bind", own_text_class, seq, no_op});
  for (const ClassKey& k : class_keys()) {
    const std::string words = tk::make_list(ui_detail::command_words(k.handler));
    tk::call({"bind", own_text_class, k.sequence, words});
  }
  for (const std::string& w : {input_text, html_frame.empty() ? "" : htmlview::text_path(html_frame)}) {
    if (w.empty() || tk::call({"winfo", "exists", w}) != "1") continue;
    std::vector<std::string> tags = tk::split_list(tk::call({"bindtags", w}));
    for (std::string& t : tags)
      if (t == "Text") t = own_text_class;
    tk::call({"bindtags", w, tk::make_list(tags)});
  }
}

// A chord bound for every widget does only its command in every text and entry of the program:
// the classes' own bindings of it, and its place among the keys of a virtual event, go.
void free_for_every_widget(const std::set<std::string>& chords) {
  const std::set<std::string> claimed = canonical_set(chords);
  for (const std::string& v : tk::split_list(tk::call({"event", "info"})))
    for (const std::string& k : tk::split_list(tk::call({"event", "info", v})))
      if (claimed.contains(canonical_chord(k))) tk::call({"event", "delete", v, k});
  for (const std::string& seq : chords)
    for (const char* cls : {"Text", "Entry", "TEntry"}) tk::call({"bind", cls, seq, no_op});
}

void bind_table(const std::string& platform_name) {
  const std::vector<KeyBinding> table = key_bindings(platform_name);
  std::set<std::string> every_widget;
  for (const KeyBinding& b : table) {
    tk::call({"bind", target_path(b.target), b.sequence, b.script});
    if (b.target == Target::all && is_chord(b.sequence)) every_widget.insert(b.sequence);
  }
  free_for_every_widget(every_widget);
  // The main window's own keys must not catch these first: its F8 would answer Command-F8.
  for (const std::string& seq : every_widget)
    if (tk::call({"bind", root, seq}).empty()) tk::call({"bind", root, seq, no_op});
  // A function key held with a modifier is the edit pane's own command (Ctrl+F8 pastes a
  // right-to-left text there); from the preview it reached the main window's F1 or F8, which
  // match the key with any modifier, and opened the help or ran Check Undifferentiated.
  for (const KeyBinding& b : table)
    if (b.target == Target::input && modified_function_key(b.sequence) &&
        tk::call({"bind", root, b.sequence}).empty())
      tk::call({"bind", root, b.sequence, "break"});
  claimed_mac = platform_name == "darwin";
  tk::command("::corvane::claimed_key", [](const tk::Args& a) {
    if (a.size() < 3) return std::string("0");
    long long state = 0;
    try {
      state = std::stoll(a[2]);
    } catch (const std::exception&) {
      return std::string("0");
    }
    return std::string(claimed_forms.contains(canonical_event(a[1], state, claimed_mac)) ? "1" : "0");
  });
  own_text_bindings(claimed_chords(table, claimed_mac));
  relay_locked_chords_everywhere();
}

}  // namespace

bool is_chord(const std::string& sequence) {
  static const std::set<std::string> chord_modifiers = {"Control", "Alt", "Command", "Option",
                                                        "Meta", "Mod1"};
  if (sequence.size() < 3 || sequence[0] != '<' || sequence[1] == '<') return false;
  const std::vector<std::string> words = text::split(sequence.substr(1, sequence.size() - 2), "-");
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (chord_modifiers.contains(words[i])) return true;
  return false;
}

bool names_function_key(const std::string& sequence) {
  const std::size_t f = sequence.rfind("F");
  if (sequence.empty() || sequence.back() != '>' || f == std::string::npos) return false;
  if (f == 0 || (sequence[f - 1] != '-' && sequence[f - 1] != '<')) return false;
  const std::string digits = sequence.substr(f + 1, sequence.size() - f - 2);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

bool modified_function_key(const std::string& sequence) {
  if (!names_function_key(sequence)) return false;
  const std::vector<std::string> words = text::split(sequence.substr(1, sequence.size() - 2), "-");
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] != "Key" && words[i] != "KeyPress") return true;
  return false;
}

bool ends_event(const std::string& sequence) {
  // Function keys: the main window's F1 and every widget's F10 match them with any modifier.
  return is_chord(sequence) || names_function_key(sequence);
}

std::string key_script(const std::vector<std::string>& handler, const std::string& sequence,
                       Target target, bool passes_on) {
  const std::string words = tk::make_list(ui_detail::command_words(handler));
  const bool own_widget = target == Target::input || target == Target::root;
  if (passes_on || !own_widget || handler.empty() || handler[0] == "break" ||
      !ends_event(sequence))
    return words;
  return words + "\nbreak";
}

std::string toolkit_sequence(const std::string& sequence) {
  static const std::map<char, const char*> keysyms = {
      {'!', "exclam"}, {'@', "at"}, {'"', "quotedbl"}, {'\'', "apostrophe"}, {';', "semicolon"},
  };
  if (sequence.size() < 3 || sequence.front() != '<' || sequence.back() != '>') return sequence;
  const char key = sequence[sequence.size() - 2];
  const char before = sequence[sequence.size() - 3];
  auto it = keysyms.find(key);
  if (it == keysyms.end() || before != '-') return sequence;
  return sequence.substr(0, sequence.size() - 2) + it->second + ">";
}

std::vector<KeyBinding> key_bindings(const std::string& platform_name) {
  const bool mac = platform_name == "darwin";
  const unsigned bit = platform_bit(platform_name);
  std::vector<KeyBinding> out;
  for (const KeyRow& r : mac ? mac_rows() : shortcut_rows()) {
    // A platform that is neither of the table's two gets only the rows they share.
    const bool here = mac || (bit ? (r.platforms & bit) != 0 : r.platforms == both);
    if (!here) continue;
    const std::string sequence = toolkit_sequence(r.sequence);
    out.push_back({sequence, r.target, key_script(r.handler, sequence, r.target, r.passes_on)});
  }
  return out;
}

void add_shortcuts() { bind_table(platform == "darwin" ? "linux" : platform); }
void add_shortcuts_mac() { bind_table("darwin"); }

}  // namespace corvane
