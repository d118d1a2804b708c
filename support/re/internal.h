// What the files of support/re share: the compiled pattern, the prepared subject and the one
// matching loop that finditer, findall, split and sub all walk.
#pragma once
#include <atomic>
#include <mutex>
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/re/re.h"

namespace re {

// One pattern compiled three ways: for searching, anchored at the start (match), and anchored at
// both ends (fullmatch). Anchoring at compile time keeps all three on the JIT, which does not take
// PCRE2_ANCHORED at match time. The anchored forms are built when first needed.
struct Regex::Impl {
  std::string pattern;     // as written
  unsigned flags = none;
  std::string translated;  // as given to PCRE2
  std::uint32_t options = 0;
  pcre2_code* code = nullptr;
  // The anchored forms are compiled when first matched, from whichever thread matches first.
  mutable std::atomic<pcre2_code*> anchored{nullptr};
  mutable std::atomic<pcre2_code*> whole{nullptr};
  mutable std::mutex compiling;
  std::size_t groups = 0;
  mutable std::atomic<bool> warned{false};  // a limit or matching error was logged for this pattern
  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();
};

namespace detail {

enum class anchor { none, start, both };

const Regex::Impl& impl(const Regex& rx);  // re::error for an empty Regex
const pcre2_code* code_for(const Regex::Impl& im, anchor a);

// The text PCRE2 sees: the original when it is valid UTF-8, else a copy of the same length with
// every invalid byte replaced. Groups are always cut from the original.
class Subject {
 public:
  explicit Subject(std::string_view s);
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  std::string_view original() const { return original_; }
  std::string_view text() const { return fixed_.empty() ? original_ : std::string_view(fixed_); }
  bool at_boundary(std::size_t pos) const;

 private:
  std::string_view original_;
  std::string fixed_;
};

struct MatchDataFree {
  void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;
MatchData match_data(const pcre2_code* code);

// One match from pos under the limits; false on no match, a limit hit or a matching error.
bool run(const Regex::Impl& im, const pcre2_code* code, const Subject& subj, std::size_t pos,
         std::uint32_t options, pcre2_match_data* md);
Match build(const Regex::Impl& im, const Subject& subj, pcre2_match_data* md);

// Calls f for each match in Python's order; at most limit matches when limit is not 0.
template <class F>
void each_match(const Regex::Impl& im, std::string_view s, std::size_t limit, F&& f) {
  Subject subj(s);
  const pcre2_code* code = code_for(im, anchor::none);
  MatchData md = match_data(code);
  std::size_t pos = 0, n = 0;
  bool must_advance = false;
  while (limit == 0 || n < limit) {
    // After an empty match the next one may not be empty at the same place; PCRE2 then moves on
    // by one character itself.
    if (!run(im, code, subj, pos, must_advance ? PCRE2_NOTEMPTY_ATSTART : 0, md.get())) break;
    Match m = build(im, subj, md.get());
    must_advance = m.start() == m.end();
    pos = m.end();
    ++n;
    f(m);
  }
}

}  // namespace detail
}  // namespace re
