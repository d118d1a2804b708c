// Regular expressions over UTF-8 text: a thin layer over PCRE2 with UTF and Unicode properties.
// Every match runs under a match and depth limit; hitting a limit counts as no match (logged once),
// so a pathological pattern or line never hangs the program.
//
// Patterns are written in Python's dialect and translated where PCRE2 differs: \Z becomes \z
// (end of text only), \uXXXX and \UXXXXXXXX become \x{...}, and {,n} becomes {0,n}. `$` matches
// at the end and before one final newline, as in Python. Only LF ends a line.
//
// Subject text that is not valid UTF-8 never fails: it is matched as a copy in which every invalid
// byte reads as U+001A (SUBSTITUTE, one byte, so offsets stay those of the original), and the
// groups are cut from the original text, so its bytes come back unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace re {

struct error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum flags : unsigned { none = 0, icase = 1u, multiline = 2u, dotall = 4u, verbose = 8u };

// Every match runs under these limits (PCRE2 match limit and backtracking depth limit). The depth
// limit binds only where the JIT is missing: there, a repeated group that nests deeper than this
// (a group repeated over a line of some 10,000 characters) counts as no match too.
inline constexpr std::uint32_t match_limit = 1'000'000;
inline constexpr std::uint32_t depth_limit = 10'000;

// A compiled pattern. Cheap to copy (shared). Throws re::error on a bad pattern.
class Regex {
 public:
  Regex() = default;
  explicit Regex(std::string_view pattern, unsigned flags = none);
  const std::string& pattern() const;
  unsigned flags() const;
  bool valid() const { return impl_ != nullptr; }
  // The number of capture groups, and the number of a named group (re::error when absent).
  std::size_t group_count() const;
  std::size_t group_index(std::string_view name) const;
  struct Impl;
  std::shared_ptr<const Impl> impl_;
};

// The outcome of one match. Group 0 is the whole match; a group that took no part is absent.
struct Match {
  std::vector<std::optional<std::string>> groups;
  std::vector<std::size_t> starts, ends;  // byte offsets; npos for a group that took no part
  explicit operator bool() const { return !groups.empty(); }
  std::string group(std::size_t i = 0) const;     // "" for a group that took no part
  std::optional<std::string> opt(std::size_t i) const;
  bool has(std::size_t i) const;
  std::size_t start(std::size_t i = 0) const { return starts.at(i); }
  std::size_t end(std::size_t i = 0) const { return ends.at(i); }
};

// Patterns written in our code are compiled once and cached by (pattern, flags); the reference
// stays valid for the life of the program. The overloads taking a pattern text use this cache.
const Regex& compiled(std::string_view pattern, unsigned flags = none);

// Anchored at the start of s (Python's re.match); pos is a byte offset (clamped to the end; a
// pos inside a character gives no match, and search starts at the next character).
Match match(const Regex& rx, std::string_view s, std::size_t pos = 0);
Match match(std::string_view pattern, std::string_view s, unsigned flags = none);
// The first match anywhere from pos.
Match search(const Regex& rx, std::string_view s, std::size_t pos = 0);
Match search(std::string_view pattern, std::string_view s, unsigned flags = none);
// The whole of s.
Match fullmatch(const Regex& rx, std::string_view s);
Match fullmatch(std::string_view pattern, std::string_view s, unsigned flags = none);
// Every non-overlapping match, as Python finds them: an empty match is allowed right after a
// non-empty one, and after an empty match the search moves on by one character.
std::vector<Match> finditer(const Regex& rx, std::string_view s);
// Python's findall: group 0 when the pattern has no groups, else group 1.
std::vector<std::string> findall(const Regex& rx, std::string_view s);
std::vector<std::string> findall(std::string_view pattern, std::string_view s, unsigned flags = none);
// Python's re.split: groups of the pattern are kept in the result ("" for a group that took no
// part, where Python gives None); empty matches split too; maxsplit 0 means no limit.
std::vector<std::string> split(const Regex& rx, std::string_view s, std::size_t maxsplit = 0);
std::vector<std::string> split(std::string_view pattern, std::string_view s, unsigned flags = none);
// Replacement template: \1..\99, \g<n> and \g<name> insert a group ("" when it took no part),
// \\ is one backslash, \a \b \f \n \r \t \v and octal \0, \ooo as in Python, a backslash before
// any other non-letter stays as written; an escape of an ASCII letter that is none of these, a
// trailing backslash or a reference to a group the pattern lacks throws re::error (before any
// matching). count 0 replaces every match.
std::string sub(const Regex& rx, std::string_view repl, std::string_view s, std::size_t count = 0);
std::string sub(std::string_view pattern, std::string_view repl, std::string_view s, unsigned flags = none);
std::string sub(const Regex& rx, const std::function<std::string(const Match&)>& fn,
                std::string_view s, std::size_t count = 0);
// Escapes every ASCII character that is not a letter or digit; safe inside [...] too. Non-ASCII
// characters are left as they are (they are never special).
std::string escape(std::string_view s);

}  // namespace re
