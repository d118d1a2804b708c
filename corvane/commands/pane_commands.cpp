// The commands on every card of the edit pane, the undifferentiated-locator check and the
// preview level toggles (toolkit).
#include <string>
#include <vector>

#include "corvane/commands/commands.h"
#include "corvane/commands/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/tk/tk.h"

namespace corvane {

using namespace commands_detail;

namespace {

void change_case(bool refs, bool upper) {
  const std::vector<std::string> lines = pane_lines();
  // Each letter is rewritten in place with the tags of the one it replaces, so a first letter
  // stays in its card's groups and highlights; the whole command is one undo step.
  as_one_edit([&] {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<CaseChange> c = case_change(lines[i], refs, upper);
      if (!c) continue;
      const std::string& line = lines[i];
      rewrite_line(static_cast<int>(i) + 1,
                   line.substr(0, c->offset) + c->letter + line.substr(c->offset + 1));
    }
  });
  do_preview(std::nullopt, true, suppress_preview);
}

// The passes of one heading format, through Find & Replace when it is there.
void format_passes(const std::string& format) {
  for (const FormatPass& pass : heading_format_passes(format)) {
    if (commands_services.do_replace_all) {
      commands_services.do_replace_all(pass.find, false, false, true, pass.replace, std::nullopt,
                                       false);
      continue;
    }
    std::vector<std::string> lines = pane_lines();
    const std::vector<std::string> before = lines;
    if (apply_format_pass(lines, pass) == 0) {
      if (platform == "linux") failure("No results found.");
      else my_beep();
      continue;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == before[i]) continue;
      const std::string at = std::to_string(i + 1);
      tk::call({input_text, "delete", at + ".0", at + ".end"});
      tk::call({input_text, "insert", at + ".0", lines[i]});
    }
    make_dirty(std::nullopt, false);
  }
}

void format_headings(const std::string& format) {
  // All the passes of the format are one undo step.
  as_one_edit([&] { format_passes(format); });
  // A pass writes the separator after each heading anew, without its colour.
  do_color_syntax();
  do_preview(std::nullopt, true, suppress_preview);
}

struct Level {
  bool* flag;
  int entry;
  const char* shown;
  int shown_underline;
  const char* hidden;
  int hidden_underline;
};

void toggle_level(const Level& l) {
  *l.flag = !*l.flag;
  if (!show_hide_menu.empty())
    tk::call({show_hide_menu, "entryconfigure", std::to_string(l.entry), "-label",
              *l.flag ? l.hidden : l.shown, "-underline",
              std::to_string(*l.flag ? l.hidden_underline : l.shown_underline)});
  do_preview(std::nullopt, true, suppress_preview);
}

}  // namespace

void do_case_mains(bool upper) { change_case(false, upper); }
void do_case_refs(bool upper) { change_case(true, upper); }
void bold_headings() { format_headings("bold"); }
void italic_headings() { format_headings("italic"); }
void plain_headings() { format_headings("plain"); }

void get_undifferentiated(const opt_str&) {
  if (html_frame.empty() || !htmlview::exists(html_frame)) return;
  htmlview::find(html_frame, undifferentiated_pattern(), 1, false, false);
}

void show_hide_subs(const opt_str&) {
  toggle_level({&hide_subs, 0, "\u2713 Sub-headings", 2, "Sub-headings", 0});
}
void show_hide_subsubs(const opt_str&) {
  toggle_level({&hide_subsubs, 1, "\u2713 Subsub-headings", 3, "Subsub-headings", 1});
}
void show_hide_locs(const opt_str&) {
  toggle_level({&hide_locs, 2, "\u2713 Locators", 2, "Locators", 0});
}

}  // namespace corvane
