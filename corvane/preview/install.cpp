// The preview's place in the running program: its Tcl commands, the HTML view's callbacks and
// the services it lends the pipeline.
#include "corvane/pipeline/pipeline.h"
#include "corvane/preview/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using Fn = void (*)();

void plain(const char* name, Fn fn) {
  tk::command(name, [fn](const tk::Args&) {
    fn();
    return std::string();
  });
}

opt_str arg(const tk::Args& a, std::size_t i) {
  return a.size() > i ? opt_str(a[i]) : std::nullopt;
}

// The shell takes the oldest waiting jump off the queue when the view reports a finished load
// and releases the lock; this runs just before it, for the same report, and carries that jump
// out. A failing jump is logged and must not keep the report from reaching the shell.
void replay_waiting_jump(const std::string&, bool) {
  if (platform == "darwin" || jumps_queued <= 0) return;
  const std::string line = jump_queue.empty() ? "insert" : jump_queue.front();
  try {
    jump_to_preview(std::nullopt, false, line);
  } catch (const std::exception& e) {
    handle_exception(e);
  }
}

void register_commands() {
  // [style]: "alpha" or "page" switches the mode (the View menu and the preview keys).
  tk::command("::corvane::do_preview", [](const tk::Args& a) {
    do_preview(std::nullopt, true, false, arg(a, 1));
    return std::string();
  });
  // The automatic refreshes after editing commands pass the setting.
  tk::command("::corvane::refresh_preview", [](const tk::Args&) {
    do_preview(std::nullopt, true, suppress_preview);
    return std::string();
  });
  tk::command("::corvane::sort_by_locator", [](const tk::Args&) {
    sort_by_locator();
    return std::string();
  });
  plain("::corvane::do_queued_preview", &do_queued_preview);
  // [linestart]
  tk::command("::corvane::go_to_change", [](const tk::Args& a) {
    go_to_change(std::nullopt, arg(a, 1).value_or("insert"), true);
    return std::string();
  });
  tk::command("::corvane::jump_to_preview", [](const tk::Args& a) {
    jump_to_preview(std::nullopt, false, arg(a, 1).value_or("insert"));
    return std::string();
  });
  tk::command("::corvane::jump_to_input", [](const tk::Args&) {
    jump_to_input();
    return std::string();
  });
  tk::command("::corvane::handle_mouse_preview", [](const tk::Args&) {
    handle_mouse_preview();
    return std::string();
  });
  tk::command("::corvane::my_break", [](const tk::Args&) -> std::string { my_break(); });
  plain("::corvane::no_op", &no_op);
  plain("::corvane::show_feedback", &show_feedback);
  plain("::corvane::update_error_report", &update_error_report);
  // [text]: the text widget of the window whose Clear was pressed.
  tk::command("::corvane::clear_error_report", [](const tk::Args& a) {
    const opt_str text = arg(a, 1);
    if (preview_detail::window_exists(text)) clear_text(*text);
    return std::string();
  });
  tk::command("::corvane::print_error_report", [](const tk::Args&) {
    if (preview_services.print_errors)
      preview_services.print_errors();
    else
      failure("Printing the Error Report is available on Windows only.");
    return std::string();
  });
  // [window]: the report window in which Escape was pressed.
  tk::command("::corvane::close_error_report", [](const tk::Args& a) {
    const opt_str window = arg(a, 1);
    if (preview_detail::window_exists(window)) tk::call({"destroy", *window});
    return std::string();
  });
}

}  // namespace

void install_preview() {
  register_commands();
  htmlview::on_link(html_frame, &load_link);
  htmlview::on_load_finished(html_frame, &replay_waiting_jump);
  tk::call({"bind", html_frame, "<ButtonPress-1>", "::corvane::handle_mouse_preview"});
  pipeline_services.update_error_report = &update_error_report;
}

}  // namespace corvane
