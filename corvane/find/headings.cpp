// The heading-path search of the preview: a Find text with ">" names heading levels. The cards
// whose heading path begins with those levels are found in the edit pane (also cards that leave
// upper levels to the cards above, or write an abbreviation), their preview ids are derived from
// the card text, all of them are highlighted, and one per Find Next is scrolled to.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/find/find.h"
#include "corvane/model/model.h"
#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "corvane/shell/shell.h"
#include "support/htmlview/htmlview.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "support/tk/tk.h"

namespace corvane {
namespace {

// One optional mark-up character may open each level.
constexpr const char* markup_start = "[_\\*%]?";
constexpr const char* separator_class = "[#<\\+=]";

std::vector<std::string> escaped_levels(const std::string& find_str) {
  const std::string rest = re::sub(re::compiled("^\\s*>\\s*"), "", find_str, 1);
  std::vector<std::string> levels = re::split(re::compiled("\\s*>\\s*"), rest);
  if (levels.empty()) levels.emplace_back();
  for (std::string& level : levels) level = escape_heading(level);
  return levels;
}

// The card line of a hit completed for the capture match; no value when its omitted levels
// cannot be found.
std::optional<std::string> completed_line(std::string line, const std::string& index) {
  if (re::match(re::compiled("^>"), line)) {
    std::optional<std::string> full = interpolate(line, index);
    if (!full) return std::nullopt;
    line = *full;
  }
  if (re::search(re::compiled("\\.[^ ]"), line)) line = interpolate_abbrevs(line);
  return line;
}

bool has_heading(const Card& card) {
  auto filled = [](const opt_str& s) { return s && !s->empty(); };
  return filled(card.main) || filled(card.sub) || filled(card.subsub);
}

std::vector<std::string> collect_ids(const std::vector<std::string>& patterns, int case_val) {
  const re::Regex sep_capture(std::string("^") + patterns[0], re::icase);
  const re::Regex gt_capture(std::string("^") + patterns[4], re::icase);
  std::vector<std::string> ids;
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const re::Regex& capture = p == 4 ? gt_capture : sep_capture;
    std::string start = "1.0";
    for (;;) {
      // "-elide": the pane hides no text, and the hidden-text test costs every tag of the pane.
      std::vector<std::string> words{input_text, "search", "-elide", "-regexp"};
      if (case_val == 0) words.push_back("-nocase");
      words.insert(words.end(), {"--", patterns[p], start, "end"});
      const std::string index = tk::call(words);
      if (index.empty()) break;
      const std::string line =
          tk::call({input_text, "get", index + " linestart", index + " lineend"});
      if (std::optional<std::string> full = completed_line(line, index)) {
        re::Match m = re::match(capture, *full);
        if (m && has_heading(parse_card(*full))) {
          std::string id = heading_id(m.group(1));
          if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
        }
      }
      const std::string next = tk::call({input_text, "index", index + " lineend"});
      // Each line is taken once per pattern; a search that cannot move on ends the pattern.
      if (tk::call({input_text, "compare", next, "<=", start}) == "1") break;
      start = next;
    }
  }
  return ids;
}

void capture_jump_target(const std::string& id) {
  const std::vector<htmlview::Node> nodes = htmlview::select(html_frame, "span[id=" + id + "]");
  if (nodes.empty()) return;
  const htmlview::Node n = nodes.front();
  text_for_jump = htmlview::attr(html_frame, n, "find_text");
  type_for_edit = htmlview::attr(html_frame, n, "type");
  target_for_edit = htmlview::attr(html_frame, n, "target");
}

// The rules that painted the entries of the last search. Each search paints the whole page
// afresh, so they are taken away first: left in the page, they would make every later rule
// slower to add, and a path with thousands of entries slower at each Find Next.
std::optional<int> painted;

// A later rule wins over an earlier one: first every element back to the background, then
// every entry found in the highlight colour.
void paint_found(const std::vector<std::string>& ids) {
  std::string css = "[id] {background-color:" + css_text(preview_background) + ";}\n";
  for (const std::string& id : ids)
    css += "[id=" + id + "] {background-color:" + css_text(preview_highlight) + ";}\n";
  if (painted) htmlview::remove_css(html_frame, *painted);
  painted = htmlview::add_css(html_frame, css);
}

}  // namespace

std::vector<std::string> heading_patterns(const std::string& find_str) {
  const std::vector<std::string> levels = escaped_levels(find_str);
  std::string pat1 = markup_start + levels[0];
  if (levels.size() >= 2) pat1 += std::string(">") + markup_start + levels[1];
  if (levels.size() == 3) pat1 += std::string(">") + markup_start + levels[2];

  const std::string widened = text::replace_all(pat1, ">", "[^>]*>");
  const std::string pat4 = "(" + widened + "[^>]*)>";
  const std::string patx = "(" + widened + "[^>]*)" + separator_class;

  std::string main_omitted = re::sub(re::compiled("^[^>]+>\\s*"), ">", pat1);
  const std::string sub_omitted = re::sub(re::compiled(">[^>]+>\\s*"), ">>", main_omitted);
  main_omitted = re::sub(re::compiled(">([^>]+)>"), ">\\1[^>]*>", main_omitted);

  return {patx,
          "^" + main_omitted + "[^>]*" + separator_class,
          "^" + sub_omitted + "[^>]*" + separator_class,
          std::string("\\.[^ ].*") + separator_class,
          pat4};
}

std::string heading_id(const std::string& heading_text) {
  std::string id = text::replace_all(heading_text, "_", "");
  id = text::replace_all(id, ">", "_");
  id = text::replace_all(id, " ", "-");
  std::erase_if(id, [](char c) {
    const bool ascii_alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return !(ascii_alnum || c == '-' || c == '_');
  });
  if (!id.empty() && id[0] >= '0' && id[0] <= '9') id = "xyzzy" + id;
  return id;
}

std::string interpolate_abbrevs(const std::string& line) {
  if (!abbrev_map || abbrev_map->empty()) return line;
  std::string out = line;
  for (const std::string& key : abbrev_map->keys)
    out = text::replace_all(out, "." + key, abbrev_map->find(key)->text);
  return out;
}

std::string do_articles_ids(const std::string& id) {
  std::string key = text::lower(id);
  if (ignore_articles) key = re::sub(re::compiled("^(a|an|the)-", re::icase), "", key, 1);
  if (alpha == "ll") key = text::replace_all(key, "-", "");
  return key;
}

void sort_heading_ids(std::vector<std::string>& ids) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(ids.size());
  for (const std::string& id : ids) keyed.emplace_back(do_articles_ids(text::lower(id)), id);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = keyed[i].second;
}

int wrap_heading_position(int num, int n, bool bwd) {
  if (n <= 0) return -1;
  if (num == -1) return bwd ? n - 1 : 0;
  return ((num % n) + n) % n;
}

void do_find_headings(const std::string& find_str, int case_val, bool bwd_val) {
  std::vector<std::string> ids = collect_ids(heading_patterns(find_str), case_val);
  if (ids.empty()) {
    heading_match_num = -1;
    return;
  }
  paint_found(ids);
  sort_heading_ids(ids);

  const int n = static_cast<int>(ids.size());
  heading_match_num = wrap_heading_position(heading_match_num, n, bwd_val);
  tk::update();
  const std::string& current = ids[heading_match_num];
  const std::string selector = "[id=" + current + "]";
  if (!htmlview::scroll_to(html_frame, selector)) {
    lg::debug("no element matches the selector " + selector);
    lg::debug("do_find_headings: error accessing selector " + selector);
  }
  capture_jump_target(current);

  if (bwd_val)
    heading_match_num = heading_match_num > 0 ? heading_match_num - 1 : n - 1;
  else
    heading_match_num = heading_match_num < n - 1 ? heading_match_num + 1 : 0;
}

}  // namespace corvane
