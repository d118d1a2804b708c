// The typing aids' place in the running program: their Tcl commands, the hooks they fill for the
// commands that rewrite lines, and the introductory tip over a blank edit pane.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/interchange/interchange.h"
#include "corvane/shell/shell.h"
#include "support/intro_tip/intro_tip.h"
#include "support/tk/tk.h"
#include "support/tooltip/tooltip.h"

namespace corvane {
namespace {

std::string word(const tk::Args& a, std::size_t i) { return i < a.size() ? a[i] : ""; }


// The event words "%W %K %A %s %k" from position first on.
KeyEvent key_event(const tk::Args& a, std::size_t first = 1) {
  return {word(a, first), word(a, first + 1), word(a, first + 2), word(a, first + 3),
          word(a, first + 4)};
}

// A "break" from a handler ends the event's handling when a binding called it.
std::string finish(const std::string& result, bool from_binding) {
  if (result == "break" && from_binding) throw tk::break_event{};
  return "";
}

using KeyHandler = std::string (*)(const KeyEvent&);
void key_command(const char* name, KeyHandler fn) {
  tk::command(name, [fn](const tk::Args& a) { return finish(fn(key_event(a)), true); });
}
void void_key_command(const char* name, void (*fn)(const KeyEvent&)) {
  tk::command(name, [fn](const tk::Args& a) {
    fn(key_event(a));
    return std::string();
  });
}

using EventCommand = std::string (*)(const opt_str&);
void event_command(const char* name, EventCommand fn) {
  tk::command(name, [fn](const tk::Args& a) {
    const opt_str w = tk::event_word(a);
    return finish(fn(w), w.has_value());
  });
}
void void_event_command(const char* name, void (*fn)(const opt_str&)) {
  tk::command(name, [fn](const tk::Args& a) {
    fn(tk::event_word(a));
    return std::string();
  });
}

bool true_word(const std::string& w) {
  return w == "1" || w == "true" || w == "yes" || w == "on";
}

void register_commands() {
  tk::command("::corvane::handle_keyrelease", [](const tk::Args& a) {
    // A binding that hands over only the widget says nothing of the key: the change is still
    // reported to the hub, as the plain key-release binding did.
    if (a.size() < 3) {
      make_dirty(std::nullopt, true, false, true);
      return std::string();
    }
    handle_keyrelease(key_event(a));
    return std::string();
  });
  void_key_command("::corvane::handle_keyrelease_entry", &handle_keyrelease_entry);
  void_key_command("::corvane::remember_key_press", &remember_key_press);
  tk::call({"bind", key_press_tag, "<KeyPress>", "::corvane::remember_key_press %W %K %A %s %k"});
  key_command("::corvane::handle_esc", &handle_esc);
  key_command("::corvane::handle_esc_entry", &handle_esc_entry);
  key_command("::corvane::handle_tab", &handle_tab);
  key_command("::corvane::handle_tab_entry", &handle_tab_entry);
  key_command("::corvane::handle_backspace_entry", &handle_backspace_entry);
  key_command("::corvane::do_emph_entry", &do_emph_entry);
  key_command("::corvane::handle_delete", &handle_delete);
  tk::command("::corvane::handle_backspace", [](const tk::Args& a) {
    KeyEvent e = key_event(a);
    // Bound to the BackSpace press itself, so a binding without the key words means BackSpace.
    if (a.size() < 3) e.keysym = "BackSpace";
    return finish(handle_backspace(e), true);
  });
  tk::command("::corvane::do_emph", [](const tk::Args& a) {
    const opt_str w = tk::event_word(a);
    const std::string type = word(a, 2);
    std::optional<KeyEvent> e;
    if (w) e = KeyEvent{*w, word(a, 3), word(a, 4), word(a, 5)};
    return finish(do_emph(e, type.empty() ? std::nullopt : opt_str(type)), w.has_value());
  });
  void_event_command("::corvane::handle_return", &handle_return);
  void_event_command("::corvane::goto_lineend", &goto_lineend);
  void_event_command("::corvane::next_level", &next_level);
  event_command("::corvane::enter_pages", &enter_pages);
  void_event_command("::corvane::type_semicolon", &type_semicolon);
  void_event_command("::corvane::handle_mouse", &handle_mouse);
  event_command("::corvane::handle_sortchars", &handle_sortchars);
  tk::command("::corvane::highlight_card", [](const tk::Args& a) {
    highlight_card(tk::event_word(a), true_word(word(a, 2)));
    return std::string();
  });
  void_event_command("::corvane::select_card", &select_card);
  event_command("::corvane::delete_card", &delete_card);
  void_event_command("::corvane::collapse_one", &collapse_one);
  void_event_command("::corvane::collapse_all", &collapse_all);
  void_event_command("::corvane::show_hide_created", &show_hide_created);
  void_event_command("::corvane::show_hide_modified", &show_hide_modified);
  void_event_command("::corvane::focus_in_input", &focus_in_input);
  void_event_command("::corvane::focus_out_input", &focus_out_input);
  void_event_command("::corvane::focus_in_preview", &focus_in_preview);
  void_event_command("::corvane::focus_out_preview", &focus_out_preview);
  event_command("::corvane::select_all_input", &select_all_input);
  void_event_command("::corvane::select_all_preview", &select_all_preview);
  void_event_command("::corvane::unselect_all_preview", &unselect_all_preview);
}

}  // namespace

void install_typing() {
  register_commands();
  remember_key_presses(input_text);
  editpane_services.tag_created_modified = [](int start, int last, bool created) {
    tag_created_modified(start, last, created);
  };
  editpane_services.do_color_syntax = [] { do_color_syntax(); };
  editpane_services.apply_date_tags = [] { apply_date_tags(); };
  import_services.do_color_syntax = [] { do_color_syntax(); };
  tooltip::MyToolTip::attach(input_text, intro_tip::tip, 0, [] { return show_intro(); });
}

}  // namespace corvane
