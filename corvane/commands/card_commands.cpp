// The commands on the card under the cursor (toolkit).
#include <string>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/commands/commands.h"
#include "corvane/commands/internal.h"
#include "corvane/editpane/editpane.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/fit/fit.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace commands_detail {

std::vector<std::string> pane_lines() {
  return text::split(tk::call({input_text, "get", "1.0", "end-1c"}), "\n");
}

std::string current_line() {
  return tk::call({input_text, "get", "insert linestart", "insert lineend"});
}

void refuse(const std::string& message) {
  if (platform == "win32" || platform == "darwin") my_beep();
  else if (platform == "linux") failure(message);
}

std::string place_over_root(int W, int H, int x_part) {
  const int w = std::stoi(tk::call({"winfo", "width", root}));
  const int h = std::stoi(tk::call({"winfo", "height", root}));
  const int x = std::stoi(tk::call({"winfo", "x", root}));
  const int y = fit::inside_top(root);
  const long long X = static_cast<long long>(x + static_cast<double>(w - W) / x_part);
  const long long Y = static_cast<long long>(y + static_cast<double>(h - H) / 2);
  return std::to_string(W) + "x" + std::to_string(H) + "+" + std::to_string(X) + "+" +
         std::to_string(Y);
}

}  // namespace commands_detail

using namespace commands_detail;

namespace {

bool other_view() { return editing_group || editing_sorted; }

int cursor_column() {
  const std::string pos = tk::call({input_text, "index", "insert"});
  return std::stoi(pos.substr(pos.find('.') + 1));
}

// Puts text on a new line after the cursor's line, or at the end of the pane in the group and
// sorted views; gives the new line's number.
int add_line_after_current(const std::string& text) {
  if (other_view()) {
    // A view that ends with an empty line gives it to the copy: a line break before the copy
    // would leave that empty line above it, and in the index after the view.
    const bool last_empty =
        index2line("end-1c") > 1 && tk::call({input_text, "get", "end-1c linestart", "end-1c"}).empty();
    tk::call({input_text, "insert", "end", (last_empty ? "" : "\n") + text});
    return index2line("end-1c");
  }
  const int line = index2line("insert linestart");
  tk::call({input_text, "insert", std::to_string(line) + ".end", "\n" + text});
  return line + 1;
}

using Runs = std::vector<std::pair<int, int>>;

int column_of(const std::string& index) { return std::stoi(index.substr(index.find('.') + 1)); }

// The highlights on a line, as runs of its columns, by highlight. A highlight is laid on words
// the indexer chose, so where those words move it moves with them.
std::vector<std::pair<std::string, Runs>> highlight_runs(int line) {
  std::vector<std::pair<std::string, Runs>> out;
  const int line_end = column_of(tk::call({input_text, "index", std::to_string(line) + ".end"}));
  for (const std::string& tag : tk::split_list(tk::call({input_text, "tag", "names"}))) {
    if (!is_numbered_name(tag, "highlight")) continue;
    const std::vector<std::string> ranges =
        tk::split_list(tk::call({input_text, "tag", "ranges", tag}));
    Runs runs;
    for (std::size_t k = 0; k + 1 < ranges.size(); k += 2) {
      const int first = index2line(ranges[k]), last = index2line(ranges[k + 1]);
      if (last < line || first > line) continue;
      const int from = first < line ? 0 : column_of(ranges[k]);
      const int to = last > line ? line_end : column_of(ranges[k + 1]);
      if (from < to) runs.push_back({from, to});
    }
    if (!runs.empty()) out.push_back({tag, std::move(runs)});
  }
  return out;
}

void move_highlights_with_headings(int line, const FlipResult& flip,
                                   const std::vector<std::pair<std::string, Runs>>& before) {
  const std::string at = std::to_string(line) + ".";
  const int from = flip.swap_at, to = flip.swap_end();
  for (const auto& [tag, runs] : before) {
    tk::call({input_text, "tag", "remove", tag, at + std::to_string(from),
              at + std::to_string(to)});
    for (const auto& [a, b] : flipped_runs(runs, flip))
      tk::call({input_text, "tag", "add", tag, at + std::to_string(a), at + std::to_string(b)});
  }
}

}  // namespace

void duplicate_card(const opt_str&) {
  int line = 0;
  as_one_edit([&] { line = add_line_after_current(current_line()); });
  tk::call({input_text, "mark", "set", "insert", std::to_string(line) + ".end"});
  tk::call({input_text, "see", "insert"});
  const int n = index2line("insert linestart");
  do_color_syntax(n, index2line("insert lineend"));
  tag_created_modified(n, n, true);
}

void duplicate_number(const opt_str&) {
  const re::Match m = re::search(re::compiled("#.+$"), current_line());
  if (!m) {
    my_beep();
    return;
  }
  int line = 0;
  as_one_edit([&] { line = add_line_after_current(m.group(0)); });
  tk::call({input_text, "mark", "set", "insert", std::to_string(line) + ".0"});
  tk::call({input_text, "see", "insert"});
  const int n = index2line("insert linestart");
  do_color_syntax(n, index2line("insert lineend"));
  tag_created_modified(n, n, true);
}

void flip(const opt_str&) {
  const FlipResult r = flip_line(current_line(), cursor_column());
  if (!r.line) {
    refuse(*r.refusal);
    return;
  }
  const int n = index2line("insert linestart");
  const std::string at = std::to_string(n);
  const auto highlights_before = highlight_runs(n);
  // In place, so that the card keeps its groups, highlights and date marks; one undo step.
  as_one_edit([&] {
    rewrite_line_across(n, *r.line, r.swap_at, r.swap_end());
  });
  // The rewrite lends the exchanged words every mark that stood on either: a highlight on one
  // heading would cover both.
  move_highlights_with_headings(n, r, highlights_before);
  do_color_syntax(n, n);
  tag_created_modified(n, n, false);
  make_dirty();
  tk::call({input_text, "mark", "set", "insert", at + ".0"});
}

void duplicate_flip(const opt_str&) {
  as_one_edit([] {
    duplicate_card();
    tk::call({input_text, "mark", "set", "insert", "insert linestart"});
    flip();
  });
}

void flip_entry(const std::string& e) {
  auto get = [](const std::string& w) { return tk::call({w, "get"}); };
  auto exchange = [&](const std::string& a, const std::string& b) {
    const std::string ta = get(a), tb = get(b);
    tk::call({a, "delete", "0", "end"});
    tk::call({b, "delete", "0", "end"});
    tk::call({a, "insert", "0", tb});
    tk::call({b, "insert", "0", ta});
  };
  const std::string m = get(main_entry), s = get(sub_entry), ss = get(subsub_entry);
  if ((e == main_entry && !m.empty() && !s.empty()) ||
      (e == sub_entry && !m.empty() && !s.empty() && ss.empty()))
    exchange(main_entry, sub_entry);
  else if ((e == sub_entry || e == subsub_entry) && !s.empty() && !ss.empty())
    exchange(sub_entry, subsub_entry);
  else
    my_beep();
}

namespace {

void post_flipped_parens(bool names) {
  const opt_str card = flip_parens_line(current_line(), names);
  if (!card) {
    my_beep();
    return;
  }
  int n = 0;
  as_one_edit([&] { n = add_line_after_current(*card); });
  tk::call({input_text, "mark", "set", "insert", std::to_string(n) + ".end"});
  do_color_syntax(n, index2line("insert lineend"));
  tag_created_modified(n, n, true);
  make_dirty();
  go_to_change(std::nullopt, "insert", true);
}

}  // namespace

void flip_parens(const opt_str&) { post_flipped_parens(false); }
void flip_names_parens(const opt_str&) { post_flipped_parens(true); }

void double_post(const opt_str&) {
  const int line = index2line("insert linestart");
  const DoublePost d = double_post_lines(pane_lines(), line);
  if (d.refused) {
    if (platform == "win32" || platform == "darwin") my_beep();
    else if (platform == "linux")
      tk::call({"tk_messageBox", "-parent", root, "-icon", "warning", "-title", "Lexmora",
                "-message", "The current item cannot be double-posted."});
    return;
  }
  if (d.posts.empty()) {
    tk::call({"tk_messageBox", "-parent", root, "-icon", "info", "-title", "Lexmora", "-message",
              "The reference '" + d.target + "' was not found in any main headings."});
    return;
  }
  const int first = index2line("insert linestart");
  // The reference gives way to its copies in one undo step. The group and sorted views go back
  // into the index line by line: there the first copy takes the reference's line and the others
  // go at the end.
  std::vector<int> extra;
  as_one_edit([&] {
    tk::call({input_text, "delete", "insert linestart", "insert lineend"});
    if (!other_view()) {
      tk::call({input_text, "insert", "insert", text::join(d.posts, "\n")});
      return;
    }
    tk::call({input_text, "insert", "insert", d.posts.front()});
    const std::string back = tk::call({input_text, "index", "insert"});
    for (std::size_t k = 1; k < d.posts.size(); ++k)
      extra.push_back(add_line_after_current(d.posts[k]));
    tk::call({input_text, "mark", "set", "insert", back});
  });
  const int last = index2line("insert");
  do_color_syntax(first, last);
  tag_created_modified(first, last, true);
  for (int n : extra) {
    do_color_syntax(n, n);
    tag_created_modified(n, n, true);
  }
  make_dirty(std::nullopt, true, false, true);
}

void toggle_comment(const opt_str&) {
  const std::string line = current_line();
  const int n = index2line("insert linestart");
  const std::string at = std::to_string(n);
  if (const re::Match m = re::match(re::compiled("^(#+)"), line)) {
    const std::size_t count = m.group(1).size();
    as_one_edit([&] {
      tk::call({input_text, "delete", at + ".0", at + ".0 + " + std::to_string(count) + " chars"});
    });
    go_to_change(std::nullopt, "insert", true);
  } else {
    as_one_edit([&] { tk::call({input_text, "insert", at + ".0", "#"}); });
    // The card ignored is still the card its groups and today's marks are on.
    keep_line_marks_whole(n);
    do_preview(std::nullopt, true, suppress_preview);
  }
  tk::call({input_text, "mark", "set", "insert", at + ".end"});
  tag_created_modified(n, n, false);
  make_dirty(std::nullopt, false);
}

void enter_unicode(const opt_str&) {
  const std::string four = tk::call({input_text, "get", "insert -4c", "insert"});
  const opt_str ch = text::length(four) == 4 ? unicode_from_hex(four) : std::nullopt;
  if (!ch) {
    my_beep();
    return;
  }
  as_one_edit([&] {
    tk::call({input_text, "delete", "insert -4c", "insert"});
    tk::call({input_text, "insert", "insert", *ch});
  });
  // The code typed at the card's end was part of it; the character it stands for is too.
  keep_line_marks_whole(index2line("insert"));
}

void enter_unicode_entry(const std::string& e) {
  const int pos = std::stoi(tk::call({e, "index", "insert"}));
  if (pos < 4) {
    my_beep();
    return;
  }
  const std::string all = tk::call({e, "get"});
  const std::string four =
      tk::call({"string", "range", all, std::to_string(pos - 4), std::to_string(pos - 1)});
  const opt_str ch = text::length(four) == 4 ? unicode_from_hex(four) : std::nullopt;
  if (!ch) {
    my_beep();
    return;
  }
  tk::call({e, "delete", std::to_string(pos - 4), std::to_string(pos)});
  tk::call({e, "insert", std::to_string(pos - 4), *ch});
  tk::call({e, "icursor", std::to_string(pos - 4 + static_cast<int>(text::tcl_length(*ch)))});
}

}  // namespace corvane
