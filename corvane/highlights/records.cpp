// The pure side of highlights: positions, ordering, the configuration lines, palette geometry.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "corvane/highlights/highlights.h"
#include "support/fit/fit.h"
#include "support/log/log.h"
#include "support/re/re.h"

namespace corvane {
namespace {

// A missing or malformed position gets LONG_MAX. Such records tie with each other and sort last.
// index2dec logs the bad index on every comparison that meets it.
long start_key(const HighlightRecord& h) {
  // A hand-edited record without a position orders after every real one.
  return index2dec(h.index1).value_or(LONG_MAX);
}

struct PlatformValues {
  const char* platform;
  // The "x" belongs to the geometry string, and atoi stops at it to get the number.
  const char* width;  // nullptr: no geometry
  int unit;
  // Fixed part of the height, to which palette_geometry adds 25 for each row.
  int base_add, base_find;
};
// palette_geometry also takes the third entry by position, so reordering the table changes the
// group palette.
constexpr PlatformValues platform_values[] = {
    {"win32", "120x", 130, 55, 30},
    {"linux", "150x", 160, 30, 5},
    {"darwin", "170x", 190, 32, 7},
};
// Any other platform name: the macOS offset and heights, no geometry.
constexpr PlatformValues other_platform = {"", nullptr, 190, 32, 7};

const PlatformValues& values_for(const std::string& platform) {
  for (const PlatformValues& v : platform_values)
    if (platform == v.platform) return v;
  return other_platform;
}

bool unset(const std::optional<int>& v) { return !v || *v == 0; }

}  // namespace

// "12.34" becomes 12 * 1000 + 34 = 12034, so positions compare as plain numbers as long as columns
// stay below 1000.
std::optional<long> index2dec(const std::string& index) {
  const re::Match m = re::match("([0-9]+)\\.([0-9]+)", index);
  if (!m) {
    lg::info("index2dec called with invalid index " + index);
    return std::nullopt;
  }
  try {
    return std::stol(m.group(1)) * 1000 + std::stol(m.group(2));
  } catch (const std::out_of_range&) {
    lg::info("index2dec called with invalid index " + index);
    return std::nullopt;
  }
}

int next_highlight_num(const std::vector<HighlightRecord>& records) {
  // Starting from the count keeps the result at or above it even when no name matches. For
  // highlight0 and highlight5 the count gives 2, then the second name raises it to 6.
  int num = static_cast<int>(records.size());
  for (const HighlightRecord& h : records) {
    const re::Match m = re::match("highlight([0-9]+)", h.name);
    if (!m) continue;
    try {
      num = std::max(num, std::stoi(m.group(1)) + 1);
    } catch (const std::out_of_range&) {
      // A number too large to count with cannot collide with the numbers handed out.
    }
  }
  return num;
}

void sort_by_start(std::vector<HighlightRecord>& records) {
  // Stable, so records with equal starts keep the order they came in.
  std::stable_sort(records.begin(), records.end(),
                   [](const HighlightRecord& a, const HighlightRecord& b) {
                     return start_key(a) < start_key(b);
                   });
}

std::vector<HighlightRecord> highlights_by_color(const std::vector<HighlightRecord>& records,
                                                 const std::string& color) {
  std::vector<HighlightRecord> out;
  for (const HighlightRecord& h : records)
    if (h.color == color) out.push_back(h);
  sort_by_start(out);
  return out;
}

// Gives a place in list, which must already be ordered as sort_by_start leaves it. With starts
// 1000, 3000 and 5000, ins 2000 gives 1 and ins 6000 gives 2, the last.
std::optional<std::size_t> next_highlight_target(long ins,
                                                 const std::vector<HighlightRecord>& list) {
  // Halving over [lo, hi): the first record starting at or after ins, else the last.
  std::size_t lo = 0, hi = list.size();
  while (true) {
    const std::size_t n = hi - lo;
    if (n == 0) return std::nullopt;
    if (n == 1) return lo;
    // mid must lie above lo, both for the read of mid - 1 and so that each round shrinks the
    // range. For two records the general formula would give lo itself, hence the special case.
    const std::size_t mid = lo + (n == 2 ? 1 : (n + 1) / 2 - 1);
    const long mid_start = start_key(list[mid]);
    const long prev_start = start_key(list[mid - 1]);
    if (prev_start < ins && ins <= mid_start) return mid;
    if (ins > mid_start) {
      // mid stays in the range because it is the answer if no later record reaches ins.
      lo = mid;
    } else {
      // Here mid - 1 already starts at or after ins, so mid cannot be the first.
      hi = mid;
    }
  }
}

std::vector<std::string> distinct_colors(const std::vector<HighlightRecord>& records) {
  std::vector<std::string> out;
  for (const HighlightRecord& h : records)
    if (std::find(out.begin(), out.end(), h.color) == out.end()) out.push_back(h.color);
  return out;
}

bool is_highlight_config_line(const std::string& line) {
  return bool(re::match("(highlight[0-9]+|md5|created|modified)", line));
}

std::string highlight_line(const HighlightRecord& h) {
  return h.name + " = " + h.index1 + " " + h.index2 + " " + h.color;
}

std::string date_mark_line(const DateTagRecord& d) {
  return d.name + " = " + d.index1 + " " + d.index2;
}

std::string highlight_config_text(const std::vector<std::string>& old_lines,
                                  const std::vector<HighlightRecord>& hl,
                                  const std::vector<DateTagRecord>& dates) {
  std::string out;
  // A copy, because a missing line end is added to it.
  for (std::string line : old_lines) {
    if (is_highlight_config_line(line)) continue;
    // A last line without its line end would swallow the first new line.
    if (line.empty() || line.back() != '\n') line += '\n';
    out += line;
  }
  // A name that is_highlight_config_line does not match would stay as an old line at the next
  // rewrite and appear twice.
  for (const HighlightRecord& h : hl) out += highlight_line(h) + "\n";
  for (const DateTagRecord& d : dates) out += date_mark_line(d) + "\n";
  return out;
}

// x and y are read and written: the caller gets the chosen place back even when no geometry is
// returned.
opt_str palette_geometry(Palette p, const std::string& platform, int rows, int others_open,
                         int root_x, int root_y, std::optional<int>& x, std::optional<int>& y,
                         std::optional<std::pair<int, int>> screen) {
  const PlatformValues& v = p == Palette::group ? platform_values[2] : values_for(platform);
  const int base = p == Palette::add ? v.base_add : v.base_find;
  const int height = 25 * rows + (p == Palette::group ? 7 : base);
  // One missing coordinate replaces both. On linux with root_x 100 and two others open, x is 100 +
  // 50 + 320 = 470.
  if (unset(x) || unset(y)) {
    x = root_x + 50 + v.unit * others_open;
    y = root_y + 110;
  } else if (screen && v.width) {
    // The place is the frame's.
    const fit::Place at =
        fit::on_screen({*x, *y}, std::atoi(v.width) + fit::frame_width, height + fit::frame_height,
                       screen->first, screen->second);
    // A coordinate of 0 means "not set": the edge of the screen is a pixel in.
    x = std::max(at.x, 1);
    y = std::max(at.y, 1);
  }
  if (!v.width) return std::nullopt;
  // Only a place just computed can hold a 0 here, as with root_y at -110.
  if (p == Palette::add && (*x == 0 || *y == 0)) return std::nullopt;
  return std::string(v.width) + std::to_string(height) + "+" + std::to_string(*x) + "+" +
         std::to_string(*y);
}

}  // namespace corvane
