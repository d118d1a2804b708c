// Printing of the edit pane and of the Error Report. The printers and the job go through the
// Windows print spooler (support/desktop); on the other systems the command says so and prints
// nothing.
#include <string>
#include <vector>

#include "corvane/dialogs/dialogs.h"
#include "corvane/groups/groups.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/desktop/desktop.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Collects print settings in one small window and turns them into a job for the desktop spooler.
// print_dialog raises a window already open, shows a message outside win32, or builds a new
// window; its Print button and Return lead to print_from_window, which reads the three Tcl
// variables, destroys the window and calls do_print. do_print works on plain words, so the window
// and the Tcl command share one path with the same checks and messages. The target word picks the
// text: "edit" is the edit pane, any other word the Error Report's messages, read when the job is
// made and not when the window opens.
constexpr const char* printer_var = "::corvane::print_printer";
constexpr const char* orientation_var = "::corvane::print_orientation";
constexpr const char* two_sided_var = "::corvane::print_two_sided";
constexpr WindowSize print_window_size{325, 180};

// The word does three jobs: it is the radio button's value, part of that button's widget path, and
// what do_print matches. The label is just shown.
struct OrientationChoice {
  const char* word;
  const char* label;
  desktop::orientation value;
};
constexpr OrientationChoice orientations[] = {
    {"portrait", "Portrait", desktop::orientation::portrait},
    {"landscape", "Landscape", desktop::orientation::landscape},
};

// A combobox puts the text it shows into its variable, so the window's variable holds a label such
// as "Flip on short edge". print_from_window turns it back into the word "short" that do_print
// knows.
struct TwoSidedChoice {
  const char* word;
  const char* label;
  desktop::two_sided value;
};
constexpr TwoSidedChoice two_sided_modes[] = {
    {"off", "Off", desktop::two_sided::off},
    {"long", "Flip on long edge", desktop::two_sided::long_edge},
    {"short", "Flip on short edge", desktop::two_sided::short_edge},
};

// print_dlog keeps its path after the window is destroyed, so a set value alone proves nothing and
// Tk is asked as well.
bool window_open() { return print_dlog && tk::call({"winfo", "exists", *print_dlog}) == "1"; }

void close_window() {
  if (window_open()) tk::call({"destroy", *print_dlog});
}

// The chosen settings of the open window go to do_print; the window closes whatever the outcome,
// the failure having had its own message.
void print_from_window(const std::string& target) {
  if (!window_open()) return;
  const std::string printer = tk::get_var(printer_var).value_or("");
  const std::string orientation = tk::get_var(orientation_var).value_or("portrait");
  const std::string label = tk::get_var(two_sided_var).value_or("Off");
  std::string two_sided = "off";
  // A label that matches no row leaves the mode at "off".
  for (const TwoSidedChoice& m : two_sided_modes)
    if (label == m.label) two_sided = m.word;
  // Closed before printing because the message boxes of do_print belong to the main window, and
  // this window would otherwise stay above it while they wait.
  close_window();
  do_print(printer, orientation, two_sided, target);
}

// The printer name is empty when the spooler offered no default and the user chose none, so the
// message needs words in its place.
void warn_failure(const std::string& printer, const std::string& error) {
  const std::string name = printer.empty() ? "the default printer" : printer;
  tk::call({"tk_messageBox", "-parent", root, "-icon", "warning", "-title", "Print", "-message",
            "Unable to print to " + name + ".\n\nError: " + error});
}

// The caller must have made sure that no print window exists: Tk refuses to create a toplevel
// under a path already in use.
void open_window(const std::string& target) {
  const std::string w = ".print_dlog";
  tk::call({"toplevel", w});
  print_dlog = w;
  tk::call({"wm", "title", w, target == "edit" ? "Print Edit Pane" : "Print Error Report"});
  tk::call({"wm", "transient", w, root});
  const int root_w = std::stoi(tk::call({"winfo", "width", root}));
  const int root_h = std::stoi(tk::call({"winfo", "height", root}));
  const int root_x = std::stoi(tk::call({"winfo", "rootx", root}));
  const int root_y = fit::inside_top(root);
  tk::call({"wm", "geometry", w, centred_geometry(print_window_size, root_x, root_y, root_w, root_h)});

  // The spooler's functions may be unset. The list is then empty and the preset blank, and the
  // window still opens.
  const std::vector<std::string> printers =
      desktop::spooler.printers ? desktop::spooler.printers() : std::vector<std::string>{};
  const std::string preset =
      desktop::spooler.default_printer ? desktop::spooler.default_printer() : std::string();
  // Set for each new window, so the choices made in the last one do not carry over.
  tk::set_var(printer_var, preset);
  tk::set_var(orientation_var, "portrait");
  tk::set_var(two_sided_var, "Off");

  const std::string form = w + ".form";
  tk::call({"frame", form, "-padx", "10", "-pady", "8"});
  tk::call({"pack", form, "-side", "top", "-fill", "x"});
  tk::call({"label", form + ".printer_label", "-text", "Print to:", "-anchor", "w"});
  tk::call({"ttk::combobox", form + ".printer", "-state", "readonly", "-width", "28",
            "-textvariable", printer_var, "-values", tk::make_list(printers)});
  tk::call({"grid", form + ".printer_label", "-row", "0", "-column", "0", "-sticky", "w"});
  tk::call({"grid", form + ".printer", "-row", "0", "-column", "1", "-columnspan", "2", "-sticky",
            "we", "-pady", "3"});

  tk::call({"label", form + ".orientation_label", "-text", "Orientation", "-anchor", "w"});
  tk::call({"grid", form + ".orientation_label", "-row", "1", "-column", "0", "-sticky", "w"});
  int column = 1;
  for (const OrientationChoice& o : orientations) {
    // Gives paths such as .print_dlog.form.portrait_radio. The buttons take columns 1 and 2, which
    // the comboboxes above and below span.
    const std::string radio = form + "." + o.word + "_radio";
    tk::call({"radiobutton", radio, "-text", o.label, "-value", o.word, "-variable",
              orientation_var});
    tk::call({"grid", radio, "-row", "1", "-column", std::to_string(column++), "-sticky", "w"});
  }

  std::vector<std::string> labels;
  for (const TwoSidedChoice& m : two_sided_modes) labels.push_back(m.label);
  tk::call({"label", form + ".two_sided_label", "-text", "Two-sided printing", "-anchor", "w"});
  tk::call({"ttk::combobox", form + ".two_sided", "-state", "readonly", "-width", "18",
            "-textvariable", two_sided_var, "-values", tk::make_list(labels)});
  tk::call({"grid", form + ".two_sided_label", "-row", "2", "-column", "0", "-sticky", "w"});
  tk::call({"grid", form + ".two_sided", "-row", "2", "-column", "1", "-columnspan", "2",
            "-sticky", "w", "-pady", "3"});

  // The buttons' command knows the target of this window.
  tk::command("::corvane::print_from_window", [target](const tk::Args&) {
    // The lambda holds its own copy of the target, since open_window has long returned when the
    // button is pressed. Opening another window registers the command again with the new target.
    print_from_window(target);
    return std::string();
  });
  const std::string buttons = w + ".buttons";
  tk::call({"frame", buttons, "-pady", "8"});
  tk::call({"pack", buttons, "-side", "bottom"});
  tk::call({"button", buttons + ".print_btn", "-text", "Print", "-width", "8", "-command",
            "::corvane::print_from_window"});
  tk::call({"button", buttons + ".cancel_btn", "-text", "Cancel", "-width", "8", "-command",
            "destroy " + w});
  tk::call({"pack", buttons + ".print_btn", buttons + ".cancel_btn", "-side", "left", "-padx",
            "10"});
  tk::bind_return_release(w, "::corvane::print_from_window");
  // A binding on a toplevel also serves the widgets inside it, so Escape works wherever the focus
  // is.
  tk::call({"bind", w, "<Escape>", "destroy " + w});
  // Done after all widgets are in place, because the room the window needs depends on them.
  fit::fit_window(w, fit::Keep::middle);
  tk::call({"focus", w});
}

}  // namespace

// Blank text counts as nothing, but other text comes back untrimmed: "  a" keeps its spaces. "end
// -1c" leaves out the newline that Tk adds at the end of a text widget.
std::optional<std::string> print_text(const std::string& target) {
  const std::string text =
      target == "edit" ? tk::call({input_text, "get", "1.0", "end -1c"}) : messages;
  if (text::trim(text).empty()) return std::nullopt;
  return text;
}

// Returns true when the spooler reports no error, and false after showing the user a message. The
// text is checked first, so an empty pane is reported as such even if the other words are wrong
// too.
bool do_print(const std::string& printer, const std::string& orientation,
              const std::string& two_sided, const std::string& target) {
  const std::optional<std::string> text = print_text(target);
  if (!text) {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Print", "-message",
              "There is nothing to print."});
    return false;
  }
  desktop::PrintJob job;
  job.printer = printer;
  job.text = *text;
  // The flags tell a matched word from the job's initial value. Matching is exact: "Portrait" with
  // a capital is refused instead of quietly printing with some default.
  bool orientation_known = false;
  for (const OrientationChoice& o : orientations) {
    if (orientation != o.word) continue;
    job.orient = o.value;
    orientation_known = true;
  }
  bool two_sided_known = false;
  for (const TwoSidedChoice& m : two_sided_modes) {
    if (two_sided != m.word) continue;
    job.duplex = m.value;
    two_sided_known = true;
  }
  std::string error;
  // The first failed check gives the message and keeps the job from the spooler. An empty error
  // means success.
  if (!orientation_known)
    error = "Unknown orientation \"" + orientation + "\".";
  else if (!two_sided_known)
    error = "Unknown two-sided printing mode \"" + two_sided + "\".";
  else if (!desktop::spooler.print)
    error = "No print spooler is available.";
  else
    error = desktop::spooler.print(job);
  if (error.empty()) return true;
  warn_failure(printer, error);
  return false;
}

// The first argument is not used. A window already open is raised as it stands, with the target it
// was built for.
void print_dialog(const std::optional<std::string>&, const std::string& target) {
  if (window_open()) {
    tk::raise_again(*print_dlog);
    tk::call({"focus", *print_dlog});
    return;
  }
  if (platform != "win32") {
    if (!print_text(target)) {
      tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Print", "-message",
                "There is nothing to print."});
      return;
    }
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Print", "-message",
              "Printing goes through the Windows print spooler and is available on Windows "
              "only."});
    return;
  }
  open_window(target);
}

// Each command finds its own name in a[0], so the first real argument is a[1].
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
    // "::corvane::print_dialog {} errors" opens the window for the messages; without a third word
    // it is the edit pane.
    print_dialog(event_of(a), a.size() > 2 ? a[2] : "edit");
    return std::string();
  });
  tk::command("::corvane::do_print", [](const tk::Args& a) {
    // The fallback stands in for a missing argument, not for an empty one: an orientation passed
    // as {} stays empty and is refused by do_print.
    auto word = [&a](std::size_t i, const char* fallback) {
      return a.size() > i ? a[i] : std::string(fallback);
    };
    do_print(word(1, ""), word(2, "portrait"), word(3, "off"), word(4, "edit"));
    return std::string();
  });
  // Gives the preview code a way to open this window for the Error Report through its own table of
  // services.
  preview_services.print_errors = [] { print_dialog(std::nullopt, "errors"); };
}

}  // namespace corvane
