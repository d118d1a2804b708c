#include "support/tooltip/tooltip.h"

#include <algorithm>

#include "support/tk/tk.h"

namespace tooltip {
namespace {

int next_serial = 0;
// The one tip on screen: showing another takes it down first, so no tip stays behind when its
// Leave event never came.
ToolTip* showing = nullptr;

// Offset of the tip from the pointer, so it never sits under it and steals its Leave events.
constexpr int offset_x = 16;
constexpr int offset_y = 12;

}  // namespace

ToolTip::ToolTip(const std::string& widget, std::string text, int delay_ms)
    : widget_(widget), text_(std::move(text)), delay_ms_(delay_ms < 0 ? 0 : delay_ms) {
  id_ = "::tooltip::t" + std::to_string(++next_serial);
}

constexpr const char* command_suffixes[] = {"_enter", "_leave", "_show", "_destroy", "_watch"};

// How often a showing tip asks again whether it may show: the widget's content can change
// under a resting pointer (an index opened, the text replaced), and the tip goes with it.
constexpr const char* watch_ms = "250";

ToolTip::~ToolTip() {
  if (!tk::interp() || widget_gone_) return;
  hide();
  for (const char* what : command_suffixes) tk::delete_command(id_ + what);
}

ToolTip* ToolTip::attach(const std::string& widget, std::string text, int delay_ms) {
  auto* t = new ToolTip(widget, std::move(text), delay_ms);
  t->install();
  return t;
}

void ToolTip::install() {
  tk::eval("namespace eval ::tooltip {}");
  tk::command(id_ + "_enter", [this](const tk::Args&) { enter(); return std::string(); });
  tk::command(id_ + "_leave", [this](const tk::Args&) { leave(); return std::string(); });
  tk::command(id_ + "_show", [this](const tk::Args&) {
    pending_.clear();
    show();
    return std::string();
  });
  tk::command(id_ + "_watch", [this](const tk::Args&) {
    watch_.clear();
    if (tip_window_.empty()) return std::string();
    if (may_show()) watch_ = tk::call({"after", watch_ms, id_ + "_watch"});
    else hide();
    return std::string();
  });
  tk::command(id_ + "_destroy", [this](const tk::Args& a) {
    // <Destroy> also reaches the widget for its children (the tip window is one of them).
    if (a.size() > 1 && a[1] == widget_) forget();
    return std::string();
  });
  // "+" adds to the widget's own bindings of these events rather than replacing them.
  tk::call({"bind", widget_, "<Enter>", "+" + id_ + "_enter"});
  tk::call({"bind", widget_, "<Leave>", "+" + id_ + "_leave"});
  tk::call({"bind", widget_, "<ButtonPress>", "+" + id_ + "_leave"});
  tk::call({"bind", widget_, "<KeyPress>", "+" + id_ + "_leave"});
  tk::call({"bind", widget_, "<Destroy>", "+" + id_ + "_destroy %W"});
}

void ToolTip::enter() {
  if (!pending_.empty()) return;
  pending_ = tk::call({"after", std::to_string(delay_ms_), id_ + "_show"});
}

void ToolTip::leave() {
  if (!pending_.empty()) {
    tk::try_call({"after", "cancel", pending_});
    pending_.clear();
  }
  hide();
}

void ToolTip::show() {
  if (!tip_window_.empty() || !may_show()) return;
  if (tk::call({"winfo", "exists", widget_}) != "1") return;
  if (showing && showing != this) showing->hide();
  std::string w = (widget_ == "." ? "" : widget_) + ".tooltip" + id_.substr(id_.rfind('t') + 1);
  int x = std::stoi(tk::call({"winfo", "pointerx", widget_})) + offset_x;
  int y = std::stoi(tk::call({"winfo", "pointery", widget_})) + offset_y;
  tk::call({"toplevel", w, "-background", "black", "-borderwidth", "1"});
  tk::call({"wm", "overrideredirect", w, "1"});
  tk::call({"label", w + ".text", "-text", text_, "-justify", "left", "-background", "#ffffe0",
            "-foreground", "black", "-padx", "6", "-pady", "4", "-wraplength", "520"});
  tk::call({"pack", w + ".text"});
  // Kept on the screen: a tip shown near its right or bottom edge would be cut there. One that
  // would run off the bottom goes above the pointer instead.
  const int width = std::stoi(tk::call({"winfo", "reqwidth", w + ".text"})) + 2;
  const int height = std::stoi(tk::call({"winfo", "reqheight", w + ".text"})) + 2;
  const int screen_w = std::stoi(tk::call({"winfo", "screenwidth", widget_}));
  const int screen_h = std::stoi(tk::call({"winfo", "screenheight", widget_}));
  if (x + width > screen_w) x = std::max(0, screen_w - width);
  if (y + height > screen_h) y = std::max(0, y - offset_y - height - offset_y);
  tk::call({"wm", "geometry", w, "+" + std::to_string(x) + "+" + std::to_string(y)});
  tip_window_ = w;
  showing = this;
  watch_ = tk::call({"after", watch_ms, id_ + "_watch"});
}

void ToolTip::hide() {
  if (showing == this) showing = nullptr;
  if (!watch_.empty()) tk::try_call({"after", "cancel", watch_});
  watch_.clear();
  if (tip_window_.empty()) return;
  tk::try_call({"destroy", tip_window_});
  tip_window_.clear();
}

void ToolTip::forget() {
  if (!pending_.empty()) tk::try_call({"after", "cancel", pending_});
  if (!watch_.empty()) tk::try_call({"after", "cancel", watch_});
  pending_.clear();
  watch_.clear();
  tip_window_.clear();  // destroyed with the widget
  if (showing == this) showing = nullptr;
  // This runs inside one of our own commands, so they are removed once it has returned.
  for (const char* what : command_suffixes)
    tk::call({"after", "idle", tk::make_list({"rename", id_ + what, ""})});
  widget_gone_ = true;
  delete this;
}

MyToolTip::MyToolTip(const std::string& widget, std::string text, int delay_ms,
                     std::function<bool()> showif)
    : ToolTip(widget, std::move(text), delay_ms), showif_(std::move(showif)) {}

MyToolTip* MyToolTip::attach(const std::string& widget, std::string text, int delay_ms,
                             std::function<bool()> showif) {
  auto* t = new MyToolTip(widget, std::move(text), delay_ms, std::move(showif));
  t->install();
  return t;
}

bool MyToolTip::may_show() { return !showif_ || showif_(); }

}  // namespace tooltip
