// Compiling patterns: translation from Python's dialect, PCRE2 options, JIT, and the cache.
#include <map>
#include <mutex>
#include <shared_mutex>

#include "support/re/internal.h"

namespace re {
namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool hex_run(std::string_view p, std::size_t from, std::size_t n) {
  if (from + n > p.size()) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (!is_hex(p[from + k])) return false;
  return true;
}

// Length of "{,digits}" at i, or 0.
std::size_t upto_quantifier(std::string_view p, std::size_t i) {
  if (i + 2 >= p.size() || p[i] != '{' || p[i + 1] != ',') return 0;
  std::size_t j = i + 2;
  while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == i + 2 || j >= p.size() || p[j] != '}') return 0;
  return j + 1 - i;
}

// Python's pattern dialect where PCRE2 reads it differently. Brackets (and, in verbose
// patterns, comments) are tracked so that what stands inside them is left alone.
std::string translate(std::string_view p, bool verbose) {
  std::string out;
  out.reserve(p.size() + 8);
  bool in_class = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      char d = p[i + 1];
      if (d == 'Z' && !in_class) {
        out += "\\z";
      } else if (d == 'u' && hex_run(p, i + 2, 4)) {
        out += "\\x{" + std::string(p.substr(i + 2, 4)) + "}";
        i += 4;
      } else if (d == 'U' && hex_run(p, i + 2, 8)) {
        out += "\\x{" + std::string(p.substr(i + 2, 8)) + "}";
        i += 8;
      } else {
        out += c;
        out += d;
      }
      ++i;
      continue;
    }
    if (in_class) {
      if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
        // A POSIX class such as [:alpha:] holds a ']' that does not end the bracket.
        std::size_t close = p.find(":]", i + 2);
        if (close != std::string_view::npos) {
          out.append(p.substr(i, close + 2 - i));
          i = close + 1;
          continue;
        }
      }
      if (c == ']') in_class = false;
      out += c;
      continue;
    }
    if (c == '#' && verbose) {
      std::size_t eol = p.find('\n', i);
      if (eol == std::string_view::npos) eol = p.size() - 1;
      out.append(p.substr(i, eol + 1 - i));
      i = eol;
      continue;
    }
    if (c == '[') {
      in_class = true;
      out += c;
      // A ']' first in the bracket (after an optional '^') is a literal.
      if (i + 1 < p.size() && p[i + 1] == '^') out += p[++i];
      if (i + 1 < p.size() && p[i + 1] == ']') out += p[++i];
      continue;
    }
    if (std::size_t n = upto_quantifier(p, i)) {
      out += "{0";
      out.append(p.substr(i + 1, n - 1));
      i += n - 1;
      continue;
    }
    out += c;
  }
  return out;
}

std::uint32_t pcre2_options(unsigned flags) {
  std::uint32_t o = PCRE2_UTF | PCRE2_UCP;
  if (flags & icase) o |= PCRE2_CASELESS;
  if (flags & multiline) o |= PCRE2_MULTILINE;
  if (flags & dotall) o |= PCRE2_DOTALL;
  if (flags & verbose) o |= PCRE2_EXTENDED;
  return o;
}

std::string error_text(int code) {
  PCRE2_UCHAR buf[256];
  if (pcre2_get_error_message(code, buf, sizeof buf) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buf);
}

pcre2_code* compile(std::string_view pattern, std::uint32_t options) {
  static pcre2_compile_context* context = [] {
    pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
    // Python ends a line only at LF, whatever PCRE2 was built to default to.
    if (c) pcre2_set_newline(c, PCRE2_NEWLINE_LF);
    return c;
  }();
  int err = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options, &err, &offset, context);
  if (!code) throw error(error_text(err) + " at position " + std::to_string(offset));
  // Without JIT support (or on failure) pcre2_match falls back to the interpreter by itself.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return code;
}

}  // namespace

Regex::Impl::~Impl() {
  pcre2_code_free(code);
  pcre2_code_free(anchored.load());
  pcre2_code_free(whole.load());
}

Regex::Regex(std::string_view pattern, unsigned flags) {
  auto im = std::make_shared<Impl>();
  im->pattern = pattern;
  im->flags = flags;
  im->translated = translate(pattern, flags & verbose);
  im->options = pcre2_options(flags);
  im->code = compile(im->translated, im->options);
  std::uint32_t count = 0;
  pcre2_pattern_info(im->code, PCRE2_INFO_CAPTURECOUNT, &count);
  im->groups = count;
  impl_ = std::move(im);
}

const std::string& Regex::pattern() const { return detail::impl(*this).pattern; }
unsigned Regex::flags() const { return detail::impl(*this).flags; }
std::size_t Regex::group_count() const { return detail::impl(*this).groups; }

std::size_t Regex::group_index(std::string_view name) const {
  const Impl& im = detail::impl(*this);
  std::string n(name);
  int k = pcre2_substring_number_from_name(im.code, reinterpret_cast<PCRE2_SPTR>(n.c_str()));
  if (k < 0) throw error("unknown group name '" + n + "'");
  return static_cast<std::size_t>(k);
}

// Patterns are looked up from the threads that build a large page as well as from the main one;
// a map's nodes stay where they are, so a reference handed out stays valid as others are added.
const Regex& compiled(std::string_view pattern, unsigned flags) {
  static std::map<unsigned, std::map<std::string, Regex, std::less<>>> cache;
  static std::shared_mutex lock;
  {
    std::shared_lock<std::shared_mutex> reading(lock);
    const auto by_flags = cache.find(flags);
    if (by_flags != cache.end()) {
      const auto it = by_flags->second.find(pattern);
      if (it != by_flags->second.end()) return it->second;
    }
  }
  Regex rx(pattern, flags);  // a bad pattern throws and is not cached
  std::unique_lock<std::shared_mutex> writing(lock);
  return cache[flags].try_emplace(std::string(pattern), std::move(rx)).first->second;
}

namespace detail {
namespace {

const pcre2_code* compiled_once(const Regex::Impl& im, std::atomic<pcre2_code*>& form,
                                std::uint32_t anchors) {
  if (pcre2_code* ready = form.load(std::memory_order_acquire)) return ready;
  std::lock_guard<std::mutex> hold(im.compiling);
  if (pcre2_code* ready = form.load(std::memory_order_relaxed)) return ready;
  pcre2_code* made = compile(im.translated, im.options | anchors);
  form.store(made, std::memory_order_release);
  return made;
}

}  // namespace

const Regex::Impl& impl(const Regex& rx) {
  if (!rx.impl_) throw error("empty regular expression object");
  return *rx.impl_;
}

const pcre2_code* code_for(const Regex::Impl& im, anchor a) {
  switch (a) {
    case anchor::none:
      return im.code;
    case anchor::start:
      return compiled_once(im, im.anchored, PCRE2_ANCHORED);
    case anchor::both:
      return compiled_once(im, im.whole, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
  }
  return im.code;
}

}  // namespace detail
}  // namespace re
