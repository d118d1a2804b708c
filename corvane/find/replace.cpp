// Replacing in the edit pane. The current hit is always the text that the edit-pane search has
// tagged "highlight"; this file never searches by itself. With "Regular expressions" the hit's
// text is substituted by the engine, so the template may refer to the pattern's groups.
#include <string>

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

void do_replace_all(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                    const std::string& replace_str, const opt_str& dlog, bool bell) {
  tk::call({input_text, "mark", "set", "insert", bwd_val ? "end" : "1.0"});
  bool found_one = false;
  std::string index;
  // Each search starts at the cursor and never wraps, and the cursor stands past (or, backwards,
  // before) the inserted text, so no hit is visited twice and the loop ends.
  while (do_find_input(find_str, case_val, bwd_val, regex_val, dlog, true, false, bell)) {
    if (do_replace(find_str, replace_str, bwd_val, regex_val, dlog) != ReplaceOutcome::replaced)
      break;
    if (!found_one) {
      index = tk::call({input_text, "index", "insert"});
      found_one = true;
    }
  }
  if (found_one) {
    do_preview(std::nullopt, true, suppress_preview);
    jump_to_preview(std::nullopt, false, index, true, false);
    return;
  }
  if (platform != "linux")
    my_beep();
  else
    failure(std::string("No results found."));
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
