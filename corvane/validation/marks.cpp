// Error marks and their message windows, and the clearing of every mark of the edit pane.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// Message windows get a path of their own each; a new one closes the one before.
int tooltip_count = 0;
// The message of each error mark, by the mark's number. A tag binding names only the number:
// the toolkit would read "%" in a message as one of its event substitutions.
std::map<int, std::string> mark_messages;

bool numbered(const std::string& name, std::string_view prefix) {
  if (!text::starts_with(name, prefix) || name.size() == prefix.size()) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

void hide_date_mark(const std::string& tag) {
  if (tk::call({input_text, "tag", "ranges", tag}).empty()) return;
  tk::call({input_text, "tag", "configure", tag, "-background", input_background});
  tk::call({input_text, "tag", "lower", tag});
}

// Colours and message window of one numbered mark. The binding names only the mark's number:
// the toolkit would read "%" in a message as one of its event substitutions.
void style_mark(const std::string& tag, int number, const std::string& text) {
  tk::call({input_text, "tag", "configure", tag, "-background", "Pink", "-foreground", input_fgd});
  mark_messages[number] = text;
  tk::call({input_text, "tag", "bind", tag, "<Enter>",
            tk::make_list({"::corvane::show_mark_tooltip", std::to_string(number)})});
  tk::call({input_text, "tag", "bind", tag, "<Leave>", "::corvane::hide_tooltip"});
}

}  // namespace

bool is_error_mark_tag(const std::string& name) {
  return name == "invalid" || numbered(name, "invalid") || numbered(name, "page");
}

bool is_mark_tag(const std::string& name) { return name == "spell" || is_error_mark_tag(name); }

int tooltip_wraplength(const std::string& msg) {
  return (static_cast<int>(std::min<std::size_t>(text::length(msg), 50)) + 2) * 7;
}

void add_error_tag(const std::string& text, const std::string& start, const std::string& end,
                   const std::string& tag_name) {
  ++error_num;
  // Only the marks on the range's first character give way; a group's tag stays whatever its id.
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", start})))
    if (is_mark_tag(tag)) tk::call({input_text, "tag", "remove", tag, start, end});
  const std::string tag = tag_name + std::to_string(error_num);
  tk::call({input_text, "tag", "add", "invalid", start, end});
  tk::call({input_text, "tag", "add", tag, start, end});
  style_mark(tag, error_num, text);
  tk::call({input_text, "tag", "raise", tag});
}

std::vector<LineMarkState> add_error_marks(const std::vector<LineMark>& marks,
                                           const std::string& tag_name) {
  // Each mark numbers as add_error_tag would number it; of several on one line the last stays,
  // as it takes the earlier ones off its range.
  std::unordered_map<int, std::size_t> last_on_line;
  std::vector<LineMarkState> made;
  made.reserve(marks.size());
  for (const LineMark& m : marks) {
    ++error_num;
    auto [it, fresh] = last_on_line.try_emplace(m.line, made.size());
    if (fresh)
      made.push_back({m.line, error_num, tag_name, &m.text});
    else
      made[it->second] = {m.line, error_num, tag_name, &m.text};
  }
  std::sort(made.begin(), made.end(),
            [](const LineMarkState& a, const LineMarkState& b) { return a.number < b.number; });
  std::vector<std::string> invalid{input_text, "tag", "add", "invalid"};
  for (const LineMarkState& m : made) {
    const std::string line = std::to_string(m.line);
    const std::string start = line + ".0", end = line + ".end";
    // Marks made before this run give way as they would to add_error_tag.
    for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", start})))
      if (is_mark_tag(tag) && tag != "invalid")
        tk::call({input_text, "tag", "remove", tag, start, end});
    invalid.push_back(start);
    invalid.push_back(end);
  }
  if (invalid.size() > 4) tk::call(invalid);
  // A tag made now is new (remove_marks deleted every lower number) and so lies above every
  // other tag already, in number order: no raise is needed.
  for (const LineMarkState& m : made) {
    const std::string line = std::to_string(m.line);
    const std::string tag = tag_name + std::to_string(m.number);
    tk::call({input_text, "tag", "add", tag, line + ".0", line + ".end"});
    style_mark(tag, m.number, *m.text);
  }
  return made;
}

void show_mark_tooltip(int mark) {
  const auto it = mark_messages.find(mark);
  if (it != mark_messages.end()) show_tooltip(it->second);
}

void show_tooltip(const std::string& msg) {
  hide_tooltip();
  const std::string w = ".error_tooltip" + std::to_string(++tooltip_count);
  tk::call({"toplevel", w});
  error_tooltip_window = w;
  tk::call({"label", w + ".label", "-text", msg, "-foreground", "black", "-background",
            "LightYellow", "-justify", "left", "-wraplength",
            std::to_string(tooltip_wraplength(msg))});
  tk::call({"pack", w + ".label"});
  tk::call({"wm", "overrideredirect", w, "1"});
  const int x = std::stoi(tk::call({"winfo", "pointerx", root})) + 20;
  const int y = std::stoi(tk::call({"winfo", "pointery", root})) + 10;
  tk::call({"wm", "geometry", w, "+" + std::to_string(x) + "+" + std::to_string(y)});
  tk::call({"bind", w, "<Leave>", "::corvane::hide_tooltip"});
}

void hide_tooltip() {
  if (!error_tooltip_window) return;
  if (tk::call({"winfo", "exists", *error_tooltip_window}) == "1")
    tk::call({"destroy", *error_tooltip_window});
}

void remove_marks(const opt_str&) {
  if (error_num > 0) {
    std::vector<std::string> words{input_text, "tag", "delete"};
    for (int n = 1; n <= error_num; ++n) {
      words.push_back("invalid" + std::to_string(n));
      words.push_back("page" + std::to_string(n));
    }
    tk::call(words);
    error_num = 0;
  }
  tk::call({input_text, "tag", "delete", "invalid", "valid", "highlight", "spell", "jump"});
  const std::string today = today_stamp();
  hide_date_mark("created" + today);
  hide_date_mark("modified" + today);
}

}  // namespace corvane
