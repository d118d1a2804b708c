// The indented plain-text reader: line-by-line pattern rules that keep the current headings,
// turn a line's locator list into a page card and its cross-reference phrase into a reference
// card. Nothing in the input is an error; lines no rule knows give no card.
#include <string>
#include <vector>

#include "corvane/export/export.h"
#include "corvane/interchange/interchange.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {

namespace {

// A heading ends where its locators begin: a page, a roman page, a range of roman pages as the
// plain-text export writes them ("Preface, iv–ix, xii", or "iv to ix" under the range
// separator "to"), or a reference phrase. A range needs two real numerals: a heading such as
// "Lights, dim to mid" or "Lights, dim-mid" is made of roman letters, and read as a range it
// lost its words to a locator that the card check then refused.
#define ROMAN "(?=[ivxlcdm])m{0,3}(?:cm|cd|d?c{0,3})(?:xc|xl|l?x{0,3})(?:ix|iv|v?i{0,3})"
#define ROMAN_RANGE ROMAN "(?:[-\u2013]| to )" ROMAN
constexpr const char* heading_pat =
    "\\t*(.*?)(,\\s+[0-9]|,\\s+[ivxlcdm][ivxlcdm]*(,|$)|,\\s+" ROMAN_RANGE "(?:,|$)|"
    "(\\s\\(|\\.\\s|,\\s|:\\s|;\\s)[Ss]ee|$)";
constexpr const char* subsub_heading_pat =
    "\\t*(.*?)(,\\s+[0-9]|,\\s+[ivxlcdm][ivxlcdm]*(,|$)|,\\s+" ROMAN_RANGE "(?:,|$)|"
    "(\\s\\(|\\.\\s|,\\s|;\\s|:\\s)[Ss]ee|$)";
constexpr const char* paren_ref_pat = "(\\(|\\.\\s|,\\s|:\\s|;\\s)[Ss]ee";
constexpr const char* locator_pat =
    "(.*?),\\s((([0-9]+([-\u2013][0-9]+)?([^\\.,\\(]+)?|" ROMAN_RANGE "|[ivxlcdm]+)(, "
    "|\\.|\\(|$))+)";
#undef ROMAN_RANGE
#undef ROMAN

// The tabs that begin each level's lines: a main heading's and a sub-heading's lines begin with
// exactly so many and then something else, a sub-sub-heading's with at least so many.
struct LevelTabs {
  std::size_t main, sub, subsub;
};
constexpr LevelTabs plain_mode{0, 1, 2};
constexpr LevelTabs first_line_mode{1, 2, 3};

bool tabs_then_text(const std::string& line, std::size_t tabs) {
  return line.size() > tabs && line.find_first_not_of('\t') == tabs;
}
bool at_least_tabs(const std::string& line, std::size_t tabs) {
  return line.size() >= tabs && line.find_first_not_of('\t') >= tabs;
}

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

// The plain-text export writes ranges with " to " under that range separator; left so, a range
// is no locator and its card would leave the index. A range opens its locator, so only a "to"
// right after a locator's first page, and before a page of the same kind, makes one: a "to" in
// a note ("12 ratio 1 to 3", "40 cold to dim") is the indexer's text and stays as written.
std::string to_ranges(const std::string& list) {
  static const re::Regex& arabic = re::compiled("^([^\\s,]*[0-9][\\*_]*) to ([\\*_]*[0-9])");
  static const re::Regex& roman = re::compiled("^([\\*_]*[ivxlcdm]+[\\*_]*) to ([\\*_]*[ivxlcdm])");
  std::vector<std::string> locators = text::split(list, ", ");
  for (std::string& loc : locators)
    for (const re::Regex* range : {&arabic, &roman})
      if (re::match(*range, loc)) {
        loc = re::sub(*range, "\\1-\\2", loc, 1);
        break;
      }
  return text::join(locators, ", ");
}

// Under the heading separators "tab" and "leader" the plain-text export puts a tab or a run of
// dots between a heading and its locators or its parenthesised reference, where the rules
// below look for a comma or a blank: left so, the locators read as part of the heading and
// the line's card is lost. A tab after a heading's text is that separator. Dots are taken for
// a leader only on a line that the leader filled to its column, so that a heading's own dots
// ("1...10, 5") stay its text; the blank the export writes where a heading leaves no room for
// dots cannot be told from a blank of the heading and stays. Under the "other" and blank see
// punctuation the leader takes the place of the mark, and a see phrase follows the dots
// directly: read as a full stop, it is a reference as after any other mark.
struct HeadingSeparator {
  bool leader;
  const char* pattern;
  const char* replacement;
};
constexpr HeadingSeparator heading_separators[] = {
    {false, "^(\\t*[^\\t]*?[^\\t\\s])\\t(?=[0-9]|[ivxlcdm]+([-\u2013,]| to |$))", "\\1, "},
    {false, "^(\\t*[^\\t]*?[^\\t\\s])\\t ?(?=\\([Ss]ee)", "\\1 "},
    {true, "^(\\t*[^\\t]*?[^\\t\\s.])\\.{2,}(?=[0-9]|[ivxlcdm]+([-\u2013,]| to |$))", "\\1, "},
    {true, "^(\\t*[^\\t]*?[^\\t\\s.])\\.{2,} ?(?=\\([Ss]ee)", "\\1 "},
    {true, "^(\\t*[^\\t]*?[^\\t\\s.])\\.{2,}(?=[Ss]ee )", "\\1. "},
};

// The columns of a line as the leader counts them: four for each tab of its indent.
std::size_t leader_width(const std::string& line, std::size_t indent_tabs) {
  const std::size_t end = line.size() - (!line.empty() && line.back() == '\n' ? 1 : 0);
  return 4 * indent_tabs + text::length(std::string_view(line).substr(indent_tabs, end - indent_tabs));
}

std::string comma_separated(const std::string& line) {
  const std::size_t text = line.find_first_not_of('\t');
  if (text == std::string::npos) return line;
  const bool tab = line.find('\t', text) != std::string::npos;
  const bool leader = line.find("..", text) != std::string::npos &&
                      leader_width(line, text) == leader_column;
  for (const HeadingSeparator& sep : heading_separators) {
    if (!(sep.leader ? leader : tab)) continue;
    const re::Regex& pattern = re::compiled(sep.pattern);
    if (re::match(pattern, line)) return re::sub(pattern, sep.replacement, line, 1);
  }
  return line;
}

// With "Use spaces for tab" the plain-text export writes four blanks for each of its tabs, the
// indent of every level and the tab heading separator alike. A file without a tab character
// whose lines are indented by four blanks is read as written so: its indents and its
// separator of four blanks before a page or a reference become the tabs they stand for.
bool blanks_for_tabs(const Lines& entries) {
  bool indented = false;
  for (const std::string& line : entries) {
    if (line.find('\t') != std::string::npos) return false;
    const std::size_t blanks = line.find_first_not_of(' ');
    indented = indented || (blanks != std::string::npos && blanks > 0 && blanks % 4 == 0 &&
                            line[blanks] != '\n');
  }
  return indented;
}

std::string blanks_as_tabs(const std::string& line) {
  static const re::Regex& separator = re::compiled(
      "^(\\t*[^\\t]*?[^\\t\\s]) {4}(?=[0-9]|[ivxlcdm]+([-\u2013,]| to |$)|\\([Ss]ee)");
  const std::size_t blanks = line.find_first_not_of(' ');
  if (blanks == std::string::npos || blanks % 4 != 0) return line;
  std::string tabbed = std::string(blanks / 4, '\t') + line.substr(blanks);
  return re::match(separator, tabbed) ? re::sub(separator, "\\1\t", tabbed, 1) : tabbed;
}

// The heading text of a level line. The pattern always matches; a line so long that the match
// gives up (the engine's limits) counts as an empty heading.
std::string heading_text(const re::Regex& pattern, const std::string& line) {
  re::Match m = re::match(pattern, line);
  return m ? m.group(1) : std::string();
}

// Placed after the heading, a see-also phrase has the heading's locators behind it, and its
// target ran on into them ("Zebras. see also Horses, 100\u2013105" referred to a heading
// "Horses, 100\u2013105"); they are the line's page card, and no part of the target.
std::string without_locators(const std::string& target, const std::string& line) {
  static const re::Regex& locator = re::compiled(locator_pat);
  re::Match l = re::search(locator, line);
  if (!l) return target;
  const std::string list = ", " + text::trim(l.group(2));
  if (target.size() <= list.size() || !text::ends_with(target, list)) return target;
  return target.substr(0, target.size() - list.size());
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
  // Looked up once: the cache takes a lock and compares the pattern text at every lookup.
  static const re::Regex& heading = re::compiled(heading_pat);
  static const re::Regex& subsub_heading = re::compiled(subsub_heading_pat);
  static const re::Regex& paren_ref = re::compiled(paren_ref_pat);
  static const re::Regex& see = re::compiled("(see.*)", re::icase);
  static const re::Regex& locator = re::compiled(locator_pat);
  static const re::Regex& list_end = re::compiled("\\s*(,|\\(|\\.)\\s*$");
  static const re::Regex& also_line_start =
      re::compiled("\\t*(?:\\(see also|see also )", re::icase);
  const bool blank_tabs = blanks_for_tabs(entries);
  auto as_written = [blank_tabs](const std::string& line) {
    return comma_separated(blank_tabs ? blanks_as_tabs(line) : line);
  };
  // The indent of the first heading sets the mode; blank lines before it hold no heading, and
  // deciding by one of them read a file indented throughout as sub-headings of an empty main
  // heading.
  auto first = entries.begin();
  while (first + 1 != entries.end() && text::trim(*first).empty()) ++first;
  const LevelTabs& pat =
      text::starts_with(as_written(*first), "\t") ? first_line_mode : plain_mode;
  std::string cur_main, cur_sub;
  Levels lv;
  std::vector<std::string> cards;
  for (const std::string& entry : entries) {
    // A blank line holds no heading: taken for an empty main heading, it cut every sub-heading
    // of a double-spaced file off its main heading, and the cards were left without one.
    if (text::trim(entry).empty()) continue;
    const std::string line = as_written(entry);
    const bool subsub_line = at_least_tabs(line, pat.subsub);
    const bool sub_line = !subsub_line && tabs_then_text(line, pat.sub);
    // Set apart under its heading, a see-also phrase stands one level deeper. With brackets it
    // reads as a reference in place of a heading text; under the "other" and blank see-also
    // punctuation the export writes it without a mark ("\tsee also Fruit"), and taken for a
    // sub-heading it became a heading of its own and a card under it.
    const bool also_line = static_cast<bool>(re::match(also_line_start, line));
    if (subsub_line) {
      const std::string h = heading_text(subsub_heading, line);
      if (!also_line && !re::search(paren_ref, h)) lv = {cur_main, cur_sub, h};
    } else if (sub_line) {
      const std::string h = heading_text(heading, line);
      if (!also_line && !re::search(paren_ref, h)) {
        lv = {cur_main, h, std::nullopt};
        cur_sub = h;
      }
    } else if (tabs_then_text(line, pat.main)) {
      const std::string h = heading_text(heading, line);
      lv = {h, std::nullopt, std::nullopt};
      cur_main = h;
      cur_sub.clear();
    }

    if (re::Match x = re::search(see, line)) {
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
      if (sep == "+" || sep == "<<") target = without_locators(target, line);
      if (subsub_line && also_line)
        lv.subsub.reset();
      else if (sub_line && also_line)
        lv.sub.reset();
      if (!target.empty()) cards.push_back(card(lv, sep, target));
    }

    if (re::Match l = re::search(locator, line)) {
      std::string list = text::trim(l.group(2));
      list = re::sub(list_end, "", list, 1);
      list = text::replace_all(list, "\u2013", "-");
      if (list.find(" to ") != std::string::npos) list = to_ranges(list);
      list = text::replace_all(list, ", ", ",");
      cards.push_back(card(lv, "#", restore_range_sections(list)));
    }
  }
  if (cards.empty()) return std::nullopt;
  std::string out;
  for (const std::string& c : cards) out += c + "\n";
  return out;
}

}  // namespace corvane
