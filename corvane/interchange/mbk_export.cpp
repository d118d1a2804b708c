// The TOLBRIN MBK writer: comma-separated record lines whose fields carry TOLBRIN's style
// toggles, sort hints, escapes and character codes.
#include <algorithm>

#include "corvane/interchange/interchange.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"
#include "tables/tables.h"

namespace corvane {

namespace {

// Writes an entry tree as comma-separated TOLBRIN lines. do_entries_to_mbk builds an entry's
// heading once, joins it to the pages or a cross-reference, gives a see-also reference a line of
// its own, and then descends into the subentries. mbk_decorate rewrites the marks by a fixed
// sequence of substitutions and maps characters outside ASCII last. mbk_uncoded_warnings is a
// separate walk that has to pick the same fields as the writer. Global settings such as realpha
// and locator_style steer the result.
bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string sub_all(const char* pattern, std::string_view repl, std::string_view s,
                    unsigned flags = re::none) {
  return re::sub(re::compiled(pattern, flags), repl, s);
}

std::string realphabetize(std::string_view s) {
  std::vector<std::string> words = text::split(s, " ");
  for (std::string& w : words) {
    // The sort form goes between tildes and the printed word into braces: a word "St" with the
    // form "Saint" becomes "~Saint~{St}".
    const std::string form = do_realpha(w);
    if (form != w) w = "~" + form + "~{" + w + "}";
  }
  return text::trim(text::join(words, " "));
}

// Leading function words of a subheading are printed but not sorted. A run of several is kept
// whole inside the braces, so that no word of the heading is lost.
std::string mark_function_words(const std::string& s) {
  re::Match m = re::match(re::compiled(*fw_pat), s);
  if (!m || m.end(0) == 0) return s;
  return "{" + text::rtrim(m.group(0)) + "} " + s.substr(m.end(0));
}

// The en dash counts as coded because mbk_decorate turns it into a hyphen before the table is
// consulted.
bool has_tolbrin_code(char32_t c) {
  return c < 128 || c == U'\u2013' || tolbrin_chars().count(text::from_cp(c)) > 0;
}

// The seen list is shared by the whole walk, so a text used by several entries is reported once.
// Composing first matches what to_tolbrin_chars does before its lookup.
void note_uncoded(const std::optional<std::string>& field, std::vector<std::string>& seen,
                  std::string& out) {
  if (!present(field)) return;
  const std::string& s = *field;
  if (text::is_ascii(s)) return;
  bool coded = true;
  for (char32_t c : text::to_u32(text::composed(s))) coded = coded && has_tolbrin_code(c);
  if (coded || std::find(seen.begin(), seen.end(), s) != seen.end()) return;
  seen.push_back(s);
  out += "Warning: TOLBRIN has no code for some characters of \"" + s +
         "\"; the MBK file has \"?\" in their place.\n";
}

void uncoded_in(const std::vector<Entry>& entries, std::vector<std::string>& seen,
                std::string& out) {
  for (const Entry& e : entries) {
    for (const auto* level : {&e.main, &e.sub, &e.subsub}) note_uncoded(*level, seen, out);
    // The fields the writer puts into the file, in its order of precedence.
    if (present(e.pages))
      note_uncoded(e.pages, seen, out);
    else
      note_uncoded(present(e.see) ? e.see : e.under, seen, out);
    note_uncoded(present(e.also) ? e.also : e.alsounder, seen, out);
    uncoded_in(e.subentries, seen, out);
  }
}

std::string to_tolbrin_chars(const std::string& s) {
  bool ascii = true;
  for (unsigned char c : s)
    if (c >= 128) ascii = false;
  if (ascii) return s;
  const auto& table = tolbrin_chars();
  std::string out;
  // An accent typed apart from its letter has a code only together with it.
  for (char32_t c : text::to_u32(text::composed(s))) {
    if (c < 128) {
      out += static_cast<char>(c);
      continue;
    }
    auto it = table.find(text::from_cp(c));
    out += it != table.end() ? it->second : "?";
  }
  return out;
}

std::string record_heading(const Entry& e) {
  std::string h = mbk_decorate(e.main.value_or(""), true, true);
  if (present(e.sub)) h += ", " + mbk_decorate(*e.sub);
  if (present(e.subsub)) h += ", " + mbk_decorate(*e.subsub);
  return h;
}

}  // namespace

std::string mbk_smallcaps(const re::Match& match) {
  return "{[A]}" + text::lower(match.group(1)) + "{[a]}";
}

std::string mbk_decorate(std::string_view str, bool heading, bool main) {
  std::string s = sub_all(R"(^![0-9]+:)", "", str);
  s = sub_all(R"(^\$:)", "", s);
  if (heading && realpha) s = realphabetize(s);
  if (heading && !main && !alpha_fw && fw_pat) s = mark_function_words(s);
  // An opening style mark stays outside the braces: "_The Sea_" becomes "_{The }Sea_".
  if (heading && ignore_articles)
    s = sub_all(R"(^(_|\*|%|\*_|_\*)?(a|an|the)\s)", "\\1{\\2 }", s, re::icase);
  if (heading) {
    // The opening digits also form a sort key: "3.5 inch" becomes "~aaa3~{3.5} inch", once the
    // nested braces that the period step adds are flattened at the end.
    s = sub_all(R"(^(([0-9]+)[0-9\.,]*))", "~aaa\\2~{\\1}", s);
    s = sub_all(R"( ([0-9]+))", " ~!~\\1", s);
    // Bare commas divide the fields of a line, so those within a heading are braced: "Smith, J."
    // becomes "Smith{,} J{.}".
    s = text::replace_all(s, ",", "{,}");
    s = text::replace_all(s, ".", "{.}");
    // Has to precede the bold step, which uses the backslash as its own toggle.
    s = text::replace_all(s, "\\", "?");
  }
  s = text::replace_all(s, "\u2013", "-");
  s = re::sub(re::compiled(R"(\*(.+?)\*)"),
              [](const re::Match& m) { return std::string("\\").append(m.group(1)).append("\\"); }, s);
  // Sort marks are converted before italics, whose new "^" signs would otherwise be taken for sort
  // marks and end as "~".
  s = sub_all(R"(\^(.+?)\^)", "~\\1~", s);
  s = sub_all(R"(_(.+?)_)", "^\\1^", s);
  s = re::sub(re::compiled(R"(%(.+?)%)"), mbk_smallcaps, s);
  if (heading) s = text::replace_all(s, "_", "{_}");
  // These two steps flatten nested braces: "{3{.}5}" loses its second opening brace, giving
  // "{3.}5}", then its first closing one, giving "{3.5}".
  s = sub_all(R"(\{([^\}]*?)\{)", "{\\1", s);
  s = sub_all(R"(\}([^\{]*?)\})", "\\1}", s);
  return to_tolbrin_chars(s);
}

// Styles are wrapped round each number separately, leaving the period and hyphen bare: "*3.12*"
// becomes "*3*.*12*".
std::string mbk_multi(std::string_view pages) {
  std::vector<std::string> out;
  for (const std::string& raw : text::split(pages, ",")) {
    const std::string loc = text::trim(raw);
    const std::string ital = re::match(re::compiled(R"(^\*?_[^_]+_\*?$)"), loc) ? "_" : "";
    const std::string bold = re::match(re::compiled(R"(^_?\*[^\*]+\*_?)"), loc) ? "*" : "";
    const std::string open = ital + bold, close = bold + ital;
    auto wrap = [&](const std::string& s) { return open + s + close; };
    if (re::Match m = re::match(re::compiled(R"(^[\*_]*([A-Z]|[0-9]+)\.([0-9]+)[\*_]*$)"), loc)) {
      out.push_back(wrap(m.group(1)) + "." + wrap(m.group(2)));
    } else if (re::Match r = re::match(
                   re::compiled(R"(^[\*_]*([A-Z]|[0-9]+)\.([0-9]+)-([A-Z]|[0-9]+)\.([0-9]+)[\*_]*$)"),
                   loc)) {
      std::string s = wrap(r.group(1)) + "." + wrap(r.group(2)) + "-";
      // A range within one section names it once: "3.4-3.9" becomes "3.4-9".
      if (r.group(3) != r.group(1)) s += wrap(r.group(3)) + ".";
      out.push_back(s + wrap(r.group(4)));
    } else {
      out.push_back(loc);
    }
  }
  return text::join(out, ",");
}

std::string mbk_uncoded_warnings(const std::vector<Entry>& entries) {
  std::vector<std::string> seen;
  std::string out;
  uncoded_in(entries, seen, out);
  return out;
}

std::string do_entries_to_mbk(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    const std::string heading = record_heading(e);
    // Pages take precedence over see, and see over under. Heading treatment is off for pages, so
    // their commas stay bare and separate the locators.
    if (present(e.pages)) {
      const std::string pages = locator_style == "multi" ? mbk_multi(*e.pages) : *e.pages;
      out += heading + ", " + mbk_decorate(pages, false);
    } else if (present(e.see)) {
      out += heading + ", see " + mbk_decorate(*e.see);
    } else if (present(e.under)) {
      out += heading + ", see under " + mbk_decorate(*e.under);
    }
    // The leading line break starts a second record with the heading repeated: "cats, 5" is
    // followed by "cats, see also dogs".
    if (present(e.also))
      out += "\n" + heading + ", see also " + mbk_decorate(*e.also);
    else if (present(e.alsounder))
      out += "\n" + heading + ", see also under " + mbk_decorate(*e.alsounder);
    out += "\n";
    out += do_entries_to_mbk(e.subentries);
  }
  return out;
}

}  // namespace corvane
