// The edit pane's and the card dialog fields' own keys: the release of every key (date marks,
// separator colour, autocomplete, typing check, the hub), Escape, Return and End, the separator
// keys, Tab, BackSpace and the mouse press.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/keynames/keynames.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using namespace editpane_detail;


constexpr const char* separator_chars[] = {">", "<", "#", "+", "="};
constexpr const char* separator_keysyms[] = {"plus", "equal", "greater", "less", "numbersign"};

bool is_separator_before(const std::string& index) {
  const std::string c = tk::call({input_text, "get", index + "-1c", index});
  for (const char* sep : separator_chars)
    if (c == sep) return true;
  return false;
}

bool is_separator_key(const KeyEvent& e) {
  for (const char* c : separator_chars)
    if (e.chars == c) return true;
  for (const char* k : separator_keysyms)
    if (e.keysym == k) return true;
  return false;
}

// began_line: the key went down on this line while it was still empty. A fast typist presses the
// second letter of a card before letting go of the first, so that release finds the card two
// characters long; its press started the card all the same.
void stamp_created(const KeyEvent& e, const std::string& card, const std::string& tag,
                   bool began_line) {
  if (!char_typed(e)) return;
  if (text::length(card) == 1 || (began_line && !card.empty())) {
    tk::call({input_text, "tag", "add", tag, "insert linestart", "insert lineend"});
    join_automatic_group(tag, tk::call({input_text, "index", "insert"}));
  } else if (has_tag("insert linestart", tag)) {
    // The whole line, not only the key's character: the letters a completion put in came with
    // no key of their own, and a card created today is created whole.
    tk::call({input_text, "tag", "add", tag, "insert linestart", "insert lineend"});
    lower_if_hidden(tag);
    join_automatic_group(tag, tk::call({input_text, "index", "insert"}));
  }
}

void stamp_modified(const KeyEvent& e, const std::string& tag) {
  if (!char_typed(e) && e.keysym != "BackSpace") return;
  if (has_tag("insert", tag)) return;
  // The release of a BackSpace that joined two lines marks nothing.
  if (prev_newline && e.keysym == "BackSpace") {
    prev_newline = false;
    return;
  }
  tk::call({input_text, "tag", "add", tag, "insert linestart", "insert lineend"});
  lower_if_hidden(tag);
  join_automatic_group(tag, tk::call({input_text, "index", "insert"}));
}

bool suggestion_pending() { return !tag_ranges("autocomplete").empty(); }

// Whether the Return just released cut a card in two in the pane's own view: the cursor stands
// at the start of a line that holds text, under a line that holds text.
bool return_split_a_card() {
  if (editing_group || editing_sorted) return false;
  if (tk::call({input_text, "compare", "insert", "==", "insert linestart"}) != "1") return false;
  if (tk::call({input_text, "compare", "insert linestart", "==", "1.0"}) == "1") return false;
  return !tk::call({input_text, "get", "insert", "insert lineend"}).empty() &&
         !tk::call({input_text, "get", "insert -1l linestart", "insert -1l lineend"}).empty();
}

// The presses of the keys now held down, by key code. A release forgets its press, so a press
// whose release went to another window is at most taken for the next release of that key here.
std::map<std::string, KeyEvent> held_keys;
// The start of the empty edit-pane line that each key now held down was pressed on, by key code.
std::map<std::string, std::string> lines_begun;

bool cursor_line_empty() {
  return tk::call({input_text, "compare", "insert linestart", "==", "insert lineend"}) == "1";
}

// Where each key now held down in the edit pane was pressed: a mark that stays before the
// character the press typed, whatever is typed after it before the key comes up.
std::string press_mark(const std::string& keycode) { return "keypress" + keycode; }

void unset_press_mark(const std::string& keycode) {
  if (!input_text.empty()) tk::try_call({input_text, "mark", "unset", press_mark(keycode)});
}

// Whether two widgets lie in one window; a widget destroyed since lies in none.
bool same_window(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const opt_str top_a = tk::try_call({"winfo", "toplevel", a});
  const opt_str top_b = tk::try_call({"winfo", "toplevel", b});
  return top_a && top_b && *top_a == *top_b;
}

// What the press of a key released in the edit pane did there: where it typed (before the
// character it put in), and the start of the line it went down on when that line was empty.
struct PressPlace {
  std::optional<std::string> at;
  std::optional<std::string> began_line;
};

// The press of this release, forgotten as as_pressed forgets it.
PressPlace take_press_place(const KeyEvent& release) {
  PressPlace out;
  if (release.keycode.empty()) return out;
  if (const auto it = lines_begun.find(release.keycode); it != lines_begun.end()) {
    out.began_line = it->second;
    lines_begun.erase(it);
  }
  const std::string mark = press_mark(release.keycode);
  // Looked up by its name alone: the pane holds two marks for every error mark, and the list of
  // them all, read at each release, cost more than the rest of the release after Validate Index
  // had marked thousands of cards. A key pressed in another window set no mark here.
  out.at = tk::try_call({input_text, "index", mark});
  if (out.at) tk::call({input_text, "mark", "unset", mark});
  return out;
}

std::string line_start(const std::string& index) {
  return tk::call({input_text, "index", index + " linestart"});
}

// A key still down when Return (or a cursor key) was pressed comes up with the cursor on another
// line than the one it typed on: that line is the one it changed. Stamped as the release stamps
// the cursor's line, so that a card changed by a last letter rolled into Return is marked.
void stamp_line_left_behind(const KeyEvent& e, const PressPlace& press, const std::string& day) {
  if (!press.at || !char_typed(e)) return;
  const std::string& at = *press.at;
  const std::string start = line_start(at);
  if (start == line_start("insert")) return;
  const std::string typed = tk::call({input_text, "get", at, at + " +1c"});
  if (typed.empty() || typed == "\n") return;
  const std::string created = "created" + day, modified = "modified" + day;
  if (press.began_line == start) {
    tk::call({input_text, "tag", "add", created, start, at + " lineend"});
    join_automatic_group(created, at);
  } else if (has_tag(start, created)) {
    tk::call({input_text, "tag", "add", created, start, at + " lineend"});
    lower_if_hidden(created);
    join_automatic_group(created, at);
  }
  if (has_tag(at, modified)) return;
  tk::call({input_text, "tag", "add", modified, start, at + " lineend"});
  lower_if_hidden(modified);
  join_automatic_group(modified, at);
}

// The cards a key typed into keep their groups and today's marks whole.
void keep_typed_lines_whole(const KeyEvent& e, const PressPlace& press) {
  if (!char_typed(e)) return;
  const int line = index2line("insert");
  keep_line_marks_whole(line, press.at ? index2line(*press.at) : line);
}

// Key presses are told apart by their number: the commands that one press runs, one after another
// along the widget's binding tags, share it.
unsigned long presses = 0;
std::string pressed_widget;
std::optional<unsigned long> cursor_kept_in;

}  // namespace

void remember_key_press(const KeyEvent& press) {
  ++presses;
  pressed_widget = press.widget;
  if (press.keycode.empty()) return;
  held_keys[press.keycode] = press;
  if (input_text.empty() || press.widget != input_text) {
    lines_begun.erase(press.keycode);
    // A press of this key in the pane that came up in another window is over.
    unset_press_mark(press.keycode);
    return;
  }
  if (cursor_line_empty())
    lines_begun[press.keycode] = tk::call({input_text, "index", "insert linestart"});
  else
    lines_begun.erase(press.keycode);
  const std::string mark = press_mark(press.keycode);
  tk::call({input_text, "mark", "set", mark, "insert"});
  tk::call({input_text, "mark", "gravity", mark, "left"});
}

void keep_cursor_for_this_press() { cursor_kept_in = presses; }

namespace editpane_detail {

bool cursor_kept_for_this_press(const std::optional<std::string>& e) {
  return e && *e == pressed_widget && cursor_kept_in == presses;
}

}  // namespace editpane_detail

KeyEvent as_pressed(const KeyEvent& release) {
  const auto it = held_keys.find(release.keycode);
  if (release.keycode.empty() || it == held_keys.end()) return release;
  const KeyEvent& press = it->second;
  KeyEvent out = {release.widget, press.keysym, release.chars, press.state, release.keycode};
  held_keys.erase(it);
  return out;
}

bool press_seen(const KeyEvent& release) {
  if (release.keycode.empty()) return true;
  const auto it = held_keys.find(release.keycode);
  if (it == held_keys.end()) return false;
  if (same_window(it->second.widget, release.widget)) return true;
  // Pressed in one window and let go in another: the last letter typed in the card dialog comes
  // up in the pane when Escape has closed the dialog meanwhile, and Ctrl+K comes up in the
  // dialog it opened. The key typed nothing where it came up, and its press is over.
  held_keys.erase(it);
  lines_begun.erase(release.keycode);
  unset_press_mark(release.keycode);
  return false;
}

namespace {

constexpr const char* locked_chord_tag = "IndexLockedChord";

}  // namespace

void remember_key_presses(const std::string& widget) {
  std::vector<std::string> tags = tk::split_list(tk::call({"bindtags", widget}));
  if (std::find(tags.begin(), tags.end(), key_press_tag) != tags.end()) return;
  // A locked chord is remembered as the chord it is relayed as, not twice.
  const bool relayed = !tags.empty() && tags.front() == locked_chord_tag;
  tags.insert(tags.begin() + (relayed ? 1 : 0), key_press_tag);
  tk::call({"bindtags", widget, tk::make_list(tags)});
}

namespace {

bool relay_locked_chord(const std::string& widget, const std::string& keysym,
                        const std::string& state) {
  long long bits = 0;
  try {
    bits = std::stoll(state);
  } catch (const std::exception&) {
    return false;
  }
  const auto meant = keynames::without_caps_lock({keysym, bits});
  if (!meant || tk::call({"winfo", "exists", widget}) != "1") return false;
  // Handled at once, through every tag of the widget, before the locked press is ended here.
  tk::call({"event", "generate", widget, "<KeyPress>", "-keysym", meant->keysym, "-state",
            std::to_string(meant->state)});
  return true;
}

void lead_with_locked_chord_relay(const std::string& widget) {
  if (widget.empty() || tk::call({"winfo", "exists", widget}) != "1") return;
  std::vector<std::string> tags = tk::split_list(tk::call({"bindtags", widget}));
  if (!tags.empty() && tags.front() == locked_chord_tag) return;
  tags.erase(std::remove(tags.begin(), tags.end(), locked_chord_tag), tags.end());
  tags.insert(tags.begin(), locked_chord_tag);
  tk::call({"bindtags", widget, tk::make_list(tags)});
}

}  // namespace

void relay_locked_chords_everywhere() {
  tk::command("::corvane::relay_locked_chord", [](const tk::Args& a) {
    return std::string(a.size() >= 4 && relay_locked_chord(a[1], a[2], a[3]) ? "1" : "0");
  });
  tk::command("::corvane::lead_with_locked_chord_relay", [](const tk::Args& a) {
    if (a.size() >= 2) lead_with_locked_chord_relay(a[1]);
    return std::string();
  });
  tk::call({"bind", locked_chord_tag, "<Lock-KeyPress>",
            "if {[::corvane::relay_locked_chord %W %K %s]} break"});
  // Keys go to the widget with the focus, and every widget gets a FocusIn before its first key:
  // the windows made later (dialogs, the scratchpad, the help) are covered without each of them
  // having to ask. The widget's tags are taken before the event runs, so the change holds from
  // its next event on.
  const std::string lead = "::corvane::lead_with_locked_chord_relay %W";
  const std::string focus_in = tk::call({"bind", "all", "<FocusIn>"});
  if (focus_in.find(lead) == std::string::npos)
    tk::call({"bind", "all", "<FocusIn>", "+" + lead});
  lead_with_locked_chord_relay(tk::call({"focus"}));
}

void handle_keyrelease(const KeyEvent& release) {
  // The release of a key pressed elsewhere (the P of a menu's Paste reached from the keyboard)
  // typed nothing here.
  if (!press_seen(release)) return;
  const PressPlace press = take_press_place(release);
  const KeyEvent e = as_pressed(release);
  offer_at_cursor();
  const std::string day = today_stamp();
  const std::string card = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  stamp_created(e, card, "created" + day, press.began_line == line_start("insert"));
  stamp_modified(e, "modified" + day);
  stamp_line_left_behind(e, press, day);
  if (e.keysym == "Return") unmark_line_break("insert -1c");
  keep_typed_lines_whole(e, press);

  if (is_separator_key(e)) {
    // Fast typing puts the next character in before this key comes up: the separator this key
    // typed is coloured, not the character now before the cursor.
    if (press.at && is_separator_before(*press.at + " +1c"))
      color_char_before(*press.at + " +1c");
    else
      color_char();
    make_dirty(std::nullopt, true, false, true);
    return;
  }
  if (e.keysym != "Shift_L" && e.keysym != "Shift_R") {
    // A character typed before a coloured separator takes its colour; the separator before the
    // cursor, when it stands between two (a cursor key or Undo put it there), keeps its own.
    const std::string ins = tk::call({input_text, "index", "insert"});
    if (has_tag(ins, "syntax") && !is_separator_before(ins))
      tk::call({input_text, "tag", "remove", "syntax", ins + "-1c", ins});
  }
  // The press of Escape has just offered the next candidate; its release must not bring the
  // first one back.
  if (use_autocomplete && e.keysym != "Escape") autocomplete(e);
  const bool edits = char_typed(e) || e.keysym == "BackSpace" || e.keysym == "Delete";
  const bool pending = suggestion_pending();
  // Return and Tab change the pane through their own bindings without typing a character: a card
  // split, or completed and given its next level, marks the title and turns Save on at once, so
  // that Save never passes over it. The preview is theirs to follow or not. A key that changed
  // the card and left a completion on offer is marked the same way: the typing check and the
  // preview wait until the completion is taken or dropped, but Save must not.
  if (e.keysym == "Return" || e.keysym == "Tab" || (pending && edits))
    make_dirty(std::nullopt, false, false, false, false);
  // Neither half of a card cut in two need be a card the preview can follow, and the entry of
  // the whole card would stay in it until some later key: the preview is built again at once.
  if (e.keysym == "Return" && return_split_a_card()) {
    // The check on Return saw the line before the cut: its mark, over both parts now, says what
    // was wrong with the two cards as one.
    if (check_typing && editpane_services.validate_split_card)
      editpane_services.validate_split_card();
    if (type_preview) do_preview(std::nullopt, true, suppress_preview);
  }
  if (pending || !edits) return;
  if (check_typing && editpane_services.validate_typing) editpane_services.validate_typing();
  make_dirty(std::nullopt, true, false, true);
}

void handle_keyrelease_entry(const KeyEvent& release) {
  if (!press_seen(release)) return;
  const KeyEvent e = as_pressed(release);
  if (e.keysym != "Escape") entry_autocomplete(e);
}

std::string handle_esc(const KeyEvent& e) {
  if (!use_autocomplete || !offer_at_cursor()) return "";
  next_match(e);
  return "break";
}

std::string handle_esc_entry(const KeyEvent& e) {
  // Only an offered completion takes Escape; otherwise it is the dialog's, and closes it.
  if (!use_autocomplete || !entry_offer_pending(e.widget)) return "";
  next_match_entry(e);
  return "break";
}

void handle_return(const opt_str&) {
  // The toolkit's Return types over the selection: the offer leaves first, as for a character.
  drop_offer_typed_over();
  if (editing_group || editing_sorted) {
    tk::call({input_text, "see", "end"});
    tk::call({input_text, "mark", "set", "insert", "end"});
    make_dirty(std::nullopt, false, true);
    return;
  }
  if (check_typing && editpane_services.validate_card) editpane_services.validate_card(false);
  if (!type_preview) do_preview(std::nullopt, true, suppress_preview);
}

// The text widget's own End handling runs after this: a long card that wraps ends where the
// display line ends, as everywhere else in the toolkit.
void goto_lineend(const opt_str&) {}

namespace {

// A key that types a character not its own types it as that character's key would: over the
// offer or the selection the cursor stands in, which it replaces in one undo step, and not at all
// where that would join two cards of the sorted or group view. Whether it went in.
bool type_as_typed(const char* character) {
  if (!clear_way_for_typing()) return false;
  tk::call({"tk::TextInsert", input_text, character});
  return true;
}

}  // namespace

void next_level(const opt_str&) {
  if (type_as_typed(">")) color_char();
}

std::string enter_pages(const opt_str&) {
  if (type_as_typed("#")) color_char();
  return "break";
}

void type_semicolon(const opt_str&) { type_as_typed(";"); }

std::string handle_tab(const KeyEvent&) {
  const bool offered = offer_at_cursor();
  const auto ranges = tag_ranges("autocomplete");
  if (use_autocomplete && offered) {
    keep_offer(false);
    tk::call({input_text, "mark", "set", "insert", ranges[1]});
    tk::call({input_text, "tag", "remove", "sel", "1.0", "end"});
    tk::call({input_text, "tag", "remove", "autocomplete", "1.0", "end"});
  } else {
    next_level();
  }
  return "break";
}

namespace editpane_detail {

bool selection_breaks_lines_in_view() {
  if (!editing_group && !editing_sorted) return false;
  return !tag_ranges("sel").empty() &&
         tk::call({input_text, "get", "sel.first", "sel.last"}).find('\n') != std::string::npos;
}

bool typing_joins_cards_in_view() {
  // The toolkit replaces the selection only when the cursor stands in it.
  return selection_breaks_lines_in_view() &&
         tk::call({input_text, "compare", "sel.first", "<=", "insert"}) == "1" &&
         tk::call({input_text, "compare", "sel.last", ">=", "insert"}) == "1";
}

bool clear_way_for_typing() {
  // An offer is never a selection over a line break, so the two cases do not meet.
  drop_offer_typed_over();
  if (!typing_joins_cards_in_view()) return true;
  my_beep();
  return false;
}

}  // namespace editpane_detail

namespace {

// The sorted and group views are edited line by line, each line one card that goes back to its
// own place when the view ends: a deletion that takes a line break would join two cards and
// send the rest to other places.
bool deletes_line_break_in_view(bool forward) {
  if (!editing_group && !editing_sorted) return false;
  if (!tag_ranges("sel").empty()) return selection_breaks_lines_in_view();
  return forward && tk::call({input_text, "get", "insert", "insert+1c"}) == "\n";
}

}  // namespace

std::string handle_delete(const KeyEvent& e) {
  if (e.keysym != "Delete") return "";
  // The toolkit would delete the selected offer, and nothing else.
  if (drop_offer_typed_over()) return "break";
  if (!deletes_line_break_in_view(true)) return "";
  my_beep();
  return "break";
}

std::string handle_backspace(const KeyEvent& e) {
  if (e.keysym != "BackSpace") return "";
  if (deletes_line_break_in_view(false)) {
    my_beep();
    return "break";
  }
  const std::string before = tk::call({input_text, "get", "insert-1c", "insert"});
  if (before == "\n") {
    prev_newline = true;
    // Two cards are never joined while a group or the sorted view is edited line by line.
    if (editing_group || editing_sorted) {
      my_beep();
      return "break";
    }
    do_preview(std::nullopt, true, suppress_preview);
  } else {
    prev_newline = false;
  }
  if (use_autocomplete && offer_at_cursor()) {
    drop_offer();
    tk::call({input_text, "delete", "insert-1c", "insert"});
    return "break";
  }
  return "";
}

void handle_mouse(const opt_str&) {
  keep_offer(false);
  tk::call({input_text, "tag", "remove", "curcard", "1.0", "end"});
  tk::call({input_text, "tag", "remove", "autocomplete", "1.0", "end"});
}

// Tab and BackSpace act on an offered completion only while it is still what the field selects:
// the toolkit selects all of a field that Tab reaches, and the user selects text, and there Tab
// moves on and BackSpace takes the selection, as in any field.
std::string handle_tab_entry(const KeyEvent& e) {
  const std::string& w = e.widget;
  if (!use_autocomplete || w.empty() || !entry_offer_pending(w)) return "";
  const long cursor = std::stol(tk::call({w, "index", "insert"}));
  const long length = entry_selection_length(w);
  tk::call({w, "selection", "clear"});
  tk::call({w, "icursor", std::to_string(cursor + length)});
  return "break";
}

std::string handle_backspace_entry(const KeyEvent& e) {
  const std::string& w = e.widget;
  if (w.empty() || e.keysym != "BackSpace") return "";
  if (!use_autocomplete || !entry_offer_pending(w)) return "";
  const long cursor = std::stol(tk::call({w, "index", "insert"}));
  const long length = entry_selection_length(w);
  tk::call({w, "delete", std::to_string(cursor), std::to_string(cursor + length)});
  if (cursor > 0) tk::call({w, "delete", std::to_string(cursor - 1), std::to_string(cursor)});
  tk::call({"focus", w});
  return "break";
}

}  // namespace corvane
