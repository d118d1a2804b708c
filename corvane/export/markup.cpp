// In-text mark-up rendered as plain text, and the elision of repeated sections in ranges.
#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace corvane {

namespace {

using Step = xp::GuardedStep;

// The order matters: prefixes go first, sorted-only text before the print-only braces (so
// "{^x^}" leaves an empty pair that is no code), then the paired codes.
constexpr Step text_steps[] = {
    {"^![0-9]+:", "", '!'},
    {"^\\$:", "", '$'},
    {"\\^[^\\^]+\\^", "", '^'},
    {"\\{([^\\}]+)\\}", "\\1", '{'},
    {"_([^_]+)_", "\\1", '_'},
    {"@([^@]+)@", "\u200f\\1\u200e", '@'},
    {"\\*([^\\*]+)\\*", "\\1", '*'},
    {"%([^%]+)%", "\\1", '%'},
};

}  // namespace

std::string text_decorate(std::string_view str) {
  return xp::apply_steps(std::string(str), text_steps);
}

std::string text_decorate(const std::optional<std::string>& str) {
  return str ? text_decorate(std::string_view(*str)) : std::string();
}

std::string elide(std::string_view str) {
  if (locator_style != "multi" || !elide_sec) return std::string(str);
  const std::string sep = range_sep_str;
  // Built from settings; the pattern cache keeps one compiled form per value.
  const re::Regex& split_range = re::compiled("(.+)" + re::escape(sep) + "(.+)");
  // The section is the run of digits and capitals before the separator (or, without one, the
  // last capital before the page); only that run is compared.
  const re::Regex& section = re::compiled(
      multi_sep.empty() ? std::string("(.*([A-Z]))(.+)")
                        : "(.*?([0-9A-Z]+))" + re::escape(multi_sep) + "(.+)");
  std::string result;
  for (const std::string& item : re::split(re::compiled(",\\s*"), str)) {
    std::string written = item;
    if (!sep.empty() && item.find(sep) != std::string::npos) {
      re::Match parts = re::match(split_range, item);
      if (parts) {
        const std::string start = parts.group(1), end = parts.group(2);
        re::Match s = re::match(section, start), e = re::match(section, end);
        if (s && e && s.group(2) == e.group(2)) written = start + sep + e.group(3);
      }
    }
    if (!result.empty()) result += ", ";
    result += written;
  }
  return result;
}

}  // namespace corvane
