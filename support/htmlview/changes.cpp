// Where two texts differ, line by line. Two renderings of a page: the text widget is given only
// the changed lines (or only the changed characters of each), and the unchanged ones between
// them keep their text and tags. Two versions of a page's HTML: a page changed in a few places
// far apart is read again place by place.
#include <algorithm>
#include <cstring>
#include <functional>

#include "support/htmlview/page.h"

namespace htmlview::page {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdULL;
}

// The run holding byte at: the first whose end lies past it.
std::size_t run_of(const StyledRuns& runs, std::size_t at) {
  return static_cast<std::size_t>(
      std::upper_bound(runs.begin(), runs.end(), at,
                       [](std::size_t x, const auto& r) { return x < r.first; }) -
      runs.begin());
}

// The lines of [begin, end) of a text, both line starts: a line runs to its newline, which it
// holds; the last one may end without. Their hashes (of the line's bytes and the style of each
// of its runs) are made when first asked for: texts that are mostly the same are compared line
// by line with their bytes, and only where they part do the searches ask for hashes.
class Lines {
 public:
  Lines(std::string_view text, const StyledRuns& runs, std::size_t begin, std::size_t end)
      : text_(text), runs_(runs) {
    for (std::size_t s = begin; s < end;) {
      const void* nl = std::memchr(text.data() + s, '\n', text.size() - s);
      const std::size_t e = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) + 1
                               : text.size();
      starts.push_back(s);
      s = e;
    }
    starts.push_back(end);
    hash_.assign(starts.size() - 1, 0);
    known_.assign(starts.size() - 1, 0);
  }
  std::size_t size() const { return starts.size() - 1; }
  std::uint64_t hash(std::size_t i) {
    if (!known_[i]) {
      hash_[i] = hash_of(i);
      known_[i] = 1;
    }
    return hash_[i];
  }
  // Whether line i of this text and line j of other are the same bytes in the same styles. The
  // searches for where two texts meet again ask of the same lines many times: they compare
  // the lines' hashes first.
  bool same(std::size_t i, Lines& other, std::size_t j, bool by_hash) {
    const std::size_t len = starts[i + 1] - starts[i];
    if (len != other.starts[j + 1] - other.starts[j]) return false;
    if (by_hash && hash(i) != other.hash(j)) return false;
    if (std::memcmp(text_.data() + starts[i], other.text_.data() + other.starts[j], len) != 0)
      return false;
    // The runs over both lines end at the same places and carry the same tags.
    const std::size_t s = starts[i], e = starts[i + 1], os = other.starts[j];
    for (std::size_t r = run_at(s), q = other.run_at(os);; ++r, ++q) {
      const bool done = r >= runs_.size(), other_done = q >= other.runs_.size();
      if (done || other_done) return done == other_done;
      if (std::min(runs_[r].first, e) - s != std::min(other.runs_[q].first, e - s + os) - os ||
          runs_[r].second != other.runs_[q].second)
        return false;
      if (runs_[r].first >= e) return true;
    }
  }
  std::vector<std::size_t> starts;  // one per line, then the end

 private:
  // The run a line starting at byte s starts in: mostly the lines are asked for in order, and
  // the run is found from the one found last.
  std::size_t run_at(std::size_t s) {
    if (s < run_for_) {
      run_ = run_of(runs_, s);
    } else {
      while (run_ < runs_.size() && runs_[run_].first <= s) ++run_;
    }
    run_for_ = s;
    return run_;
  }
  std::uint64_t hash_of(std::size_t i) {
    const std::size_t s = starts[i], e = starts[i + 1];
    std::uint64_t h = std::hash<std::string_view>{}(text_.substr(s, e - s));
    for (std::size_t r = run_at(s); r < runs_.size(); ++r) {
      h = mix(mix(h, std::min(runs_[r].first, e) - s), std::hash<std::string_view>{}(runs_[r].second));
      if (runs_[r].first >= e) break;
    }
    return h;
  }
  std::string_view text_;
  const StyledRuns& runs_;
  std::vector<std::uint64_t> hash_;
  std::vector<char> known_;
  std::size_t run_ = 0, run_for_ = 0;
};

// The longest start (or, with from_end, end) that bytes [a_begin, a_end) of a and [b_begin,
// b_end) of b share, in bytes: the same characters with the same style tag.
std::size_t shared_length(std::string_view a, const StyledRuns& ra, std::size_t a_begin,
                          std::size_t a_end, std::string_view b, const StyledRuns& rb,
                          std::size_t b_begin, std::size_t b_end, bool from_end) {
  const std::size_t limit = std::min(a_end - a_begin, b_end - b_begin);
  if (limit == 0) return 0;
  // Runs as [begin, end) ranges, walked from the chosen side; walking back past the first run
  // wraps its index past the last, which ends the walk as running out does.
  auto begin_of = [](const auto& runs, std::size_t k) { return k == 0 ? 0 : runs[k - 1].first; };
  std::size_t ki = run_of(ra, from_end ? a_end - 1 : a_begin);
  std::size_t kj = run_of(rb, from_end ? b_end - 1 : b_begin);
  std::size_t done = 0;
  while (ki < ra.size() && kj < rb.size() && done < limit) {
    if (ra[ki].second != rb[kj].second) break;
    // The part of both runs that lies `done` bytes or more from the chosen side.
    const std::size_t left_a =
        from_end ? a_end - done - begin_of(ra, ki) : ra[ki].first - (a_begin + done);
    const std::size_t left_b =
        from_end ? b_end - done - begin_of(rb, kj) : rb[kj].first - (b_begin + done);
    const std::size_t len = std::min({left_a, left_b, limit - done});
    const char* pa = from_end ? a.data() + a_end - done - len : a.data() + a_begin + done;
    const char* pb = from_end ? b.data() + b_end - done - len : b.data() + b_begin + done;
    if (std::memcmp(pa, pb, len) != 0) return done + equal_bytes(pa, pb, len, from_end);
    done += len;
    if (len == left_a) from_end ? --ki : ++ki;
    if (len == left_b) from_end ? --kj : ++kj;
  }
  return done;
}

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t equal_bytes(const char* a, const char* b, std::size_t len, bool from_end) {
  // A page's HTML is megabytes with one change in it: the bytes are compared in blocks, the
  // block that differs in smaller ones, and only the small one that differs byte by byte.
  std::size_t same = 0;
  for (const std::size_t block : {std::size_t{4096}, std::size_t{64}})
    while (same + block <= len &&
           std::memcmp(from_end ? a + len - same - block : a + same,
                       from_end ? b + len - same - block : b + same, block) == 0)
      same += block;
  if (from_end)
    while (same < len && a[len - 1 - same] == b[len - 1 - same]) ++same;
  else
    while (same < len && a[same] == b[same]) ++same;
  return same;
}

std::vector<Stretch> narrowed_stretches(std::string_view old_text, const StyledRuns& old_runs,
                                        std::string_view new_text, const StyledRuns& new_runs,
                                        const std::vector<Stretch>& stretches,
                                        std::size_t edit_cost) {
  auto cost = [&](std::size_t begin, std::size_t end) {
    if (end <= begin) return std::size_t{0};
    return run_of(new_runs, end - 1) - run_of(new_runs, begin) + 1 + (end - begin) / 30;
  };
  auto newlines = [](std::string_view t, std::size_t b, std::size_t e) {
    return std::count(t.begin() + static_cast<long>(b), t.begin() + static_cast<long>(e), '\n');
  };
  std::vector<Stretch> out, pieces;
  for (const Stretch& c : stretches) {
    if (c.old_begin == c.old_end || c.new_begin == c.new_end ||
        newlines(old_text, c.old_begin, c.old_end) != newlines(new_text, c.new_begin, c.new_end)) {
      out.push_back(c);
      continue;
    }
    pieces.clear();
    std::size_t narrowed = 0;
    for (std::size_t ob = c.old_begin, nb = c.new_begin; ob < c.old_end || nb < c.new_end;) {
      const std::size_t oe = std::min(old_text.find('\n', ob), c.old_end - 1) + 1;
      const std::size_t ne = std::min(new_text.find('\n', nb), c.new_end - 1) + 1;
      // Whether a piece bound at these offsets would fall inside a character.
      auto inside = [&](std::size_t o, std::size_t n) {
        return (o < oe && continues_character(old_text[o])) ||
               (n < ne && continues_character(new_text[n]));
      };
      std::size_t head =
          shared_length(old_text, old_runs, ob, oe, new_text, new_runs, nb, ne, false);
      if (ob + head < oe || nb + head < ne) {
        while (head > 0 && inside(ob + head, nb + head)) --head;
        std::size_t tail =
            shared_length(old_text, old_runs, ob + head, oe, new_text, new_runs, nb + head, ne, true);
        while (tail > 0 && inside(oe - tail, ne - tail)) --tail;
        pieces.push_back({ob + head, oe - tail, nb + head, ne - tail});
        narrowed += edit_cost + cost(nb + head, ne - tail);
      }
      ob = oe, nb = ne;
    }
    if (narrowed < cost(c.new_begin, c.new_end))
      out.insert(out.end(), pieces.begin(), pieces.end());
    else
      out.push_back(c);
  }
  return out;
}

std::vector<Stretch> changed_stretches(std::string_view old_text, const StyledRuns& old_runs,
                                       std::string_view new_text, const StyledRuns& new_runs,
                                       std::size_t join_within) {
  // The lines both begin and end with, found by bytes, are not looked at line by line.
  std::size_t head = shared_length(old_text, old_runs, 0, old_text.size(), new_text, new_runs, 0,
                                   new_text.size(), false);
  while (head > 0 && old_text[head - 1] != '\n') --head;
  std::size_t tail = shared_length(old_text, old_runs, head, old_text.size(), new_text, new_runs,
                                   head, new_text.size(), true);
  // The shared end must begin a line in both texts: after a newline that both share.
  std::size_t t = 0;
  for (std::size_t k = tail; k-- > 0;)
    if (old_text[old_text.size() - k - 1] == '\n') {
      t = k;
      break;
    }
  tail = t;
  Lines a(old_text, old_runs, head, old_text.size() - tail),
      b(new_text, new_runs, head, new_text.size() - tail);
  const std::size_t na = a.size(), nb = b.size();
  auto same = [&](std::size_t i, std::size_t j, bool by_hash = true) { return a.same(i, b, j, by_hash); };
  // The old lines ahead by hash, to find where a new line stands in the old text: made only
  // for a change too long for the searches below, a few times at most, and a stretch of the
  // old text long.
  constexpr std::size_t far = 16384;
  int far_searches = 4;
  std::vector<std::pair<std::uint64_t, std::size_t>> by_hash;
  auto index_old_lines = [&](std::size_t from) {
    by_hash.clear();
    for (std::size_t i = from; i < std::min(na, from + far); ++i) by_hash.emplace_back(a.hash(i), i);
    std::sort(by_hash.begin(), by_hash.end());
  };

  // Two lines in a row must match for the texts to meet again: a lone equal line between two
  // changes (a blank, a repeated heading) goes with them rather than splitting the stretch.
  constexpr std::size_t again = 2;
  auto meet = [&](std::size_t i, std::size_t j) {
    for (std::size_t k = 0; k < again; ++k) {
      const bool a_in = i + k < na, b_in = j + k < nb;
      if (!a_in || !b_in) return !a_in && !b_in;
      if (!same(i + k, j + k)) return false;
    }
    return true;
  };
  // The searches may look at a few lines for each line of the texts; past that the rest is one
  // stretch, so that texts changed all through (where lines meet by chance now and then) cost
  // no more than a straight pass.
  std::size_t budget = 2 * (na + nb) + 4096;
  std::vector<Stretch> out;
  std::size_t i = 0, j = 0, last_i = 0;  // last_i: where the last stretch ended
  while (i < na || j < nb) {
    if (i < na && j < nb && same(i, j, false)) {
      // Most lines between two changes are the same: the bytes after them are compared in
      // blocks, and the lines they hold passed over without a look at each.
      const std::size_t equal =
          shared_length(old_text, old_runs, a.starts[i], a.starts[na], new_text, new_runs,
                        b.starts[j], b.starts[nb], false);
      const std::size_t a_from = a.starts[i], b_from = b.starts[j];
      do {
        ++i, ++j;
      } while (i < na && j < nb && a.starts[i + 1] - a_from <= equal &&
               b.starts[j + 1] - b_from <= equal);
      continue;
    }
    // The nearest place where the texts meet again, by the lines it leaves out on both sides:
    // first among the next few lines of both, where almost every change ends.
    constexpr std::size_t near = 48;
    std::size_t best_i = na, best_j = nb, best = (na - i) + (nb - j);
    for (std::size_t cost = 1; cost <= near && cost < best; ++cost)
      for (std::size_t da = 0; da <= cost; ++da) {
        const std::size_t ai = i + da, bj = j + (cost - da);
        if (budget > 0) --budget;
        if (ai <= na && bj <= nb && budget > 0 && meet(ai, bj)) {
          best = cost, best_i = ai, best_j = bj;
          break;
        }
      }
    // A long block of lines changed in place (a word replaced all through a letter), as far
    // as both texts keep in step.
    constexpr std::size_t in_step = 4096;
    for (std::size_t d = near + 1; best > near && d <= in_step && i + d <= na && j + d <= nb &&
                                   budget > 0;
         ++d, --budget)
      if (meet(i + d, j + d)) best = 2 * d, best_i = i + d, best_j = j + d;
    if (best > near && best_i == na && best_j == nb && budget > 0 && far_searches > 0) {
      --far_searches;
      index_old_lines(i);
      for (std::size_t bj = j; bj < nb && bj - j < std::min(best, far) && budget > 0; ++bj, --budget) {
        const std::uint64_t h = b.hash(bj);
        auto it = std::lower_bound(by_hash.begin(), by_hash.end(), std::make_pair(h, i));
        for (int tries = 0; tries < 4 && it != by_hash.end() && it->first == h;
             ++tries, ++it) {
          const std::size_t ai = it->second;
          const std::size_t cost = (ai - i) + (bj - j);
          if (cost >= best) break;
          if (meet(ai, bj)) {
            best = cost, best_i = ai, best_j = bj;
            break;
          }
        }
      }
    }
    if (!out.empty() && i - last_i < join_within) {
      out.back().old_end = a.starts[best_i];
      out.back().new_end = b.starts[best_j];
    } else {
      out.push_back({a.starts[i], a.starts[best_i], b.starts[j], b.starts[best_j]});
    }
    i = best_i, j = best_j;
    last_i = i;
  }
  return out;
}

}  // namespace htmlview::page
