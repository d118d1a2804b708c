// QuarkXPress tags: the in-text mark-up as character tags, and every character outside
// printable ASCII as a decimal character code.
#include "corvane/export/internal.h"
#include "corvane/export/tagged.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

using xp::Step;

// Emphasis and quotes, in order; each step works on the result of the one before.
constexpr Step xtg_steps[] = {
    {"^![0-9]+:", ""},
    {"^\\$:", ""},
    {"\\^[^\\^]+\\^", ""},
    {"\\{([^\\}]+)\\}", "\\1"},
    {"_\\*([^\\*_]+)\\*_", "<BI>\\1<BI>"},
    {"\\*_([^_\\*]+)_\\*", "<BI>\\1<BI>"},
    {"_([^_]+)_", "<I>\\1<I>"},
    {"\\*([^\\*]+)\\*", "<B>\\1<B>"},
    {"%([^%]+)%", "<H>\\1<H>"},
    {"'([^']*)'", "<\\#8216>\\1<\\#8217>"},
    {"\"([^\"]*)\"", "<\\#8220>\\1<\\#8221>"},
    {"'", "<\\#8217>"},
    {"\"", "<\\#8221>"},
};

// The characters the tag language reserves. "@" opens a style sheet tag, so a heading such as
// "@Main:" must not switch the paragraph's style.
std::string xtg_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "<\\\\>"; break;
      case '<': out += "<\\<>"; break;
      case '>': out += "<\\>>"; break;
      case '@': out += "<\\@>"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string xtg_encode_char(char32_t unichar) {
  if (unichar > 31 && unichar < 128) return std::string(1, char(unichar));
  return "<\\#" + std::to_string(std::uint32_t(unichar)) + ">";
}

std::string xtg_encode(std::string_view unistr) {
  std::string out;
  for (char32_t c : text::to_u32(unistr)) out += xtg_encode_char(c);
  return out;
}

std::string xtg_literal(std::string_view str) { return xtg_encode(xtg_escape(str)); }

std::string xtg_decorate(const std::optional<std::string>& str) {
  if (!str) return "";
  std::string s = xtg_escape(*str);
  return xtg_encode(xp::apply_steps(std::move(s), xtg_steps));
}

}  // namespace corvane
