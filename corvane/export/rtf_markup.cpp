// Index text as RTF: the character encoding, the styled and plain renderings of the mark-up,
// URL locators as hyperlink fields and headings with bookmarks.
#include <cstdio>

#include "corvane/export/export.h"
#include "corvane/export/internal.h"
#include "corvane/settings/settings.h"
#include "support/log/log.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

using xp::has;

namespace {

// Decodes UTF-8; an invalid byte reads as U+FFFD so that nothing of the text is dropped silently.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)))
      ok = false;
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string unicode_escape(unsigned unit) {
  const int n = unit <= 32767 ? int(unit) : int(unit) - 65536;
  return "\\u" + std::to_string(n) + "?";
}

using Step = xp::GuardedStep;

// Sort-only text and print-only braces go before the text is encoded.
constexpr Step strip_steps[] = {
    {"^![0-9]+:", "", '!'},
    {"^\\$:", "", '$'},
    {"\\^[^\\^]+\\^", "", '^'},
    {"\\{([^\\}]+)\\}", "\\1", '{'},
};

// Control words are written after the encoding, so they are never encoded themselves.
// Paired quotes go before lone ones.
constexpr Step styled_steps[] = {
    {"_([^_]+?)_", "{\\\\i \\1}", '_'},
    {"\\*([^\\*]+?)\\*", "{\\\\b \\1}", '*'},
    {"@([^@]+?)@", "{\\\\rtlch \\1}\\\\ltrch ", '@'},
    {"'([^']*)'", "{\\\\lquote \\1\\\\rquote}", '\''},
    {"\"([^\"]*)\"", "{\\\\ldblquote \\1\\\\rdblquote}", '"'},
};

constexpr Step plain_steps[] = {
    {"_([^_]+)_", "\\1", '_'},
    {"\\*([^\\*]+)\\*", "\\1", '*'},
    {"%([^%]+)%", "\\1", '%'},
};

const std::optional<std::string>& deepest_heading(const Entry& e) {
  if (has(e.subsub)) return e.subsub;
  if (has(e.sub)) return e.sub;
  return e.main;
}

}  // namespace

std::string rtf_encode_char(char32_t unichar) {
  if (unichar == U'\\') return "\\\\";
  if (unichar == U'{') return "\\{";
  if (unichar == U'}') return "\\}";
  if (unichar < 128) return std::string(1, char(unichar));
  if (unichar <= 0xffff) return unicode_escape(unsigned(unichar));
  // Beyond the 16-bit range RTF readers take a UTF-16 surrogate pair of escapes.
  const unsigned v = unsigned(unichar) - 0x10000;
  return unicode_escape(0xd800 + (v >> 10)) + unicode_escape(0xdc00 + (v & 0x3ff));
}

std::string rtf_encode(std::string_view unistr) {
  std::string out;
  out.reserve(unistr.size());
  for (char32_t c : decode(unistr)) {
    if (c < 128 && c != U'\\' && c != U'{' && c != U'}')
      out.push_back(char(c));
    else
      out += rtf_encode_char(c);
  }
  return out;
}

std::string scp_rtf(const re::Match& match) {
  std::string inner = match.group(1);
  for (char& c : inner)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return "{\\scaps " + inner + "}";
}

// The link wrapper "[([[address]text])]" is not turned into a field: nothing in the program
// writes it, and taken from index text it would let a card inject a field or, half-written,
// close the document's groups.
std::string rtf_decorate(const std::optional<std::string>& strg) {
  if (!strg) return "";
  std::string s = rtf_encode(xp::apply_steps(*strg, strip_steps));
  s = xp::apply_steps(std::move(s), styled_steps);
  if (s.find('%') != std::string::npos) s = re::sub(re::compiled("%([^%]+?)%"), scp_rtf, s);
  s = text::replace_all(s, "'", "\\rquote ");
  return text::replace_all(s, "\"", "\\rdblquote ");
}

std::string rtf_plain_decorate(const std::optional<std::string>& strg) {
  if (!strg) return "";
  // Encoded before the right-to-left group is written, so the group's braces stay braces.
  std::string s = rtf_encode(xp::apply_steps(xp::apply_steps(*strg, strip_steps), plain_steps));
  if (s.find('@') == std::string::npos) return s;
  return re::sub(re::compiled("@([^@]+?)@"), "{\\\\rtlch \\1}\\\\ltrch ", s);
}

std::string do_rtf_link(const Entry& entry) {
  std::string out;
  bool first = true;
  for (const std::string& piece : text::split(entry.pages.value_or(""), ",")) {
    if (!first) out += ", ";
    first = false;
    const std::string url = rtf_encode(piece);
    out += "{\\field{\\*\\fldinst HYPERLINK " + url + "}{\\fldrslt{\\ul\\cf3 " + url + "}}}";
  }
  return out;
}

std::string rtf_bookmark_name(const Entry& entry) {
  const HeadingIdFn id_of = heading_id_fn ? heading_id_fn : &gen_id_from_str;
  if (std::string id = id_of(entry.main, entry.sub, entry.subsub); !id.empty()) return id;
  // Letters, digits, "-" and "_" only, like the preview's anchor ids.
  std::string name;
  for (const auto* level : {&entry.main, &entry.sub, &entry.subsub}) {
    if (!has(*level)) continue;
    if (!name.empty()) name += "_";
    for (char c : text::to_ascii(text_decorate(*level))) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')
        name.push_back(c);
      else if (c == ' ')
        name.push_back('-');
    }
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = "xyzzy" + name;
  return name;
}

std::string do_rtf_heading_link(const Entry& entry) {
  const std::optional<std::string>& heading = deepest_heading(entry);
  if (!has(heading)) {
    lg::debug("do_rtf_heading_link: Couldn't process entry--no heading found");
    return "";
  }
  const std::string name = rtf_encode(rtf_bookmark_name(entry));
  const std::string open = "{\\*\\bkmkstart " + name + "}";
  const std::string close = "{\\*\\bkmkend " + name + "}";
  if (xp::has_subentries(entry)) return open + rtf_decorate(heading) + close;
  if (!has(entry.pages)) {
    lg::debug("do_rtf_heading_link: No links found");
    return open + rtf_decorate(heading) + close;
  }
  const std::vector<std::string> links = text::split(*entry.pages, ",");
  if (links.size() > 1) lg::info("do_rtf_heading_link: More than one link found, using first");
  // The shown heading is rendered like any other so that its text cannot break the field.
  return open + "{\\field{\\*\\fldinst HYPERLINK " + rtf_encode(links[0]) +
         "}{\\fldrslt{\\ul\\cf3 " + rtf_decorate(heading) + "}}}" + close;
}

std::string do_heading_rtf(const Entry& entry) {
  if (locator_style == "heading" && style == "indented") return do_rtf_heading_link(entry);
  const std::optional<std::string>& heading = deepest_heading(entry);
  if (!has(heading)) {
    lg::debug("do_heading_rtf: Couldn't process entry");
    return "";
  }
  return rtf_decorate(heading);
}

std::string do_special_rtf(std::string_view strg) { return rtf_encode(strg); }

std::string do_special_rtff(std::string_view strg) {
  const std::u32string chars = decode(strg);
  const bool has_single = chars.find(U'\'') != std::u32string::npos;
  const bool has_double = chars.find(U'"') != std::u32string::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string repr(1, quote);
  char buf[16];
  for (char32_t c : chars) {
    if (c == U'\\') {
      repr += "\\\\";
    } else if (c == char32_t(quote)) {
      repr += '\\';
      repr += quote;
    } else if (c == U'\n') {
      repr += "\\n";
    } else if (c == U'\r') {
      repr += "\\r";
    } else if (c == U'\t') {
      repr += "\\t";
    } else if (c < 0x20 || (c >= 0x7f && c <= 0xff)) {
      std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(c));
      repr += buf;
    } else if (c < 0x7f) {
      repr += char(c);
    } else if (c <= 0xffff) {
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
      repr += buf;
    } else {
      std::snprintf(buf, sizeof buf, "\\U%08x", unsigned(c));
      repr += buf;
    }
  }
  repr += quote;
  if (!repr.empty() && repr.front() == '\'') repr.erase(0, 1);
  if (!repr.empty() && repr.back() == '\'') repr.pop_back();
  return text::replace_all(repr, "\\x", "\\'");
}

}  // namespace corvane
