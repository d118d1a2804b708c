// The highlights' place in the running program: their Tcl commands and the hooks they fill.
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/highlights/highlights.h"
#include "corvane/highlights/internal.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The optional event word: the event's widget from a binding, "" or nothing otherwise.

// A command that returns "break" ends the binding's event there; from a menu it just returns.
std::string result(const opt_str& e, const std::string& r) {
  if (e && r == "break") throw tk::break_event{};
  return r;
}

void add(const std::string& name, void (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    fn(tk::event_word(a));
    return std::string();
  });
}

}  // namespace

void install_highlights() {
  tk::eval("namespace eval ::corvane {}");
  tk::command("::corvane::delete_highlight", [](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    return result(e, delete_highlight(e));
  });
  tk::command("::corvane::remove_highlights", [](const tk::Args&) {
    remove_highlights();
    return std::string();
  });
  tk::command("::corvane::apply_highlights", [](const tk::Args&) {
    apply_highlights();
    return std::string();
  });
  tk::command("::corvane::save_highlights", [](const tk::Args&) {
    save_highlights();
    return std::string();
  });
  tk::command("::corvane::populate_highlights_menus", [](const tk::Args&) {
    populate_highlights_menus();
    return std::string();
  });
  // find_highlight_by_color colour: from a palette row.
  tk::command("::corvane::find_highlight_by_color", [](const tk::Args& a) {
    return a.size() > 1 ? find_highlight_by_color(a[1]) : std::string();
  });
  // add_highlight ?e? ?colour?
  tk::command("::corvane::add_highlight", [](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    const opt_str color = a.size() > 2 && !a[2].empty() ? opt_str(a[2]) : std::nullopt;
    return result(e, add_highlight(e, color));
  });
  tk::command("::corvane::group_highlights_color_row", [](const tk::Args& a) {
    if (a.size() > 1 && highlights_services.group_highlights_by_color)
      highlights_services.group_highlights_by_color(a[1]);
    return std::string();
  });
  tk::command("::corvane::highlights_retire", [](const tk::Args&) {
    highlights_detail::drop_retired_pickers();
    return std::string();
  });
  add("show_hide_highlights", show_hide_highlights);
  add("do_add_highlights_popup", do_add_highlights_popup);
  add("add_highlights_move", add_highlights_move);
  add("close_add_highlights", close_add_highlights);
  add("do_find_highlights_popup", do_find_highlights_popup);
  add("find_highlights_move", find_highlights_move);
  add("close_find_highlights", close_find_highlights);
  add("do_group_highlights_popup", do_group_highlights_popup);
  add("group_highlights_move", group_highlights_move);

  file_services.save_highlights = [] { save_highlights(); };
  file_services.populate_highlights_menus = [] { populate_highlights_menus(); };
  editpane_services.apply_highlights = [] { apply_highlights(); };
}

}  // namespace corvane
