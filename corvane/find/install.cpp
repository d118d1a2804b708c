// The find and replace commands as Tcl commands, for the menus, the toolbar, the keys and the
// window's own controls. The words after a command's name are its parameters in order.
#include <string>

#include "corvane/find/find.h"
#include "corvane/find/internal.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Index 0 holds the command's own name, so parameters count from 1. The fallback stands in only
// for a word left out: one passed as empty stays empty.
std::string word(const tk::Args& a, std::size_t i, const std::string& fallback = "") {
  return a.size() > i ? a[i] : fallback;
}

// Tcl's false words and the empty word are false; any other word is true (a group id too).
bool flag(const tk::Args& a, std::size_t i, bool fallback = false) {
  // The fallback covers a missing word only; an empty one is false even where the fallback is
  // true.
  if (a.size() <= i) return fallback;
  const std::string w = text::lower(a[i]);
  return !(w.empty() || w == "0" || w == "false" || w == "no" || w == "off");
}

int case_word(const tk::Args& a, std::size_t i) { return flag(a, i) ? 1 : 0; }

// Tcl has no null, so an empty word and a missing one both mean that no window was given.
opt_str dlog_word(const tk::Args& a, std::size_t i) {
  if (a.size() <= i || a[i].empty()) return std::nullopt;
  return a[i];
}

std::string result(bool b) { return b ? "1" : "0"; }

}  // namespace

void install_find() {
  // The namespace has to exist before commands are created in it; evaluating an empty body leaves
  // an existing one unchanged.
  tk::eval("namespace eval ::corvane {}");
  tk::command("::corvane::find_dialog", [](const tk::Args& a) {
    find_dialog(dlog_word(a, 1));
    return std::string();
  });
  tk::command("::corvane::close_find", [](const tk::Args& a) {
    close_find(word(a, 1), word(a, 2));
    return std::string();
  });
  tk::command("::corvane::find_window_action", [](const tk::Args& a) {
    find_window_action(word(a, 1));
    return std::string();
  });
  tk::command("::corvane::do_find", [](const tk::Args& a) {
    // Leaving out word 5 searches the edit pane, but passing it empty reaches the preview, since
    // do_find compares the pane with "input".
    do_find(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4), word(a, 5, "input"),
            dlog_word(a, 6), flag(a, 7));
    return std::string();
  });
  tk::command("::corvane::do_find_input", [](const tk::Args& a) {
    // The bell is on unless word 8 turns it off: seven parameters leave it on, an empty eighth
    // silences it.
    return result(do_find_input(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4),
                                dlog_word(a, 5), flag(a, 6), flag(a, 7), flag(a, 8, true)));
  });
  tk::command("::corvane::do_find_all", [](const tk::Args& a) {
    do_find_all(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4), word(a, 5, "input"),
                dlog_word(a, 6), flag(a, 7));
    return std::string();
  });
  tk::command("::corvane::do_find_all_input", [](const tk::Args& a) {
    // Here the group flag comes before the window, unlike in do_find_all. An empty word 7 lets the
    // group id be derived from the find text.
    return result(do_find_all_input(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4),
                                    flag(a, 5), dlog_word(a, 6), word(a, 7)));
  });
  tk::command("::corvane::do_replace", [](const tk::Args& a) {
    const ReplaceOutcome r = do_replace(word(a, 1), word(a, 2), flag(a, 3), flag(a, 4), dlog_word(a, 5));
    // Three answers: "1" for a replacement made, "0" for a rejected pattern or refused line break,
    // and "" when nothing was tagged. The empty one is no Tcl boolean, so a script must compare
    // strings.
    return std::string(r == ReplaceOutcome::replaced                                 ? "1"
                       : r == ReplaceOutcome::regex_error || r == ReplaceOutcome::refused ? "0"
                                                                                          : "");
  });
  tk::command("::corvane::do_replace_next", [](const tk::Args& a) {
    do_replace_next(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4), word(a, 5),
                    dlog_word(a, 6));
    return std::string();
  });
  tk::command("::corvane::do_replace_all", [](const tk::Args& a) {
    do_replace_all(word(a, 1), case_word(a, 2), flag(a, 3), flag(a, 4), word(a, 5),
                   dlog_word(a, 6), flag(a, 7));
    return std::string();
  });
  tk::command("::corvane::delete_ignored_blank", [](const tk::Args& a) {
    delete_ignored_blank(dlog_word(a, 1));
    return std::string();
  });
  tk::command("::corvane::toggle_widgets", [](const tk::Args& a) {
    // Word 1 is one Tcl list of widget paths, not a path per word.
    toggle_widgets(tk::split_list(word(a, 1)), word(a, 2, "normal"));
    return std::string();
  });
  tk::command("::corvane::do_entry_changed", [](const tk::Args& a) {
    // The answer must be a Tcl boolean, as an entry's validation command requires; only word 3
    // affects what is done.
    return result(do_entry_changed(word(a, 1), word(a, 2), word(a, 3), word(a, 4), word(a, 5),
                                   word(a, 6), word(a, 7), word(a, 8)));
  });
  tk::command("::corvane::do_backward_changed", [](const tk::Args& a) {
    do_backward_changed(flag(a, 1));
    return std::string();
  });
}

}  // namespace corvane
