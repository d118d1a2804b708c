// The validation of all cards (a line pass, then the pipeline's cross-card checks), of the card
// at the cursor, and of the card being typed.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/model/model.h"
#include "corvane/pipeline/pipeline.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "corvane/validation/validation.h"
#include "support/parallel/parallel.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// The marks of the validation under way, while its cross-card pass runs.
std::map<int, LineMarkState>* run_marks = nullptr;

// The line that a check last marked, as it stood then. The check while typing runs on every key
// release, the release of the key that ran a check included: a line nobody has typed in since
// keeps the marks that check gave it.
struct CheckedLine {
  std::string start, text;
};
std::optional<CheckedLine> checked_line;

CheckedLine cursor_line() {
  return {tk::call({input_text, "index", "insert linestart"}),
          tk::call({input_text, "get", "insert linestart", "insert lineend"})};
}

bool cursor_line_unchanged() {
  if (!checked_line) return false;
  const CheckedLine now = cursor_line();
  return now.start == checked_line->start && now.text == checked_line->text;
}

bool heading_found(const std::string& line, const std::string& index) {
  std::optional<std::string> full = interpolate(line, index);
  return full && !full->empty();
}

// Whether the index's reading fills in the levels that the card on the line of at leaves out,
// read after the cards above it. The check of one card writes nothing to the Error Report.
bool reading_fills_card(const std::string& at) {
  const std::size_t line = std::stoul(tk::call({input_text, "index", at}));
  const std::vector<std::string>& pane = tk::text_lines(input_text);
  const std::vector<std::string> lines(pane.begin(), pane.begin() + std::min(line, pane.size()));
  const std::size_t said = messages.size();
  CardSpans spans;
  read_card_records(lines, nullptr, &spans);
  messages.resize(said);
  return spans.unfilled.empty() || !spans.unfilled.back();
}

// Takes the error marks of the line of at off it; other tags stay.
void clear_line_marks(const std::string& at = "insert") {
  remove_error_marks(tk::call({input_text, "index", at + " linestart"}),
                     tk::call({input_text, "index", at + " lineend"}));
}

void mark_line(const std::string& msg, const std::string& at = "insert") {
  const std::string start = tk::call({input_text, "index", at + " linestart"});
  const std::string end = tk::call({input_text, "index", at + " lineend"});
  tk::call({input_text, "tag", "remove", "valid", start, end});
  add_error_tag(msg, start, end);
}

// The check of one card, on the line of at: its marks give way to one mark with all its
// problems, or, when show_valid asks, to the green mark of a sound card. False for an ignored
// card or a comment line, which keeps whatever marks it has.
bool check_card_line(const std::string& at, bool show_valid) {
  const std::string line = tk::call({input_text, "get", at + " linestart", at + " lineend"});
  if (text::starts_with(line, "#")) return false;
  const std::string index = tk::call({input_text, "index", at + " linestart"});
  // Only a link whose address holds a ">" leaves out levels that the cards above may not give
  // as the reading takes them; the reading is not made for every card checked on Return.
  const bool built = !target_adds_levels(line) || reading_fills_card(at);
  const std::string msg = card_problems(line, [&] { return heading_found(line, index); },
                                        CheckWording::one_card, built);
  clear_line_marks(at);
  if (!msg.empty()) {
    mark_line(msg, at);
  } else if (show_valid) {
    const std::string end = tk::call({input_text, "index", at + " lineend"});
    tk::call({input_text, "tag", "add", "valid", index, end});
    tk::call({input_text, "tag", "configure", "valid", "-background", "LightGreen", "-foreground",
              "black"});
    tk::call({input_text, "tag", "raise", "valid"});
  }
  return true;
}

// Marks of one run by line: the later pass's mark replaces the earlier one on its line.
using RunMarks = std::map<int, LineMarkState>;

void keep(RunMarks& run, const std::vector<LineMarkState>& made) {
  for (const LineMarkState& m : made) run[m.line] = m;
}

// The per-card checks over lines read once; omitted levels are filled in from the same lines.
// Each line's check is a function of the line, its completion and the settings alone: a large
// pane's lines are checked in stretches on several threads, their marks then taken in order.
std::vector<LineMark> line_pass(const std::vector<std::string>& lines,
                                const std::vector<std::optional<std::string>>& completed,
                                const std::vector<char>& unfilled) {
  constexpr std::size_t min_lines_per_thread = 4000;
  const std::size_t parts = parallel::stretches_for(lines.size(), min_lines_per_thread);
  std::vector<std::vector<LineMark>> found(parts);
  parallel::for_parts(lines.size(), parts, [&](std::size_t part, std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) {
      const std::string& text = lines[i];
      if (re::match(re::compiled("^\\s*$"), text)) continue;
      if (text::starts_with(text, "#")) continue;
      const std::string msg = card_problems(
          text, [&] { return completed[i] && !completed[i]->empty(); }, CheckWording::all_cards,
          i >= unfilled.size() || !unfilled[i]);
      if (!msg.empty()) found[part].push_back({int(i) + 1, msg});
    }
  });
  std::vector<LineMark> marks;
  for (std::vector<LineMark>& f : found) marks.insert(marks.end(), f.begin(), f.end());
  return marks;
}

// The cursor goes to the end of the upper of two lines: that of the lowest-numbered page mark
// that still covers text, and that of the lowest-numbered cross-card mark that does.
void go_to_first_mark(const RunMarks& run) {
  const LineMarkState* page = nullptr;
  const LineMarkState* cross = nullptr;
  for (const auto& [line, m] : run) {
    const LineMarkState*& best = m.tag_name == "page" ? page : cross;
    if (!best || m.number < best->number) best = &m;
  }
  if (!page && !cross) return;
  const LineMarkState* chosen = page && (!cross || page->line < cross->line) ? page : cross;
  const std::string index = tk::call({input_text, "index", std::to_string(chosen->line) + ".end"});
  tk::call({input_text, "see", index});
  tk::call({input_text, "mark", "set", "insert", index});
}

}  // namespace

void add_cross_card_marks(const std::vector<LineMark>& marks) {
  const std::vector<LineMarkState> made = add_error_marks(marks);
  if (run_marks) keep(*run_marks, made);
}

void do_validate(const opt_str&) {
  remove_marks();
  error_num = 0;
  // The pane is read once; "end" lies after the final line break, so the last item is the empty
  // line that the widget always keeps.
  std::vector<std::string> lines = tk::text_lines(input_text);
  lines.emplace_back();
  const std::vector<std::optional<std::string>> completed = interpolate_all(lines);
  // The reading that the cross-card pass checks comes first: the line pass marks the cards it
  // skips for a level they leave out.
  CardSpans spans;
  const std::vector<Entry> entries = read_cards_as_built(lines, &spans);
  RunMarks run;
  std::vector<LineMark> page_marks = line_pass(lines, completed, spans.unfilled);
  keep(run, add_error_marks(page_marks, "page"));
  // The cross-card checks mark through the pipeline's services, which end in add_error_marks,
  // on the pane as read here: the page marks changed no text.
  run_marks = &run;
  const PaneReading pane{lines, completed};
  check_entries(entries, true, &pane);
  run_marks = nullptr;
  if (error_num > 0)
    go_to_first_mark(run);
  else
    tk::call({"tk_messageBox", "-icon", "info", "-title", "Validate", "-message",
              "The input is valid."});
  tk::call({"focus", input_text});
  checked_line = cursor_line();
  if (groups.find("invalid_xyzzy") && validation_services.group_on_marks)
    validation_services.group_on_marks(current_group && *current_group == "invalid_xyzzy");
}

void validate_card(const opt_str&, bool show_valid) {
  if (check_card_line("insert", show_valid)) checked_line = cursor_line();
}

void validate_typing(const opt_str&) {
  if (cursor_line_unchanged()) return;
  checked_line.reset();
  const std::string line = tk::call({input_text, "get", "insert linestart", "insert lineend"});
  if (text::starts_with(line, "#")) return;
  // A comma that ends a card's locators finishes one locator: the full check runs.
  if (re::search(re::compiled("#.+,$"), line)) {
    validate_card(std::nullopt, false);
    return;
  }
  clear_line_marks();
  if (!check_syntax(line, false)) mark_line("Syntax problem");
}

bool any_error_marks() {
  return !tk::call({input_text, "tag", "nextrange", "invalid", "1.0"}).empty();
}

void recheck_marked_lines(int first, int last) {
  // The marks of lines that an Undo or a Redo rewrote were made for text that is gone: they give
  // way to the check that typing makes of its line. Unmarked lines are left alone, so a large
  // step costs a look at its marks only.
  std::string from = std::to_string(first) + ".0";
  const std::string to = std::to_string(last) + ".end + 1 chars";
  for (;;) {
    const std::vector<std::string> r =
        tk::split_list(tk::call({input_text, "tag", "nextrange", "invalid", from, to}));
    if (r.size() < 2) return;
    const int line = index2line(r[0]);
    const std::string at = std::to_string(line) + ".0";
    const std::string text = tk::call({input_text, "get", at, at + " lineend"});
    // An ignored card or a comment keeps its marks, as it does while typed.
    if (!text::starts_with(text, "#")) {
      // The line break the history put back inside a marked line took the mark of both its
      // neighbours, as text put in between two tagged characters does.
      remove_error_marks(at, tk::call({input_text, "index", at + " lineend + 1 chars"}));
      if (!check_syntax(text, false)) mark_line("Syntax problem", at);
    }
    if (line >= last) return;
    from = std::to_string(line + 1) + ".0";
  }
}

void validate_split_card() {
  // Return checked the whole line before it cut it, and the mark it made runs on over both parts
  // and the line break between them, which would paint the rest of the upper line. The green of a
  // card that Check Item found sound was the whole card's too: neither part has been so checked.
  tk::call({input_text, "tag", "remove", "invalid", "insert -1c", "insert"});
  tk::call({input_text, "tag", "remove", "valid", "insert -1l linestart", "insert lineend"});
  check_card_line("insert -1l", false);
  validate_typing();
}

}  // namespace corvane
