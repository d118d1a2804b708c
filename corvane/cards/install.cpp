// The card dialog's place in the running program: its Tcl commands and the services it lends.
#include <string>

#include "corvane/cards/cards.h"
#include "corvane/cards/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {


}  // namespace

// Connects the card dialog to the program in two directions: other modules call it through the
// function slots of their service structs, and key bindings and buttons call it through Tcl
// commands. The lambdas capture nothing and read the shared dialog state when called, so this can
// run before a dialog exists. Bindings hold command names as plain strings that Tcl looks up when
// the event fires, so a renamed command fails only then.
void install_card_services() {
  pipeline_services.serialize = [](const std::vector<Entry>& entries) { return serialize(entries); };
  preview_services.card_dialog_edits_card = [] { return edit_dlog_open() && !edit_new; };
  preview_services.edit_from_preview_refresh = [] { edit_from_preview(std::nullopt, true); };
  editpane_services.refresh_card_dialog = [] {
    // Without the open check this would create a dialog; with no card given, edit_card reads the
    // line at the insertion cursor.
    if (edit_dlog_open() && !edit_new) edit_card(std::nullopt, std::nullopt, true);
  };
  file_services.card_dialog_unsaved = [] { return card_dialog_unsaved(); };
  file_services.close_card_dialog = [] { close_edit(); };
  editpane_services.is_locator_entry = [](const std::string& w) { return w == locator_entry; };

  tk::command("::corvane::new_card", [](const tk::Args& a) {
    const opt_str w = tk::event_word(a);
    new_card(w);
    // Only a call that carries an event word breaks off, so that the event's later bindings do not
    // run too.
    if (w) throw tk::break_event{};
    return std::string();
  });
  tk::command("::corvane::edit_card", [](const tk::Args& a) {
    edit_card(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::join", [](const tk::Args& a) {
    join(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::edit_from_preview", [](const tk::Args& a) {
    edit_from_preview(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::collapse_one_entry", [](const tk::Args& a) {
    collapse_one_entry(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::close_edit", [](const tk::Args& a) {
    close_edit(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::select_text", [](const tk::Args& a) {
    select_text(tk::event_word(a));
    return std::string();
  });
  tk::command("::corvane::card_save_action", [](const tk::Args&) {
    cards_detail::save_action();
    return std::string();
  });
  tk::command("::corvane::card_help", [](const tk::Args&) {
    cards_detail::show_help_topic();
    return std::string();
  });
  tk::command("::corvane::card_focus_locator", [](const tk::Args&) {
    // The path outlives the closed window, and focusing a missing widget is a Tcl error.
    if (tk::call({"winfo", "exists", locator_entry}) == "1") tk::call({"focus", locator_entry});
    return std::string();
  });
  tk::command("::corvane::card_join_entry", [](const tk::Args&) {
    // "Art", "Modern" and "" become "Art Modern" in the main field, and the other two are emptied.
    join_entry(main_str, sub_str, subsub_str);
    return std::string();
  });
}

}  // namespace corvane
