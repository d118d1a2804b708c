// The Error Report window: a read-only view of `messages` with Clear, Print and Close.
#include <cmath>

#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

constexpr int report_width = 700;
constexpr int report_height = 500;

int window_number = 0;

int winfo(const char* what, const std::string& w) { return std::stoi(tk::call({"winfo", what, w})); }

// "700x500+L+T", centred on the main window; a negative offset keeps its sign after the "+".
std::string centred_geometry() {
  const double w = winfo("width", root), h = winfo("height", root);
  const double x = winfo("rootx", root), y = fit::inside_top(root);
  const long l = static_cast<long>(std::trunc(x + (w - report_width) / 2.0));
  const long t = static_cast<long>(std::trunc(y + (h - report_height) / 2.0));
  return std::to_string(report_width) + "x" + std::to_string(report_height) + "+" +
         std::to_string(l) + "+" + std::to_string(t);
}

void button(const std::string& path, const char* label, const std::vector<std::string>& command) {
  tk::call({"button", path, "-text", label, "-width", "10", "-height", "1", "-padx", "2",
            "-command", tk::make_list(command)});
}

void set_text(const std::string& widget, const std::string& content) {
  tk::call({widget, "configure", "-state", "normal"});
  tk::call({widget, "delete", "1.0", "end"});
  tk::call({widget, "insert", "1.0", content});
  tk::call({widget, "configure", "-state", "disabled"});
}

}  // namespace

void show_feedback() {
  const std::string top = (root == "." ? "" : root) + ".error_dlog" + std::to_string(++window_number);
  tk::call({"toplevel", top});
  error_dlog = top;
  tk::call({"wm", "geometry", top, centred_geometry()});
  tk::call({"wm", "title", top, "Error Report"});

  const std::string feedback_frame = top + ".feedback_frame";
  tk::call({"frame", feedback_frame, "-pady", "10"});
  const std::string vbar = feedback_frame + ".vbar";
  tk::call({"scrollbar", vbar, "-orient", "vertical"});
  show_scroll_focus(vbar);
  tk::call({"pack", vbar, "-side", "right", "-fill", "y"});
  const std::string text = feedback_frame + ".error_text";
  // Messages wrap between words, never inside one.
  tk::call({"text", text, "-width", "100", "-height", "30", "-font", "monospace 8", "-wrap",
            "word", "-yscrollcommand", tk::make_list({vbar, "set"})});
  error_text = text;
  tk::call({text, "insert", "1.0", messages});
  tk::call({text, "configure", "-state", "disabled"});
  tk::call({vbar, "configure", "-command", tk::make_list({text, "yview"})});

  const std::string button_frame = top + ".button_frame";
  tk::call({"frame", button_frame, "-pady", "10"});
  // Clear and Escape act on the window they are used in: with two reports open, the handles name
  // only the newer, and the older one's keys and buttons would empty or close the other.
  button(button_frame + ".clear_btn", "Clear", {"::corvane::clear_error_report", text});
  button(button_frame + ".print_btn", "Print", {"::corvane::print_error_report"});
  button(button_frame + ".close_btn", "Close", {"destroy", top});
  tk::call({"pack", feedback_frame});
  tk::call({"pack", button_frame});
  tk::call({"pack", text});
  for (const char* b : {".clear_btn", ".print_btn", ".close_btn"})
    tk::call({"pack", button_frame + b, "-side", "left", "-padx", "5"});

  tk::call({"focus", top});
  tk::call({"bind", top, "<Escape>", tk::bind_script({"::corvane::close_error_report", top})});
  fit::fit_window(top, fit::Keep::middle);
}

void update_error_report() {
  if (!error_text || !error_dlog || !preview_detail::window_exists(error_dlog)) return;
  if (!preview_detail::window_exists(error_text)) return;
  set_text(*error_text, messages);
}

void clear_text(const std::string& text) { set_text(text, ""); }

}  // namespace corvane
