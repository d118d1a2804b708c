// The Import command on the toolkit: the save question, the open dialog, the readers' boxes and
// the import finish sequence that puts the cards into the edit pane.
#include <algorithm>

#include "corvane/interchange/interchange.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/tk/tk.h"

namespace corvane {

namespace {

void message_box(const char* icon, const std::string& title, const std::string& text) {
  tk::call({"tk_messageBox", "-icon", icon, "-type", "ok", "-title", title, "-message", text});
}

// The open dialog's filters, in the order the dialog offers them; no filter shows every file.
constexpr const char* import_file_types =
    "{{Cindex XML Files} {*.ixml}} {{SKY Index 8.0 Files} {*.txtsky8}} "
    "{{Lexmora Text Files} {*.txt}} {{TOLBRIN MBK Files} {*.mbk}} {{Tab-separated} {*.tab}}";

void finish_if(const std::optional<std::string>& cards) {
  if (cards) import_finish(*cards);
}

}  // namespace

ImportUi tk_import_ui() {
  ImportUi ui;
  ui.warning = [](const std::string& t, const std::string& m) { message_box("warning", t, m); };
  ui.info = [](const std::string& t, const std::string& m) { message_box("info", t, m); };
  ui.ok_cancel = [](const std::string& t, const std::string& m) {
    return tk::call({"tk_messageBox", "-icon", "question", "-type", "okcancel", "-title", t,
                     "-message", m}) == "ok";
  };
  return ui;
}

void import_finish(const std::string& card_text) {
  // The cards now come from another file: the index is untitled from here on.
  cur_path.reset();
  if (import_services.forget_error_marks) import_services.forget_error_marks();
  make_room_for_cards(std::size_t(std::count(card_text.begin(), card_text.end(), '\n')));
  {
    // The history is reset below.
    tk::HistoryTagsPaused paused;
    tk::call({input_text, "delete", "1.0", "end"});
  }
  tk::call({input_text, "insert", "1.0", card_text});
  if (import_services.make_dirty) import_services.make_dirty();
  if (import_services.do_preview) import_services.do_preview(suppress_preview);
  // The cursor stands on the first card, as after an open, not past the last one where the insert
  // left it: the pane shows its top. Only now, so that make_dirty had no card to follow, and
  // the preview was built once.
  tk::call({input_text, "mark", "set", "insert", "1.0"});
  // The preview shows before the validation of tens of thousands of cards begins.
  tk::update_idletasks();
  // The old pane's undo steps go only now, as after an open: after a long session they are
  // tens of thousands, which the text widget takes half a second to free. No key is handled
  // before this, so nothing typed can land in the history that goes.
  tk::call({input_text, "edit", "reset"});
  if (import_services.do_validate) import_services.do_validate();
  // Last, as after an open: the pane's colouring out of view then goes on from the event loop,
  // where the redraws within the preview and the validation would have done it all at once.
  if (import_services.do_color_syntax) import_services.do_color_syntax();
}

void do_import_text(const Lines& entries) { finish_if(import_text(entries)); }
void do_import_ixml(const Lines& lines) { finish_if(import_ixml(lines, tk_import_ui())); }
void do_import_sky8(const Lines& lines, bool tabbed) {
  finish_if(import_sky8(lines, tabbed, tk_import_ui()));
}
void do_import_mbk(const Lines& lines) { finish_if(import_mbk(lines, tk_import_ui())); }

void do_import(const std::optional<std::string>&) {
  if (tk::call({input_text, "edit", "modified"}) == "1") {
    const std::string answer =
        tk::call({"tk_messageBox", "-icon", "question", "-type", "yesnocancel", "-title",
                  "Save changes", "-message", "Do you want to save changes to the current index?"});
    if (answer == "cancel") return;
    // Unsaved cards are never dropped: the import goes on only after a save that happened. An
    // untitled index saved through Save As counts, though the save hands it on and says no.
    if (answer == "yes" && import_services.save) {
      import_services.save();
      if (tk::call({input_text, "edit", "modified"}) == "1") return;
    }
  }
  const std::string path = tk::call({"tk_getOpenFile", "-filetypes", import_file_types});
  if (path.empty()) return;
  const std::optional<std::string> cards =
      import_file(path, tk_import_ui(), [](const std::string& p) {
        if (import_services.open_file) import_services.open_file(p);
      });
  // Only cards read replace the index: a file refused leaves the card dialog as it was. Kept
  // open past an import, the dialog would go on with a card of the index left, its Save refused.
  if (!cards) return;
  if (import_services.leave_index &&
      !import_services.leave_index("Import", "import a file", "Import"))
    return;
  import_finish(*cards);
}

void register_import_command() {
  tk::command("::corvane::do_import", [](const tk::Args& a) {
    do_import(a.size() > 1 ? std::optional<std::string>(a[1]) : std::nullopt);
    return std::string();
  });
}

}  // namespace corvane
