// Rewriting a card in place: only the characters that change are replaced, so the tags that make
// a line a member of a group, a highlight or a date mark stay on the card, and an undo of the
// rewrite gives the old characters back between tagged neighbours.
#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

using TagSet = std::set<std::string>;

constexpr std::array<std::string_view, 3> text_marks = {"sel", "syntax", "spell"};

int column_of(const std::string& index) { return std::stoi(index.substr(index.find('.') + 1)); }

// One tag toggle of a dump: the column where it lies, and the tag switched on or off there.
struct Toggle {
  int col = 0;
  bool on = false;
  std::string tag;
};

TagSet tags_at(const std::string& index) {
  TagSet on;
  for (const std::string& t : tk::split_list(tk::call({input_text, "tag", "names", index})))
    on.insert(t);
  return on;
}

// The tag toggles of a dump -tag, with their lines.
struct LineToggle {
  int line = 0;
  Toggle toggle;
};
std::vector<LineToggle> dumped_toggles(const std::string& from, const std::string& to) {
  std::vector<LineToggle> out;
  const std::vector<std::string> events =
      tk::split_list(tk::call({input_text, "dump", "-tag", from, to}));
  for (std::size_t i = 0; i + 2 < events.size(); i += 3) {
    if (events[i] != "tagon" && events[i] != "tagoff") continue;
    const std::string& at = events[i + 2];
    out.push_back({std::stoi(at.substr(0, at.find('.'))),
                   {column_of(at), events[i] == "tagon", events[i + 1]}});
  }
  return out;
}

TagSet intersect(const TagSet& a, const TagSet& b) {
  TagSet out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// The tags the new characters at column from (replacing columns from..to) are given: those every
// character of the line has, with those of the characters replaced, or, for a pure insertion,
// those its neighbours share, as a typed character takes them. Worked out from the tags on at the
// line's start and its toggles in order (cols characters in all), a stretch between two toggles
// at a time: Insert Pages rewrites every card of the index this way.
TagSet carried_tags(TagSet on, const std::vector<Toggle>& toggles, int cols, int from, int to) {
  TagSet out;
  if (cols <= 0) return out;
  TagSet whole, before, after;
  bool first = true;
  const int before_col = std::clamp(from - 1, 0, cols - 1);
  const int after_col = std::clamp(from, 0, cols - 1);
  int col = 0;
  // Columns col..end-1 carry the tags on.
  auto stretch = [&](int end) {
    if (end <= col) return;
    whole = first ? on : intersect(whole, on);
    first = false;
    if (from < to) {
      if (col < to && end > from) out.insert(on.begin(), on.end());
    } else {
      if (before_col >= col && before_col < end) before = on;
      if (after_col >= col && after_col < end) after = on;
    }
    col = end;
  };
  for (const Toggle& t : toggles) {
    stretch(std::min(t.col, cols));
    if (t.on) on.insert(t.tag);
    else on.erase(t.tag);
  }
  stretch(cols);
  out.insert(whole.begin(), whole.end());
  if (from >= to) {
    const TagSet shared = intersect(before, after);
    out.insert(shared.begin(), shared.end());
  }
  for (auto it = out.begin(); it != out.end();) it = is_text_mark(*it) ? out.erase(it) : ++it;
  return out;
}

// The tags kept by undo over columns from..to of a line (the tags on at its start, its toggles in
// order), as stretches counted from column from.
std::vector<tk::TagStretch> tag_stretches(const TagSet& on, const std::vector<Toggle>& toggles,
                                          int from, int to) {
  std::vector<tk::TagStretch> out;
  std::map<std::string, int> open;
  for (const std::string& t : on) open.emplace(t, 0);
  auto close = [&](const std::string& tag, int start, int end) {
    start = std::max(start, from);
    end = std::min(end, to);
    if (start < end && kept_by_undo(tag)) out.push_back({tag, start - from, end - from});
  };
  for (const Toggle& t : toggles) {
    if (t.col >= to) break;
    if (t.on) {
      open.emplace(t.tag, t.col);
    } else if (auto it = open.find(t.tag); it != open.end()) {
      close(t.tag, it->second, t.col);
      open.erase(it);
    }
  }
  for (const auto& [tag, start] : open) close(tag, start, to);
  return out;
}

int tcl_columns(const std::u32string& s) {
  return static_cast<int>(text::tcl_length(text::from_u32(s)));
}

int edit_depth = 0;

// The characters of s that fill its first cols Tk columns.
std::size_t chars_in_columns(const std::u32string& s, int cols) {
  std::size_t k = 0;
  for (int col = 0; k < s.size() && col < cols; ++k) col += s[k] > 0xFFFF ? 2 : 1;
  return k;
}

// Rewrites one line whose text is old_text, given the tags of each of its characters; at most
// max_prefix characters at its start and max_suffix at its end are left in place.
void rewrite_known_line(int line, const std::string& old_text, const std::string& new_text,
                        const TagSet& start_tags, const std::vector<Toggle>& toggles,
                        std::size_t max_prefix = std::u32string::npos,
                        std::size_t max_suffix = std::u32string::npos) {
  if (old_text == new_text) return;
  const std::string at = std::to_string(line);
  const std::u32string o = text::to_u32(old_text), n = text::to_u32(new_text);
  std::size_t p = 0;
  while (p < max_prefix && p < o.size() && p < n.size() && o[p] == n[p]) ++p;
  std::size_t s = 0;
  while (s < max_suffix && s < o.size() - p && s < n.size() - p &&
         o[o.size() - 1 - s] == n[n.size() - 1 - s])
    ++s;
  const int from = tcl_columns(o.substr(0, p));
  const int old_mid = tcl_columns(o.substr(p, o.size() - p - s));
  const std::string new_mid = text::from_u32(n.substr(p, n.size() - p - s));
  const TagSet tags = carried_tags(start_tags, toggles, tcl_columns(o), from, from + old_mid);
  // The new characters go in before the old ones leave: an undo then puts the old characters
  // back between two tagged neighbours, which lend them the card's tags again.
  const std::string start = at + "." + std::to_string(from);
  tk::HistoryTagsPaused paused;
  if (!new_mid.empty())
    tk::call({input_text, "insert", start, new_mid,
              tk::make_list(std::vector<std::string>(tags.begin(), tags.end()))});
  if (old_mid > 0) {
    const int gone = from + static_cast<int>(text::tcl_length(new_mid));
    const std::string place = at + "." + std::to_string(gone);
    // At the line's end no tagged neighbour follows the old characters when an undo puts them
    // back: they are given their own tags.
    tk::keep_tags_for_history(input_text, place, old_mid,
                              tag_stretches(start_tags, toggles, from, from + old_mid));
    tk::call({input_text, "delete", place, at + "." + std::to_string(gone + old_mid)});
  }
}

}  // namespace

bool is_text_mark(const std::string& tag) {
  return std::find(text_marks.begin(), text_marks.end(), tag) != text_marks.end();
}

namespace {

// rewrite_line that leaves in place at most the columns before keep_before and at most those
// from keep_after on; without a value, all that is the same there stays.
void rewrite_line_keeping(int line, const std::string& new_text, std::optional<int> keep_before,
                          std::optional<int> keep_after) {
  const std::string at = std::to_string(line);
  const std::string old_text = tk::call({input_text, "get", at + ".0", at + ".end"});
  if (old_text == new_text) return;
  std::vector<Toggle> toggles;
  for (LineToggle& t : dumped_toggles(at + ".0", at + ".end")) toggles.push_back(std::move(t.toggle));
  const std::u32string o = text::to_u32(old_text);
  const std::size_t max_prefix = keep_before ? chars_in_columns(o, *keep_before) : o.size();
  const std::size_t max_suffix = keep_after ? o.size() - chars_in_columns(o, *keep_after) : o.size();
  rewrite_known_line(line, old_text, new_text, tags_at(at + ".0"), toggles, max_prefix,
                     max_suffix);
}

}  // namespace

void rewrite_line(int line, const std::string& new_text) {
  rewrite_line_keeping(line, new_text, std::nullopt, std::nullopt);
}

void rewrite_line_across(int line, const std::string& new_text, int from, int to) {
  rewrite_line_keeping(line, new_text, from, to);
}

void rewrite_lines(std::vector<std::pair<int, std::string>> changes) {
  if (changes.empty()) return;
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The block is read once: its text, the tags on at its start and every toggle in it. A line
  // rewritten below another leaves that one's places as they were, so the work goes upwards.
  const int first = changes.front().first, last = changes.back().first;
  const std::string from = std::to_string(first) + ".0", to = std::to_string(last) + ".end";
  const std::vector<std::string> old_lines =
      text::split(tk::call({input_text, "get", from, to}), "\n");
  const std::vector<LineToggle> toggles = dumped_toggles(from, to);
  struct Prepared {
    TagSet start;
    std::vector<Toggle> toggles;
  };
  std::vector<Prepared> prepared(changes.size());
  TagSet on = tags_at(from);
  std::size_t e = 0;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    const int line = changes[k].first;
    for (; e < toggles.size() && toggles[e].line < line; ++e) {
      if (toggles[e].toggle.on) on.insert(toggles[e].toggle.tag);
      else on.erase(toggles[e].toggle.tag);
    }
    prepared[k].start = on;
    for (std::size_t i = e; i < toggles.size() && toggles[i].line == line; ++i)
      prepared[k].toggles.push_back(toggles[i].toggle);
  }
  // Renumbering tens of thousands of cards takes seconds on a slow machine: the window redraws
  // every few thousand lines rather than stay frozen until the end.
  constexpr std::size_t lines_between_redraws = 8192;
  for (std::size_t k = changes.size(); k-- > 0;) {
    const int line = changes[k].first;
    const std::size_t row = static_cast<std::size_t>(line - first);
    if (row >= old_lines.size()) continue;
    rewrite_known_line(line, old_lines[row], changes[k].second, prepared[k].start,
                       prepared[k].toggles);
    if (k > 0 && k % lines_between_redraws == 0) tk::update_idletasks();
  }
}

void as_one_edit(const std::function<void()>& edit) {
  if (edit_depth > 0) {
    edit();
    return;
  }
  const std::string autosep = tk::call({input_text, "cget", "-autoseparators"});
  tk::call({input_text, "edit", "separator"});
  tk::call({input_text, "configure", "-autoseparators", "0"});
  struct Restore {
    std::string autosep;
    ~Restore() {
      --edit_depth;
      tk::try_call({input_text, "configure", "-autoseparators", autosep});
      tk::try_call({input_text, "edit", "separator"});
    }
  };
  ++edit_depth;
  Restore restore{autosep};
  edit();
}

}  // namespace corvane
