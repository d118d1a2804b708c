// Replacing in the edit pane. The current hit is always the text that the edit-pane search has
// tagged "highlight"; this file never searches by itself. With "Regular expressions" the hit's
// text is substituted by the engine, so the template may refer to the pattern's groups.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/find/find.h"
#include "corvane/find/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

int pane_chars() {
  return std::stoi(tk::call({input_text, "count", "-chars", "1.0", "end"}));
}

}  // namespace

ReplaceOutcome do_replace(const std::string& find_str, const std::string& replace_str, bool bwd_val,
                          bool regex_val, const opt_str& dlog) {
  const std::vector<std::string> hit =
      tk::split_list(tk::call({input_text, "tag", "nextrange", "highlight", "1.0"}));
  if (hit.size() < 2) return ReplaceOutcome::nothing_tagged;
  const std::string start = hit[0], end = hit[1];
  tk::call({input_text, "tag", "delete", "highlight"});

  std::string replacement = replace_str;
  if (regex_val) {
    // The substitution is case-sensitive whatever the search did; "^" is the hit's start.
    try {
      replacement =
          re::sub(re::Regex(find_str), replace_str, tk::call({input_text, "get", start, end}));
    } catch (const re::error& e) {
      find_detail::with_dlog_lowered(dlog, [&] {
        tk::call({"tk_messageBox", "-icon", "warning", "-title", "Replace", "-message",
                  "Regular expression error: " + upper_first(e.what())});
      });
      return ReplaceOutcome::regex_error;
    }
  }
  tk::call({input_text, "delete", start, end});
  tk::call({input_text, "insert", start, replacement});
  const std::string after =
      tk::call({input_text, "index", start + " + " + std::to_string(text::tcl_length(replacement)) +
                                         " chars"});
  tk::call({input_text, "mark", "set", "insert", bwd_val ? start : after});
  make_dirty(std::nullopt, false);
  return ReplaceOutcome::replaced;
}

void do_replace_next(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                     const std::string& replace_str, const opt_str& dlog) {
  do_replace(find_str, replace_str, bwd_val, regex_val, dlog);
  do_find_input(find_str, case_val, bwd_val, regex_val, dlog);
  tk::call({input_text, "see", "insert"});
}

namespace {

// Every hit of a Replace All as the edit pane's search finds them one after another from the top
// (or, backwards, from the end), never wrapping: positions and lengths in characters. A pattern
// the toolkit rejects gets the "Find" warning and gives no hits.
struct Hits {
  std::vector<std::string> starts;
  std::vector<std::string> counts;
  bool rejected = false;
};

Hits find_all_hits(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                   const opt_str& dlog) {
  constexpr const char* count_var = "::corvane::replace_all_counts";
  // "-elide": the pane hides no text, and the hidden-text test costs the number of tags of the
  // pane for every piece of every line searched.
  std::vector<std::string> words{input_text, "search", "-elide", "-all", "-count", count_var};
  if (case_val == 0) words.push_back("-nocase");
  if (bwd_val) words.push_back("-backwards");
  if (regex_val) words.push_back("-regexp");
  words.insert(words.end(), {"--", find_str, bwd_val ? "end" : "1.0", bwd_val ? "1.0" : "end"});
  Hits hits;
  try {
    tk::set_var(count_var, "");
    hits.starts = tk::split_list(tk::call(words));
  } catch (const tk::error& e) {
    find_detail::with_dlog_lowered(dlog, [&] {
      tk::call({"tk_messageBox", "-icon", "warning", "-title", "Find", "-message",
                "Regular expression error: " + upper_first(e.what())});
    });
    hits.rejected = true;
    return hits;
  }
  hits.counts = tk::split_list(tk::get_var(count_var).value_or(""));
  // A hit of no length tags nothing, which ends a Replace All there.
  for (std::size_t i = 0; i < hits.starts.size() && i < hits.counts.size(); ++i)
    if (hits.counts[i] == "0") {
      hits.starts.resize(i);
      break;
    }
  hits.starts.resize(std::min(hits.starts.size(), hits.counts.size()));
  return hits;
}

struct Pos {
  int line = 0, col = 0;
};

Pos pos_of(const std::string& index) {
  const std::size_t dot = index.find('.');
  return {std::stoi(index.substr(0, dot)), std::stoi(index.substr(dot + 1))};
}

std::string index_of(Pos p) { return std::to_string(p.line) + "." + std::to_string(p.col); }

// The byte where a text-widget column starts (a character above U+FFFF counts as two columns).
std::size_t byte_at(std::string_view line, int col) {
  std::size_t i = 0;
  for (int c = 0; i < line.size() && c < col;) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    const int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    c += len == 4 ? 2 : 1;
    i += std::size_t(len);
  }
  return std::min(i, line.size());
}

// One hit on one line: its columns before the edit and the length of what replaces it.
struct LineHit {
  int start = 0, end = 0, length = 0;
};

// Where a column of a line lies after the line's hits were replaced; a column inside a hit goes
// to the same distance into its replacement, or to the replacement's end.
int moved(const std::vector<LineHit>& hits, int col) {
  int shift = 0;
  for (const LineHit& h : hits) {
    if (col <= h.start) break;
    if (col < h.end) return h.start + shift + std::min(col - h.start, h.length);
    shift += h.length - (h.end - h.start);
  }
  return col + shift;
}

// Every hit on a line of its own and no line break put in: the lines from the first hit to the
// last are rewritten in one delete and one insert, and every tag that lay on them is laid again
// where its text now stands. The text widget's delete visits every tag of the pane, so one per
// hit would cost the number of hits times the number of marks. Gives the new positions of the
// given hits' starts, or no value when the hits do not allow it.
std::optional<std::vector<Pos>> replace_in_one_edit(const std::vector<std::string>& starts,
                                                    const std::vector<std::string>& ends,
                                                    const std::vector<std::string>& texts) {
  std::vector<Pos> from, to;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].find_first_of("\r\n") != std::string::npos) return std::nullopt;
    from.push_back(pos_of(starts[i]));
    to.push_back(pos_of(ends[i]));
    if (to.back().line != from.back().line) return std::nullopt;
  }
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(from[a].line, from[a].col) < std::pair(from[b].line, from[b].col);
  });
  const int first = from[order.front()].line, last = from[order.back()].line;
  const std::string region_start = std::to_string(first) + ".0";
  const std::string region_end = std::to_string(last) + ".end";
  std::vector<std::string> lines =
      text::split(tk::call({input_text, "get", region_start, region_end}), "\n");
  std::map<int, std::vector<LineHit>> by_line;
  for (std::size_t i : order)
    by_line[from[i].line].push_back(
        {from[i].col, to[i].col, int(text::tcl_length(texts[i]))});
  // Each line rebuilt from its end, so the earlier byte offsets stay right.
  for (auto& [line, hits] : by_line) {
    std::string& l = lines[std::size_t(line - first)];
    const std::vector<std::size_t> on_line = [&] {
      std::vector<std::size_t> v;
      for (std::size_t i : order)
        if (from[i].line == line) v.push_back(i);
      return v;
    }();
    for (auto it = on_line.rbegin(); it != on_line.rend(); ++it) {
      const std::size_t a = byte_at(l, from[*it].col), b = byte_at(l, to[*it].col);
      l.replace(a, b - a, texts[*it]);
    }
  }
  auto move = [&](Pos p) {
    auto it = by_line.find(p.line);
    if (it != by_line.end()) p.col = moved(it->second, p.col);
    return p;
  };
  // The tags on the region, clipped to it and moved with their text: those on at its start, then
  // every toggle inside it, from two calls however many tags the pane has (asking each tag for
  // its ranges costs the number of tags each time).
  std::map<std::string, std::vector<std::string>> laid;
  std::map<std::string, Pos> open_at;
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names", region_start})))
    open_at[tag] = {first, 0};
  auto close = [&](const std::string& tag, Pos end, bool past_end) {
    auto it = open_at.find(tag);
    if (it == open_at.end()) return;
    const Pos a = it->second;
    open_at.erase(it);
    if (!past_end && a.line == end.line && a.col >= end.col) return;
    std::vector<std::string>& words = laid[tag];
    words.push_back(index_of(move(a)));
    words.push_back(past_end ? region_end : index_of(move(end)));
  };
  // The text marks on the region (an error mark's ends among them) move with their text too; the
  // insert cursor is set afterwards and "current" follows the pointer.
  std::vector<std::pair<std::string, Pos>> marks;
  const std::vector<std::string> dump = tk::split_list(
      tk::call({input_text, "dump", "-tag", "-mark", region_start, region_end + " + 1 chars"}));
  for (std::size_t k = 0; k + 2 < dump.size(); k += 3) {
    const std::string& kind = dump[k];
    const std::string& tag = dump[k + 1];
    const Pos at = pos_of(dump[k + 2]);
    if (at.line > last) break;
    if (kind == "tagon")
      open_at.try_emplace(tag, at);
    else if (kind == "tagoff")
      close(tag, at, false);
    else if (kind == "mark" && tag != "insert" && tag != "current")
      marks.emplace_back(tag, at);
  }
  while (!open_at.empty()) close(open_at.begin()->first, {last, 1 << 30}, true);
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  // The marks leave before the delete and come back after the insert: a delete gathers the
  // marks of its range onto one place, and every later edit there walks all of them.
  std::vector<bool> left_gravity;
  if (!marks.empty()) {
    std::vector<std::string> unset{input_text, "mark", "unset"};
    for (const auto& [name, at] : marks) {
      left_gravity.push_back(tk::call({input_text, "mark", "gravity", name}) == "left");
      unset.push_back(name);
    }
    tk::call(unset);
  }
  tk::call({input_text, "delete", region_start, region_end});
  tk::call({input_text, "insert", region_start, text, ""});
  for (auto& [tag, words] : laid) {
    words.insert(words.begin(), {input_text, "tag", "add", tag});
    tk::call(words);
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    tk::call({input_text, "mark", "set", marks[i].first, index_of(move(marks[i].second))});
    if (left_gravity[i]) tk::call({input_text, "mark", "gravity", marks[i].first, "left"});
  }
  std::vector<Pos> moved_starts;
  for (const Pos& p : from) moved_starts.push_back(move(p));
  return moved_starts;
}

}  // namespace

void do_replace_all(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                    const std::string& replace_str, const opt_str& dlog, bool bell) {
  tk::call({input_text, "mark", "set", "insert", bwd_val ? "end" : "1.0"});
  const Hits hits =
      find_str.empty() ? Hits{} : find_all_hits(find_str, case_val, bwd_val, regex_val, dlog);
  // The replacements first, in search order: one the engine rejects ends the run there, the
  // replacements before it kept.
  std::vector<std::string> texts;
  std::vector<std::string> ends;
  bool rejected = false;
  for (std::size_t i = 0; i < hits.starts.size(); ++i) {
    const std::string end =
        tk::call({input_text, "index", hits.starts[i] + " + " + hits.counts[i] + " chars"});
    std::string replacement = replace_str;
    if (regex_val) {
      try {
        replacement = re::sub(re::Regex(find_str), replace_str,
                              tk::call({input_text, "get", hits.starts[i], end}));
      } catch (const re::error& e) {
        find_detail::with_dlog_lowered(dlog, [&] {
          tk::call({"tk_messageBox", "-icon", "warning", "-title", "Replace", "-message",
                    "Regular expression error: " + upper_first(e.what())});
        });
        rejected = true;
        break;
      }
    }
    texts.push_back(std::move(replacement));
    ends.push_back(end);
  }
  // The search's own word when it runs out, which only a caller asking for the bell hears.
  auto searched_out = [&] {
    if (!bell) return;
    if (platform != "linux")
      my_beep();
    else if (find_detail::dlog_given(dlog))
      find_detail::with_dlog_lowered(dlog, [] { failure(std::string("No more results found.")); });
  };
  if (!hits.starts.empty()) tk::call({input_text, "tag", "delete", "highlight"});
  if (texts.empty()) {
    if (!hits.rejected && !rejected) searched_out();
    if (platform != "linux")
      my_beep();
    else
      failure(std::string("No results found."));
    return;
  }
  // One edit per hit, from the end of the text to its start, so that every position found is
  // still right when its turn comes; the text around each hit, and its tags, stay as they are.
  const std::size_t n = texts.size();
  std::string last;
  if (auto moved_starts = replace_in_one_edit(hits.starts, ends, texts)) {
    last = index_of((*moved_starts)[bwd_val ? 0 : n - 1]);
  } else {
    auto text_order = [&](std::size_t k) { return bwd_val ? k : n - 1 - k; };
    tk::call({input_text, "mark", "set", "corvane_replace_last", hits.starts[bwd_val ? 0 : n - 1]});
    tk::call({input_text, "mark", "gravity", "corvane_replace_last", "left"});
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = text_order(k);
      tk::call({input_text, "delete", hits.starts[i], ends[i]});
      if (!texts[i].empty()) tk::call({input_text, "insert", hits.starts[i], texts[i]});
    }
    last = tk::call({input_text, "index", "corvane_replace_last"});
    tk::call({input_text, "mark", "unset", "corvane_replace_last"});
  }
  auto past = [&](const std::string& at, const std::string& text) {
    return tk::call(
        {input_text, "index", at + " + " + std::to_string(text::tcl_length(text)) + " chars"});
  };
  // Forwards the cursor stands after the last replacement and the preview goes to the first;
  // backwards the cursor stands at the start of the topmost hit, the first one replaced.
  const std::string cursor = bwd_val ? hits.starts[n - 1] : past(last, texts[n - 1]);
  const std::string index = bwd_val ? hits.starts[0] : past(hits.starts[0], texts[0]);
  tk::call({input_text, "see", bwd_val ? cursor : last});
  tk::call({input_text, "mark", "set", "insert", cursor});
  make_dirty(std::nullopt, false);
  if (!rejected) searched_out();
  do_preview(std::nullopt, true, suppress_preview);
  jump_to_preview(std::nullopt, false, index, true, false);
}

void delete_ignored_blank(const opt_str&) {
  std::string start = "1.0";
  for (;;) {
    const std::string found = tk::call({input_text, "search", "-regexp", "--", "^#|^$", start});
    if (found.empty()) return;
    const int before = pane_chars();
    tk::call({input_text, "delete", found + " linestart", found + " lineend + 1c"});
    // The pane's final line break cannot go: a reported line that stays is the last one.
    if (pane_chars() == before) return;
    make_dirty();
    start = found;
  }
}

}  // namespace corvane
