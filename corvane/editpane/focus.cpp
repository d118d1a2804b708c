// The editing commands of the menus and the toolbar follow the keyboard focus of the edit pane.
// Group editing and the sorted view take some of them away for their duration; focus-in leaves
// those alone.
#include <string>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/log/log.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The glyphs that focus-in always switches on, with what their click runs.
struct Glyph {
  const std::string* tool;
  const char* command;
};
const Glyph editing_glyphs[] = {
    {&cut_tool, "::corvane::cut_text %W"},     {&copy_tool, "::corvane::copy_text %W"},
    {&paste_tool, "::corvane::paste_text %W"}, {&undo_tool, "::corvane::undo %W"},
    {&redo_tool, "::corvane::redo %W"},        {&bold_tool, "::corvane::do_emph {} bold"},
    {&italic_tool, "::corvane::do_emph {} italic"},
};
constexpr const char* highlight_command = "::corvane::do_add_highlights_popup %W";

// The Edit menu's last editing entry: "Paste Formatted" at 5 exists on Windows only.
int last_edit_entry() { return platform == "win32" ? 12 : 11; }

bool outside_special_views() { return !editing_group && !editing_sorted; }

constexpr int tools_editing[] = {0, 1, 3, 4, 5};
constexpr int tools_highlights[] = {9, 10, 11, 12, 13};
constexpr int groups_editing[] = {2, 3, 6};

// What a click in the preview put on the Add to Group palette's frame goes again.
void unbind_groups_popup() {
  if (!groups_popup) return;
  try {
    const std::string frame = *groups_popup + ".frame";
    tk::call({"bind", frame, "<ButtonRelease-1>", ""});
    tk::call({"bind", frame, "<Return>", ""});
  } catch (const std::exception& e) {
    lg::debug(std::string("Error while unbinding from groups popup: ") + e.what());
  }
}

}  // namespace

void focus_in_input(const opt_str&) {
  for (int p = 1; p <= last_edit_entry(); ++p) set_entry_state(edit_menu, p, true);
  for (const Glyph& g : editing_glyphs) set_tool_state(*g.tool, true, g.command);
  const bool outside = outside_special_views();
  for (int p = 0; p <= 15; ++p)
    if (outside || (p != 3 && p != 8)) set_entry_state(item_menu, p, true);
  for (int p : tools_editing) set_entry_state(tools_menu, p, true);
  if (outside) {
    for (int p : tools_highlights) set_entry_state(tools_menu, p, true);
    set_tool_state(highlight_tool, true, highlight_command);
    if (editpane_services.apply_groups_menu_only) editpane_services.apply_groups_menu_only();
  }
  unbind_groups_popup();
  for (int p = 0; p <= 11; ++p) set_entry_state(macros_menu, p, true);
}

void focus_out_input(const opt_str&) {
  for (int p = 1; p <= last_edit_entry(); ++p) set_entry_state(edit_menu, p, false);
  for (const Glyph& g : editing_glyphs) set_tool_state(*g.tool, false);
  for (int p = 0; p <= 15; ++p) set_entry_state(item_menu, p, false);
  for (int p : tools_editing) set_entry_state(tools_menu, p, false);
  for (int p : tools_highlights) set_entry_state(tools_menu, p, false);
  set_tool_state(highlight_tool, false);
  if (!editing_group)
    for (int p : groups_editing) set_entry_state(groups_menu, p, false);
  for (int p = 0; p <= 11; ++p) set_entry_state(macros_menu, p, false);
}

void focus_in_preview(const opt_str&) {}
void focus_out_preview(const opt_str&) {}

}  // namespace corvane
