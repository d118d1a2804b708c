// The context menus of the edit pane and the preview, their display at the pointer, and the
// scrolling keys of the preview and the help page.
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/ui/internal.h"
#include "corvane/ui/ui.h"
#include "support/htmlview/htmlview.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

MenuEntry item(const std::string& label, const std::string& command,
               const std::optional<std::string>& key, const std::string& platform_name) {
  MenuEntry e;
  e.label = label;
  e.command = ui_detail::command_words({command});
  if (key) e.accelerator = accelerator_prefix(platform_name) + *key;
  return e;
}

// One or more white-space characters and nothing else.
bool blank_text(const std::string& s) { return !s.empty() && text::trim(s).empty(); }

std::string focus_widget() { return tk::call({"focus"}); }

// The document widget of an HTML view, which scrolls.
std::string document_of(const std::string& view) { return htmlview::text_path(view); }

// The preview has the focus as a whole: the view or its document widget, which takes it for
// the view.
bool preview_has_focus(const std::string& focus) {
  if (html_frame.empty() || focus.empty()) return false;
  return focus == html_frame || focus == document_of(html_frame);
}

// The help page, when the focus sits in a widget of the help window's view.
opt_str help_document(const std::string& focus) {
  if (!ui_services.help_frame || focus.empty()) return std::nullopt;
  const opt_str help = ui_services.help_frame();
  if (!help || help->empty()) return std::nullopt;
  if (tk::call({"winfo", "parent", focus}) != *help) return std::nullopt;
  return document_of(*help);
}

// The four keys differ only in what they do to a document; End also reaches the edit pane.
// A document that has the focus itself takes Page Up and Page Down from its text class's own
// bindings, which have scrolled it by then: scrolling it here as well would skip a page.
void scroll_key(const std::vector<std::string>& view_words, bool end_key, bool by_page = false) {
  const std::string focus = focus_widget();
  if (preview_has_focus(focus)) {
    if (by_page && focus == document_of(html_frame)) return;
    std::vector<std::string> words = {document_of(html_frame), "yview"};
    words.insert(words.end(), view_words.begin(), view_words.end());
    tk::call(words);
    return;
  }
  if (end_key && !input_text.empty() && focus_widget() == input_text) {
    tk::call({"::corvane::goto_lineend"});
    return;
  }
  // The help window may never have been opened, or no widget may have the focus.
  try {
    if (const opt_str doc = help_document(focus_widget())) {
      if (by_page && *doc == focus) return;
      std::vector<std::string> words = {*doc, "yview"};
      words.insert(words.end(), view_words.begin(), view_words.end());
      tk::call(words);
    }
  } catch (const std::exception&) {
  }
}

void post(const std::string& menu, int x_root, int y_root) {
  tk::call({"tk_popup", menu, std::to_string(x_root), std::to_string(y_root), "0"});
}

}  // namespace

std::vector<MenuEntry> popup_entries(const std::string& which, const std::string& platform_name) {
  std::vector<MenuEntry> out;
  if (which == "input") {
    out = {item("Cut", "cut_text", std::nullopt, platform_name),
           item("Copy", "copy_text", std::nullopt, platform_name),
           item("Paste", "paste_text", std::nullopt, platform_name),
           item("Undo", "undo", std::nullopt, platform_name),
           item("Redo", "redo", std::nullopt, platform_name),
           item("View in Preview pane", "jump_to_preview", "Left arrow", platform_name),
           item("Add to Dictionary", "add_to_dictionary", "D", platform_name),
           item("Insert Abbreviation", "insert_abbrevs", std::nullopt, platform_name),
           item("Select All", "select_all_input", "A", platform_name)};
    if (platform_name == "win32")
      out.push_back(item("Print Edit pane", "print_dialog", std::nullopt, platform_name));
  } else if (which == "preview") {
    out = {item("View in Edit pane", "jump_to_input", "Right arrow", platform_name),
           item("Edit", "edit_from_preview", "Shift+E", platform_name),
           item("Open in Browser", "open_in_browser", std::nullopt, platform_name),
           item("Select All", "select_all_preview", "A", platform_name)};
  }
  return out;
}

void add_popups() {
  tk::command("::corvane::input_menu_popup", [](const tk::Args& a) {
    if (a.size() > 3) input_menu_popup(std::stoi(a[2]), std::stoi(a[3]));
    return std::string();
  });
  tk::command("::corvane::html_menu_popup", [](const tk::Args& a) {
    if (a.size() > 3) html_menu_popup(std::stoi(a[2]), std::stoi(a[3]));
    return std::string();
  });
  ui_detail::event_command("hide_input_menu", &hide_input_menu);
  ui_detail::event_command("hide_html_menu", &hide_html_menu);

  const std::string button = platform == "darwin" ? "<Button-2>" : "<Button-3>";
  struct Popup {
    std::string* handle;
    const std::string& pane;
    const char* which;
    const char* handler;
  };
  const Popup popups[] = {{&input_popup, input_text, "input", "::corvane::input_menu_popup"},
                          {&preview_popup, html_frame, "preview", "::corvane::html_menu_popup"}};
  for (const Popup& p : popups) {
    *p.handle = p.pane + "." + p.which + "_popup";
    tk::call({"menu", *p.handle, "-tearoff", "0"});
    for (const MenuEntry& e : popup_entries(p.which, platform)) {
      std::vector<std::string> words = {*p.handle, "add", "command", "-label", e.label,
                                        "-command", tk::make_list(e.command)};
      if (e.accelerator) {
        words.push_back("-accelerator");
        words.push_back(*e.accelerator);
      }
      tk::call(words);
    }
    tk::call({"bind", p.pane, button, tk::make_list({p.handler, "%W", "%X", "%Y"})});
  }
}

void hide_input_menu(const opt_str&) {
  if (platform == "linux" && !input_popup.empty()) tk::call({input_popup, "unpost"});
}

void hide_html_menu(const opt_str&) {
  if (platform == "linux" && !preview_popup.empty()) tk::call({preview_popup, "unpost"});
}

std::pair<bool, bool> input_popup_states(const std::string& whole, const std::string& line,
                                         int column) {
  const bool view = !(whole.empty() || blank_text(whole) || line.empty() || blank_text(line));
  bool abbrev = true;
  const std::size_t hash = line.find('#');
  if (!line.empty() && hash != std::string::npos) {
    // Columns count as the text widget counts, so the byte offset is turned into its units.
    const auto hash_col = static_cast<int>(text::tcl_length(std::string_view(line).substr(0, hash)));
    abbrev = !(hash_col < column);
  }
  return {view, abbrev};
}

void input_menu_popup(int x_root, int y_root) {
  try {
    const std::string whole = tk::call({input_text, "get", "1.0", "end"});
    const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
    const std::string index = tk::call({input_text, "index", "insert"});
    const int column = std::stoi(index.substr(index.find('.') + 1));
    const auto [view, abbrev] = input_popup_states(whole, line, column);
    tk::call({input_popup, "entryconfigure", "5", "-state", view ? "active" : "disabled"});
    tk::call({input_popup, "entryconfigure", "7", "-state", abbrev ? "active" : "disabled"});
    post(input_popup, x_root, y_root);
  } catch (...) {
    tk::call({"grab", "release", input_popup});
    throw;
  }
  tk::call({"grab", "release", input_popup});
}

void html_menu_popup(int x_root, int y_root) {
  // The menu's commands act on the entry under the pointer, remembered before it shows.
  get_text_for_jump();
  try {
    post(preview_popup, x_root, y_root);
  } catch (...) {
    tk::call({"grab", "release", preview_popup});
    throw;
  }
  tk::call({"grab", "release", preview_popup});
}

void do_end(const opt_str&) { scroll_key({"moveto", "1"}, true); }
void do_home(const opt_str&) { scroll_key({"moveto", "0"}, false); }
void do_page_up(const opt_str&) { scroll_key({"scroll", "-1", "pages"}, false, true); }
void do_page_down(const opt_str&) { scroll_key({"scroll", "1", "pages"}, false, true); }

}  // namespace corvane
