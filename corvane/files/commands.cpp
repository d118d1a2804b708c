// The Tcl commands of the index-file commands, for menus, bindings and timers.
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "support/tk/tk.h"

namespace corvane {

namespace {


void add(const std::string& name, void (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    fn(tk::event_word(a));
    return std::string();
  });
}

}  // namespace

void register_file_commands() {
  tk::eval("namespace eval ::corvane {}");
  // [e] [filepath] [from_backup]. Called from a binding (an event's widget), the "break" of
  // open_file ends the event, so the main window's binding of the same key does not open again.
  tk::command("::corvane::open_file", [](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    const opt_str path = a.size() > 2 && !a[2].empty() ? opt_str(a[2]) : std::nullopt;
    const bool from_backup = a.size() > 3 && (a[3] == "1" || a[3] == "true");
    const std::string result = open_file(e, path, from_backup);
    if (result == "break" && e && !e->empty()) throw tk::break_event{};
    return result;
  });
  tk::command("::corvane::start_open", [](const tk::Args& a) {
    if (a.size() > 1) open_file(std::nullopt, a[1]);
    return std::string();
  });
  tk::command("::corvane::start_open_last", [](const tk::Args&) {
    if (file0 && !file0->empty()) open_file(std::nullopt, *file0);
    return std::string();
  });
  tk::command("::corvane::save", [](const tk::Args& a) {
    return std::string(save(tk::event_word(a)) ? "1" : "0");
  });
  tk::command("::corvane::autosave", [](const tk::Args&) {
    autosave();
    return std::string();
  });
  // The timer's own callback: the timer that called it is no longer pending.
  tk::command("::corvane::autosave_tick", [](const tk::Args&) {
    autosave_timer.clear();
    autosave();
    return std::string();
  });
  add("save_as", save_as);
  add("new_file", new_file);
  add("exit", exit);
  add("merge", merge);
  add("open_backups", open_backups);
  add("delete_backups_for_index", delete_backups_for_index);
  add("delete_backups", delete_backups);
  add("save_as_template", save_as_template);
  add("apply_template", apply_template);
  add("new_from_template", new_from_template);

  editpane_services.save = [] { save(); };
  editpane_services.start_autosave = [] { autosave(); };
}

}  // namespace corvane
