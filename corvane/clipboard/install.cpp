// The clipboard commands' place in the running program: their Tcl commands, the edit pane's
// paste handler and the keys of the card dialog's fields.
#include <string>

#include "corvane/clipboard/clipboard.h"
#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/keynames/keynames.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {


void plain_command(const char* name, void (*fn)(const opt_str&)) {
  tk::command(std::string("::corvane::") + name, [fn](const tk::Args& a) {
    fn(tk::event_word(a));
    return std::string();
  });
}

// A command whose "break" ends the key's handling when a binding called it.
void break_command(const char* name, std::string (*fn)(const opt_str&)) {
  tk::command(std::string("::corvane::") + name, [fn](const tk::Args& a) {
    const opt_str w = tk::event_word(a);
    if (fn(w) == "break" && w) throw tk::break_event{};
    return std::string();
  });
}

struct FieldKey {
  const char* other;   // Windows and Linux (Linux's own where linux is set)
  const char* linux_;  // Linux when it differs, else nullptr
  const char* mac;
  const char* command;
  bool headings_only;
};

constexpr FieldKey field_keys[] = {
    {"<Control-Shift-Key-quotedbl>", "<Control-Shift-Q>", "<Command-Shift-Key-quotedbl>",
     "do_double_quote", false},
    {"<Control-Key-apostrophe>", "<Control-Shift-U>", "<Command-Key-apostrophe>",
     "do_single_quote", false},
    {"<Control-Shift-Key-I>", nullptr, "<Command-Shift-Key-I>", "do_italicize", false},
    {"<Control-Shift-Key-B>", nullptr, "<Command-Shift-Key-B>", "do_embolden", false},
    {"<Control-F1>", nullptr, "<Command-F1>", "invert_clipboard", false},
    {"<Control-F2>", nullptr, "<Command-F2>", "invert_initialize", false},
    {"<Control-F3>", nullptr, "<Command-F3>", "invert_initialize2", false},
    {"<Control-F7>", nullptr, "<Command-F7>", "paste_rtl_name", false},
    {"<Control-F8>", nullptr, "<Command-F8>", "paste_rtl", false},
    {"<Control-Shift-V>", nullptr, "<Command-Shift-V>", "smart_paste_entry", false},
    {"<Control-F6>", nullptr, "<Command-F6>", "pluralize_entry", true},
    {"<Control-Alt-V>", nullptr, "<Command-Alt-V>", "paste_formatted_entry", true},
};

// Whether an entry field's own class answers the chord, by itself or through a virtual event
// (Ctrl+Shift+B extends the selection under X).
bool entry_class_answers(const std::string& seq) {
  if (!tk::call({"bind", "Entry", seq}).empty()) return true;
  // "<Control-Shift-Key-B>" and the toolkit's "<Control-Key-B>" name one chord.
  const std::string want = keynames::canonical_chord(seq);
  for (const std::string& v : tk::split_list(tk::call({"event", "info"}))) {
    if (tk::call({"bind", "Entry", v}).empty()) continue;
    for (const std::string& k : tk::split_list(tk::call({"event", "info", v})))
      if (keynames::canonical_chord(k) == want) return true;
  }
  return false;
}

}  // namespace

void bind_card_field_keys(const std::string& field, bool heading) {
  for (const FieldKey& k : field_keys) {
    if (k.headings_only && !heading) continue;
    const char* seq = platform == "darwin"                 ? k.mac
                      : platform == "linux" && k.linux_ ? k.linux_
                                                           : k.other;
    std::string script = std::string("::corvane::") + k.command + " %W";
    // The field's class would act on the key after the command: the command is the key's only
    // answer.
    if (entry_class_answers(seq)) script += "\nbreak";
    tk::call({"bind", field, seq, script});
  }
}

void install_clipboard() {
  plain_command("do_double_quote", &do_double_quote);
  plain_command("do_single_quote", &do_single_quote);
  plain_command("do_italicize", &do_italicize);
  plain_command("do_embolden", &do_embolden);
  break_command("invert_clipboard", &invert_clipboard);
  plain_command("invert_initialize", &invert_initialize);
  plain_command("invert_initialize2", &invert_initialize2);
  plain_command("split_on_commas", &split_on_commas);
  plain_command("split_on_commas_invert", &split_on_commas_invert);
  plain_command("split_on_commas_ask_page", &split_on_commas_ask_page);
  plain_command("split_on_commas_invert_ask_page", &split_on_commas_invert_ask_page);
  break_command("paste_rtl", &paste_rtl);
  break_command("paste_rtl_name", &paste_rtl_name);
  plain_command("smart_paste", &smart_paste);
  plain_command("smart_paste_entry", &smart_paste_entry);
  plain_command("pluralize", &pluralize);
  plain_command("pluralize_entry", &pluralize_entry);
  break_command("handle_paste", &handle_paste);
  break_command("paste_selection_at_cursor", &paste_selection_at_cursor);
  break_command("paste_formatted", &paste_formatted);
  break_command("paste_formatted_entry", &paste_formatted_entry);
  tk::command("::corvane::ask_page", [](const tk::Args&) { return ask_page(); });
  tk::command("::corvane::return_to_prev", [](const tk::Args&) {
    return_to_prev();
    return std::string();
  });
  tk::command("::corvane::get_clipboard", [](const tk::Args&) {
    return get_clipboard().value_or("");
  });
  tk::command("::corvane::lift_dialog", [](const tk::Args& a) {
    if (a.size() > 1) lift_dialog(a[1]);
    return std::string();
  });
  tk::command("::corvane::bind_card_field_keys", [](const tk::Args& a) {
    if (a.size() > 1) bind_card_field_keys(a[1], a.size() < 3 || a[2] != "0");
    return std::string();
  });
  editpane_services.handle_paste = [](const opt_str& e) { return handle_paste(e); };
  tk::command("::corvane::paste_selection", [](const tk::Args& a) {
    if (a.size() > 2) paste_selection(a[1], a[2]);
    throw tk::break_event{};
    return std::string();
  });
  tk::call({"bind", input_text, "<<PasteSelection>>", "::corvane::paste_selection %x %y"});
}

}  // namespace corvane
