// The card line as written: the one form every rewrite of the edit pane and the card dialog
// produce, and the checks the dialog's fields pass before they become one.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/cards/cards.h"
#include "corvane/model/model.h"
#include "corvane/settings/settings.h"
#include "support/re/re.h"

namespace corvane {
namespace {

bool present(const opt_str& v) { return v && !v->empty(); }

struct TypeSep {
  std::string_view type, sep;
};
constexpr std::array<TypeSep, 5> type_seps{{
    {"pages", "#"}, {"see", "="}, {"under", "<"}, {"also", "+"}, {"alsounder", "<<"}}};

// The locator part takes the first field present, in this order.
struct LocatorField {
  opt_str Entry::*field;
  std::string_view sep;
};
const std::array<LocatorField, 6> locator_fields{{{&Entry::pages, "#"},
                                                  {&Entry::rom, "#"},
                                                  {&Entry::see, "="},
                                                  {&Entry::also, "+"},
                                                  {&Entry::alsounder, "<<"},
                                                  {&Entry::under, "<"}}};

}  // namespace

const char* const sub_heading_needed =
    "You must enter a sub-heading to go with the sub-sub-heading.";

std::string serialize_one(const Entry& entry) {
  std::string line;
  if (present(entry.main)) line = *entry.main;
  if (present(entry.sub)) line += ">" + *entry.sub;
  else if (present(entry.subsub)) line += ">";
  if (present(entry.subsub)) line += ">" + *entry.subsub;
  for (const LocatorField& f : locator_fields) {
    const opt_str& v = entry.*(f.field);
    if (!present(v)) continue;
    line += f.sep;
    line += *v;
    break;
  }
  return line;
}

std::vector<std::string> serialize(const std::vector<Entry>& entries) {
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const Entry& e : entries) lines.push_back(serialize_one(e));
  return lines;
}

opt_str type_word(const std::string& sep) {
  for (const TypeSep& t : type_seps)
    if (t.sep == sep) return std::string(t.type);
  return std::nullopt;
}

opt_str type_separator(const std::string& type) {
  for (const TypeSep& t : type_seps)
    if (t.type == type) return std::string(t.sep);
  return std::nullopt;
}

std::string compose_card(const std::string& main, const std::string& sub, const std::string& subsub,
                         const std::string& loc_type, const std::string& locator) {
  std::string card = main;
  if (!sub.empty() || !subsub.empty()) card += ">" + sub;
  if (!subsub.empty()) card += ">" + subsub;
  card += type_separator(loc_type).value_or("");
  card += locator;
  return card;
}

opt_str check_card_fields(const std::string& main, const std::string& sub,
                          const std::string& subsub, const std::string& locator,
                          const std::string& loc_type) {
  if (main.empty() && sub.empty() && subsub.empty())
    return std::string("You must enter at least one heading.");
  if (locator.empty()) return std::string("You must enter a page or reference.");
  // A card is one line: a line break pasted into a field would split it into two cards.
  for (const std::string* field : {&main, &sub, &subsub, &locator})
    if (field->find_first_of("\r\n") != std::string::npos)
      return std::string("Headings, pages, and references cannot contain line breaks.");
  static const std::string bad = "[#><+=]";
  const bool search_locator = locator_style == "single" || locator_style == "multi";
  if (re::search(bad, main) || re::search(bad, sub) || re::search(bad, subsub) ||
      (search_locator && re::search(bad, locator)))
    return std::string(
        "Headings, pages, and references cannot contain the characters #, +, =, <, and >.");
  if (loc_type == "pages" && !check_all_pages(locator))
    return std::string(
        "The page(s) entered are invalid. Please enter valid pages or page ranges and try again.");
  if (loc_type == "pages" && !check_all_formatting(locator))
    return std::string("The formatting invalid. Please enter valid formatting and try again.");
  return std::nullopt;
}

opt_str check_card_levels(const std::string& main, const std::string& sub,
                          const std::string& subsub, const CardItem& current) {
  if (!sub.empty() || subsub.empty() || main.empty()) return std::nullopt;
  // The card the dialog was filled from was written so in the edit pane: it is given back as
  // the user wrote it.
  if (present(current.main) && !present(current.sub) && present(current.subsub))
    return std::nullopt;
  return std::string(sub_heading_needed);
}

}  // namespace corvane
