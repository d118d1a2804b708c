// The toolbar: a strip of one-glyph text widgets along the top of the main window, and the
// command button column that the start-up leaves out.
#include <algorithm>
#include <map>

#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/internal.h"
#include "corvane/ui/ui.h"
#include "support/icon_font/icon_font.h"
#include "support/text/text.h"
#include "support/tk/tk.h"
#include "support/tooltip/tooltip.h"

namespace corvane {
namespace {

const char* const press = "<Button-1>";
const char* const release = "<ButtonRelease-1>";

// One tool as the table gives it; `other_tip` is the plain tooltip's text where it differs from
// the win32 name.
struct ToolRow {
  const char* handle;
  const char* local_name;
  char32_t glyph;
  const char* name;
  const char* other_tip;
  bool starts_on;
  const char* event;
  std::vector<std::string> command;
  int gap;
};

// The tools whose action takes the event get the click's widget; those whose handler drops it
// get the fixed words only.
const std::vector<ToolRow>& tool_rows() {
  static const std::vector<ToolRow> rows = {
      {"new_index_tool", "", 0xEA40, "New Index", nullptr, true, press, {"new_file", "%W"}, 5},
      {"open_tool", "", 0xE8E5, "Open", nullptr, true, press, {"open_file", ""}, 0},
      {"save_tool", "", 0xE74E, "Save", nullptr, false, press, {"save", "%W"}, 0},
      {"", "save_as_tool", 0xE792, "Save As", nullptr, true, press, {"save_as", ""}, 0},
      {"import_tool", "", 0xE8B5, "Import", nullptr, true, press, {"do_import", "%W"}, 0},
      {"export_tool", "", 0xEDE1, "Export", nullptr, false, press, {"export"}, 0},
      {"", "find_tool", 0xE721, "Find", nullptr, true, release, {"find_dialog", "%W"}, 20},
      {"cut_tool", "", 0xE8C6, "Cut", nullptr, true, press, {"cut_text", "%W"}, 0},
      {"copy_tool", "", 0xE8C8, "Copy", nullptr, true, press, {"copy_text", "%W"}, 0},
      {"paste_tool", "", 0xE77F, "Paste", nullptr, true, press, {"paste_text", "%W"}, 0},
      {"undo_tool", "", 0xE7A7, "Undo", nullptr, true, press, {"undo", "%W"}, 0},
      {"redo_tool", "", 0xE7A6, "Redo", nullptr, true, press, {"redo", "%W"}, 0},
      {"bold_tool", "", 0xE8DD, "Bold", nullptr, true, press, {"do_emph", "", "bold"}, 0},
      {"italic_tool", "", 0xE8DB, "Italics", nullptr, true, press, {"do_emph", "", "italic"}, 0},
      {"new_item_tool", "", 0xE700, "New Item", nullptr, true, release, {"new_card", "%W"}, 20},
      {"edit_item_tool", "", 0xE70F, "Edit Item", nullptr, true, release, {"edit_card", "%W"},
       0},
      // The preview's command takes the mode as its word, so the click passes none.
      {"preview_tool", "", 0xED0C, "Preview", nullptr, false, press, {"do_preview"}, 20},
      {"", "spell_tool", 0xE73A, "Check Spelling", nullptr, true, release,
       {"check_spelling", "%W"}, 20},
      {"", "next_tool", 0xE893, "Next Mark", nullptr, true, release, {"next_error", "%W"}, 0},
      {"", "prev_tool", 0xE892, "Previous Mark", nullptr, true, release, {"prev_error", "%W"},
       0},
      {"highlight_tool", "", 0xE7E6, "Add Highlight", nullptr, true, release,
       {"do_add_highlights_popup", "%W"}, 0},
      {"", "marks_tool", 0xEA99, "Remove Marks", nullptr, true, release, {"remove_marks", "%W"},
       0},
      {"settings_tool", "", 0xE713, "Settings", "Preferences", true, release, {"do_options"}, 20},
      {"styles_tool", "", 0xE8D2, "Styles", nullptr, true, release, {"styles_dialog", "%W"}, 0},
      {"", "help_tool", 0xE897, "Help File", "Lexmora Help", true, release, {"show_help"}, 5},
      {"", "exit_tool", 0xE8BB, "Exit", "Quit", true, press, {"exit", "%W"}, 0},
  };
  return rows;
}

std::string* global_tool(const std::string& handle) {
  static const std::map<std::string, std::string*> globals = {
      {"new_index_tool", &new_index_tool}, {"open_tool", &open_tool},
      {"save_tool", &save_tool},           {"import_tool", &import_tool},
      {"export_tool", &export_tool},       {"cut_tool", &cut_tool},
      {"copy_tool", &copy_tool},           {"paste_tool", &paste_tool},
      {"undo_tool", &undo_tool},           {"redo_tool", &redo_tool},
      {"bold_tool", &bold_tool},           {"italic_tool", &italic_tool},
      {"new_item_tool", &new_item_tool},   {"edit_item_tool", &edit_item_tool},
      {"preview_tool", &preview_tool},     {"highlight_tool", &highlight_tool},
      {"settings_tool", &settings_tool},   {"styles_tool", &styles_tool},
      // Not a handle of the tools' table, but group editing locks it.
      {"save_as_tool", &save_as_tool},
  };
  auto it = globals.find(handle);
  return it == globals.end() ? nullptr : it->second;
}

std::string child(const std::string& parent, const std::string& name) {
  return parent == "." ? "." + name : parent + "." + name;
}

}  // namespace

std::vector<Tool> toolbar_tools(const std::string& platform_name, int build) {
  const bool win = platform_name == "win32";
  std::vector<Tool> out;
  for (const ToolRow& r : tool_rows()) {
    Tool t;
    t.handle = r.handle;
    t.local_name = r.local_name;
    t.glyph = r.glyph;
    if (win && t.handle == "preview_tool") t.glyph = 0xF19D;
    if (win && t.local_name == "spell_tool" && build >= 22000) t.glyph = 0xF87B;
    // The hover tooltip of Windows shows the name between no-break spaces.
    t.tooltip = win ? "\u00a0" + std::string(r.name) + "\u00a0"
                    : std::string(r.other_tip ? r.other_tip : r.name);
    t.starts_on = r.starts_on;
    t.event = r.event;
    t.command = ui_detail::command_words(r.command);
    t.gap = r.gap;
    out.push_back(std::move(t));
  }
  return out;
}

std::string shown_glyph(char32_t glyph) {
  return text::from_cp(icon_font_installed ? glyph : icon_font::stand_in(glyph));
}

ToolClick tool_click(const std::string& handle) {
  for (const Tool& t : toolbar_tools(platform, windows_build))
    if (!handle.empty() && t.handle == handle) return {t.event, tk::make_list(t.command)};
  return {};
}

void create_toolbar() {
  toolbar_frame = child(root, "toolbar");
  tk::call({"frame", toolbar_frame, "-padx", "3", "-background", "white"});
  icon_on_color = "orange";
  icon_off_color = "gray";
  const std::string icon_bg = "white";
  const std::string icon_cursor = "top_left_arrow";
  // Asked for on every platform. Where it is missing, the toolkit's fallback font has none of its
  // private-use glyphs, so the tools show stand-in symbols of a common font instead.
  const std::vector<std::string> families = tk::split_list(tk::call({"font", "families"}));
  icon_font_installed =
      std::find(families.begin(), families.end(), icon_font::family) != families.end();
  const std::string icon_font =
      icon_font_installed ? tk::make_list({icon_font::family, "20"})
                          : tk::make_list({icon_font::stand_in_family, "16"});
  const std::string btn_width = platform == "win32" ? "3" : "2";

  const std::vector<Tool> tools = toolbar_tools(platform, windows_build);
  std::vector<std::string> made;
  for (const Tool& t : tools) {
    const std::string name = t.handle.empty() ? t.local_name : t.handle;
    const std::string w = child(toolbar_frame, name);
    tk::call({"text", w, "-width", btn_width, "-height", "1", "-font", icon_font, "-foreground",
              t.starts_on ? icon_on_color : icon_off_color, "-borderwidth", "0", "-cursor",
              icon_cursor, "-highlightthickness", "0"});
    if (std::string* global = global_tool(name)) *global = w;
    if (platform == "darwin") tk::call({w, "configure", "-background", icon_bg});
    tk::call({w, "insert", "insert", shown_glyph(t.glyph)});
    // Disabled for good: no cursor, no typing; the clicks still reach the bindings.
    tk::call({w, "configure", "-state", "disabled"});
    // A tool is a button drawn as a text: the text widget's own click would give it the keyboard
    // focus, and the keys typed next (after Bold, or a click on a greyed tool) would be lost.
    std::vector<std::string> tags = tk::split_list(tk::call({"bindtags", w}));
    std::erase(tags, "Text");
    tk::call({"bindtags", w, tk::make_list(tags)});
    tooltip::ToolTip::attach(w, t.tooltip);
    if (t.starts_on) tk::call({"bind", w, t.event, tk::make_list(t.command)});
    made.push_back(w);
  }
  // Packed only once every tool exists, so a failure leaves no half-built strip on screen.
  for (std::size_t i = 0; i < tools.size(); ++i) {
    std::vector<std::string> words = {"pack", made[i], "-side", "left"};
    if (tools[i].gap > 0) {
      words.push_back("-padx");
      words.push_back(tk::make_list({std::to_string(tools[i].gap), "0"}));
    }
    tk::call(words);
  }
  tk::call({"pack", toolbar_frame, "-anchor", "w", "-pady", tk::make_list({"0", "7"})});
}

void add_buttons() {
  button_frame = child(panel_frame, "button_frame");
  tk::call({"frame", button_frame, "-width", "150", "-height", "650"});
  struct Button {
    const char* label;
    std::vector<std::string> command;
    std::string* handle;
  };
  const Button buttons[] = {
      {"New Item...", {"new_card", ""}, nullptr},
      {"Edit Item...", {"edit_card", ""}, nullptr},
      // The setting is read at the click: the refresh command passes suppress_preview.
      {"Preview", {"refresh_preview"}, &refresh},
      {"Open...", {"open_file", ""}, nullptr},
      {"Export ...", {"export"}, &export_btn},
      {"Save", {"save", ""}, &save_btn},
      {"Help", {"show_help"}, nullptr},
      {"Exit", {"exit", ""}, nullptr},
  };
  int row = 0;
  for (const Button& b : buttons) {
    const std::string w = child(button_frame, "b" + std::to_string(row));
    tk::call({"button", w, "-text", b.label, "-width", "10", "-height", "1", "-command",
              tk::make_list(ui_detail::command_words(b.command))});
    if (b.handle) *b.handle = w;
    tk::call({"grid", w, "-row", std::to_string(row), "-column", "0", "-sticky", "ew", "-padx",
              "5", "-pady", "5"});
    if (b.handle) tk::call({w, "configure", "-state", "disabled"});
    ++row;
  }
  tk::call({"grid", button_frame, "-row", "0", "-column", "2", "-sticky", "nsew"});
}

}  // namespace corvane
