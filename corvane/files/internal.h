// Helpers shared by the index-file commands: message boxes, the edit pane and the document
// state that every command resets. Not for other folders.
#pragma once
#include <string>
#include <vector>

#include "corvane/files/files.h"

namespace corvane::files_detail {

// Message boxes parented on the main window; the answer ("yes", "no", "cancel", "ok" or "" when
// the box was closed).
std::string ask(const std::string& type, const std::string& title, const std::string& message,
                const std::string& icon = "question");
void warn(const std::string& title, const std::string& message);
void inform(const std::string& title, const std::string& message);
// Toolkit file dialogs with file-type filters; "" when cancelled.
using Filters = std::vector<std::pair<std::string, std::string>>;
std::string open_dialog(const Filters& types, const std::string& title = "",
                        const std::string& initialdir = "");
std::string save_dialog(const Filters& types, const std::string& title = "");
// Asks before a file under the final name of a command is replaced, when that name is not the
// one the dialog already confirmed. True to go on.
bool confirm_replace(const std::string& title, const std::string& chosen,
                     const std::string& final_path);

// The edit pane.
std::string pane_text();  // "1.0" to "end", with the widget's closing newline
bool pane_modified();
void clear_modified_and_undo();
void set_title(const opt_str& path);

// The scratchpad question of opening and New (with its own text); true to go on. Cards typed
// while the scratchpad is reviewed are asked about as the changes before them were.
bool close_scratchpad(const std::string& title, const std::string& message);

// Whether the card dialog holds a card that its Save has not written.
bool card_dialog_unsaved();
void close_card_dialog();

// Why a file chosen as a template cannot give an index its settings (a sentence that names it),
// or none: its bytes or those of its .lmxt twin are no text the settings reader takes.
opt_str unusable_template(const std::string& chosen);

// The untitled backup that start-up, New and New From Template remove.
void remove_untitled_backup();

// The document commands (File > New Index, New From Template..., Save, Export...; View >
// Preview, Preview By Page Number; the save, export and preview glyphs; their keys on root) as
// the file commands leave them.
// After a save: File > Save, the save glyph and (but on macOS) the Save key off.
void switch_save_off();
// After an open: every document command on, Save only for a backup.
void enable_document_commands(bool from_backup);
// After New Index (whole: an untitled index, so New goes off too) or New From Template (an empty
// index with a file, so New stays on): Save, Export and Preview off.
void disable_document_commands(bool whole);
// Tools > Insert/Delete Pages... and View > Preview By Page Number follow the locator style:
// both off for URL locators, with the page-order key unbound when unbind_key is set.
void set_locator_style_entries(bool unbind_key);
// The services of the folders above, when they are there.
void apply_document_marks();
// The groups of the index: menus and tags.
void apply_index_groups();
// Drops the groups and highlights of the index being left: their tags, the group registry with
// its ranges, current group and colour bindings. Call it after the pane's text is gone and
// before the next index's configuration is read.
void forget_index_marks();

}  // namespace corvane::files_detail
