// Lists split into cards, the page prompt of two of them, and the return to the application the
// text was copied in.
#include <string>

#include "corvane/cards/cards.h"
#include "corvane/clipboard/clipboard.h"
#include "corvane/clipboard/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace clipboard_detail;

namespace {

struct SplitCommand {
  const char* title;
  bool invert;
  bool ask;
  bool back_when_stopping;  // return_to_prev on the early exits
  bool preview_first;       // go_to_change before make_dirty
};

constexpr SplitCommand plain_split{"Split", false, false, true, false};
constexpr SplitCommand invert_split{"Split/Invert", true, false, false, false};
constexpr SplitCommand plain_page_split{"Split", false, true, true, false};
constexpr SplitCommand invert_page_split{"Split/Invert", true, true, false, true};

void run_split(const SplitCommand& c) {
  const auto txt = checked_clipboard(c.title, 200);
  if (!txt) {
    if (c.back_when_stopping) return_to_prev();
    return;
  }
  std::string page;
  if (c.ask) {
    page = ask_page();
  }
  const std::string block = split_card_block(*txt, c.invert, page);
  int first = 0;
  as_one_edit([&] {
    end_of_pane_rule(input_text);
    goto_newline();
    first = line_of("insert");
    tk::call({input_text, "insert", "insert", block});
  });
  // The cards are created today, as pasted ones are. A list of separators alone writes no card:
  // its last line would be the one above the first, 0 on the pane's first line, which stands for
  // the end of the pane, and every card below would be coloured again and marked new today.
  const int last = line_of("insert") - 1;
  if (last >= first) {
    do_color_syntax(first, last);
    tag_created_modified(first, last, true);
  }
  if (c.preview_first) {
    go_to_change(std::nullopt, "insert -1l", true);
    make_dirty();
  } else {
    make_dirty();
    go_to_change(std::nullopt, "insert -1l", true);
  }
}

}  // namespace

void split_on_commas(const opt_str&) { run_split(plain_split); }
void split_on_commas_invert(const opt_str&) { run_split(invert_split); }
void split_on_commas_ask_page(const opt_str&) { run_split(plain_page_split); }
void split_on_commas_invert_ask_page(const opt_str&) { run_split(invert_page_split); }

std::string ask_page() {
  // Each prompt has a window and a variable of its own, so that a second prompt opened while one
  // waits cannot hand its page to the first one's command.
  static int prompts = 0;
  const std::string n = std::to_string(++prompts);
  const std::string top = page_prompt + n;
  const std::string var = macro_page_number + n;
  tk::set_var(var, "");
  tk::call({"toplevel", top});
  tk::call({"wm", "title", top, "Enter page"});
  tk::call({"wm", "geometry", top, platform == "win32" ? "400x50" : "500x50"});
  const std::string frame = top + ".frame";
  tk::call({"frame", frame, "-padx", "20"});
  tk::call({"pack", frame});
  tk::call({"label", frame + ".label", "-text", "Enter a page number (optional):", "-height", "2",
            "-justify", "left"});
  tk::call({"grid", frame + ".label", "-row", "0", "-column", "0", "-padx", "10"});
  tk::call({"entry", frame + ".entry", "-width", "10", "-textvariable", var});
  tk::call({"grid", frame + ".entry", "-row", "0", "-column", "1"});
  tk::call({"button", frame + ".ok", "-text", "OK/Close", "-width", "10", "-height", "1",
            "-command", "destroy " + top});
  tk::call({"grid", frame + ".ok", "-row", "0", "-column", "2", "-padx", "10"});
  tk::call({"focus", frame + ".entry"});
  tk::call({"bind", top, "<Escape>", "destroy " + top});
  tk::bind_return_release(top, "destroy " + top);
  fit::fit_window(top);
  tk::call({"tkwait", "window", top});
  const std::string page = tk::get_var(var).value_or("");
  tk::call({"unset", "-nocomplain", var});
  tk::set_var(macro_page_number, page);
  return page;
}

void return_to_prev() {
  const auto steps = return_to_prev_keys(platform);
  if (steps.empty()) return;
  if (!keyboard) throw std::runtime_error("return_to_prev: no keyboard controller");
  auto send = [](const KeyStep& s) {
    if (s.down)
      keyboard->press(s.key);
    else
      keyboard->release(s.key);
  };
  // Steps 1 to 4 run inside the scope that holds the switch key; its end (the last step)
  // releases that key also when a step inside fails.
  send(steps.front());
  try {
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) send(steps[i]);
  } catch (...) {
    send(steps.back());
    throw;
  }
  send(steps.back());
}

}  // namespace corvane
