// Error marks and their message windows, and the clearing of every mark of the edit pane.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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

// An error mark is the one tag "invalid" over its text and two text marks that follow that text
// as it is edited: "<kind><n>" at its start and "<kind><n>_end" at its end, kind "invalid" or
// "page". Its message is kept here by number. A tag per mark, each with bindings of its own,
// made every tag operation and every removal of the marks cost the number of marks.
struct ErrorMark {
  std::string kind, text;
};
std::map<int, ErrorMark> error_marks;
// The mark whose message window is open, so that moving over the same mark leaves it be.
int shown_mark = 0;

bool numbered(const std::string& name, std::string_view prefix) {
  if (!text::starts_with(name, prefix) || name.size() == prefix.size()) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string start_mark(const ErrorMark& m, int n) { return m.kind + std::to_string(n); }
std::string end_mark(const ErrorMark& m, int n) { return m.kind + std::to_string(n) + "_end"; }

struct Place {
  int line = 0, col = 0;
  auto operator<=>(const Place&) const = default;
};
Place place_of(const std::string& index) {
  const std::size_t dot = index.find('.');
  return {std::stoi(index.substr(0, dot)), std::stoi(index.substr(dot + 1))};
}

void hide_date_mark(const std::string& tag) {
  // The first range alone answers: the list of all of them runs to one per card.
  if (tk::call({input_text, "tag", "nextrange", tag, "1.0"}).empty()) return;
  tk::call({input_text, "tag", "configure", tag, "-background", input_background});
  tk::call({input_text, "tag", "lower", tag});
}

// The look and the pointer bindings of every error mark, on the one tag, above the other tags.
// The bindings name no message: the toolkit would read "%" in one as an event substitution.
void style_marks() {
  tk::call({input_text, "tag", "configure", "invalid", "-background", "Pink", "-foreground",
            input_fgd});
  tk::call({input_text, "tag", "bind", "invalid", "<Enter>", "::corvane::show_mark_tooltip"});
  tk::call({input_text, "tag", "bind", "invalid", "<Motion>", "::corvane::show_mark_tooltip"});
  tk::call({input_text, "tag", "bind", "invalid", "<Leave>", "::corvane::hide_tooltip"});
  tk::call({input_text, "tag", "raise", "invalid"});
}

// Places the text marks of many error marks in one call: thousands of calls from here cost more
// than the marks themselves. The marks go as a list of their names and indexes, never as script.
// The start keeps to the right of text typed at it and the end to the left, as the tag's range
// does.
void place_error_marks(const std::vector<std::string>& names_and_places) {
  if (names_and_places.empty()) return;
  if (tk::call({"info", "commands", "::corvane::place_error_marks"}).empty())
    tk::eval(R"(namespace eval ::corvane {
      proc place_error_marks {w marks} {
        foreach {start_mark end_mark start end} $marks {
          $w mark set $start_mark $start
          $w mark set $end_mark $end
          $w mark gravity $end_mark left
        }
      }
    })");
  tk::call({"::corvane::place_error_marks", input_text, tk::make_list(names_and_places)});
}

// Keeps the message of error mark n and adds its marks to those place_error_marks is to place.
void keep_error_mark(std::vector<std::string>& places, int n, const std::string& kind,
                     const std::string& text, const std::string& start, const std::string& end) {
  const ErrorMark& m = error_marks[n] = {kind, text};
  places.push_back(start_mark(m, n));
  places.push_back(end_mark(m, n));
  places.push_back(start);
  places.push_back(end);
}

void drop_error_marks(const std::vector<int>& numbers) {
  if (numbers.empty()) return;
  std::vector<std::string> words{input_text, "mark", "unset"};
  for (int n : numbers) {
    const auto it = error_marks.find(n);
    if (it == error_marks.end()) continue;
    words.push_back(start_mark(it->second, n));
    words.push_back(end_mark(it->second, n));
    error_marks.erase(it);
  }
  tk::call(words);
}

// An error mark found in the pane: its number and where its two ends stand now.
struct Found {
  int number = 0;
  Place start, end;
};

// The error marks whose start lies from index from (a position) to the place up_to.
std::vector<Found> marks_starting_in(const std::string& from, Place up_to) {
  std::vector<Found> out;
  for (std::string name = tk::call({input_text, "mark", "next", from}); !name.empty();
       name = tk::call({input_text, "mark", "next", name})) {
    const Place at = place_of(tk::call({input_text, "index", name}));
    if (at > up_to) break;
    const auto it = error_marks.find(error_mark_number(name));
    if (it == error_marks.end()) continue;
    out.push_back({it->first, at,
                   place_of(tk::call({input_text, "index", end_mark(it->second, it->first)}))});
  }
  return out;
}

// The error marks whose start lies in the marked stretch around index.
std::vector<Found> marks_in_stretch(const std::string& index) {
  const std::vector<std::string> range = tk::split_list(
      tk::call({input_text, "tag", "prevrange", "invalid", index + " + 1 chars"}));
  if (range.size() < 2) return {};
  return marks_starting_in(range[0], place_of(tk::call({input_text, "index", range[1]})));
}

// The mark whose message the character at index shows: of the marks in its stretch, one that
// still holds text and starts at or before it, the nearest; a rewrite can leave a mark's ends
// inside its text, so failing that any mark of the stretch.
int mark_at(const std::string& index) {
  const std::vector<std::string> tags =
      tk::split_list(tk::call({input_text, "tag", "names", index}));
  if (std::find(tags.begin(), tags.end(), "invalid") == tags.end()) return 0;
  const Place at = place_of(tk::call({input_text, "index", index}));
  const Found* best = nullptr;
  auto rank = [&](const Found& f) {
    return std::tuple(f.start < f.end, f.start <= at, f.start, f.number);
  };
  const std::vector<Found> found = marks_in_stretch(index);
  for (const Found& f : found)
    if (!best || rank(f) > rank(*best)) best = &f;
  return best ? best->number : 0;
}

// The error marks that give way to a new one over start..end, or to a new check of its card:
// the one its first character shows and every one that starts inside it.
std::vector<int> marks_giving_way(const std::string& start, const std::string& end) {
  std::vector<int> out;
  if (const int first = mark_at(start)) out.push_back(first);
  for (const Found& f : marks_starting_in(tk::call({input_text, "index", start}),
                                          place_of(tk::call({input_text, "index", end}))))
    if (std::find(out.begin(), out.end(), f.number) == out.end()) out.push_back(f.number);
  return out;
}

}  // namespace

int error_mark_number(const std::string& name) {
  for (std::string_view kind : {"invalid", "page"})
    if (numbered(name, kind)) return std::stoi(name.substr(kind.size()));
  return 0;
}

int tooltip_wraplength(const std::string& msg) {
  return (static_cast<int>(std::min<std::size_t>(text::length(msg), 50)) + 2) * 7;
}

void remove_error_marks(const std::string& start, const std::string& end) {
  drop_error_marks(marks_giving_way(start, end));
  tk::call({input_text, "tag", "remove", "invalid", start, end});
}

void add_error_tag(const std::string& text, const std::string& start, const std::string& end,
                   const std::string& tag_name) {
  ++error_num;
  // Only the marks on the range's first character give way; a group's tag stays whatever its id.
  const std::vector<std::string> tags =
      tk::split_list(tk::call({input_text, "tag", "names", start}));
  if (std::find(tags.begin(), tags.end(), "spell") != tags.end())
    tk::call({input_text, "tag", "remove", "spell", start, end});
  if (std::find(tags.begin(), tags.end(), "invalid") != tags.end()) remove_error_marks(start, end);
  tk::call({input_text, "tag", "add", "invalid", start, end});
  std::vector<std::string> places;
  keep_error_mark(places, error_num, tag_name, text, start, end);
  place_error_marks(places);
  style_marks();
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
  if (made.empty()) return made;
  // Marks made before this run give way as they would to add_error_tag: the lines whose first
  // character holds one are found from one read of each tag's ranges, not a question per line.
  auto ranges_of = [](const std::string& tag) {
    std::vector<std::pair<Place, Place>> ranges;
    const std::vector<std::string> r =
        tk::split_list(tk::call({input_text, "tag", "ranges", tag}));
    for (std::size_t i = 0; i + 1 < r.size(); i += 2)
      ranges.emplace_back(place_of(r[i]), place_of(r[i + 1]));
    return ranges;
  };
  auto covers_line_start = [](const std::vector<std::pair<Place, Place>>& ranges, int line) {
    const Place p{line, 0};
    auto it = std::upper_bound(ranges.begin(), ranges.end(), p,
                               [](const Place& x, const auto& r) { return x < r.first; });
    return it != ranges.begin() && p < std::prev(it)->second;
  };
  const auto spelled = ranges_of("spell");
  const auto marked = ranges_of("invalid");
  std::vector<std::string> unspell{input_text, "tag", "remove", "spell"};
  std::vector<std::string> invalid{input_text, "tag", "add", "invalid"};
  for (const LineMarkState& m : made) {
    const std::string line = std::to_string(m.line);
    const std::string start = line + ".0", end = line + ".end";
    if (covers_line_start(spelled, m.line)) {
      unspell.push_back(start);
      unspell.push_back(end);
    }
    if (covers_line_start(marked, m.line)) remove_error_marks(start, end);
    invalid.push_back(start);
    invalid.push_back(end);
  }
  if (unspell.size() > 4) tk::call(unspell);
  tk::call(invalid);
  std::vector<std::string> places;
  places.reserve(made.size() * 4);
  for (const LineMarkState& m : made) {
    const std::string line = std::to_string(m.line);
    keep_error_mark(places, m.number, tag_name, *m.text, line + ".0", line + ".end");
  }
  place_error_marks(places);
  style_marks();
  return made;
}

std::optional<std::string> mark_message_at(const std::string& index) {
  const int n = mark_at(index);
  if (!n) return std::nullopt;
  return error_marks.at(n).text;
}

void show_mark_tooltip(const std::string& index) {
  const int n = mark_at(index);
  if (n && n == shown_mark && error_tooltip_window &&
      tk::call({"winfo", "exists", *error_tooltip_window}) == "1")
    return;
  if (!n) {
    hide_tooltip();
    return;
  }
  show_tooltip(error_marks.at(n).text);
  shown_mark = n;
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
  shown_mark = 0;
  if (!error_tooltip_window) return;
  if (tk::call({"winfo", "exists", *error_tooltip_window}) == "1")
    tk::call({"destroy", *error_tooltip_window});
}

void forget_error_marks() {
  // A mark that goes from under the resting pointer sends no leave event, and its message
  // would stay on the screen over text that no longer has it.
  hide_tooltip();
  std::vector<int> numbers;
  for (const auto& [n, m] : error_marks) numbers.push_back(n);
  drop_error_marks(numbers);
}

void remove_marks(const opt_str&) {
  forget_error_marks();
  error_num = 0;
  tk::call({input_text, "tag", "delete", "invalid", "valid", "highlight", "spell", "jump"});
  const std::string today = today_stamp();
  hide_date_mark("created" + today);
  hide_date_mark("modified" + today);
}

}  // namespace corvane
