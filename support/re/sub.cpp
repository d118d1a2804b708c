// Replacement: Python's template language for sub, sub with a callback, and escape.
#include "support/re/internal.h"

namespace re {
namespace {

// A template is literal text and group references, parsed (and checked) before any matching.
struct Piece {
  // Stays empty in a piece that refers to a group.
  std::string text;
  std::size_t group = std::string::npos;  // npos: literal text
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Two bytes reach up to 0x7FF, which is enough because the callers pass octal escapes of at most
// 0377. For example \351 is 0xE9 and becomes C3 A9.
void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct EscapeChar {
  char letter;
  char value;
};
constexpr EscapeChar escape_chars[] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
    {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'\\', '\\'},
};

// Walks the template once, with i_ as the next unread byte, and collects pieces in order. It
// refers to the pattern and the template without owning them, so both must outlive it; the pieces
// own their text and do not depend on it.
class TemplateParser {
 public:
  TemplateParser(const Regex::Impl& im, std::string_view repl) : im_(im), t_(repl) {}

  std::vector<Piece> parse() {
    while (i_ < t_.size()) {
      char c = t_[i_];
      if (c != '\\') {
        literal(std::string_view(&t_[i_], 1));
        ++i_;
        continue;
      }
      escape();
    }
    // The pieces are moved out and i_ stays at the end, so a parser serves for one call.
    return std::move(pieces_);
  }

 private:
  [[noreturn]] void fail(const std::string& what, std::size_t at) const {
    throw error(what + " at position " + std::to_string(at));
  }

  void literal(std::string_view s) {
    // Neighbouring literal characters join into one piece, and a new one starts only at the
    // beginning or after a group: a\1bc becomes "a", group 1, "bc".
    if (pieces_.empty() || pieces_.back().group != std::string::npos) pieces_.push_back({});
    pieces_.back().text.append(s);
  }

  void group(std::size_t n, std::size_t at) {
    // This check is what lets sub index m.groups without a test of its own, since build gives that
    // vector groups + 1 entries. Group 0 passes, so \g<0> inserts the whole match.
    if (n > im_.groups) fail("invalid group reference " + std::to_string(n), at);
    pieces_.push_back({std::string(), n});
  }

  // At a backslash.
  void escape() {
    std::size_t at = i_;
    if (i_ + 1 >= t_.size()) fail("bad escape (end of pattern)", at);
    char c = t_[i_ + 1];
    // Moves past the backslash and the character after it, so the helpers start at what follows;
    // at keeps the backslash's offset for error messages.
    i_ += 2;
    if (c == 'g') return named(at);
    if (c == '0') {
      std::uint32_t v = 0;
      // At most two more octal digits are taken: \012 is a line feed, while \08 is a NUL followed
      // by a plain 8.
      for (int k = 0; k < 2 && i_ < t_.size() && is_octal(t_[i_]); ++k) v = v * 8 + (t_[i_++] - '0');
      std::string s;
      append_code_point(s, v);
      return literal(s);
    }
    if (is_digit(c)) return numbered(c, at);
    // Must come before the letter test below, which would otherwise reject \n and \t.
    for (const EscapeChar& e : escape_chars)
      if (e.letter == c) return literal(std::string_view(&e.value, 1));
    if (is_ascii_letter(c)) fail(std::string("bad escape \\") + c, at);
    // Any other character keeps its backslash, as Python's templates do.
    literal("\\");
    literal(std::string_view(&c, 1));
  }

  // \1..\99, or a three-digit octal escape such as \101.
  void numbered(char first, std::size_t at) {
    std::size_t n = first - '0';
    if (i_ < t_.size() && is_digit(t_[i_])) {
      char second = t_[i_];
      // Three octal digits win over a group number: \101 is 65, the letter A, but \128 is group 12
      // followed by a plain 8.
      if (is_octal(first) && is_octal(second) && i_ + 1 < t_.size() && is_octal(t_[i_ + 1])) {
        std::uint32_t v = (first - '0') * 64 + (second - '0') * 8 + (t_[i_ + 1] - '0');
        // Three digits can reach 511, so \400, which is 256, fails here.
        if (v > 0377) fail("octal escape value \\" + std::string(t_.substr(at + 1, 3)) +
                               " outside of range 0-0o377", at);
        i_ += 2;
        std::string s;
        append_code_point(s, v);
        return literal(s);
      }
      n = n * 10 + (second - '0');
      ++i_;
    }
    group(n, at);
  }

  // \g<number> or \g<name>.
  void named(std::size_t at) {
    if (i_ >= t_.size() || t_[i_] != '<') fail("missing <", at);
    std::size_t close = t_.find('>', i_ + 1);
    if (close == std::string_view::npos) fail("missing >, unterminated name", at);
    std::string_view name = t_.substr(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    // An empty name would otherwise pass as all digits below and reach std::stoul, which throws
    // its own exception for it.
    if (name.empty()) fail("missing group name", at);
    bool digits = true;
    for (char d : name) digits = digits && is_digit(d);
    if (digits) {
      // Nine digits fit an unsigned long even where it has 32 bits, so std::stoul cannot overflow;
      // group then checks the number against the pattern.
      if (name.size() > 9) fail("invalid group reference " + std::string(name), at);
      return group(std::stoul(std::string(name)), at);
    }
    // PCRE2 wants a zero-terminated name, which a view into the template is not.
    std::string n(name);
    int k = pcre2_substring_number_from_name(im_.code, reinterpret_cast<PCRE2_SPTR>(n.c_str()));
    if (k < 0) fail("unknown group name '" + n + "'", at);
    group(static_cast<std::size_t>(k), at);
  }

  const Regex::Impl& im_;
  std::string_view t_;
  std::size_t i_ = 0;
  std::vector<Piece> pieces_;
};

// Copies the text between matches unchanged and lets f append each replacement to out. Empty
// matches count too: replacing b* by - in "abc" gives "-a--c-".
template <class F>
std::string replace_each(const Regex::Impl& im, std::string_view s, std::size_t count, F&& f) {
  std::string out;
  out.reserve(s.size());
  std::size_t last = 0;
  detail::each_match(im, s, count, [&](const Match& m) {
    out.append(s.substr(last, m.start() - last));
    f(out, m);
    last = m.end();
  });
  out.append(s.substr(last));
  return out;
}

}  // namespace

std::string sub(const Regex& rx, std::string_view repl, std::string_view s, std::size_t count) {
  const Regex::Impl& im = detail::impl(rx);
  // Parsed once and used for every match; a bad template throws even when s holds no match.
  std::vector<Piece> pieces = TemplateParser(im, repl).parse();
  return replace_each(im, s, count, [&](std::string& out, const Match& m) {
    for (const Piece& p : pieces) {
      if (p.group == std::string::npos)
        out += p.text;
      else if (m.groups[p.group])
        out += *m.groups[p.group];
    }
  });
}

std::string sub(std::string_view pattern, std::string_view repl, std::string_view s,
                unsigned flags) {
  return sub(compiled(pattern, flags), repl, s);
}

std::string sub(const Regex& rx, const std::function<std::string(const Match&)>& fn,
                std::string_view s, std::size_t count) {
  // The callback's result goes in as it is, so backslashes in it have no special meaning.
  return replace_each(detail::impl(rx), s, count,
                      [&](std::string& out, const Match& m) { out += fn(m); });
}

std::string escape(std::string_view s) {
  std::string out;
  // The worst case, a backslash before every character, fits without growing the buffer.
  out.reserve(s.size() * 2);
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    bool alnum = (c >= '0' && c <= '9') || is_ascii_letter(c);
    // The unsigned value is tested because a plain char may be negative for non-ASCII bytes, which
    // would then pass as below 0x80 and get a backslash inside a character.
    if (u < 0x80 && !alnum) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace re
