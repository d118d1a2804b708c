// Printing of the edit pane and of the Error Report. The print spooler is a Windows service;
// on the other systems the command says so and prints nothing.
#include <string>

#include "corvane/dialogs/dialogs.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {

std::optional<std::string> print_text(const std::string& target) {
  const std::string text =
      target == "edit" ? tk::call({input_text, "get", "1.0", "end -1c"}) : messages;
  if (text::trim(text).empty()) return std::nullopt;
  return text;
}

void print_dialog(const std::optional<std::string>&, const std::string& target) {
  if (print_dlog && tk::call({"winfo", "exists", *print_dlog}) == "1") {
    tk::call({"raise", *print_dlog});
    return;
  }
  if (!print_text(target)) {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Print", "-message",
              "There is nothing to print."});
    return;
  }
  if (platform != "win32") {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Print", "-message",
              "Printing goes through the Windows print spooler and is available on Windows "
              "only."});
    return;
  }
  // No print spooler is reachable from this build: the stand-in reports it as a failed print.
  tk::call({"tk_messageBox", "-parent", root, "-icon", "warning", "-title", "Print", "-message",
            "Unable to print to the default printer.\n\nError: no print spooler"});
}

void install_print_scratchpad_about() {
  auto event_of = [](const tk::Args& a) {
    return a.size() > 1 && !a[1].empty() ? std::optional<std::string>(a[1]) : std::nullopt;
  };
  tk::command("::corvane::do_scratchpad", [event_of](const tk::Args& a) {
    do_scratchpad(event_of(a));
    return std::string();
  });
  tk::command("::corvane::save_scratchpad", [](const tk::Args&) {
    save_scratchpad();
    return std::string();
  });
  tk::command("::corvane::close_scratchpad_window", [](const tk::Args&) {
    close_scratchpad_window();
    return std::string();
  });
  tk::command("::corvane::do_about", [event_of](const tk::Args& a) {
    do_about(event_of(a));
    return std::string();
  });
  tk::command("::corvane::print_dialog", [event_of](const tk::Args& a) {
    print_dialog(event_of(a), a.size() > 2 ? a[2] : "edit");
    return std::string();
  });
  preview_services.print_errors = [] { print_dialog(std::nullopt, "errors"); };
}

}  // namespace corvane
