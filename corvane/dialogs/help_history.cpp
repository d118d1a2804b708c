// The help window's history of visited places behind Back and Forward, and the context menu
// over the help page whose first two entries follow it.
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Keeps the visited help addresses in one list, with help_history_ptr marking the place shown. A
// new visit cuts whatever lies after that place and becomes the last entry; Back and Forward only
// move the mark and reload. Each of these steps also switches the two toolbar glyphs and the first
// two menu entries, so that neither direction is offered at its end of the list.
int entries() { return help_history ? static_cast<int>(help_history->size()) : 0; }

void set_back(bool usable) {
  if (!help_popup.empty()) set_entry_state(help_popup, 0, usable);
  set_tool_state(back_tool, usable, "::corvane::go_back %W");
}

void set_fwd(bool usable) {
  if (!help_popup.empty()) set_entry_state(help_popup, 1, usable);
  set_tool_state(fwd_tool, usable, "::corvane::go_fwd %W");
}

// Needs help_history_ptr to be a valid index, which go_back and go_fwd check before moving it. It
// records nothing, since a new entry would cut the places ahead.
void load_entry() {
  if (help_frame.empty() || !htmlview::exists(help_frame)) return;
  htmlview::load(help_frame, (*help_history)[help_history_ptr], false);
}

// The link under the pointer: the hovered element's own href, else that of the link around it.
std::string hovered_href() {
  if (help_frame.empty() || !htmlview::exists(help_frame)) return "";
  for (htmlview::Node n = htmlview::hovered(help_frame); n != htmlview::no_node;
       n = htmlview::parent(help_frame, n)) {
    if (htmlview::has_attr(help_frame, n, "href")) return htmlview::attr(help_frame, n, "href");
    // A link element without an href ends the climb, so an outer element's address is not taken
    // for it.
    if (htmlview::tag(help_frame, n) == "a") return "";
  }
  return "";
}

}  // namespace

std::string history_entry(const std::string& url, const std::string& file) {
  if (!url.empty() && url[0] == '#') return file + url;
  // Gives a page one spelling: help.html becomes help.html#top and so equals a visit to its top
  // when repeats are compared.
  if (!url.empty() && url.find('#') == std::string::npos) return url + "#top";
  return url;
}

void add_to_history(const std::optional<std::string>& url_in) {
  const std::string url = history_entry(url_in ? *url_in : hovered_href(), help_file);
  if (!help_history) help_history = std::vector<std::string>{};
  std::vector<std::string>& list = *help_history;
  const int n = static_cast<int>(list.size());
  if (url.empty()) return;
  if (n > 0 && url == list.back()) return;
  // After going back to index 0 of a, b, c, a visit to d leaves a, d with the mark at 1.
  if (help_history_ptr < n - 1) list.resize(static_cast<std::size_t>(help_history_ptr) + 1);
  list.push_back(url);
  // Taken from the size, not incremented: hide_help swaps in an empty list without resetting the
  // mark, and this puts it right.
  help_history_ptr = static_cast<int>(list.size()) - 1;
  const bool back = help_history_ptr > 0;
  if (!help_popup.empty()) set_entry_state(help_popup, 0, back);
  if (!help_popup.empty()) set_entry_state(help_popup, 1, false);
  set_tool_state(back_tool, back, "::corvane::go_back %W");
  set_tool_state(fwd_tool, false);
}

void go_back(const std::optional<std::string>&) {
  if (help_history_ptr <= 0 || entries() == 0) return;
  --help_history_ptr;
  load_entry();
  if (help_history_ptr == 0) set_back(false);
  if (help_history_ptr < entries() - 1) set_fwd(true);
}

void go_fwd(const std::optional<std::string>&) {
  // Without a history n is 0, and any mark from 0 up is then past -1, so nothing moves.
  const int n = entries();
  if (help_history_ptr >= n - 1) return;
  ++help_history_ptr;
  load_entry();
  if (help_history_ptr == n - 1) set_fwd(false);
  if (help_history_ptr > 0) set_back(true);
}

void add_help_popup() {
  help_popup = help_frame + ".help_popup";
  // A tear-off line would take index 0 and shift Back and Forward away from the indexes 0 and 1
  // that the history code switches.
  tk::call({"menu", help_popup, "-tearoff", "0"});
  const bool mac = platform == "darwin";
  tk::call({help_popup, "add", "command", "-label", "Back", "-accelerator",
            mac ? "Option+<" : "Alt+Left Arrow", "-command", "::corvane::go_back"});
  tk::call({help_popup, "add", "command", "-label", "Forward", "-accelerator",
            mac ? "Option+>" : "Alt+Right Arrow", "-command", "::corvane::go_fwd"});
  tk::call({help_popup, "add", "command", "-label", "Go To Top", "-command",
            "::corvane::show_help top"});
  tk::call({help_popup, "add", "command", "-label", "Go To Index", "-command",
            "::corvane::show_help index"});
  tk::call({help_popup, "add", "command", "-label", "Open in Browser", "-command",
            "::corvane::open_in_browser help"});
  tk::call({"bind", help_frame, mac ? "<Button-2>" : "<Button-3>",
            "::corvane::show_help_popup %X %Y"});
  tk::call({help_popup, "entryconfigure", "0", "-state", "disabled"});
  tk::call({help_popup, "entryconfigure", "1", "-state", "disabled"});
  tk::call({"bind", help_popup, "<FocusOut>", "::corvane::hide_help_popup"});
}

void show_help_popup(int root_x, int root_y) {
  // The grab goes whatever happens to the post; an error still reaches the caller.
  struct ReleaseGrab {
    // Uses try_call because an exception leaving a destructor ends the program.
    ~ReleaseGrab() { tk::try_call({"grab", "release", help_popup}); }
  } release;
  // The last word is an entry index: the menu is placed with Back over the given point.
  tk::call({"tk_popup", help_popup, std::to_string(root_x), std::to_string(root_y), "0"});
}

void hide_help_popup(const std::optional<std::string>&) {
  if (platform == "linux" && !help_popup.empty()) tk::call({help_popup, "unpost"});
}

}  // namespace corvane
