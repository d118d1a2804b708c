// What the files of the model share: pattern calls that never raise, and small text tests.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "corvane/model/model.h"

#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane::model_detail {

// A pattern literal compiled once, where it is written: rx<R"(^[0-9]+$)">().
template <std::size_t N>
struct Literal {
  char text[N];
  constexpr Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

template <Literal L, unsigned Flags = re::none>
const re::Regex& rx() {
  static const re::Regex compiled(L.view(), Flags);
  return compiled;
}

// The model answers every text: a pattern that fails to build (a setting with text the escaping
// did not foresee) or a matching error counts as no match, and a substitution that fails leaves
// the text as it was.
inline re::Match rx_match(std::string_view pattern, std::string_view s, unsigned flags = re::none) {
  try {
    return re::match(re::compiled(pattern, flags), s);
  } catch (const std::exception&) {
    return {};
  }
}
inline re::Match rx_search(std::string_view pattern, std::string_view s, unsigned flags = re::none) {
  try {
    return re::search(re::compiled(pattern, flags), s);
  } catch (const std::exception&) {
    return {};
  }
}
inline re::Match rx_match(const re::Regex& rx, std::string_view s) {
  try {
    return re::match(rx, s);
  } catch (const std::exception&) {
    return {};
  }
}
inline re::Match rx_search(const re::Regex& rx, std::string_view s) {
  try {
    return re::search(rx, s);
  } catch (const std::exception&) {
    return {};
  }
}
inline std::string rx_sub(const re::Regex& rx, std::string_view repl, std::string_view s,
                          std::size_t count = 0) {
  try {
    return re::sub(rx, repl, s, count);
  } catch (const std::exception&) {
    return std::string(s);
  }
}
inline std::string rx_sub(std::string_view pattern, std::string_view repl, std::string_view s,
                          unsigned flags = re::none, std::size_t count = 0) {
  try {
    return re::sub(re::compiled(pattern, flags), repl, s, count);
  } catch (const std::exception&) {
    return std::string(s);
  }
}

// A setting's text taken literally inside a pattern, also inside a bracket expression.
inline std::string lit(std::string_view s) { return re::escape(s); }

// Non-overlapping occurrences of needle in s, counted from the left (an empty needle counts 0).
inline std::size_t count_of(std::string_view s, std::string_view needle) {
  if (needle.empty()) return 0;
  std::size_t n = 0;
  for (std::size_t p = s.find(needle); p != std::string_view::npos;
       p = s.find(needle, p + needle.size()))
    ++n;
  return n;
}

// Plain-text search; an empty needle occurs everywhere.
inline bool contains(std::string_view s, std::string_view needle) {
  return s.find(needle) != std::string_view::npos;
}

// A byte that is ASCII and no white space: a text that begins and ends with one has no white
// space code point at either end, since no multi-byte sequence can contain an ASCII byte.
// The ASCII part of text::is_space (tab to carriage return, the four separators, blank).
inline bool ascii_space(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20); }

inline bool plain_edge(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b < 0x80 && !ascii_space(b);
}

// text::trim without its scan for the usual locator or card, which has nothing to trim.
inline std::string trimmed(std::string_view s) {
  if (!s.empty() && plain_edge(s.front()) && plain_edge(s.back())) return std::string(s);
  return text::trim(s);
}

// Whether text::trim would leave nothing.
inline bool blank(std::string_view s) {
  if (!s.empty() && plain_edge(s.front())) return false;
  return text::trim(s).empty();
}

// Whether text::collapse_spaces would give s back unchanged: no white space but single blanks
// between other characters. Every non-ASCII space code point (U+0085 to U+3000) begins with the
// byte C2, E1, E2 or E3; a text without those bytes cannot hold one, however it is aligned.
inline bool collapsed_already(std::string_view s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  unsigned char prev = 0;
  for (char ch : s) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80) {
      if (b == 0xC2 || b == 0xE1 || b == 0xE2 || b == 0xE3) return false;
    } else if (ascii_space(b) && (b != ' ' || prev == ' ')) {
      return false;
    }
    prev = b;
  }
  return true;
}

inline bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a run of ASCII digits, clamped so that sums and products of order values stay in
// range however long the run is.
inline long long digits_value(std::string_view s, long long cap) {
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') continue;
    if (v > (cap - (c - '0')) / 10) return cap;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A hash that lets a map keyed by std::string be searched with a string_view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename Value>
using MemoMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// What make_entry keeps of a pages target: nothing when it is refused, else its text after
// lengthening and mark-up repair, and whether that text is a roman page.
struct PagesTarget {
  bool ok = false;
  bool roman = false;
  std::string text;
};
PagesTarget pages_target(std::string t, bool expand_pages);

// parse_card for the card reader, which sees the same heading on many cards: the levels of each
// distinct heading text are worked out once per read, and every distinct level text is held
// once, so that two levels hold the same text exactly when they point at the same one. The
// texts stay in place until the memo goes.
inline const opt_text absent_text;
struct HeadingMemo {
  struct Levels {
    const opt_text *main, *sub, *subsub;
  };
  MemoMap<opt_text> levels;   // each distinct level text once
  MemoMap<const opt_text*> raw;  // a level as typed, to its text with white space collapsed
  const opt_text* intern(const opt_text& t);
};
// A malformed line has every level absent, and no separator or target.
struct CardView {
  const opt_text *main = &absent_text, *sub = &absent_text, *subsub = &absent_text;
  std::string_view sep, target;  // views into the line
};
CardView parse_card_memo(std::string_view card, HeadingMemo& memo);

}  // namespace corvane::model_detail
