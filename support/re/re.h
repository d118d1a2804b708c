// Regular expressions over UTF-8 text: a thin layer over PCRE2 with UTF and Unicode properties.
// Every match runs under a match and depth limit; hitting a limit counts as no match (logged once),
// so a pathological pattern or line never hangs the program.
#pragma once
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

enum flags : unsigned { none = 0, icase = 1u, multiline = 2u, dotall = 4u };

// A compiled pattern. Cheap to copy (shared). Throws re::error on a bad pattern.
class Regex {
 public:
  Regex() = default;
  explicit Regex(std::string_view pattern, unsigned flags = none);
  const std::string& pattern() const;
  unsigned flags() const;
  bool valid() const { return impl_ != nullptr; }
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

// Patterns written in our code are compiled once and cached by (pattern, flags).
const Regex& compiled(std::string_view pattern, unsigned flags = none);

// Anchored at the start of s (Python's re.match); pos is a byte offset.
Match match(const Regex& rx, std::string_view s, std::size_t pos = 0);
Match match(std::string_view pattern, std::string_view s, unsigned flags = none);
// The first match anywhere from pos.
Match search(const Regex& rx, std::string_view s, std::size_t pos = 0);
Match search(std::string_view pattern, std::string_view s, unsigned flags = none);
// The whole of s.
Match fullmatch(const Regex& rx, std::string_view s);
Match fullmatch(std::string_view pattern, std::string_view s, unsigned flags = none);
// Every non-overlapping match.
std::vector<Match> finditer(const Regex& rx, std::string_view s);
// Python's findall: group 0 when the pattern has no groups, else group 1.
std::vector<std::string> findall(const Regex& rx, std::string_view s);
std::vector<std::string> findall(std::string_view pattern, std::string_view s, unsigned flags = none);
// Python's re.split: groups of the pattern are kept in the result; maxsplit 0 means no limit.
std::vector<std::string> split(const Regex& rx, std::string_view s, std::size_t maxsplit = 0);
std::vector<std::string> split(std::string_view pattern, std::string_view s, unsigned flags = none);
// Replacement template: \1..\99 and \g<n> insert a group ("" when it took no part), \\ is one
// backslash, \n \t as usual; an unknown escape or a bad group reference throws re::error.
// count 0 replaces every match.
std::string sub(const Regex& rx, std::string_view repl, std::string_view s, std::size_t count = 0);
std::string sub(std::string_view pattern, std::string_view repl, std::string_view s, unsigned flags = none);
std::string sub(const Regex& rx, const std::function<std::string(const Match&)>& fn,
                std::string_view s, std::size_t count = 0);
// Escapes every ASCII character that is not a letter or digit; safe inside [...] too.
std::string escape(std::string_view s);

}  // namespace re
