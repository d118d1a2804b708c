// InDesign tagged text: the in-text mark-up as character attributes, every character outside
// printable ASCII as a hexadecimal code, and the locator and see-also text of an entry.
#include <cstdio>

#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/export/tagged.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

using xp::Step;

constexpr Step ind_before_scp[] = {
    {"^![0-9]+:", ""},
    {"^\\$:", ""},
    {"\\^[^\\^]+\\^", ""},
    {"\\{([^\\}]+)\\}", "\\1"},
    {"_\\*([^\\*_]+)\\*_", "<cTypeface:Oblique><cTypeface:Bold>\\1<cTypeface:>"},
    {"\\*_([^_\\*]+)_\\*", "<cTypeface:Bold Oblique>\\1<cTypeface:>"},
    {"_([^_]+)_", "<cTypeface:Oblique>\\1<cTypeface:>"},
    {"\\*([^\\*]+)\\*", "<cTypeface:Bold>\\1<cTypeface:>"},
};

constexpr Step ind_after_scp[] = {
    {"'([^']*)'", "<0x2018>\\1<0x2019>"},
    {"\"([^\"]*)\"", "<0x201c>\\1<0x201d>"},
    {"'", "<0x2018>"},
    {"\"", "<0x201c>"},
};

// A backslash, "<" and ">" of the index text are escaped with a backslash, so that text never
// opens a tag of its own.
std::string ind_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '<' || c == '>') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// Small caps take the text in lower case; the typeface tags inside keep their spelling, which
// InDesign needs to recognise them.
std::string ind_scp(const re::Match& match) {
  const std::string inner = match.group(1);
  std::string out = "<cCase:Small Caps>";
  std::size_t pos = 0;
  for (const re::Match& tag : re::finditer(re::compiled("<cTypeface:[^<>]*>"), inner)) {
    out += text::lower(std::string_view(inner).substr(pos, tag.start() - pos));
    out += tag.group();
    pos = tag.end();
  }
  out += text::lower(std::string_view(inner).substr(pos));
  return out + "<cCase:>";
}

// Characters beyond U+FFFF keep their own code point: taking 65536 off would name another
// character.
std::string ind_encode_char(char32_t unichar) {
  if (unichar > 31 && unichar < 128) return std::string(1, char(unichar));
  char buf[24];
  std::snprintf(buf, sizeof buf, "<0x%04x>", unsigned(unichar));
  return buf;
}

std::string ind_encode(std::string_view unistr) {
  std::string out;
  for (char32_t c : text::to_u32(unistr)) out += ind_encode_char(c);
  return out;
}

std::string ind_literal(std::string_view str) { return ind_encode(ind_escape(str)); }

std::string ind_decorate(const std::optional<std::string>& str) {
  if (!str) return "";
  std::string s = ind_escape(*str);
  s = xp::apply_steps(std::move(s), ind_before_scp);
  s = re::sub(re::compiled("%([^%]+)%"), ind_scp, s);
  return ind_encode(xp::apply_steps(std::move(s), ind_after_scp));
}

std::string do_pages_ind(const Entry& entry) {
  if (has(entry.pages)) {
    if (locators_are_links()) return ind_literal(xp::spaced_commas(*entry.pages));
    return xp::with_range_separators(
        elide(xp::spaced_commas(*entry.pages)),
        [](const std::string& s) { return ind_decorate(s); }, ind_encode(range_sep_text));
  }
  std::string out = ind_decorate(do_see_xtg(entry));
  if (has(entry.under)) {
    if (!out.empty()) out += ";";
    out += ind_decorate(do_under_xtg(entry));
  }
  return out;
}

std::string do_reference_ind(const Entry& entry) {
  std::string out = ind_decorate(do_seealso_xtg(entry));
  if (has(entry.alsounder)) {
    if (!out.empty()) out += ";";
    out += ind_decorate(do_alsounder_xtg(entry));
  }
  return out;
}

}  // namespace corvane
