// The search patterns for the cards of one preview entry: the card may write the heading path
// out, leave its leading levels to the cards above, or use an abbreviation for an expansion.
#include <algorithm>

#include "corvane/preview/preview.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"
#include "support/text/text.h"

namespace corvane {
namespace {

// An optional run of text that is sorted but not printed, around each level of a card.
constexpr const char* sorted_only = "(\\^[^^]+\\^)?";

std::size_t levels_below_main(const std::string& find_text) {
  return static_cast<std::size_t>(std::count(find_text.begin(), find_text.end(), '|'));
}

// The pattern of a card that leaves out the main heading ("^>...").
std::string sub_heading_form(const std::string& pattern) {
  return re::sub(re::compiled("^[^>]*>"), "^>", pattern, 1);
}

// The pattern of a card that leaves out main and sub-heading ("^>>...").
std::string sub_sub_heading_form(const std::string& pattern) {
  return re::sub(re::compiled("^\\^>[^>]*>"), "^>>", pattern, 1);
}

// A level of the entry's path as the card may type it: the path's single blanks stand for any
// run of white space, which the index collapses.
std::string level_pattern(std::string_view level) {
  return text::replace_all(escape_heading(level), "\\ ", "\\s+");
}

// The base text with every occurrence of an expansion written as its abbreviation. The text
// around them is the heading's own, taken literally: the asterisks of bold or a parenthesis
// would otherwise be read as pattern syntax, and a pattern that cannot be read ends the jump.
std::string abbreviated_form(const std::string& base, const std::string& expansion,
                             const std::string& key) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = base.find(expansion, from)) != std::string::npos;
       from = at + expansion.size())
    out += level_pattern(base.substr(from, at - from)) + "\\." + escape_heading(key);
  return out + level_pattern(base.substr(from));
}

}  // namespace

std::string escape_heading(std::string_view text) {
  static constexpr std::string_view special = "()[]{}?*+-|^$\\.&~# \t\n\r\v\f";
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (special.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string first_pattern(const std::string& find_text) {
  const std::string between = std::string(sorted_only) + "\\s*>\\s*" + sorted_only;
  std::vector<std::string> levels;
  for (const std::string& level : text::split(find_text, "|"))
    levels.push_back(text::replace_all(level_pattern(level), "=", "&"));
  return std::string("^\\s*") + sorted_only + text::join(levels, between) + sorted_only +
         "\\s*[#\\+=<]";
}

std::string fallback_pattern(const std::string& find_text) {
  const std::vector<std::string> levels = text::split(find_text, "|");
  std::string out = "^\\s*" + level_pattern(levels[0]) + "\\s*";
  if (levels.size() >= 2) out += ">\\s*" + level_pattern(levels[1]) + "\\s*";
  if (levels.size() == 3) out += ">\\s*" + level_pattern(levels[2]) + "\\s*";
  return out + ">";
}

std::vector<std::string> gen_patterns(const std::string& find_text, const std::string& pat1) {
  const std::size_t below = levels_below_main(find_text);
  std::vector<std::string> out{pat1};
  if (below >= 1) out.push_back(sub_heading_form(pat1));
  if (below == 2) out.push_back(sub_sub_heading_form(out.back()));
  if (!abbrev_map || abbrev_map->empty()) return out;

  const std::string base = text::replace_all(text::replace_all(find_text, "=", "&"), "|", ">");
  for (const std::string& key : abbrev_map->keys) {
    const std::string& expansion = abbrev_map->items.at(key).text;
    if (expansion.empty() || base.find(expansion) == std::string::npos) continue;
    out.push_back("^" + abbreviated_form(base, expansion, key) + "[#\\+=<]");
    if (below >= 1) out.push_back(sub_heading_form(out.back()));
    if (below == 2) out.push_back(sub_sub_heading_form(out.back()));
  }
  return out;
}

std::optional<std::string> omitted_levels_pattern(const std::string& find_text) {
  const std::size_t below = levels_below_main(find_text);
  if (below == 0) return std::nullopt;
  std::vector<std::string> levels;
  for (const std::string& level : text::split(find_text, "|"))
    levels.push_back(text::replace_all(level_pattern(level), "=", "&"));
  const std::string g = sorted_only;
  std::string out = "^\\s*" + g + levels[0] + g + "\\s*>(>|([^>#\\+=<]*>)?[#\\+=<])";
  // A card that also leaves its main heading out writes the sub-heading: only those of this
  // sub-heading are completed, not every such card of the index.
  if (below == 2) out += "|^>\\s*" + g + levels[1] + g + "\\s*>[#\\+=<]";
  return out;
}

std::optional<std::string> heading_path_id(const std::string& find_str) {
  if (re::search("[^A-Za-z0-9\\-_> ]", find_str)) return std::nullopt;
  std::string id = re::sub(re::compiled("^\\s*>\\s*"), "", find_str, 1);
  id = re::sub(re::compiled("\\s*>\\s*"), "_", id);
  id = text::replace_all(id, " ", "-");
  id = re::sub(re::compiled("[^A-Za-z0-9\\-_]"), "", id);
  if (!id.empty() && id[0] >= '0' && id[0] <= '9') id = "xyzzy" + id;
  return id;
}

}  // namespace corvane
