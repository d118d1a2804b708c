// Matching under limits: match, search, fullmatch, finditer, findall, split.
#include <algorithm>
#include <atomic>

#include "support/log/log.h"
#include "support/re/internal.h"

namespace re {
namespace {

// Length of the well-formed UTF-8 sequence at i (no overlong forms, surrogates or code points
// above U+10FFFF, as PCRE2 demands), or 0.
std::size_t sequence_length(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  std::size_t n;
  std::uint32_t cp;
  // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2 and two-byte
  // results need no check on cp further down.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is invalid, and this test keeps s[i + k] below in
  // range.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = cp << 6 | (b & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, an overlong form, and ED
  // A0 80 to the surrogate 0xD800.
  if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  // F4 is a legal lead byte, yet F4 90 80 80 decodes to 0x110000, one past the last code point.
  if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return n;
}

// Valid UTF-8 by itself and one byte long, so the mended copy keeps its length and meets the
// promise run makes with PCRE2_NO_UTF_CHECK.
constexpr char invalid_byte = '\x1A';

// Limits and the JIT stack, shared by every match on this thread. The JIT stack grows from the
// small default to a few megabytes so that long lines do not fail for want of stack before the
// match limit speaks.
struct MatchEnv {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* stack = nullptr;
  MatchEnv() {
    context = pcre2_match_context_create(nullptr);
    if (!context) return;
    pcre2_set_match_limit(context, match_limit);
    pcre2_set_depth_limit(context, depth_limit);
    stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    // With a null callback PCRE2 takes the last argument as the stack itself. A JIT stack may
    // serve only one match at a time, which is why each thread owns its own.
    if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
  }
  // Both functions accept null, so an environment whose constructor got only part of the way is
  // released correctly too.
  ~MatchEnv() {
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
  }
  MatchEnv(const MatchEnv&) = delete;
  MatchEnv& operator=(const MatchEnv&) = delete;
};

// Built on the thread's first match and destroyed when the thread ends. The pointer must not be
// passed to another thread, because the context refers to this thread's JIT stack.
pcre2_match_context* match_context() {
  thread_local MatchEnv env;
  return env.context;
}

// Chooses only the wording of the warning; run returns false for limits and other errors alike.
bool is_limit(int rc) {
  return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
         rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT;
}

void report(const Regex::Impl& im, int rc) {
  // exchange returns the old value, so when several threads fail on one pattern at once, just one
  // of them logs. The flag sits in Impl, so copies of a Regex and its anchored forms share it.
  if (im.warned.exchange(true)) return;
  PCRE2_UCHAR buf[256];
  std::string why = pcre2_get_error_message(rc, buf, sizeof buf) < 0
                        ? "error " + std::to_string(rc)
                        : std::string(reinterpret_cast<const char*>(buf));
  if (is_limit(rc))
    lg::warning("re: " + why + " for pattern \"" + im.pattern + "\"; treated as no match");
  else
    lg::warning("re: matching failed (" + why + ") for pattern \"" + im.pattern +
                "\"; treated as no match");
}

}  // namespace

namespace detail {

// The first pass only checks; for valid text fixed_ stays empty, which text() reads as "use the
// original", and nothing is copied. original_ is a view, so the caller's bytes must outlive the
// Subject.
Subject::Subject(std::string_view s) : original_(s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = sequence_length(s, i);
    if (n == 0) break;
    i += n;
  }
  if (i == s.size()) return;
  // Invalid: each offending byte becomes one SUBSTITUTE byte, so every offset still fits the
  // original text.
  fixed_.reserve(s.size());
  fixed_.append(s.substr(0, i));
  while (i < s.size()) {
    std::size_t n = sequence_length(s, i);
    if (n == 0) {
      fixed_ += invalid_byte;
      // Only one byte is passed over, even when a longer sequence is broken, so that the scan
      // picks up again at the next good character: E2 82 41 becomes 1A 1A 41.
      ++i;
    } else {
      fixed_.append(s.substr(i, n));
      i += n;
    }
  }
  static std::atomic<bool> logged{false};
  if (!logged.exchange(true)) {
    lg::warning("re: subject text is not valid UTF-8; its invalid bytes match as U+001A");
  }
}

// Looks at the mended text, where a stray continuation byte has become 1A and so counts as a
// character of its own. The end counts as a boundary, which stops the loop in one().
bool Subject::at_boundary(std::size_t pos) const {
  std::string_view t = text();
  return pos >= t.size() || (static_cast<unsigned char>(t[pos]) & 0xC0) != 0x80;
}

MatchData match_data(const pcre2_code* code) {
  MatchData md(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!md) throw error("out of memory for match data");
  return md;
}

// Because the UTF check is switched off, pos must lie within the text and at the start of a
// character: one() sees to this with at_boundary, and each_match goes on from the end of the last
// match. An empty view may hold a null pointer, hence the "" in its place.
bool run(const Regex::Impl& im, const pcre2_code* code, const Subject& subj, std::size_t pos,
         std::uint32_t options, pcre2_match_data* md) {
  std::string_view t = subj.text();
  // The subject was checked (or mended) once for the whole call.
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(t.data() ? t.data() : ""), t.size(), pos,
                       options | PCRE2_NO_UTF_CHECK, md, match_context());
  if (rc >= 0) return true;
  if (rc != PCRE2_ERROR_NOMATCH) report(im, rc);
  return false;
}

Match build(const Regex::Impl& im, const Subject& subj, pcre2_match_data* md) {
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
  std::size_t pairs = std::min<std::size_t>(im.groups + 1, pcre2_get_ovector_count(md));
  Match m;
  // Sized by the pattern and not by the match, so groups at the end that took no part still have
  // an entry, and a successful Match is never empty, which is what its operator bool tests.
  m.groups.resize(im.groups + 1);
  m.starts.assign(im.groups + 1, std::string::npos);
  m.ends.assign(im.groups + 1, std::string::npos);
  for (std::size_t i = 0; i < pairs; ++i) {
    // Such a group stays absent with npos offsets; skipping a reversed pair also keeps the length
    // subtraction below from wrapping round.
    if (ov[2 * i] == PCRE2_UNSET || ov[2 * i + 1] < ov[2 * i]) continue;
    m.starts[i] = ov[2 * i];
    m.ends[i] = ov[2 * i + 1];
    // The text is copied, so a Match can outlive both the subject and the match data.
    m.groups[i] = std::string(subj.original().substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]));
  }
  return m;
}

}  // namespace detail

std::string Match::group(std::size_t i) const {
  // A failed Match has no groups at all, so even group(0) throws on it.
  if (i >= groups.size()) throw error("no such group " + std::to_string(i));
  return groups[i] ? *groups[i] : std::string();
}

std::optional<std::string> Match::opt(std::size_t i) const {
  if (i >= groups.size()) throw error("no such group " + std::to_string(i));
  return groups[i];
}

// Unlike group and opt, this answers false for a number out of range, so it can be asked of a
// failed Match.
bool Match::has(std::size_t i) const { return i < groups.size() && groups[i].has_value(); }

namespace {

Match one(const Regex& rx, std::string_view s, std::size_t pos, detail::anchor a) {
  const Regex::Impl& im = detail::impl(rx);
  detail::Subject subj(s);
  pos = std::min(pos, s.size());
  if (!subj.at_boundary(pos)) {
    // An anchored match cannot begin inside a character, while a search moves forward: with a
    // two-byte character at offset 0 and pos 1, it starts at 2.
    if (a != detail::anchor::none) return {};
    while (!subj.at_boundary(pos)) ++pos;
  }
  const pcre2_code* code = detail::code_for(im, a);
  detail::MatchData md = detail::match_data(code);
  if (!detail::run(im, code, subj, pos, 0, md.get())) return {};
  return detail::build(im, subj, md.get());
}

}  // namespace

Match match(const Regex& rx, std::string_view s, std::size_t pos) {
  return one(rx, s, pos, detail::anchor::start);
}
Match match(std::string_view pattern, std::string_view s, unsigned flags) {
  return match(compiled(pattern, flags), s);
}

Match search(const Regex& rx, std::string_view s, std::size_t pos) {
  return one(rx, s, pos, detail::anchor::none);
}
Match search(std::string_view pattern, std::string_view s, unsigned flags) {
  return search(compiled(pattern, flags), s);
}

Match fullmatch(const Regex& rx, std::string_view s) {
  return one(rx, s, 0, detail::anchor::both);
}
Match fullmatch(std::string_view pattern, std::string_view s, unsigned flags) {
  return fullmatch(compiled(pattern, flags), s);
}

std::vector<Match> finditer(const Regex& rx, std::string_view s) {
  std::vector<Match> out;
  detail::each_match(detail::impl(rx), s, 0, [&](const Match& m) { out.push_back(m); });
  return out;
}

std::vector<std::string> findall(const Regex& rx, std::string_view s) {
  const Regex::Impl& im = detail::impl(rx);
  std::size_t g = im.groups == 0 ? 0 : 1;
  std::vector<std::string> out;
  detail::each_match(im, s, 0, [&](const Match& m) { out.push_back(m.group(g)); });
  return out;
}
std::vector<std::string> findall(std::string_view pattern, std::string_view s, unsigned flags) {
  return findall(compiled(pattern, flags), s);
}

std::vector<std::string> split(const Regex& rx, std::string_view s, std::size_t maxsplit) {
  const Regex::Impl& im = detail::impl(rx);
  std::vector<std::string> out;
  std::size_t last = 0;
  detail::each_match(im, s, maxsplit, [&](const Match& m) {
    // Splitting "a1b2" on (\d) gives "a", "1", "b", "2" and, from the tail below, "".
    out.emplace_back(s.substr(last, m.start() - last));
    for (std::size_t g = 1; g <= im.groups; ++g) out.push_back(m.group(g));
    last = m.end();
  });
  // Added even when empty, so text without a match comes back whole as the single element.
  out.emplace_back(s.substr(last));
  return out;
}
std::vector<std::string> split(std::string_view pattern, std::string_view s, unsigned flags) {
  return split(compiled(pattern, flags), s);
}

}  // namespace re
