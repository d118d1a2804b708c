// The help browser's Tcl commands, for the menus, the toolbar, the dialogs' Help buttons and F1,
// and the help window's own controls.
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Makes the help functions callable from Tcl scripts by turning a command's words into C++
// arguments. Word 0 is the command's own name, so arguments start at 1; word treats an absent or
// empty one as not given, and flag reads one as a yes or no. Run install_help before any script
// uses these commands.
std::optional<std::string> word(const tk::Args& a, std::size_t i) {
  if (a.size() > i && !a[i].empty()) return a[i];
  return std::nullopt;
}

// Absent, empty, 0, false, no and off mean false in any letter case; any other word, such as 2,
// means true.
bool flag(const tk::Args& a, std::size_t i) {
  if (a.size() <= i) return false;
  const std::string w = text::lower(a[i]);
  return !(w.empty() || w == "0" || w == "false" || w == "no" || w == "off");
}

}  // namespace

void install_help() {
  // The namespace has to exist before commands can be created inside it.
  tk::eval("namespace eval ::corvane {}");
  tk::command("::corvane::show_help", [](const tk::Args& a) {
    show_help(word(a, 1), flag(a, 2), flag(a, 3));
    return std::string();
  });
  tk::command("::corvane::hide_help", [](const tk::Args& a) {
    hide_help(word(a, 1));
    return std::string();
  });
  tk::command("::corvane::do_search_help", [](const tk::Args& a) {
    do_search_help(a.size() > 1 ? a[1] : "");
    return std::string();
  });
  // The Find button and Return: the find entry's text at that moment.
  tk::command("::corvane::help_find_command", [](const tk::Args&) {
    do_search_help(tk::get_var("::corvane::help_find_str").value_or(""));
    return std::string();
  });
  tk::command("::corvane::reset_help_match_num", [](const tk::Args&) {
    // The find entry's validation reads this result, so it must be a Tcl boolean.
    return std::string(reset_help_match_num() ? "1" : "0");
  });
  tk::command("::corvane::add_to_history", [](const tk::Args& a) {
    // Does not use word, because the two cases differ here: no argument means the link under the
    // pointer, while an empty one adds nothing.
    add_to_history(a.size() > 1 ? std::optional<std::string>(a[1]) : std::nullopt);
    return std::string();
  });
  tk::command("::corvane::go_back", [](const tk::Args& a) {
    go_back(word(a, 1));
    return std::string();
  });
  tk::command("::corvane::go_fwd", [](const tk::Args& a) {
    go_fwd(word(a, 1));
    return std::string();
  });
  tk::command("::corvane::load_new_page", [](const tk::Args& a) {
    load_new_page(a.size() > 1 ? a[1] : "");
    return std::string();
  });
  tk::command("::corvane::callback", [](const tk::Args& a) {
    callback(a.size() > 1 ? a[1] : "", flag(a, 2));
    return std::string();
  });
  tk::command("::corvane::open_in_browser", [](const tk::Args& a) {
    // Without arguments the preview is opened.
    open_in_browser(word(a, 1).value_or("preview"), word(a, 2));
    return std::string();
  });
  tk::command("::corvane::show_help_popup", [](const tk::Args& a) {
    // Checked before a[1] and a[2] are read, as both coordinates are required.
    if (a.size() < 3) throw tk::error("show_help_popup: x y");
    show_help_popup(std::stoi(a[1]), std::stoi(a[2]));
    return std::string();
  });
  tk::command("::corvane::hide_help_popup", [](const tk::Args& a) {
    hide_help_popup(word(a, 1));
    return std::string();
  });
}

}  // namespace corvane
