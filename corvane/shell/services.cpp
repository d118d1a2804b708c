// The services that folders lend each other: each folder declares the hooks it needs of folders
// beside it, and start-up fills them here, once every folder is installed.
#include <optional>
#include <string>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/commands/commands.h"
#include "corvane/dialogs/dialogs.h"
#include "corvane/editpane/editpane.h"
#include "corvane/files/files.h"
#include "corvane/find/find.h"
#include "corvane/groups/groups.h"
#include "corvane/highlights/highlights.h"
#include "corvane/pages/pages.h"
#include "corvane/shell/shell.h"
#include "corvane/spelling/spelling.h"
#include "corvane/ui/ui.h"
#include "corvane/validation/validation.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

void help_at(const std::string& topic) {
  show_help(topic.empty() ? std::nullopt : std::optional<std::string>(topic));
}

void connect_help() {
  options_services.show_help = help_at;
  pages_services.show_help = help_at;
  groups_services.show_help = help_at;
  wordlists_services.show_help = help_at;
  // The scrolling keys act on the help window's view while it is open.
  ui_services.help_frame = []() -> opt_str {
    if (help_frame.empty() || tk::call({"winfo", "exists", help_frame}) != "1") return std::nullopt;
    return help_frame;
  };
}

void connect_find_and_groups() {
  find_services.save_group = [](const std::string& name, const std::string& id,
                                const opt_str& dlog, bool silent) {
    save_group(name, id, dlog, silent);
  };
  find_services.add_to_group = [](const std::string& index, const std::string& group_id,
                                  bool silent) {
    add_to_group(std::nullopt, group_id, index, silent);
  };
  find_services.group_on_selection = [](const std::string& selection, int case_val, bool bwd_val,
                                        bool regex_val, const opt_str& dlog, bool group) {
    group_on_selection(std::nullopt, selection, case_val, bwd_val, regex_val, group, dlog);
  };
  commands_services.do_replace_all = [](const std::string& find_str, bool case_val, bool bwd_val,
                                        bool regex_val, const std::string& replace_str,
                                        const opt_str& dlog, bool bell) {
    do_replace_all(find_str, case_val ? 1 : 0, bwd_val, regex_val, replace_str, dlog, bell);
  };
  validation_services.group_on_marks = [](bool set_current) {
    group_on_marks(std::nullopt, set_current);
  };
  // Opening and starting an index rebuild the group menus as well as the tags.
  file_services.apply_groups = [] { apply_groups(); };
}

void connect_highlights_and_spelling() {
  highlights_services.add_to_group = [](const std::string& group_id, const std::string& index,
                                        bool silent, bool set_current) {
    add_to_group(std::nullopt, group_id, index, silent, set_current);
  };
  highlights_services.remove_from_group = [](const std::string& group_id, bool silent) {
    remove_from_group(std::nullopt, group_id, "insert", silent);
  };
  highlights_services.group_highlights_by_color = group_highlights_by_color;
  spelling_services.remove_marks = [] { remove_marks(); };
  spelling_services.group_on_marks = [](bool set_current) {
    group_on_marks(std::nullopt, set_current);
  };
  spelling_services.show_tooltip = show_tooltip;
  wordlists_services.enter_unicode_entry = enter_unicode_entry;
}

// The typing aids ask validation and groups; validation asks the typing aids for the card.
void connect_typing() {
  validation_services.highlight_card = [](bool raise_tag) {
    highlight_card(std::nullopt, raise_tag);
  };
  editpane_services.add_to_group = [](const std::string& group_id, const std::string& index,
                                      bool silent, bool set_current) {
    add_to_group(std::nullopt, group_id, index, silent, set_current);
  };
  editpane_services.group_on_marks = [](bool set_current) {
    group_on_marks(std::nullopt, set_current);
  };
  editpane_services.apply_groups_menu_only = [] { apply_groups(true, true); };
  editpane_services.validate_card = [](bool show_valid) {
    validate_card(std::nullopt, show_valid);
  };
  editpane_services.remove_marks = [] { remove_marks(); };
}

// The card dialog's fields: the clipboard keys, Flip Headings on the heading fields and Unicode
// entry on every field.
void bind_card_field_keys_of_commands(const std::string& field, bool heading) {
  bind_card_field_keys(field, heading);
  const bool mac = platform == "darwin";
  if (heading)
    tk::call({"bind", field, mac ? "<Command-Key-1>" : "<Control-Key-1>",
              "::corvane::flip_entry %W"});
  tk::call({"bind", field, mac ? "<Option-Key-x>" : "<Alt-Key-x>",
            "::corvane::enter_unicode_entry %W"});
}

}  // namespace

void connect_services() {
  card_services.bind_field_keys = bind_card_field_keys_of_commands;
  connect_help();
  connect_find_and_groups();
  connect_highlights_and_spelling();
  connect_typing();
}

}  // namespace corvane
