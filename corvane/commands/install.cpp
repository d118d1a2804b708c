// The editing commands' place in the running program: their Tcl commands.
#include <string>

#include "corvane/commands/commands.h"
#include "corvane/commands/internal.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {


// Tcl's true words; no word means the parameter's default, true.
bool flag(const tk::Args& a) {
  // Element 0 is the command's own word, so the first argument is a[1] and a size below 2 means
  // none was given.
  if (a.size() < 2) return true;
  const std::string& w = a[1];
  // The match is exact and case-sensitive: "0", "TRUE", "2" and an empty word all give false.
  return w == "1" || w == "true" || w == "yes" || w == "on";
}

using EventCommand = void (*)(const opt_str&);

// One row of the table below: a Tcl command name and the function it runs.
struct Entry {
  const char* name;
  EventCommand fn;
};

// Only functions that take nothing but the optional event word fit here, and a row is all it takes
// to register one. Commands with a required argument, a flag or a special result are registered
// one by one in install_commands.
const Entry event_commands[] = {
    {"::corvane::duplicate_card", &duplicate_card},
    {"::corvane::duplicate_number", &duplicate_number},
    {"::corvane::flip", &flip},
    {"::corvane::duplicate_flip", &duplicate_flip},
    {"::corvane::flip_parens", &flip_parens},
    {"::corvane::flip_names_parens", &flip_names_parens},
    {"::corvane::double_post", &double_post},
    {"::corvane::toggle_comment", &toggle_comment},
    {"::corvane::enter_unicode", &enter_unicode},
    {"::corvane::show_hide_subs", &show_hide_subs},
    {"::corvane::show_hide_subsubs", &show_hide_subsubs},
    {"::corvane::show_hide_locs", &show_hide_locs},
    {"::corvane::insert_abbrevs", &insert_abbrevs},
    {"::corvane::show_charmap", &show_charmap},
};

}  // namespace

void install_commands() {
  for (const Entry& c : event_commands) {
    // The pointer is captured by value, because the callback runs long after this loop has ended.
    const EventCommand fn = c.fn;
    tk::command(c.name, [fn](const tk::Args& a) {
      fn(tk::event_word(a));
      return std::string();
    });
  }
  tk::command("::corvane::flip_entry", [](const tk::Args& a) {
    // The field's path is required here, so a call without one does nothing.
    if (a.size() > 1) flip_entry(a[1]);
    return std::string();
  });
  tk::command("::corvane::enter_unicode_entry", [](const tk::Args& a) {
    if (a.size() > 1) enter_unicode_entry(a[1]);
    return std::string();
  });
  tk::command("::corvane::get_undifferentiated", [](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    // The search has to run before the throw below, which leaves the callback at once.
    get_undifferentiated(e);
    // A key ends there; a menu entry cannot take a break.
    if (e) throw tk::break_event{};
    return std::string();
  });
  tk::command("::corvane::do_case_mains", [](const tk::Args& a) {
    // Called bare, this asks for upper case; with "0" or "false" it asks for lower case.
    do_case_mains(flag(a));
    return std::string();
  });
  tk::command("::corvane::do_case_refs", [](const tk::Args& a) {
    do_case_refs(flag(a));
    return std::string();
  });
  tk::command("::corvane::bold_headings", [](const tk::Args&) {
    bold_headings();
    return std::string();
  });
  tk::command("::corvane::italic_headings", [](const tk::Args&) {
    italic_headings();
    return std::string();
  });
  tk::command("::corvane::plain_headings", [](const tk::Args&) {
    plain_headings();
    return std::string();
  });
  tk::command("::corvane::copy_str", [](const tk::Args& a) {
    if (a.size() > 1) copy_str(a[1]);
    return std::string();
  });
  tk::command("::corvane::insert_str", [](const tk::Args& a) {
    if (a.size() > 1) insert_str(a[1]);
    return std::string();
  });

  // The windows' own callbacks.
  tk::command("::corvane::charmap_click", [](const tk::Args& a) {
    // The argument is the clicked cell's widget path, not its character. Reading the text from the
    // widget means characters special to Tcl, such as "[" or "{", need no quoting in the binding.
    if (a.size() > 1) copy_str(tk::call({a[1], "cget", "-text"}));
    return std::string();
  });
  tk::command("::corvane::abbrev_click", [](const tk::Args& a) {
    // The cell shows the abbreviation without its leading dot, so a cell reading "ab" inserts
    // ".ab".
    if (a.size() > 1) insert_str("." + tk::call({a[1], "cget", "-text"}));
    return std::string();
  });
  tk::command("::corvane::charmap_choose", [](const tk::Args&) {
    // The chosen block is not passed as an argument: draw_map gets the variable's name and looks
    // the choice up among the labels.
    if (charmap_dlog) draw_map(map_var_name, charmap_labels(), "dialog", *charmap_dlog);
    return std::string();
  });
  tk::command("::corvane::charmap_close", [](const tk::Args&) {
    // A set handle does not prove that the window still stands, so Tk is asked before the destroy.
    if (charmap_dlog && tk::call({"winfo", "exists", *charmap_dlog}) == "1")
      tk::call({"destroy", *charmap_dlog});
    return std::string();
  });
  tk::command("::corvane::commands_scroll_region", [](const tk::Args& a) {
    if (a.size() > 1) commands_detail::scroll_region_to_contents(a[1]);
    return std::string();
  });
}

}  // namespace corvane
