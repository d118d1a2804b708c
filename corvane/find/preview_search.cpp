// Text search in the preview: the HTML view finds and marks the matches of the rendered index,
// one is selected per Find Next, forwards or backwards, starting again after the last; the entry
// holding it becomes the target of the preview's jump and edit commands. A heading path (a text
// with ">") goes to the heading search instead.
#include <optional>
#include <string>

#include "corvane/find/find.h"
#include "corvane/find/internal.h"
#include "corvane/preview/preview.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/re/re.h"

namespace corvane {
namespace {

std::string view_pattern(const std::string& find_str, bool regex_val) {
  return regex_val ? find_str : re::escape(find_str);
}

// The view shows one match and marks the others; it returns the number of matches.
int ask_view(const std::string& pattern, int number, bool nocase) {
  return htmlview::find(html_frame, pattern, number, nocase);
}

// The view counts a pattern that it cannot compile as no match at all; the user is told what is
// wrong with the pattern instead, as in the edit pane, and nothing is searched.
bool pattern_refused(const std::string& pattern, bool nocase, const opt_str& dlog) {
  try {
    re::Regex checked(pattern, nocase ? re::icase : re::none);
  } catch (const re::error& e) {
    find_detail::regex_warning(dlog, "Find", e.what());
    return true;
  }
  return false;
}

}  // namespace

void do_find_preview(const std::string& find_str, int case_val, bool bwd_val, bool regex_val,
                     const opt_str& dlog) {
  if (find_str.find('>') != std::string::npos) {
    do_find_headings(find_str, case_val, bwd_val);
    return;
  }
  if (!bwd_val && preview_match_num == 0) preview_match_num = 1;
  const bool nocase = case_val == 0;
  const std::string pattern = view_pattern(find_str, regex_val);
  if (pattern_refused(pattern, nocase, dlog)) return;

  int num_results = ask_view(pattern, bwd_val && preview_match_num <= 0 ? 1 : preview_match_num,
                             nocase);
  // A backward search without a position starts at the last match.
  if (num_results > 0 && bwd_val && preview_match_num == 0) {
    preview_match_num = num_results;
    num_results = ask_view(pattern, preview_match_num, nocase);
  }
  if (num_results == 0 || preview_match_num > num_results || preview_match_num == 0) {
    find_detail::with_dlog_lowered(dlog, [] { failure(std::string("No more results found.")); });
    preview_match_num = bwd_val ? num_results : 1;
  } else {
    preview_match_num += bwd_val ? -1 : 1;
  }
  if (num_results > 0) {
    const htmlview::Node node = htmlview::find_node(html_frame);
    get_text_for_jump(node == htmlview::no_node ? std::nullopt : std::optional<int>(node));
  }
}

void do_find_all_preview(const std::string& find_str, int case_val, bool, bool regex_val,
                         const opt_str& dlog) {
  const bool nocase = case_val == 0;
  const std::string pattern = view_pattern(find_str, regex_val);
  if (pattern_refused(pattern, nocase, dlog)) return;
  ask_view(pattern, 1, nocase);
}

}  // namespace corvane
