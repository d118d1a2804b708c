// Find in the edit pane with the text widget's own search: one match at a time from the
// insertion cursor (wrapping round the text unless told to stop), or the first match of every
// line. A match is tagged "highlight", or, in group mode, its card line joins the automatic find
// group instead.
#include <optional>
#include <string>
#include <vector>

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

constexpr const char* count_var = "::corvane::find_count";

struct Search {
  std::string pattern;
  int case_val = 0;
  bool backwards = false;
  bool regex = false;
  std::string start;
  std::string stop;  // "" to wrap round the text
};

std::string search_once(const Search& s) {
  tk::set_var(count_var, "0");
  // The pane hides no text, so "-elide" finds the same; without it the widget asks about every
  // piece of every line searched whether one of the pane's tags hides it, which costs the
  // number of tags (thousands once validation has marked the index) each time.
  std::vector<std::string> words{input_text, "search", "-elide", "-count", count_var};
  if (s.case_val == 0) words.push_back("-nocase");
  if (s.backwards) words.push_back("-backwards");
  if (s.regex) words.push_back("-regexp");
  // "--" ends the switches, so a Find text that begins with a hyphen is still the pattern.
  words.insert(words.end(), {"--", s.pattern, s.start});
  if (!s.stop.empty()) words.push_back(s.stop);
  return tk::call(words);
}

std::string match_end(const std::string& start) {
  const std::string count = tk::get_var(count_var).value_or("0");
  return tk::call({input_text, "index", start + " + " + count + " chars"});
}

// Whether the match found last takes the widget's own line break after the last line.
bool last_match_takes_closing_break(const std::string& start) {
  return find_detail::takes_closing_break(start, tk::get_var(count_var).value_or("0"));
}

// The match start, or "" for none. Throws tk::error when the toolkit rejects the pattern.
// A match that takes the closing line break is passed over: the search goes on beyond it,
// round the text when it wraps, and stops where it began.
std::string run_search(const Search& s) {
  std::string found = search_once(s);
  if (found.empty() || !last_match_takes_closing_break(found)) return found;
  Search again = s;
  if (!s.backwards) {
    // Nothing lies after a match at the very end: only a wrap round finds another.
    if (!s.stop.empty()) return "";
    again.start = "1.0";
    again.stop = s.start;
  } else {
    // Backwards the matches before it come first; a wrap round meets it again.
    again.start = found;
  }
  found = search_once(again);
  return found.empty() || last_match_takes_closing_break(found) ? "" : found;
}

void reset_highlight() {
  tk::call({input_text, "tag", "delete", "highlight"});
}

void style_highlight() {
  tk::call({input_text, "tag", "configure", "highlight", "-background", "OliveDrab1",
            "-foreground", "black"});
}

void add_line_to_group(const std::string& find_str, std::string& id, const std::string& index,
                       bool first, const opt_str& dlog) {
  if (id.empty()) id = find_group_id(find_str);
  if (first && !groups.find(id) && find_services.save_group)
    find_detail::with_dlog_lowered(dlog, [&] {
      find_services.save_group(find_group_name(find_str), id, std::nullopt, false);
    });
  // A name the groups refuse (it holds "=" or "^") made no group: its lines would carry the
  // tag of a group that no menu lists and no save keeps.
  if (!groups.find(id)) return;
  if (find_services.add_to_group) find_services.add_to_group(index, id, true);
}

// While a group is edited the pane holds only its cards, and in the sorted view the cards stand
// in another order: a line tagged there would put another card into the group once the index is
// back, so "Add to group" only finds, and the groups stay as they are.
bool groups_locked() { return editing_group || editing_sorted; }

void not_found(const opt_str& dlog, bool bell) {
  if (bell && platform != "linux") {
    my_beep();
    return;
  }
  if (!find_detail::dlog_given(dlog)) return;
  find_detail::with_dlog_lowered(dlog, [&] {
    if (bell) failure(std::string("No more results found."));
  });
}

}  // namespace

namespace find_detail {

bool dlog_given(const opt_str& dlog) {
  return dlog && !dlog->empty() && tk::call({"winfo", "exists", *dlog}) == "1";
}

void with_dlog_lowered(const opt_str& dlog, const std::function<void()>& fn) {
  const bool given = dlog_given(dlog);
  if (given) tk::call({"wm", "attributes", *dlog, "-topmost", "0"});
  fn();
  if (given && tk::call({"winfo", "exists", *dlog}) == "1")
    tk::call({"wm", "attributes", *dlog, "-topmost", "1"});
}

bool takes_closing_break(const std::string& start, const std::string& count) {
  return tk::call({input_text, "compare", start + " + " + count + " chars", ">",
                   "end - 1 chars"}) == "1";
}

void regex_warning(const opt_str& dlog, const std::string& title, const std::string& message) {
  with_dlog_lowered(dlog, [&] {
    tk::call({"tk_messageBox", "-icon", "warning", "-title", title, "-message",
              "Regular expression error: " + text::upper_first(message)});
  });
}

}  // namespace find_detail

std::string find_group_id(const std::string& find_str) {
  std::string out;
  for (char32_t c : text::to_u32(find_str)) out += text::is_space(c) ? "_" : text::from_cp(c);
  return "find_xyzzy_" + out;
}

std::string find_group_name(const std::string& find_str) {
  return "Group on \"" + find_str + "\"";
}

void do_find(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
             const std::string& pane, const opt_str& dlog, bool group) {
  if (groups_locked()) group = false;
  if (pane == "input") {
    do_find_input(find_str, case_val, bwd_val, regex_val, dlog, false, group);
    return;
  }
  do_find_preview(find_str, case_val, bwd_val, regex_val, dlog);
}

bool do_find_input(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                   const opt_str& dlog, bool stop, bool group, bool bell) {
  if (find_str.empty()) return false;
  Search s{find_str, case_val, bwd_val, regex_val, "insert", ""};
  if (stop) s.stop = bwd_val ? "1.0" : "end";
  std::string index1;
  try {
    index1 = run_search(s);
  } catch (const tk::error& e) {
    find_detail::regex_warning(dlog, "Find", e.what());
    return false;
  }
  if (index1.empty()) {
    not_found(dlog, bell);
    return false;
  }
  reset_highlight();
  const std::string index2 = match_end(index1);
  if (!group) {
    tk::call({input_text, "tag", "add", "highlight", index1, index2});
    style_highlight();
  } else {
    std::string id;
    add_line_to_group(find_str, id, index1, true, dlog);
  }
  tk::call({input_text, "see", index1});
  tk::call({input_text, "mark", "set", "insert", bwd_val ? index1 : index2});
  return true;
}

void do_find_all(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                 const std::string& pane, const opt_str& dlog, bool group) {
  if (groups_locked()) group = false;
  if (pane != "input") {
    do_find_all_preview(find_str, case_val, bwd_val, regex_val, dlog);
    return;
  }
  if (group) {
    if (find_services.group_on_selection)
      find_services.group_on_selection(find_str, case_val, bwd_val, regex_val, dlog, group);
    return;
  }
  do_find_all_input(find_str, case_val, bwd_val, regex_val, group, dlog);
}

bool do_find_all_input(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                       bool group, const opt_str& dlog, const std::string& id) {
  if (find_str.empty()) return false;
  reset_highlight();
  style_highlight();
  std::string group_id = id;
  std::optional<std::string> first_index1, first_index2;
  std::string pos = "1.0";
  for (;;) {
    std::string start;
    try {
      start = run_search({find_str, case_val, false, regex_val, pos, "end"});
    } catch (const tk::error& e) {
      // A rejected pattern gets the same warning as Find Next, not a silent end.
      find_detail::regex_warning(dlog, "Find", e.what());
      return false;
    }
    if (start.empty()) break;
    const std::string end = match_end(start);
    if (!group)
      tk::call({input_text, "tag", "add", "highlight", start, end});
    else
      add_line_to_group(find_str, group_id, start, !first_index1, dlog);
    if (!first_index1) {
      first_index1 = start;
      first_index2 = end;
    }
    // At most one match per line; an empty match at a line's end moves on to the next line.
    std::string next = tk::call({input_text, "index", start + " lineend"});
    if (tk::call({input_text, "compare", next, "<=", pos}) == "1")
      next = tk::call({input_text, "index", start + " lineend + 1c"});
    if (tk::call({input_text, "compare", next, "<=", pos}) == "1" ||
        tk::call({input_text, "compare", next, ">=", "end"}) == "1")
      break;
    pos = next;
  }
  if (first_index1) {
    tk::call({input_text, "mark", "set", "insert", bwd_val ? *first_index1 : *first_index2});
    tk::call({input_text, "see", *first_index1});
    return true;
  }
  if (platform != "linux") {
    my_beep();
  } else if (find_detail::dlog_given(dlog)) {
    find_detail::with_dlog_lowered(dlog, [] { failure(std::string("No more results found.")); });
  }
  return false;
}

}  // namespace corvane
