// The validation commands as Tcl commands, and the services validation lends to the edit pane,
// the pipeline and the imports.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/interchange/interchange.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {


bool flag(const tk::Args& a, std::size_t i, bool fallback) {
  if (a.size() <= i) return fallback;
  const std::string w = text::lower(a[i]);
  return !(w.empty() || w == "0" || w == "false" || w == "no" || w == "off");
}

void add(const std::string& name, void (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    fn(tk::event_word(a));
    return std::string();
  });
}

// Both steps end the event's handling when a key or a click ran them.
void add_step(const std::string& name, std::string (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    const opt_str e = tk::event_word(a);
    fn(e);
    if (e) throw tk::break_event{};
    return std::string("break");
  });
}

}  // namespace

void install_validation() {
  tk::eval("namespace eval ::corvane {}");
  add("do_validate", do_validate);
  add("validate_typing", validate_typing);
  add("remove_marks", remove_marks);
  tk::command("::corvane::validate_card", [](const tk::Args& a) {
    validate_card(tk::event_word(a), flag(a, 2, true));
    return std::string();
  });
  add_step("next_error", next_error);
  add_step("prev_error", prev_error);
  tk::command("::corvane::add_error_tag", [](const tk::Args& a) {
    if (a.size() < 4) throw tk::error("add_error_tag: text start end ?tag_name?");
    add_error_tag(a[1], a[2], a[3], a.size() > 4 ? a[4] : "invalid");
    return std::string();
  });
  tk::command("::corvane::show_tooltip", [](const tk::Args& a) {
    show_tooltip(a.size() > 1 ? a[1] : "");
    return std::string();
  });
  tk::command("::corvane::show_mark_tooltip", [](const tk::Args& a) {
    show_mark_tooltip(a.size() > 1 ? a[1] : "current");
    return std::string();
  });
  tk::command("::corvane::hide_tooltip", [](const tk::Args&) {
    hide_tooltip();
    return std::string();
  });

  // A message window names the text under the pointer: when the pane scrolls under a pointer at
  // rest, that text moves away and the window goes with it, as when the pointer leaves.
  if (!input_text.empty() && tk::call({"winfo", "exists", input_text}) == "1") {
    const std::vector<std::string> scroll_set =
        tk::split_list(tk::call({input_text, "cget", "-yscrollcommand"}));
    if (scroll_set.empty() || scroll_set[0] != "::corvane::pane_scrolled") {
      tk::command("::corvane::pane_scrolled", [scroll_set](const tk::Args& a) {
        hide_tooltip();
        if (scroll_set.empty()) return std::string();
        std::vector<std::string> words = scroll_set;
        words.insert(words.end(), a.begin() + 1, a.end());
        tk::call(words);
        return std::string();
      });
      tk::call({input_text, "configure", "-yscrollcommand", "::corvane::pane_scrolled"});
    }
  }

  pipeline_services.add_error_tag = [](const std::string& text, const std::string& start,
                                       const std::string& end) { add_error_tag(text, start, end); };
  pipeline_services.add_error_marks = &add_cross_card_marks;
  editpane_services.validate_typing = [] { validate_typing(); };
  editpane_services.validate_split_card = [] { validate_split_card(); };
  editpane_services.recheck_marked_lines = &recheck_marked_lines;
  editpane_services.any_error_marks = &any_error_marks;
  import_services.do_validate = [] { do_validate(); };
  import_services.forget_error_marks = &forget_error_marks;
  editpane_services.forget_error_marks = &forget_error_marks;
}

}  // namespace corvane
