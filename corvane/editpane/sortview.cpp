// The core of the sorted view: the walk over the pane's lines, the stable sort by heading keys,
// the map from each line's place to its sorted line, and the rebuild of the pre-sort order.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/model/model.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

using editpane_detail::card_line;
using editpane_detail::locator_type;

struct SortCard {
  Entry entry;
  std::vector<std::string> extras;  // the carried lines that stood just above the card
  int line_num = 0;                 // the card's pre-sort position
  std::string key_main, key_sub, key_subsub;
};

// The card record of a completed line, or no value when the line is carried instead.
std::optional<Entry> card_record(const std::string& c) {
  if (re::match("\\s*#", c)) return std::nullopt;
  const re::Match m = re::match("^(.+?)(#|\\+|=|<<|<)(.+)$", c);
  if (!m) return std::nullopt;
  const Headings h = get_headings(m.group(1), true);
  if (!h.main || h.main->empty()) return std::nullopt;
  Entry e;
  e.main = h.main;
  e.sub = h.sub.value_or("");
  e.subsub = h.subsub.value_or("");
  // The target as it stood after the separator, blanks included.
  const std::string type = locator_type(m.opt(2));
  std::optional<std::string>* fields[] = {&e.pages, &e.see, &e.also, &e.under, &e.alsounder};
  const char* names[] = {"pages", "see", "also", "under", "alsounder"};
  for (int k = 0; k < 5; ++k)
    if (type == names[k]) *fields[k] = m.group(3);
  return e;
}

}  // namespace

SortedView sort_lines(const std::vector<std::string>& lines) {
  SortedView view;
  std::vector<SortCard> cards;
  std::vector<std::string> pending;
  int num_blanks = 0;
  const int n = int(lines.size());
  for (int i = 1; i <= n; ++i) {
    const std::string& text = lines[std::size_t(i) - 1];
    if (text.empty()) {
      ++num_blanks;
      view.empty_lines.push_back(i);
      continue;
    }
    // Completion reads the lines above as they stood before anything moved.
    const std::optional<std::string> c = interpolate_in(lines, i, text);
    if (!c || c->empty()) {
      pending.push_back(text);
      continue;
    }
    std::optional<Entry> rec = card_record(*c);
    if (!rec) {
      pending.push_back(*c);
      continue;
    }
    SortCard card;
    card.entry = std::move(*rec);
    card.extras = std::move(pending);
    pending.clear();
    card.line_num = i - num_blanks;
    // The main-heading key for every level, as the view has always sorted.
    card.key_main = do_alpha(*card.entry.main);
    card.key_sub = do_alpha(*card.entry.sub);
    card.key_subsub = do_alpha(*card.entry.subsub);
    cards.push_back(std::move(card));
  }
  view.saved_len = n - num_blanks;
  // The last piece is the one after the toolkit's closing line break; the pane's last line is
  // the one before it.
  view.ended_empty = n < 2 || lines[std::size_t(n) - 2].empty();

  std::stable_sort(cards.begin(), cards.end(), [](const SortCard& a, const SortCard& b) {
    if (a.key_main != b.key_main) return a.key_main < b.key_main;
    if (a.key_sub != b.key_sub) return a.key_sub < b.key_sub;
    return a.key_subsub < b.key_subsub;
  });

  int j = 1;
  for (const SortCard& card : cards) {
    const int m = int(card.extras.size());
    for (int k = 0; k < m; ++k) view.entries_map[card.line_num - m + k] = j++;
    view.entries_map[card.line_num] = j++;
    for (const std::string& extra : card.extras) view.text += extra + "\n";
    view.text += card_line(card.entry) + "\n";
  }
  const int left_over = int(pending.size());
  for (int k = 0; k < left_over; ++k) {
    view.entries_map[view.saved_len - left_over + 1 + k] = j++;
    view.text += pending[std::size_t(k)] + "\n";
  }
  return view;
}

std::optional<RevertedView> revert_lines(const std::vector<std::string>& view_lines,
                                         const std::map<int, int>& map, int saved_len,
                                         const std::vector<int>& now_at, bool ended_empty) {
  int count = int(view_lines.size());
  if (int(now_at.size()) != saved_len) return std::nullopt;
  // The sorted lines keep their order in the view, each on a line of its own; two on one line
  // were joined, and putting the rest back would move cards onto their neighbours' places.
  std::vector<bool> sorted(std::size_t(count) + 1, false);
  int above = 0;
  for (const int at : now_at) {
    if (at <= above || at > count) return std::nullopt;
    sorted[std::size_t(at)] = true;
    above = at;
  }
  // The view ends each of its lines with a line break, so an empty line follows them; the pane
  // had one there only when it ended with an empty line. Brought back otherwise, every sort and
  // revert would add a line to the index.
  if (!ended_empty && count > 0 && !sorted[std::size_t(count)] && view_lines.back().empty())
    --count;
  RevertedView out;
  std::vector<std::string> lines;
  for (int i = 1; i <= saved_len; ++i) {
    auto it = map.find(i);
    if (it == map.end() || it->second < 1 || it->second > saved_len) return std::nullopt;
    const std::string& line = view_lines[std::size_t(now_at[std::size_t(it->second) - 1]) - 1];
    // A card cleared in the view leaves an empty line at its place.
    lines.push_back(text::trim(line).empty() ? "" : line);
    out.placed[now_at[std::size_t(it->second) - 1]] = i;
  }
  // Every other line was added in the view, wherever it was put: new cards follow the index.
  for (int v = 1; v <= count; ++v) {
    if (sorted[std::size_t(v)]) continue;
    lines.push_back(view_lines[std::size_t(v) - 1]);
    out.added.push_back(int(lines.size()));
    out.placed[v] = int(lines.size());
  }
  out.text = text::join(lines, "\n");
  return out;
}

std::string shift_index(const std::string& index, const std::vector<int>& empty_lines) {
  const re::Match m = re::fullmatch("([0-9]+)\\.([0-9]+)", index);
  if (!m || m.group(1).size() > 9) return index;
  const int line = std::stoi(m.group(1));
  const auto below = std::lower_bound(empty_lines.begin(), empty_lines.end(), line);
  const int moved = line - int(below - empty_lines.begin());
  const bool on_empty = below != empty_lines.end() && *below == line;
  return std::to_string(moved) + "." + (on_empty ? "0" : m.group(2));
}

std::optional<std::string> placed_index(const std::string& index,
                                        const std::map<int, int>& placed) {
  const re::Match m = re::fullmatch("([0-9]+)\\.([0-9]+)", index);
  if (!m || m.group(1).size() > 9) return std::nullopt;
  const auto it = placed.find(std::stoi(m.group(1)));
  if (it == placed.end()) return std::nullopt;
  return std::to_string(it->second) + "." + m.group(2);
}

}  // namespace corvane
