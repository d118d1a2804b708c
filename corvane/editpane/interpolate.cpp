// Completing a card that leaves heading levels out, from the nearest cards above it.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/editpane/internal.h"
#include "corvane/model/model.h"
#include "corvane/shell/shell.h"
#include "support/parallel/parallel.h"
#include "support/re/re.h"
#include "support/tk/tk.h"

namespace corvane {

namespace editpane_detail {

std::string card_line(const Entry& e) {
  auto has = [](const std::optional<std::string>& s) { return s && !s->empty(); };
  std::string s = e.main.value_or("");
  if (has(e.sub))
    s += ">" + *e.sub;
  else if (has(e.subsub))
    s += ">";
  if (has(e.subsub)) s += ">" + *e.subsub;
  // The first target the record holds decides, in the card writer's order.
  const std::pair<const std::optional<std::string>*, const char*> targets[] = {
      {&e.pages, "#"}, {&e.rom, "#"},         {&e.see, "="},
      {&e.also, "+"},  {&e.alsounder, "<<"}, {&e.under, "<"}};
  for (const auto& [field, sep] : targets)
    if (*field) return s + sep + **field;
  return s;
}

std::string locator_type(const std::optional<std::string>& sep) {
  static const std::map<std::string, std::string> types = {
      {"#", "pages"}, {"=", "see"}, {"+", "also"}, {"<", "under"}, {"<<", "alsounder"}};
  if (!sep) return "pages";
  auto it = types.find(*sep);
  return it == types.end() ? "pages" : it->second;
}

}  // namespace editpane_detail

namespace {

using editpane_detail::card_line;
using editpane_detail::locator_type;
using LineAt = std::function<std::string(int)>;

bool empty(const std::optional<std::string>& s) { return !s || s->empty(); }

bool ignored(const std::string& line) { return bool(re::match("\\s*#", line)); }

// The four shapes of an omission; the search runs over the whole line, target included.
bool leaves_out(const std::string& line) {
  return bool(re::search("^>|^>>[^>]|^[^>]+>>[^>]|>[#=<\\+]", line));
}

// One more than the ">" of the heading part (the text before the first separator character).
int level_count(const std::string& line) {
  const auto head_end = std::min(line.find_first_of("#=+<"), line.size());
  return 1 + int(std::count(line.begin(), line.begin() + head_end, '>'));
}

// One completion under way: the card's parts so far and the line the scan has reached.
struct Frame {
  std::optional<std::string> main, sub, subsub, sep, target;
  int levels = 1;
  int line = 0;  // the line the card stands on
  int n = 0;
  bool stopped = false;

  // A level the card does not have is never taken from above: a shape found only in the
  // target must not give a one-level card a sub-heading.
  bool missing() const {
    return empty(main) || (levels >= 2 && empty(sub)) || (levels == 3 && empty(subsub));
  }
};

Frame start(const std::string& line, int line_num) {
  Card c = parse_card(line);
  Frame f;
  f.main = c.main;
  f.sub = c.sub;
  f.subsub = c.subsub;
  f.sep = c.sep;
  f.target = c.target;
  f.levels = level_count(line);
  f.line = line_num;
  f.n = line_num - 1;
  return f;
}

// Takes what line N offers (its parts p); stops the scan at a heading that contradicts the card.
void take(Frame& f, const Card& p) {
  if (!empty(f.main) && !empty(p.main) && *p.main != *f.main) {
    f.stopped = true;
    return;
  }
  if (empty(f.main)) f.main = p.main;
  if (!empty(f.main) && !empty(f.sub) && !empty(p.sub) && *p.sub != *f.sub) {
    f.stopped = true;
    return;
  }
  if (f.levels >= 2 && empty(f.sub)) f.sub = p.sub;
  if (f.levels == 3 && empty(f.subsub) && !empty(p.subsub)) f.subsub = p.subsub;
}

std::optional<std::string> finish(const Frame& f) {
  if (empty(f.main)) return std::nullopt;
  if (f.levels >= 2 && empty(f.sub)) return std::nullopt;
  if (f.levels == 3 && empty(f.subsub)) return std::nullopt;
  auto opt = [](const std::optional<std::string>& s) {
    return empty(s) ? std::nullopt : s;
  };
  std::optional<Entry> rec =
      make_entry(f.main, opt(f.sub), opt(f.subsub), f.target, locator_type(f.sep));
  if (!rec) return std::nullopt;
  return card_line(*rec);
}

// A heading-less line above is completed before it is passed over. That completion may need
// another one further up, so the pending completions are kept on a stack of our own rather than
// the call stack: a long run of such lines cannot exhaust it. Each such line is completed once per
// call (the scan passes over the same lines again for every card above which it stands, which
// would otherwise make a run of them cost twice as much with every line).
std::optional<std::string> complete(const std::string& line, int line_num, const LineAt& at) {
  if (ignored(line) || !leaves_out(line)) return line;
  std::vector<Frame> stack{start(line, line_num)};
  // What each line above holds, read and parsed once per call: the pending completions pass
  // over the same lines again.
  struct Above {
    bool skip = false;        // ignored card, empty or blank line
    bool headingless = false;  // no heading level at all
    bool unchanged = false;    // a heading-less line with nothing to complete
    std::string text;
    Card parts;
  };
  // Kept by line number: a scan usually stops a few lines up, so a table the size of the pane
  // would cost more than the scan itself on a long index.
  std::unordered_map<int, Above> seen;
  auto above = [&](int n) -> const Above& {
    auto [it, fresh] = seen.try_emplace(n);
    Above& a = it->second;
    if (!fresh) return a;
    a.text = at(n);
    a.skip = bool(re::match("\\s*#|\\s*$", a.text));
    if (a.skip) return a;
    a.parts = parse_card(a.text);
    a.headingless = empty(a.parts.main) && empty(a.parts.sub) && empty(a.parts.subsub);
    a.unchanged = a.headingless && (ignored(a.text) || !leaves_out(a.text));
    return a;
  };
  // Line number -> whether its completion succeeded (absent: not tried yet).
  std::unordered_map<int, bool> completed;
  for (;;) {
    bool descended = false;
    while (!stack.back().stopped && stack.back().n >= 1 && stack.back().missing()) {
      Frame& f = stack.back();
      const Above& a = above(f.n);
      if (a.skip) {
        --f.n;
        continue;
      }
      if (a.headingless) {
        if (f.n == 1) return std::nullopt;
        if (a.unchanged) {
          --f.n;
          continue;
        }
        if (auto known = completed.find(f.n); known != completed.end()) {
          if (!known->second) return std::nullopt;
          --f.n;
          continue;
        }
        const int n = f.n;
        stack.push_back(start(a.text, n));
        descended = true;
        break;
      }
      take(f, a.parts);
      if (!f.stopped) --f.n;
    }
    if (descended) continue;
    std::optional<std::string> result = finish(stack.back());
    const int done_line = stack.back().line;
    stack.pop_back();
    if (stack.empty()) return result;
    completed[done_line] = bool(result);
    if (!result) return std::nullopt;
    --stack.back().n;  // the completed line above contributes nothing
  }
}

}  // namespace

std::optional<std::string> interpolate_in(const std::vector<std::string>& lines, int line_num,
                                          const std::string& line) {
  return complete(line, line_num, [&lines](int n) {
    return n >= 1 && std::size_t(n) <= lines.size() ? lines[std::size_t(n) - 1] : std::string();
  });
}

std::vector<std::optional<std::string>> interpolate_all(const std::vector<std::string>& lines) {
  std::vector<std::optional<std::string>> out(lines.size());
  // Each line is completed from the lines above it alone, so stretches of lines go to the
  // cores; an abbreviation list's expansion may write to the log, and then one thread does all.
  const bool expands = abbrev_map && !abbrev_map->empty();
  constexpr std::size_t min_lines_per_thread = 4096;
  parallel::for_stretches(lines.size(), expands ? lines.size() + 1 : min_lines_per_thread,
                          [&](std::size_t b, std::size_t e) {
                            for (std::size_t i = b; i < e; ++i)
                              out[i] = interpolate_in(lines, int(i) + 1, lines[i]);
                          });
  return out;
}

std::optional<std::string> interpolate(const std::string& line, const std::string& linestart) {
  const std::string pos = tk::call({input_text, "index", linestart + " linestart"});
  const re::Match m = re::search("([0-9]+)\\.", pos);
  const int line_num = m ? std::stoi(m.group(1)) : 1;
  return complete(line, line_num, [](int n) {
    const std::string start = std::to_string(n) + ".0";
    return tk::call({input_text, "get", start + " linestart", start + " lineend"});
  });
}

}  // namespace corvane
