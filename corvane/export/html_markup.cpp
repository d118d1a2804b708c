// The in-text mark-up rendered as HTML: an ordered table of substitutions, and the URL locators
// as links.
#include <cstring>

#include "corvane/export/html.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// One substitution. `trigger` is a character every match must contain: a text without it is
// passed over without running the pattern, which keeps plain headings cheap on large indexes.
struct Step {
  const char* pattern;
  const char* repl;  // nullptr: the small-caps replacement of the form
  char trigger;
};

// The order matters: escapes first, so every tag comes from here; quotes before the tags that
// write quotes; link code before the braces; small caps after the tags it upper-cases.
constexpr Step steps[] = {
    {"&(?!#)", "&amp;", '&'},
    {"<", "&lt;", '<'},
    {">", "&gt;", '>'},
    {"^![0-9]+:", "", '!'},
    {"^\\$:", "", '$'},
    {"\\^[^\\^]+\\^", "", '^'},
    {"_([^_]+?)_", "<i>\\1</i>", '_'},
    {"\\*([^\\*]+?)\\*", "<b>\\1</b>", '*'},
    {"'([^']*)'", "&#8216;\\1&#8217;", '\''},
    {"\"([^\"]*)\"", "&#8220;\\1&#8221;", '"'},
    {"'", "&#8217;", '\''},
    {"\"", "&#8221;", '"'},
    {"\\[\\(\\[\\{([^\\}]*)\\}", "<a href=\"#\\1\">", '['},
    {"\\]\\)\\]", "</a>", ']'},
    {"\\{([^\\}]+)\\}", "\\1", '{'},
    {"@([^@]+?)@", "<span dir='rtl'>\\1</span>", '@'},
    {"%([^%]+?)%", nullptr, '%'},
    {"&LT;", "&lt;", '&'},
    {"&GT;", "&gt;", '&'},
    {"&AMP;", "&amp;", '&'},
};

bool holds(const std::string& s, char c) { return std::memchr(s.data(), c, s.size()) != nullptr; }

}  // namespace

std::string html_attr_escape(std::string_view value, char quote) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == quote && c == '"') out += "&quot;";
    else if (c == quote && c == '\'') out += "&#39;";
    else out += c;
  }
  return out;
}

std::string html_scp_preview(const re::Match& match) {
  return "<span style='font-size:70%;'>" + text::upper(match.group(1)) + "</span>";
}

std::string html_scp_export(const re::Match& match) {
  return "<span style='font-variant:small-caps;'>" + text::lower(match.group(1)) + "</span>";
}

std::string html_decorate(const std::optional<std::string>& str, bool preview) {
  if (!str) return "";
  return html_decorate(std::string_view(*str), preview);
}

std::string html_decorate(std::string_view str, bool preview) {
  std::string out(str);
  if (locator_style == "multi" && !multi_sep.empty() && holds(out, '/'))
    out = text::replace_all(out, "/", " to ");
  for (const Step& s : steps) {
    if (!holds(out, s.trigger)) continue;
    const re::Regex& rx = re::compiled(s.pattern);
    if (s.repl)
      out = re::sub(rx, s.repl, out);
    else
      out = re::sub(rx, preview ? &html_scp_preview : &html_scp_export, out);
  }
  return out;
}

std::string html_decorate_urls(std::string_view str) {
  std::string out;
  const std::vector<std::string> pieces = text::split(str, ",");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string href = html_attr_escape(pieces[i]);
    if (glyphlink) {
      out += "<a class=\"glyphlink\" href=\"" + href + "\">\u2022</a>";
      if (i + 1 < pieces.size()) out += " ";
    } else {
      out += "<a href=\"" + href + "\">" + html_attr_escape(pieces[i], '\0') + "</a>";
      if (i + 1 < pieces.size()) out += ", ";
    }
  }
  return out;
}

}  // namespace corvane
