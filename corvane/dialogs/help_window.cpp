// The help window: built once by the first show_help, afterwards only shown, raised and moved to
// a topic, and withdrawn (never destroyed) by Escape and its close button.
#include <cmath>
#include <filesystem>
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/ui.h"
#include "support/fit/fit.h"
#include "support/icon_font/icon_font.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/tk/tk.h"
#include "support/tooltip/tooltip.h"

namespace corvane {
namespace {

constexpr const char* window_path = ".help_window";
constexpr const char* find_str_var = "::corvane::help_find_str";

struct PlatformSize {
  const char* platform;
  int width, height;
};
constexpr PlatformSize sizes[] = {{"win32", 550, 600}, {"linux", 600, 600}};
constexpr PlatformSize other_size = {"", 600, 700};

struct GlyphTool {
  const char* name;
  char32_t glyph;     // of the icon font; a stand-in symbol shows where the font is missing
  bool usable;        // Back and Forward start unusable; the history switches them on
  const char* label;
  const char* click;  // "" for none
};
constexpr GlyphTool glyph_tools[] = {
    {"back_tool", 0xE72B, false, "Back", ""},
    {"fwd_tool", 0xE72A, false, "Forward", ""},
    {"top_tool", 0xE80F, true, "Go to Top", "::corvane::show_help top"},
    {"index_tool", 0xEA40, true, "Go to Index", "::corvane::show_help index"},
    {"browser_tool", 0xE72D, true, "Open in Browser", "::corvane::open_in_browser help"},
};

bool window_exists() {
  return help_window && tk::call({"winfo", "exists", *help_window}) == "1";
}

// Every load of the view is recorded by the code that asks for it (show_help, hide_help and
// the link handler); the finished report records nothing. Reading the place from the element
// under the pointer, or from a report that arrives after Back has already moved on, would record
// a page never visited and cut the places after it.
void bind_done_loading() {
  htmlview::on_load_finished(help_frame, [](const std::string&, bool) {});
}

void build_find_bar(const std::string& w) {
  const std::string frame = w + ".find_frame";
  tk::call({"frame", frame, "-padx", "5", "-highlightthickness", "1", "-highlightbackground",
            "#708090"});
  tk::call({"label", frame + ".find_label", "-text", "Find:", "-height", "2", "-justify", "left"});
  tk::call({"grid", frame + ".find_label", "-row", "0", "-column", "0"});
  tk::set_var(find_str_var, "");
  const bool win = platform == "win32";
  tk::call({"entry", frame + ".find_entry", "-textvariable", find_str_var, "-width",
            win ? "45" : "25", "-validate", "focusout", "-validatecommand",
            "::corvane::reset_help_match_num"});
  tk::call({"grid", frame + ".find_entry", "-row", "0", "-column", "1"});
  tk::call({"button", frame + ".find_btn", "-text", "Find", "-width", "10", "-height", "1",
            "-command", "::corvane::help_find_command"});
  tk::call({"grid", frame + ".find_btn", "-row", "0", "-column", "2", "-padx", "10 5"});

  // The main toolbar's choice: the icon font where the toolkit has it, else its stand-ins.
  const std::string glyph_font =
      icon_font_installed ? tk::make_list({icon_font::family, "16"})
                          : tk::make_list({icon_font::stand_in_family, "16"});
  int column = 3;
  for (const GlyphTool& t : glyph_tools) {
    const std::string tool = frame + "." + t.name;
    tk::call({"text", tool, "-width", win ? "3" : "2", "-height", "1", "-font",
              glyph_font, "-foreground", t.usable ? icon_on_color : icon_off_color,
              "-borderwidth", "0", "-cursor", "top_left_arrow"});
    tk::call({tool, "insert", "insert", shown_glyph(t.glyph)});
    tk::call({tool, "configure", "-state", "disabled"});
    const std::string nbsp = "\u00a0";
    tooltip::ToolTip::attach(tool, win ? nbsp + t.label + nbsp : std::string(t.label));
    if (*t.click) tk::call({"bind", tool, "<Button-1>", t.click});
    tk::call({"grid", tool, "-row", "0", "-column", std::to_string(column++)});
    if (std::string(t.name) == "back_tool") back_tool = tool;
    if (std::string(t.name) == "fwd_tool") fwd_tool = tool;
  }
  tk::call({"grid", frame, "-row", "0", "-column", "0", "-sticky", "n"});
}

// The page keys act on the help page while its document has the focus; they are the key
// bindings' commands and run only where those exist.
void bind_keys(const std::string& w) {
  struct PageKey {
    const char* sequence;
    const char* script;
  };
  const PageKey page_keys[] = {
      {"<End>", "if {[info commands ::corvane::do_end] ne {}} {::corvane::do_end %W}"},
      {"<Home>", "if {[info commands ::corvane::do_home] ne {}} {::corvane::do_home %W}"},
      {"<Prior>", "if {[info commands ::corvane::do_page_up] ne {}} {::corvane::do_page_up %W}"},
      {"<Next>",
       "if {[info commands ::corvane::do_page_down] ne {}} {::corvane::do_page_down %W}"},
  };
  for (const PageKey& k : page_keys) tk::call({"bind", "all", k.sequence, k.script});
  tk::bind_return_release(w, "::corvane::help_find_command");
  const bool mac = platform == "darwin";
  tk::call({"bind", w, mac ? "<Option-Left>" : "<Alt-Left>", "::corvane::go_back %W"});
  tk::call({"bind", w, mac ? "<Option-Right>" : "<Alt-Right>", "::corvane::go_fwd %W"});
}

void raise_existing() {
  if (platform == "linux") {
    tk::call({"wm", "transient", *help_window, root});
    // Being the main window's transient keeps the help above the main window only: shown again
    // from the Help of a dialog, it would come up beneath that dialog, unread.
    tk::raise_again(*help_window);
  } else if (platform == "win32" || platform == "darwin") {
    tk::call({"wm", "attributes", *help_window, "-topmost", "1"});
    tk::call({"wm", "attributes", *help_window, "-topmost", "0"});
    tk::call({"focus", *help_window});
  }
}

void build_window(const std::optional<std::string>& id, bool hide, bool force) {
  help_history = std::vector<std::string>{};
  help_history_ptr = 0;
  const std::string w = window_path;
  tk::call({"toplevel", w});
  help_window = w;
  if (hide) tk::call({"wm", "withdraw", w});
  tk::call({"wm", "protocol", w, "WM_DELETE_WINDOW", "::corvane::hide_help"});
  const auto num = [](const char* what) { return std::stoi(tk::call({"winfo", what, root})); };
  // The frame's place, not the inside's: the inside lies below the main window's title bar and
  // menu bar, and the help window's top edge is to be level with the main window's.
  const fit::Place main = fit::frame_place(root).value_or(fit::Place{num("x"), num("y")});
  tk::call({"wm", "geometry", w, help_geometry(platform, main.x, main.y, num("width"))});
  tk::call({"wm", "title", w, "Lexmora Help"});

  build_find_bar(w);
  help_frame = htmlview::create(w + ".help_frame", 0, 560);
  tk::call({"grid", "propagate", help_frame, "0"});
  show_scroll_focus(help_frame + ".sb");
  tk::call({"grid", help_frame, "-row", "1", "-column", "0", "-sticky", "nsew"});
  bind_keys(w);

  add_help_popup();
  if (!id) bind_done_loading();
  tk::call({"grid", "columnconfigure", w, "0", "-weight", "1"});
  tk::call({"grid", "rowconfigure", w, "0", "-weight", "0"});
  tk::call({"grid", "rowconfigure", w, "1", "-weight", "1"});
  fit::fit_window(w, fit::Keep::top_middle);

  const std::string address = help_address(help_file, id);
  htmlview::load(help_frame, address, force);
  tk::call({"focus", w + ".find_frame.find_entry"});
  add_to_history(address);
  tk::call({"bind", w, "<Escape>", "::corvane::hide_help %W"});
  htmlview::on_link(help_frame, [](const std::string& url) { load_new_page(url); });
}

}  // namespace

std::string help_address(const std::string& file, const std::optional<std::string>& id) {
  std::string address = "file:///" + htmlview::url_path(file);
  if (id && !id->empty()) address += "#" + *id;
  return address;
}

std::string help_geometry(const std::string& platform_name, int x, int y, int w) {
  PlatformSize size = other_size;
  for (const PlatformSize& s : sizes)
    if (platform_name == s.platform) size = s;
  // The halving is exact and the sum is cut toward zero; the top edge is the main window's.
  const long left = static_cast<long>(std::trunc(x + (w - size.width) / 2.0));
  return std::to_string(size.width) + "x" + std::to_string(size.height) + "+" +
         std::to_string(left) + "+" + std::to_string(y);
}

void show_help(const std::optional<std::string>& id_in, bool hide, bool force) {
  const std::optional<std::string> id =
      id_in && !id_in->empty() ? id_in : std::optional<std::string>();
  if (!help_history) {
    help_history_ptr = 0;
    help_history = std::vector<std::string>{};
  }
  help_file = my_path + "/Help/lexmora_help.html";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(help_file, ec)) {
    tk::call({"tk_messageBox", "-icon", "info", "-type", "ok", "-title", "Lexmora Help", "-message",
              "The help file " + help_file + " could not be found. Perhaps it has been moved?"});
    lg::error("The help file " + help_file + " could not be found.");
    return;
  }
  help_match_num = 1;
  if (!window_exists()) {
    build_window(id, hide, force);
    return;
  }
  if (!hide) tk::call({"wm", "deiconify", *help_window});
  bind_done_loading();
  raise_existing();
  if (!id) return;
  // Loads on an existing window never force a reload.
  const std::string address = help_address(help_file, id);
  htmlview::load(help_frame, address, false);
  add_to_history(address);
  if (hide) tk::call({"wm", "withdraw", *help_window});
}

void hide_help(const std::optional<std::string>&) {
  const std::string address = "file:///" + htmlview::url_path(help_file) + "#top";
  if (!help_frame.empty() && htmlview::exists(help_frame)) htmlview::load(help_frame, address, false);
  help_history = std::vector<std::string>{};
  add_to_history(address);
  if (window_exists()) tk::call({"wm", "withdraw", *help_window});
}

}  // namespace corvane
