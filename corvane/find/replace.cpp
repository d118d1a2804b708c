// Replacing in the edit pane. The current hit is always the text that the edit-pane search has
// tagged "highlight"; this file never searches by itself. With "Regular expressions" the hit's
// text is substituted by the engine, so the template may refer to the pattern's groups.
#include <algorithm>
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

// The sorted and group views are edited line by line, each line one card that goes back to its
// own place when the view ends: a replacement that added or took a line break there would send
// the cards after it into other cards' places.
bool breaks_lines_in_view(const std::string& old_text, const std::string& new_text) {
  if (!editing_group && !editing_sorted) return false;
  return old_text.find('\n') != std::string::npos || new_text.find('\n') != std::string::npos;
}

// The tags a replacement takes over from the text it replaces: those of that text's first
// character, without the marks of the text as it stands.
std::vector<std::string> carried_tags(const std::string& start) {
  std::vector<std::string> tags = tk::split_list(tk::call({input_text, "tag", "names", start}));
  std::erase_if(tags, [](const std::string& t) { return is_text_mark(t); });
  return tags;
}

void refuse_line_break(const opt_str& dlog) {
  find_detail::with_dlog_lowered(dlog, [] {
    tk::call({"tk_messageBox", "-icon", "warning", "-title", "Replace", "-message",
              "A replacement cannot add or remove a line break while a group or the sorted "
              "view is edited: each line goes back to its own card."});
  });
}

}  // namespace

ReplaceOutcome do_replace(const std::string& find_str, const std::string& replace_str, bool bwd_val,
                          bool regex_val, const opt_str& dlog) {
  const std::vector<std::string> hit =
      tk::split_list(tk::call({input_text, "tag", "nextrange", "highlight", "1.0"}));
  if (hit.size() < 2) return ReplaceOutcome::nothing_tagged;
  const std::string start = hit[0], end = hit[1];
  const std::string old_text = tk::call({input_text, "get", start, end});

  std::string replacement = replace_str;
  if (regex_val) {
    // The substitution is case-sensitive whatever the search did; "^" is the hit's start.
    try {
      replacement = re::sub(re::Regex(find_str), replace_template(replace_str), old_text);
    } catch (const re::error& e) {
      tk::call({input_text, "tag", "delete", "highlight"});
      find_detail::regex_warning(dlog, "Replace", e.what());
      return ReplaceOutcome::regex_error;
    }
  }
  // The hit stays marked, so that the indexer sees what was refused.
  if (breaks_lines_in_view(old_text, replacement)) {
    refuse_line_break(dlog);
    return ReplaceOutcome::refused;
  }
  tk::call({input_text, "tag", "delete", "highlight"});
  // The new text goes in before the old leaves, with the tags of the hit's first character: put
  // in where the old text was, it would take only the tags its two neighbours share, and a hit at
  // the start of a card would leave the card's group and highlight on the rest of its line. The
  // old text leaves with its own tags, which an undo gives back. One Undo gives the hit back: as
  // two steps, the first would only take the new text out.
  const std::size_t length = text::tcl_length(replacement);
  as_one_edit([&] {
    if (length > 0)
      tk::call({input_text, "insert", start, replacement, tk::make_list(carried_tags(start))});
    const std::string gone = start + " + " + std::to_string(length) + " chars";
    tk::call({input_text, "delete", gone,
              gone + " + " + std::to_string(text::tcl_length(old_text)) + " chars"});
  });
  const std::string after =
      tk::call({input_text, "index", start + " + " + std::to_string(length) + " chars"});
  // Put in between two separators, the new text takes their colour from both sides, as the
  // toolkit lends an insert the tags its neighbours share; only its own separators are coloured.
  tk::call({input_text, "tag", "remove", "syntax", start, after});
  do_color_syntax(index2line(start), index2line(after));
  tk::call({input_text, "mark", "set", "insert", bwd_val ? start : after});
  make_dirty(std::nullopt, false);
  return ReplaceOutcome::replaced;
}

void do_replace_next(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                     const std::string& replace_str, const opt_str& dlog) {
  if (do_replace(find_str, replace_str, bwd_val, regex_val, dlog) == ReplaceOutcome::refused)
    return;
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
    find_detail::regex_warning(dlog, "Find", e.what());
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
  hits.counts.resize(hits.starts.size());
  // A pattern that takes line breaks can match the pane's own after the last line; only the hit
  // nearest the end can hold it.
  if (!hits.starts.empty()) {
    const std::size_t last = bwd_val ? 0 : hits.starts.size() - 1;
    if (find_detail::takes_closing_break(hits.starts[last], hits.counts[last])) {
      hits.starts.erase(hits.starts.begin() + static_cast<std::ptrdiff_t>(last));
      hits.counts.erase(hits.counts.begin() + static_cast<std::ptrdiff_t>(last));
    }
  }
  return hits;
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
  bool rejected = false;
  // Without regular expressions every hit is find_str and every replacement replace_str.
  bool breaks_lines = !regex_val && breaks_lines_in_view(find_str, replace_str);
  for (std::size_t i = 0; i < hits.starts.size(); ++i) {
    std::string replacement = replace_str;
    if (regex_val) {
      const std::string end = hits.starts[i] + " + " + hits.counts[i] + " chars";
      try {
        const std::string old_text = tk::call({input_text, "get", hits.starts[i], end});
        replacement = re::sub(re::Regex(find_str), replace_template(replace_str), old_text);
        breaks_lines = breaks_lines || breaks_lines_in_view(old_text, replacement);
      } catch (const re::error& e) {
        find_detail::regex_warning(dlog, "Replace", e.what());
        rejected = true;
        break;
      }
    }
    texts.push_back(std::move(replacement));
  }
  // Not one replacement of the run is made when any of them would join or split cards.
  if (!texts.empty() && breaks_lines) {
    refuse_line_break(dlog);
    return;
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
      find_detail::with_dlog_lowered(dlog, [] { failure(std::string("No results found.")); });
    return;
  }
  // One edit per hit, from the end of the text to its start, so that every position found is
  // still right when its turn comes; the text around each hit, and its tags, stay as they are,
  // and the replacement takes the tags of what it replaces (text typed at the start of a tagged
  // stretch would not). The new text goes in before the old leaves, so that an undo puts the old
  // text back between tagged neighbours; the whole run is one undo step.
  const std::size_t n = texts.size();
  auto text_order = [&](std::size_t k) { return bwd_val ? k : n - 1 - k; };
  // A hit and its replacement inside one line: a position some characters on is the same line's
  // column plus them, which the toolkit reads at once, where an offset is an expression it works
  // out character by character. Without regular expressions every replacement is replace_str.
  const bool in_line = !regex_val && find_str.find('\n') == std::string::npos &&
                       replace_str.find('\n') == std::string::npos;
  auto plus = [&](const std::string& at, std::size_t chars) {
    const std::size_t dot = at.find('.');
    if (in_line && dot != std::string::npos)
      return at.substr(0, dot + 1) + std::to_string(std::stoul(at.substr(dot + 1)) + chars);
    return at + " + " + std::to_string(chars) + " chars";
  };
  // With thousands of hits the preview of the new lines is built while the pane takes them.
  constexpr std::size_t many_hits = 1000;
  struct Ahead {
    ~Ahead() { drop_preview_ahead(); }
  } ahead_dropped;
  if (in_line && n >= many_hits && !suppress_preview)
    if (auto lines = lines_replaced(tk::text_lines(input_text), hits.starts, hits.counts, texts,
                                    bwd_val))
      start_preview_ahead(std::move(*lines));
  tk::call({input_text, "mark", "set", "corvane_replace_last", hits.starts[bwd_val ? 0 : n - 1]});
  tk::call({input_text, "mark", "gravity", "corvane_replace_last", "left"});
  as_one_edit([&] {
    // Each replacement goes in before the text it replaces leaves, with its tags.
    tk::HistoryTagsPaused paused;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = text_order(k);
      const std::string& at = hits.starts[i];
      const std::size_t length = text::tcl_length(texts[i]);
      const std::vector<std::string> tags =
          length > 0 || in_line ? carried_tags(at) : std::vector<std::string>();
      if (length > 0) tk::call({input_text, "insert", at, texts[i], tk::make_list(tags)});
      const std::size_t old = std::stoul(hits.counts[i]);
      const std::string gone = plus(at, length);
      // An undo puts the old text back with the tags the replacement took from it, also where
      // no tagged neighbour follows it (at a line's end).
      if (in_line) {
        std::vector<tk::TagStretch> kept;
        for (const std::string& t : tags) kept.push_back({t, 0, static_cast<int>(old)});
        tk::keep_tags_for_history(input_text, gone, static_cast<int>(old), kept);
      }
      tk::call({input_text, "delete", gone, plus(at, length + old)});
    }
  });
  finish_preview_ahead();
  const std::string last = tk::call({input_text, "index", "corvane_replace_last"});
  tk::call({input_text, "mark", "unset", "corvane_replace_last"});
  auto past = [&](const std::string& at, const std::string& text) {
    return tk::call(
        {input_text, "index", at + " + " + std::to_string(text::tcl_length(text)) + " chars"});
  };
  // The replacements take no colour from what they replace: their separators are coloured
  // afresh, from the topmost hit to the end of the last one. Replacements without a separator
  // leave nothing to colour, and a large index is spared a pass over every line between; but
  // where the colouring stops at a card's first "#", a "#" taken out gives the next one it.
  if (locators_are_links() ||
      std::any_of(texts.begin(), texts.end(),
                  [](const std::string& t) { return !separator_columns(t, false).empty(); }))
    do_color_syntax(index2line(hits.starts[bwd_val ? n - 1 : 0]),
                    index2line(past(last, texts[bwd_val ? 0 : n - 1])));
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
  // All the lines taken out are one undo step.
  as_one_edit([] {
    std::string start = "1.0";
    for (;;) {
      const std::string found =
          tk::call({input_text, "search", "-regexp", "--", "^#|^$", start});
      if (found.empty()) return;
      const int before = pane_chars();
      tk::call({input_text, "delete", found + " linestart", found + " lineend + 1c"});
      // The pane's final line break cannot go: a reported line that stays is the last one.
      if (pane_chars() == before) return;
      make_dirty();
      start = found;
    }
  });
}

}  // namespace corvane
