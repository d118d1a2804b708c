// The groups' place in the running program: their Tcl commands for menus, keys, palettes and the
// other folders, and the hooks of the edit pane and the index files that they fill.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/groups/internal.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace groups_detail;

namespace {

// The word at position i, "" when the caller left it out.
std::string word(const tk::Args& a, std::size_t i) { return i < a.size() ? a[i] : std::string(); }
// A Tcl caller can pass "" to skip a word in the middle, since empty and missing words both give
// no value.
opt_str optional_word(const tk::Args& a, std::size_t i) {
  return i < a.size() && !a[i].empty() ? opt_str(a[i]) : std::nullopt;
}
// The fallback serves a missing or empty word alone. A word that flag does not know, such as "2",
// gives false even where the fallback is true.
bool flag_word(const tk::Args& a, std::size_t i, bool fallback) {
  return i < a.size() && !a[i].empty() ? flag(a[i]) : fallback;
}

void add(const std::string& name, tk::Callback fn) { tk::command("::corvane::" + name, std::move(fn)); }

}  // namespace

void install_groups() {
  // Made first, so that the commands registered below have a namespace to live in. One that
  // already exists keeps its contents.
  tk::eval("namespace eval ::corvane {}");
  event_command("new_group", new_group);
  event_command("delete_group", delete_group);
  event_command("ask_heading", ask_heading);
  event_command("close_groups", close_groups);
  event_command("groups_move", groups_move);
  add("do_groups_popup", [](const tk::Args& a) {
    // A palette row whose group is gone runs this with "" and "1": no widget and silent, so having
    // no groups brings up no box.
    do_groups_popup(optional_word(a, 1), flag_word(a, 2, false));
    return std::string();
  });
  add("add_to_group", [](const tk::Args& a) {
    // An empty group id means the current group and an empty index the insertion cursor. With only
    // a group id given, silent is false and set_current true, so the group also becomes the
    // current one.
    add_to_group(optional_word(a, 1), word(a, 2), word(a, 3), flag_word(a, 4, false),
                 flag_word(a, 5, true));
    return std::string();
  });
  add("remove_from_group", [](const tk::Args& a) {
    remove_from_group(optional_word(a, 1), word(a, 2), word(a, 3), flag_word(a, 4, false));
    return std::string();
  });
  add("edit_group", [](const tk::Args& a) {
    const opt_str w = optional_word(a, 1);
    // The Control-t binding passes %W, so w has a value there and the break stops the remaining
    // bindings for that key. It is thrown after edit_group has finished. Called without a widget
    // word, there is no event to stop and the command returns normally.
    edit_group(w);
    // A key that ran it goes no further.
    if (w) throw tk::break_event{};
    return std::string();
  });
  event_command("revert", revert);
  add("group_on_selection", [](const tk::Args& a) {
    // Read by a rule of its own, not by flag: empty, "0" and "false" give 0 and every other word
    // gives 1, so "2" counts as 1 here.
    const std::string case_word = word(a, 3);
    group_on_selection(optional_word(a, 1), word(a, 2),
                       case_word.empty() || case_word == "0" || case_word == "false" ? 0 : 1,
                       flag_word(a, 4, false), flag_word(a, 5, false), flag_word(a, 6, false),
                       optional_word(a, 7), flag_word(a, 8, false));
    return std::string();
  });
  add("group_on_marks", [](const tk::Args& a) {
    group_on_marks(optional_word(a, 1), flag_word(a, 2, true), flag_word(a, 3, false));
    return std::string();
  });
  add("group_on_heading", [](const tk::Args& a) {
    group_on_heading(word(a, 1), optional_word(a, 2), flag_word(a, 3, false));
    return std::string();
  });
  add("group_highlights_by_color", [](const tk::Args& a) {
    group_highlights_by_color(word(a, 1));
    return std::string();
  });
  add("set_current_group", [](const tk::Args& a) {
    // Naming the group that is already current makes none current, so the same command switches a
    // group on and off.
    set_current_group(word(a, 1), flag_word(a, 2, false));
    return std::string();
  });
  add("save_group", [](const tk::Args& a) {
    // With only a name given, save_group derives the id from it, reports a refusal in a box, and
    // makes the new group current.
    save_group(word(a, 1), word(a, 2), optional_word(a, 3), flag_word(a, 4, false),
               flag_word(a, 5, true));
    return std::string();
  });
  add("remove_group", [](const tk::Args& a) {
    // The id decides when it names a known group. Otherwise the first group with the given name is
    // removed.
    remove_group(word(a, 1), optional_word(a, 2), word(a, 3));
    return std::string();
  });
  add("save_groups", [](const tk::Args&) {
    save_groups();
    return std::string();
  });
  add("apply_groups", [](const tk::Args& a) {
    apply_groups(flag_word(a, 1, true), flag_word(a, 2, false));
    return std::string();
  });
  // The palette's rows and the dialogs' buttons.
  add("groups_row", [](const tk::Args& a) {
    groups_row(word(a, 1));
    return std::string();
  });
  add("new_group_save", [](const tk::Args&) {
    new_group_save();
    return std::string();
  });
  add("delete_group_action", [](const tk::Args&) {
    delete_group_action();
    return std::string();
  });
  add("ask_heading_action", [](const tk::Args&) {
    ask_heading_action();
    return std::string();
  });
  add("groups_help", [](const tk::Args&) {
    groups_help();
    return std::string();
  });

  file_services.save_groups = [] { save_groups(); };
  // The sorted view puts the full text back and has the group tags laid again.
  editpane_services.apply_groups = [] { apply_groups(false); };
  // The lambda supplies the missing widget word, which a plain function pointer could not leave to
  // its default.
  editpane_services.close_groups = [] { close_groups(); };
}

}  // namespace corvane
