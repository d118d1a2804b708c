// Room above a text line for the accents of capitals. The text widget draws each line within
// the font's ascent and clips what rises above it; some fonts (those that stand in here for
// missing Windows fonts among them) give an ascent no taller than a capital, so "É" shows as
// "E". An accented capital rises about one em above the baseline.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/tk/tk.h"

namespace tk {

int accent_room(const std::string& font) {
  const int ascent = std::stoi(call({"font", "metrics", font, "-ascent"}));
  const int size = std::stoi(call({"font", "actual", font, "-size"}));
  // A negative size is in pixels, a positive one in points.
  const double em = size < 0 ? -size : size * std::stod(call({"tk", "scaling"}));
  return std::max(0, static_cast<int>(std::lround(em)) - ascent);
}

}  // namespace tk
