// Small toolkit helpers of the group code: boxes, windows, tags, the status line.
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/groups/internal.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/tk/tk.h"
#include "widgets/infostrip.h"

namespace corvane::groups_detail {

void inform(const std::string& title, const std::string& message) {
  tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-type", "ok", "-title", title,
            "-message", message});
}

// A missing or empty handle is settled before Tk is asked. A handle kept after its window was
// destroyed also gives false, so callers need not clear it.
bool window_open(const opt_str& w) {
  return w && !w->empty() && tk::call({"winfo", "exists", *w}) == "1";
}

void bring_forward(const std::string& w) {
  tk::bring_forward(w);
  tk::focus_where_left(w);
}

std::vector<std::string> tag_ranges(const std::string& tag) {
  return tk::split_list(tk::call({input_text, "tag", "ranges", tag}));
}

void raise_highlights_over_groups() {
  // Hidden highlights stay under the marks.
  if (!hilites_showing) return;
  // Tk lists tags from lowest to highest, so raising them in that order keeps the highlights' own
  // stacking. The size test asks for at least one character after the nine of "highlight", and the
  // rest must be digits: "highlight12" is raised, while plain "highlight" and a group called
  // "highlights" are left alone.
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"})))
    if (tag.size() > 9 && tag.compare(0, 9, "highlight") == 0 &&
        tag.find_first_not_of("0123456789", 9) == std::string::npos)
      tk::call({input_text, "tag", "raise", tag});
}

std::string current_id() { return current_group.value_or(""); }

void reapply_highlights() {
  if (editpane_services.apply_highlights) editpane_services.apply_highlights();
}

void show_group_in_status(const std::string& text) {
  if (status_bar) status_bar->set_group(text);
}

void set_window_title(const std::string& title) { tk::call({"wm", "title", root, title}); }

// A geometry word that is not a number makes std::stoi throw. The y value comes from
// fit::inside_top instead of winfo.
RootPlace root_place() {
  auto number = [](const char* what) { return std::stoi(tk::call({"winfo", what, root})); };
  return {number("x"), fit::inside_top(root), number("width"), number("height")};
}

void event_command(const std::string& name, void (*fn)(const opt_str&)) {
  tk::command("::corvane::" + name, [fn](const tk::Args& a) {
    fn(a.size() > 1 && !a[1].empty() ? opt_str(a[1]) : std::nullopt);
    return std::string();
  });
}

// The match is exact and case counts, so "True", "2" and "" all read as false.
bool flag(const std::string& word) {
  return word == "1" || word == "true" || word == "yes" || word == "on";
}

}  // namespace corvane::groups_detail
