// The indented plain-text reader: line-by-line pattern rules that keep the current headings,
// turn a line's locator list into a page card and its cross-reference phrase into a reference
// card. Nothing in the input is an error; lines no rule knows give no card.
#include "corvane/interchange/interchange.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

constexpr const char* heading_pat =
    "\\t*(.*?)(,\\s+[0-9]|,\\s+[ivxlcdm][ivxlcdm]*(,|$)|(\\s\\(|\\.\\s|,\\s|:\\s|;\\s)[Ss]ee|$)";
constexpr const char* subsub_heading_pat =
    "\\t*(.*?)(,\\s+[0-9]|,\\s+[ivxlcdm][ivxlcdm]*(,|$)|(\\s\\(|\\.\\s|,\\s|;\\s|:\\s)[Ss]ee|$)";
constexpr const char* paren_ref_pat = "(\\(|\\.\\s|,\\s|:\\s|;\\s)[Ss]ee";
constexpr const char* locator_pat =
    "(.*?),\\s((([0-9]+([-\u2013][0-9]+)?([^\\.,\\(]+)?|[ivxlcdm]+([-\u2013][ivxlcdm]+)?)(, "
    "|\\.|\\(|$))+)";

struct LevelPatterns {
  const char* main;
  const char* sub;
  const char* subsub;
};
constexpr LevelPatterns plain_mode{"[^\\t]", "^\\t[^\\t]", "^\\t\\t"};
constexpr LevelPatterns first_line_mode{"^\\t[^\\t]", "^\\t\\t[^\\t]", "^\\t\\t\\t"};

struct Kind {
  const char* test;  // searched in the reference text, case ignored
  bool at_start;
  const char* target;
  const char* separator;
};
constexpr Kind kinds[] = {
    {"see also under", true, "see also under (.+?)(\\)|\\.|$)", "<<"},
    {"see under", false, "see under (.+?)(\\)|\\.|$)", "<"},
    {"see also", false, "see also (.+?)(\\)|\\.|$)", "+"},
    {"see", false, "see (.+?)(\\)|\\.|$)", "="},
};

// The heading text of a level line. The pattern always matches; a line so long that the match
// gives up (the engine's limits) counts as an empty heading.
std::string heading_text(const char* pattern, const std::string& line) {
  re::Match m = re::match(re::compiled(pattern), line);
  return m ? m.group(1) : std::string();
}

bool matches(const char* pattern, const std::string& s, unsigned flags = re::none) {
  return static_cast<bool>(re::match(re::compiled(pattern, flags), s));
}

struct Levels {
  std::optional<std::string> main, sub, subsub;
};

std::string card(const Levels& lv, const std::string& sep, const std::string& target) {
  std::string c = lv.main.value_or("");
  if (lv.sub && !lv.sub->empty()) {
    c += ">" + *lv.sub;
    if (lv.subsub && !lv.subsub->empty()) c += ">" + *lv.subsub;
  }
  return c + sep + target;
}

}  // namespace

std::optional<std::string> import_text(const Lines& entries) {
  if (entries.empty()) return std::nullopt;
  const LevelPatterns& pat = matches("\\t", entries[0]) ? first_line_mode : plain_mode;
  std::string cur_main, cur_sub;
  Levels lv;
  std::vector<std::string> cards;
  for (const std::string& line : entries) {
    if (matches(pat.subsub, line)) {
      const std::string h = heading_text(subsub_heading_pat, line);
      if (!re::search(re::compiled(paren_ref_pat), h)) lv = {cur_main, cur_sub, h};
    } else if (matches(pat.sub, line)) {
      const std::string h = heading_text(heading_pat, line);
      if (!re::search(re::compiled(paren_ref_pat), h)) {
        lv = {cur_main, h, std::nullopt};
        cur_sub = h;
      }
    } else if (matches(pat.main, line)) {
      const std::string h = heading_text(heading_pat, line);
      lv = {h, std::nullopt, std::nullopt};
      cur_main = h;
      cur_sub.clear();
    }

    if (re::Match x = re::search(re::compiled("(see.*)", re::icase), line)) {
      const std::string ref = x.group(1);
      std::string sep, target;
      for (const Kind& k : kinds) {
        const re::Regex& test = re::compiled(k.test, re::icase);
        if (!(k.at_start ? re::match(test, ref) : re::search(test, ref))) continue;
        if (re::Match t = re::search(re::compiled(k.target, re::icase), ref)) {
          target = t.group(1);
          sep = k.separator;
        }
        break;
      }
      if (matches(pat.subsub, line) && matches("\\t*\\(see also", line, re::icase))
        lv.subsub.reset();
      else if (matches(pat.sub, line) && matches("\\t*\\(see also", line, re::icase))
        lv.sub.reset();
      if (!target.empty()) cards.push_back(card(lv, sep, target));
    }

    if (re::Match l = re::search(re::compiled(locator_pat), line)) {
      std::string list = text::trim(l.group(2));
      list = re::sub(re::compiled("\\s*(,|\\(|\\.)\\s*$"), "", list, 1);
      list = text::replace_all(list, "\u2013", "-");
      list = text::replace_all(list, ", ", ",");
      cards.push_back(card(lv, "#", list));
    }
  }
  if (cards.empty()) return std::nullopt;
  std::string out;
  for (const std::string& c : cards) out += c + "\n";
  return out;
}

}  // namespace corvane
