// Every key of the key tables, pressed in the running window with a known card under the cursor:
// the key runs its one command, no other command runs, and the edit pane changes only as that
// command changes it. The Windows and macOS tables run the same way, with `platform` set before
// the program starts.
//
// The watch: execution traces on every program command that a binding of the focused widget's
// tags names record each one that the key's events start (not the calls those make), with the
// edit pane's state as the command began and as it ended. Before the first command begins nothing
// may have changed the pane (a class binding that ran ahead), and after the last has ended
// nothing may change it (a class binding that ran behind), unless the row says the toolkit's own
// handling of the key belongs to it (Return types the line break).
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"
#include "tests/journeys/journey.h"

namespace {

using journey::Journey;

const char* const watch_script = R"tcl(
namespace eval ::keys {
  variable depth 0
  variable ran {}
  variable pane {}
  proc state {} {
    variable pane
    set tags {}
    foreach tag [lsort [$pane tag names]] {
      if {$tag eq "sel"} continue
      set r [$pane tag ranges $tag]
      if {[llength $r]} {lappend tags $tag $r}
    }
    list [$pane get 1.0 end-1c] [$pane index insert] [$pane tag ranges sel] $tags
  }
  proc enter {cmd op} {
    variable depth
    variable ran
    if {$depth == 0} {lappend ran [list [namespace tail [lindex $cmd 0]] [state]]}
    incr depth
  }
  proc leave {cmd code result op} {
    variable depth
    variable ran
    incr depth -1
    if {$depth == 0 && [llength $ran]} {
      set last [lindex $ran end]
      lset ran end [list {*}$last [state]]
    }
  }
  # Every program command a binding of these tags names.
  proc bound {tags} {
    set names {}
    foreach tag $tags {
      foreach seq [bind $tag] {
        foreach word [regexp -all -inline {::corvane::[A-Za-z0-9_]+} [bind $tag $seq]] {
          # claimed_key is the class's own test of a key, remember_key_press keeps the press
          # for its release, and relay_locked_chord hands a chord typed under Caps Lock on as
          # the chord itself: no commands.
          if {$word in {::corvane::claimed_key ::corvane::remember_key_press
                        ::corvane::relay_locked_chord}} continue
          if {[info commands $word] ne ""} {dict set names $word 1}
        }
      }
    }
    return [dict keys $names]
  }
  variable watched {}
  proc watch {p tags} {
    variable pane
    variable watched
    set pane $p
    foreach name [bound $tags] {
      if {$name in $watched} continue
      lappend watched $name
      trace add execution $name enter ::keys::enter
      trace add execution $name leave ::keys::leave
    }
  }
}
)tcl";

// What the toolkit's own handling of the key does beside the command, as the user expects it.
enum class Toolkit {
  nothing,  // the command alone acts
  before,   // the text's own key runs first (Home and the page keys move the cursor)
  after,    // the text's own key runs after (Return types the line break, BackSpace deletes)
};

struct Row {
  std::string chord;                  // modifiers, then the keysym
  std::vector<std::string> commands;  // the commands the key runs, in order; none for a
                                      // swallowed key
  Toolkit toolkit = Toolkit::nothing;
};

// The release of a key that types (or deletes) is the typing aids' to answer: it stamps the line
// modified and checks the card. A chord's release never does.
bool release_may_mark(const Row& r) {
  static const std::set<std::string> typing = {"BackSpace", "Delete", "semicolon", "braceleft",
                                               "braceright", "asciicircum"};
  return typing.contains(r.chord);
}

// The keys the main window has only while the document allows them: the row expects the command
// the main window binds to the key at that moment, or none.
bool document_key(const Row& r) {
  static const std::set<std::string> keys = {"Control-s", "Control-p", "Control-Shift-P",
                                             "Command-s", "Command-p", "Command-Shift-P"};
  return keys.contains(r.chord);
}

const std::vector<Row>& linux_rows() {
  static const std::vector<Row> rows = {
      // The document keys the main window gets once the index has text.
      {"Control-s", {"save"}},
      {"Control-p", {"do_preview"}},
      {"Control-Shift-P", {"do_preview"}},
      {"Control-x", {"cut_text"}},
      {"Control-v", {"paste_text"}},
      {"Control-z", {"undo"}},
      {"Control-y", {"redo"}},
      {"Control-Shift-Z", {"redo"}},
      {"Control-f", {"find_dialog"}},
      {"Control-o", {"open_file"}},
      {"Control-Shift-O", {"open_backups"}},
      {"Control-Shift-S", {"save_as"}},
      {"Control-r", {"export"}},
      {"Control-k", {"new_card"}},
      {"Control-e", {"edit_card"}},
      {"Control-Shift-E", {"edit_from_preview"}},
      {"Control-l", {"do_validate"}},
      {"Control-Shift-L", {"validate_card"}},
      {"F3", {"next_error"}},
      {"F4", {"prev_error"}},
      {"Control-q", {"toggle_comment"}},
      {"Control-2", {"duplicate_card"}},
      {"Control-1", {"flip"}},
      {"Control-Shift-J", {"flip_parens"}},
      {"Control-Shift-K", {"flip_names_parens"}},
      {"F1", {"show_help"}},
      {"F2", {"check_spelling"}},
      {"Control-3", {"double_post"}},
      {"Control-4", {"delete_ignored_blank"}},
      {"F8", {"get_undifferentiated"}},
      {"F7", {"do_add_highlights_popup"}},
      {"Shift-F7", {"delete_highlight"}},
      {"Control-F1", {"invert_clipboard"}},
      {"Control-F2", {"invert_initialize"}},
      {"Control-F3", {"invert_initialize2"}},
      {"Control-F4", {"split_on_commas"}},
      {"Control-F5", {"split_on_commas_invert"}},
      {"Control-F6", {"pluralize"}},
      {"Control-F7", {"paste_rtl_name"}},
      {"Control-F8", {"paste_rtl"}},
      {"Control-F9", {"split_on_commas_ask_page"}},
      {"Control-F10", {"split_on_commas_invert_ask_page"}},
      // The edit pane's quote command, then every widget's show_hide_created.
      {"Control-Shift-Q", {"do_double_quote", "show_hide_created"}},
      {"Control-Shift-U", {"do_single_quote"}},
      {"Control-Shift-I", {"do_italicize"}},
      {"Control-Shift-B", {"do_embolden"}},
      {"Control-Shift-A", {"select_card"}},
      {"Control-Shift-D", {"delete_card"}},
      {"Control-5", {"collapse_one"}},
      {"Control-6", {"collapse_all"}},
      {"Control-Shift-V", {"smart_paste"}},
      {"semicolon", {"enter_pages"}},
      {"braceleft", {"handle_sortchars"}},
      {"braceright", {"handle_sortchars"}},
      {"asciicircum", {"handle_sortchars"}},
      {"Tab", {"handle_tab"}},
      {"Escape", {"handle_esc"}},
      {"Return", {"handle_return"}, Toolkit::after},
      {"BackSpace", {"handle_backspace"}, Toolkit::after},
      {"Delete", {"handle_delete"}, Toolkit::after},
      {"Shift-Insert", {"handle_paste"}},
      // The selection's paste, by the pane's rules; Ctrl+Insert stays the toolkit's copy.
      {"Insert", {"paste_selection_at_cursor"}},
      {"Control-Insert", {}},
      {"Control-d", {"add_to_dictionary"}},
      {"Control-a", {"select_all_input"}},
      {"End", {"goto_lineend", "do_end"}},
      {"Control-Left", {"jump_to_preview"}},
      {"Control-Right", {"jump_to_input"}},
      {"Home", {"do_home"}, Toolkit::before},
      {"Prior", {"do_page_up"}, Toolkit::before},
      {"Next", {"do_page_down"}, Toolkit::before},
      {"Control-7", {"duplicate_number"}},
      {"Control-slash", {}},
      {"Control-backslash", {}},
      {"Control-8", {"join"}},
      {"Control-9", {"duplicate_flip"}},
      {"Alt-x", {"enter_unicode"}},
      {"Control-Shift-R", {"show_hide_modified"}},
      {"Control-b", {"do_emph"}},
      {"Control-i", {"do_emph"}},
      {"Control-g", {"do_emph"}},
      {"Control-h", {"do_emph"}},
      {"Control-m", {"do_emph"}},
      {"Control-0", {"scan_for_dict"}},
      // Edit Group without groups: the key is taken and does nothing.
      {"Control-t", {}},
      // Last: a new index leaves the document keys unbound.
      {"Control-w", {"new_file"}},
  };
  return rows;
}

// The Windows table: the rows that differ from Linux replaced.
std::vector<Row> win32_rows() {
  std::vector<Row> rows;
  for (const Row& r : linux_rows()) {
    static const std::set<std::string> linux_only = {"Control-Shift-J", "Control-Shift-K",
                                                     "Control-Shift-Q", "Control-Shift-U",
                                                     "Control-a", "Control-w",
                                                     "Control-Shift-Z"};
    if (!linux_only.contains(r.chord)) rows.push_back(r);
  }
  const std::vector<Row> own = {
      {"Control-Shift-exclam", {"flip_parens"}},
      {"Control-Shift-at", {"flip_names_parens"}},
      {"Control-Shift-quotedbl", {"do_double_quote"}},
      {"Control-apostrophe", {"do_single_quote"}},
      {"Control-Shift-Q", {"show_hide_created"}},
      {"Control-Shift-U", {}},
      // The toolkit's Redo key under X only.
      {"Control-Shift-Z", {}},
      {"Control-Alt-v", {"paste_formatted"}},
      {"Control-Alt-V", {"paste_formatted"}},
      {"Control-semicolon", {"type_semicolon"}},
      {"Control-a", {"select_all_preview"}},
      {"Control-w", {"new_file"}},
  };
  rows.insert(rows.end(), own.begin(), own.end());
  return rows;
}

const std::vector<Row>& darwin_rows() {
  static const std::vector<Row> rows = {
      {"Command-s", {"save"}},
      {"Command-p", {"do_preview"}},
      {"Command-Shift-P", {"do_preview"}},
      {"Command-x", {"cut_text"}},
      {"Command-v", {"paste_text"}},
      {"Command-y", {"redo"}},
      {"Command-f", {"find_dialog"}},
      {"Command-o", {"open_file"}},
      {"Command-Shift-O", {"open_backups"}},
      {"Command-Shift-S", {"save_as"}},
      {"Command-r", {"export"}},
      {"Command-k", {"new_card"}},
      {"Command-e", {"edit_card"}},
      {"Command-Shift-E", {"edit_from_preview"}},
      {"Command-l", {"do_validate"}},
      {"Command-Shift-L", {"validate_card"}},
      {"F3", {"next_error"}},
      {"F4", {"prev_error"}},
      {"Command-q", {"toggle_comment"}},
      {"Command-2", {"duplicate_card"}},
      {"Command-1", {"flip"}},
      {"Command-Shift-exclam", {"flip_parens"}},
      {"Command-Shift-at", {"flip_names_parens"}},
      {"F1", {"show_help"}},
      {"F2", {"check_spelling"}},
      {"Command-3", {"double_post"}},
      {"Command-4", {"delete_ignored_blank"}},
      {"F8", {"get_undifferentiated"}},
      {"Shift-F7", {"delete_highlight"}},
      {"Command-F1", {"invert_clipboard"}},
      {"Command-F2", {"invert_initialize"}},
      {"Command-F3", {"invert_initialize2"}},
      {"Command-F4", {"split_on_commas"}},
      {"Command-F5", {"split_on_commas_invert"}},
      {"Command-F6", {"pluralize"}},
      {"Command-F7", {"split_on_commas_invert_ask_page"}},
      {"Command-F8", {"paste_rtl_name"}},
      {"Command-F9", {"paste_rtl"}},
      {"Command-Shift-quotedbl", {"do_double_quote"}},
      {"Command-apostrophe", {"do_single_quote"}},
      {"Command-Shift-I", {"do_italicize"}},
      {"Command-Shift-B", {"do_embolden"}},
      {"Command-Shift-A", {"select_card"}},
      {"Command-Shift-X", {"delete_card"}},
      {"Command-5", {"collapse_one"}},
      {"Command-6", {"collapse_all"}},
      {"Command-Shift-V", {"smart_paste"}},
      {"semicolon", {"enter_pages"}},
      {"braceleft", {"handle_sortchars"}},
      {"braceright", {"handle_sortchars"}},
      {"asciicircum", {"handle_sortchars"}},
      {"Command-semicolon", {"type_semicolon"}},
      {"Tab", {"handle_tab"}},
      {"Escape", {"handle_esc"}},
      {"Return", {"handle_return"}, Toolkit::after},
      {"BackSpace", {"handle_backspace"}, Toolkit::after},
      {"Delete", {"handle_delete"}, Toolkit::after},
      {"Shift-Insert", {"handle_paste"}},
      {"Insert", {"paste_selection_at_cursor"}},
      {"Command-d", {"add_to_dictionary"}},
      {"Command-a", {"select_all_preview"}},
      {"End", {"goto_lineend", "do_end"}},
      {"Command-Left", {"jump_to_preview"}},
      {"Command-Right", {"jump_to_input"}},
      {"Home", {"do_home"}, Toolkit::before},
      {"Prior", {"do_page_up"}, Toolkit::before},
      {"Next", {"do_page_down"}, Toolkit::before},
      {"Command-7", {"duplicate_number"}},
      {"Command-8", {"join"}},
      {"Option-x", {"enter_unicode"}},
      {"Command-Shift-Q", {"show_hide_created"}},
      {"Command-Shift-R", {"show_hide_modified"}},
      {"Command-b", {"do_emph"}},
      {"Command-i", {"do_emph"}},
      {"Command-g", {"do_emph"}},
      {"Command-u", {"do_emph"}},
      {"Command-m", {"do_emph"}},
      {"Command-w", {"new_file"}},
  };
  return rows;
}

// The cards of every row; the cursor stands at the end of the first.
const std::string cards = "fish>salmon#12\napple>green#3, 5\nplum#9";

struct Ran {
  std::string name;
  std::string entered;  // the pane's state as the command began
  std::string left;     // and as it ended
};

class Keys : public Journey {
 protected:
  void start_on(const std::string& platform) {
    start_as(platform);
    tk::eval(watch_script);
    click_edit_pane();
    // Typed once, so the index has text and the main window its document keys.
    type(cards);
    settle(100);
    watch();
  }

  void watch() {
    const std::string preview = htmlview::text_path(corvane::html_frame);
    std::vector<std::string> tags;
    for (const std::string& w : {corvane::input_text, preview})
      for (const std::string& t : tk::split_list(tk::call({"bindtags", w}))) tags.push_back(t);
    for (const char* cls : {"Text", "Entry"}) tags.push_back(cls);
    tk::call({"::keys::watch", corvane::input_text, tk::make_list(tags)});
  }

  std::string state() const { return tk::call({"::keys::state"}); }

  std::vector<Ran> ran() const {
    std::vector<Ran> out;
    for (const std::string& item : tk::split_list(*tk::get_var("::keys::ran"))) {
      const std::vector<std::string> w = tk::split_list(item);
      out.push_back({w.at(0), w.size() > 1 ? w[1] : "", w.size() > 2 ? w[2] : ""});
    }
    return out;
  }

  static std::vector<std::string> names(const std::vector<Ran>& r) {
    std::vector<std::string> out;
    for (const Ran& x : r) out.push_back(x.name);
    return out;
  }

  std::set<std::string> toplevels() const {
    std::set<std::string> out;
    for (const std::string& w : tk::split_list(tk::call({"winfo", "children", "."})))
      if (tk::call({"winfo", "toplevel", w}) == w && tk::call({"winfo", "class", w}) != "Menu")
        out.insert(w);
    return out;
  }

  // The known cards, the cursor at the end of the first, the focus in the edit pane, and no
  // window left over from the row before.
  void known_card(const std::set<std::string>& windows) {
    for (const std::string& w : toplevels())
      if (!windows.contains(w)) tk::call({"destroy", w});
    focus_on(corvane::input_text);
    tk::call({corvane::input_text, "delete", "1.0", "end"});
    tk::call({corvane::input_text, "insert", "1.0", cards});
    tk::call({corvane::input_text, "tag", "remove", "sel", "1.0", "end"});
    tk::call({corvane::input_text, "mark", "set", "insert", "1.end"});
    tk::call({"clipboard", "clear"});
    tk::call({"clipboard", "append", "pear#4"});
    settle(30);
  }

  // One key event sent to the focused widget and handled at once, through all its tags.
  void send(const std::string& chord, bool press) {
    const std::size_t dash = chord.rfind('-');
    const std::string mods = dash == std::string::npos ? "" : chord.substr(0, dash);
    const std::string keysym = dash == std::string::npos ? chord : chord.substr(dash + 1);
    const std::string type = press ? "KeyPress" : "KeyRelease";
    std::string target = focus();
    if (target.empty()) target = corvane::input_text;
    tk::call({"event", "generate", target, "<" + (mods.empty() ? "" : mods + "-") + type + ">",
              "-keysym", keysym, "-when", "now"});
  }

  // A key as the X server reports it with Caps Lock on: the lock held, a letter given in
  // lower case (the toolkit then reports the capital, or with Shift the small letter).
  static std::string with_caps_lock(const std::string& chord) {
    const std::size_t dash = chord.rfind('-');
    const std::string mods = dash == std::string::npos ? "" : chord.substr(0, dash + 1);
    std::string keysym = dash == std::string::npos ? chord : chord.substr(dash + 1);
    if (keysym.size() == 1) keysym[0] = static_cast<char>(std::tolower(keysym[0]));
    return mods + "Lock-" + keysym;
  }

  void run_table(const std::vector<Row>& rows, bool caps_lock = false) {
    const std::set<std::string> windows = toplevels();
    for (const Row& row : rows) {
      const std::string sent = caps_lock ? with_caps_lock(row.chord) : row.chord;
      SCOPED_TRACE(corvane::platform + " " + sent);
      known_card(windows);
      // A window that a command waits on is closed as the user would close it.
      later([this, windows] {
        for (const std::string& w : toplevels())
          if (!windows.contains(w)) tk::call({"destroy", w});
      }, 200);
      const std::string before = state();
      tk::set_var("::keys::ran", "");
      send(sent, true);
      const std::vector<Ran> pressed = ran();
      const std::string after_press = state();
      tk::set_var("::keys::ran", "");
      send(sent, false);
      const std::vector<Ran> released = ran();
      const std::string after_release = state();

      std::vector<std::string> expected = row.commands;
      if (document_key(row)) {
        // The command the main window has for the key at this moment, if any.
        const std::vector<std::string> words =
            tk::split_list(tk::call({"bind", corvane::root, "<" + row.chord + ">"}));
        expected.clear();
        if (!words.empty()) expected.push_back(words[0].substr(words[0].rfind(':') + 1));
      }
      EXPECT_EQ(names(pressed), expected);
      if (!pressed.empty()) {
        if (row.toolkit != Toolkit::before)
          EXPECT_EQ(pressed.front().entered, before) << "the pane changed before the command ran";
        if (row.toolkit != Toolkit::after)
          EXPECT_EQ(after_press, pressed.back().left) << "the pane changed after the command";
      } else {
        EXPECT_EQ(after_press, before) << "a swallowed key changed the pane";
      }
      for (const Ran& r : released) EXPECT_EQ(r.name, "handle_keyrelease");
      if (!release_may_mark(row))
        EXPECT_EQ(after_release, after_press) << "the key's release changed the pane";
      settle(250);
    }
  }
};

TEST_F(Keys, EveryLinuxKeyRunsItsOneCommand) {
  start_on("linux");
  run_table(linux_rows());
}

// Caps Lock changes a letter's case under Control and Alt too: Ctrl+S came as Ctrl+Shift+S's
// capital and matched nothing, Ctrl+Shift+Q as Ctrl+Q and ignored the card.
TEST_F(Keys, EveryLinuxKeyRunsItsOneCommandWithCapsLockOn) {
  start_on("linux");
  run_table(linux_rows(), true);
}

TEST_F(Keys, EveryWindowsKeyRunsItsOneCommand) {
  start_on("win32");
  run_table(win32_rows());
}

TEST_F(Keys, EveryMacKeyRunsItsOneCommand) {
  start_on("darwin");
  run_table(darwin_rows());
}

// The menus from the keyboard: Alt+I opens Item, and the letter Flip Names in Parentheses
// underlines runs it and nothing above it (its N would be New Item's).
TEST_F(Journey, ItemMenuLetterReachesFlipNamesInParentheses) {
  start();
  click_edit_pane();
  type("Tull, Ada (Bram Oak)#7");
  press("Alt-i");
  settle(150);
  press("h");
  settle(250);
  EXPECT_NE(edit_text().find("Oak, Bram (Ada Tull)#7"), std::string::npos) << edit_text();
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(open(corvane::edit_dlog)) << "New Item opened";
}

}  // namespace
