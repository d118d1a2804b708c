// Card lines: splitting a line into headings, separator and target, and judging its syntax.
// The card pattern and the rules are matched by hand: they are simple scans over ASCII
// separators, and doing them in one pass keeps a long hostile line linear.
#include "corvane/model/internal.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/text/text.h"

namespace corvane {
using namespace model_detail;

namespace {

struct Split {
  std::string_view heading, sep, target;
};

// A cross-reference target names a heading, which never keeps blanks at its ends: typed as
// "Pears = Apples" it must still find "Apples", print with one blank and meet its twin
// "Pears=Apples". A target of blanks only is kept as it is, so a target is never empty.
// Locators keep their blanks: each is trimmed when it is read, and the placeholder warning
// names it as typed.
std::string_view reference_target(std::string_view target, char sep) {
  if (sep == '#' || target.empty() || (plain_edge(target.front()) && plain_edge(target.back())))
    return target;
  const std::size_t lead = target.size() - text::ltrim(target).size();
  const std::size_t kept = text::trim(target).size();
  return kept == 0 ? target : target.substr(lead, kept);
}

// "^(.+?)(#|\+|=|<<|<)(.+)$": the shortest non-empty heading followed by a separator that has at
// least one character after it; "." never crosses a line break and "$" allows one final one.
std::optional<Split> split_card(std::string_view s) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  if (s.find('\n') != std::string_view::npos) return std::nullopt;
  for (std::size_t p = 1; p < s.size(); ++p) {
    char c = s[p];
    std::size_t len = 0;
    if (c == '#' || c == '+' || c == '=') {
      len = 1;
    } else if (c == '<') {
      len = (p + 2 < s.size() && s[p + 1] == '<') ? 2 : 1;
    } else {
      continue;
    }
    if (p + len >= s.size()) continue;  // no target after this separator
    return Split{s.substr(0, p), s.substr(p, len), reference_target(s.substr(p + len), c)};
  }
  return std::nullopt;
}

// On one line (".*" stays within a line): a separator after a separator, or more than three
// heading levels.
bool bad_structure(std::string_view s) {
  // A plain loop: find_first_of searches the set once per character.
  auto any_after = [&](std::size_t from, std::string_view set) {
    if (from == std::string_view::npos) return false;
    for (std::size_t i = from; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '#' || c == '+' || c == '<' || c == '=' || c == '>')
        if (set.find(c) != std::string_view::npos) return true;
    }
    return false;
  };
  auto after = [&](std::string_view what) {
    std::size_t p = s.find(what);
    return p == std::string_view::npos ? p : p + what.size();
  };
  std::size_t gt = 0;
  for (char c : s) gt += (c == '>');
  if (gt >= 3) return true;
  if (any_after(after("#"), "<>=+#")) return true;
  if (any_after(after("="), "<>=+#")) return true;
  if (any_after(after("+"), "<>=+#")) return true;
  if (any_after(after("<"), ">=+#")) return true;
  if (any_after(after("<<"), "<")) return true;
  std::size_t lt = s.find('<');
  if (lt != std::string_view::npos && lt + 2 < s.size() && s.find('<', lt + 2) != std::string_view::npos)
    return true;
  return false;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_section_char(char c) { return is_ascii_digit(c) || (c >= 'A' && c <= 'Z'); }

// A second end still being typed: its section, and perhaps part of the section separator, with
// no page yet ('B' or 'B.' of 'A.12-B.3').
bool unfinished_section(std::string_view end) {
  std::size_t n = 0;
  while (n < end.size() && is_section_char(end[n])) ++n;
  if (n == 0) return false;
  const std::string_view rest = end.substr(n);
  return rest.size() <= multi_sep.size() && multi_sep.compare(0, rest.size(), rest) == 0;
}

// In the section notation a range may end in a section of capital letters ('A.12-B.3'), so its
// hyphen is followed by no digit and yet joins two locators: the rule against a second end that
// is no number leaves alone a locator of the target that the multi-style grammar takes for a
// range. While typing, the second end may still lack its page.
bool section_range(std::string_view target, std::size_t hyphen, bool complete) {
  const std::size_t comma = target.rfind(',', hyphen);
  const std::size_t start = comma == std::string_view::npos ? 0 : comma + 1;
  const std::string_view locator = target.substr(start, target.find(',', hyphen) - start);
  const std::size_t at = hyphen - start;
  const std::string whole = text::trim(locator);
  if (is_multirange(whole) || is_annot_m(whole)) return true;
  if (complete) return false;
  return is_multi(text::trim(locator.substr(0, at))) && unfinished_section(locator.substr(at + 1));
}

// "#.*[0-9]-[^0-9]", a range whose second end is no number: after a "#" on the same line, a
// digit, a hyphen and a character that is not a digit (which may be a line break).
bool bad_range(std::string_view s, bool complete) {
  const bool sections = locator_style == "multi" && !multi_sep.empty();
  std::size_t line_start = 0;
  while (line_start <= s.size()) {
    std::size_t line_end = s.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = s.size();
    std::size_t hash = s.find('#', line_start);
    if (hash != std::string_view::npos && hash < line_end) {
      const std::string_view target = s.substr(hash + 1, line_end - hash - 1);
      for (std::size_t j = hash + 1; j < line_end; ++j) {
        if (is_ascii_digit(s[j]) && j + 2 < s.size() && s[j + 1] == '-' && !is_ascii_digit(s[j + 2]) &&
            !(sections && section_range(target, j + 1 - (hash + 1), complete)))
          return true;
      }
    }
    line_start = line_end + 1;
  }
  return false;
}

}  // namespace

std::string ns(std::string_view str) {
  if (str.empty()) return std::string();
  if (collapsed_already(str)) return std::string(str);
  return text::collapse_spaces(str);
}

opt_text ns(const opt_text& str) {
  if (!str) return str;
  return ns(std::string_view(*str));
}

Headings get_headings(std::string_view str, bool expand) {
  // The levels as views into the card, split at every ">" as text::split does.
  std::vector<std::string_view> parts;
  for (std::size_t b = 0;;) {
    std::size_t p = str.find('>', b);
    if (p == std::string_view::npos) {
      parts.push_back(str.substr(b));
      break;
    }
    parts.push_back(str.substr(b, p - b));
    b = p + 1;
  }
  auto level = [&](std::size_t i) -> opt_text {
    if (i >= parts.size()) return std::nullopt;
    std::string v = ns(parts[i]);
    if (v.empty()) return std::nullopt;
    return v;
  };
  Headings h;
  h.main = level(0);
  h.sub = level(1);
  if (parts.size() == 3) h.subsub = ns(parts[2]);
  // Without an abbreviation list expansion gives every text back as it is.
  if (expand && abbrev_map && !abbrev_map->empty()) {
    h.main = do_expand(h.main);
    h.sub = do_expand(h.sub);
    h.subsub = do_expand(h.subsub);
  }
  return h;
}

Card parse_card(std::string_view card, bool expand) {
  if (!check_syntax(card, true)) return {};
  std::optional<Split> sp = split_card(card);
  if (!sp) return {};
  Headings h = get_headings(sp->heading, expand);
  return Card{std::move(h.main), std::move(h.sub), std::move(h.subsub), std::string(sp->sep),
              std::string(sp->target)};
}

namespace model_detail {

const opt_text* HeadingMemo::intern(const opt_text& t) {
  if (!t) return &absent_text;
  auto it = levels.find(*t);
  if (it == levels.end()) it = levels.emplace(*t, t).first;
  return &it->second;
}

CardView parse_card_memo(std::string_view card, HeadingMemo& memo) {
  if (!check_syntax(card, true)) return {};
  std::optional<Split> sp = split_card(card);
  if (!sp) return {};
  CardView v;
  v.sep = sp->sep;
  v.target = sp->target;
  auto take = [&](const HeadingMemo::Levels& l) {
    v.main = l.main;
    v.sub = l.sub;
    v.subsub = l.subsub;
  };
  auto levels_of = [&](const Headings& h) {
    return HeadingMemo::Levels{memo.intern(h.main), memo.intern(h.sub), memo.intern(h.subsub)};
  };
  // Expansion logs the abbreviations it fails on, once for each card that holds them; with a
  // list the levels are worked out for every card, as parse_card does.
  if (abbrev_map && !abbrev_map->empty()) {
    take(levels_of(get_headings(sp->heading)));
    return v;
  }
  // get_headings level by level: the levels split at every ">", white space collapsed; a main
  // or sub level that is left empty is absent, a third level is kept even when empty.
  auto collapsed = [&](std::string_view level) {
    auto it = memo.raw.find(level);
    if (it == memo.raw.end()) it = memo.raw.emplace(std::string(level), memo.intern(ns(level))).first;
    return it->second;
  };
  auto heading_level = [&](std::string_view level) {
    const opt_text* t = collapsed(level);
    return (*t)->empty() ? &absent_text : t;
  };
  const std::string_view h = sp->heading;
  const std::size_t gt1 = h.find('>');
  const std::size_t gt2 = gt1 == std::string_view::npos ? gt1 : h.find('>', gt1 + 1);
  if (gt1 == std::string_view::npos) {
    v.main = heading_level(h);
  } else if (gt2 == std::string_view::npos) {
    v.main = heading_level(h.substr(0, gt1));
    v.sub = heading_level(h.substr(gt1 + 1));
  } else if (h.find('>', gt2 + 1) == std::string_view::npos) {
    v.main = heading_level(h.substr(0, gt1));
    v.sub = heading_level(h.substr(gt1 + 1, gt2 - gt1 - 1));
    v.subsub = collapsed(h.substr(gt2 + 1));
  } else {
    take(levels_of(get_headings(h)));  // more levels than a card may have
  }
  return v;
}

}  // namespace model_detail

bool check_syntax(std::string_view card, bool complete) {
  if (locators_are_links()) {
    if (std::optional<Split> sp = split_card(card)) return do_check_syntax(sp->heading, false);
  }
  return do_check_syntax(card, complete);
}

bool do_check_syntax(std::string_view card, bool complete) {
  // Comment lines and ignored cards pass unchecked.
  if (!card.empty() && plain_edge(card.front()) ? card.front() == '#'
                                                : text::starts_with(text::ltrim(card), "#"))
    return true;

  // A card of one line with at most one separator, the usual one, is judged by one scan: with
  // a single separator the only character that can stand after it against the rules is ">".
  std::size_t separators = 0, first_separator = 0, last_gt = 0, gts = 0;
  bool one_line = true;
  for (std::size_t i = 0; i < card.size(); ++i) {
    const char c = card[i];
    if (c == '#' || c == '+' || c == '<' || c == '=') {
      if (separators++ == 0) first_separator = i;
    } else if (c == '>') {
      ++gts;
      last_gt = i;
    } else if (c == '\n') {
      one_line = false;
    }
  }
  if (one_line && separators <= 1) {
    if (gts >= 3 || (separators == 1 && gts > 0 && last_gt > first_separator)) return false;
  } else {
    for (std::size_t start = 0; start <= card.size();) {
      std::size_t end = card.find('\n', start);
      if (end == std::string_view::npos) end = card.size();
      if (bad_structure(card.substr(start, end - start))) return false;
      start = end + 1;
    }
  }

  auto ends_in_separator = [&] {
    std::string_view s = card;
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    return !s.empty() && (s.back() == '#' || s.back() == '+' || s.back() == '=');
  };
  if (complete && ends_in_separator()) return false;

  if (bad_range(card, complete) && (locator_style != "multi" || !multi_sep.empty())) return false;

  if (complete && separators == 0) return false;

  if (!card.empty() && (card[0] == '=' || card[0] == '+' || card[0] == '<')) return false;

  return true;
}

}  // namespace corvane
