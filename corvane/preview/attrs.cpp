// The attributes that name the record an entry element was made from.
#include "corvane/preview/preview.h"
#include "support/text/text.h"

namespace corvane {
namespace {

bool has(const std::optional<std::string>& s) { return s && !s->empty(); }

}  // namespace

// Joins the heading levels with "|", so "a", "b", "c" give "a|b|c". A subsub without a sub is
// dropped, and a missing main leaves an empty first part.
std::string gen_find(const Entry& entry) {
  std::string out = entry.main.value_or("");
  if (has(entry.sub)) {
    out += "|" + *entry.sub;
    if (has(entry.subsub)) out += "|" + *entry.subsub;
  }
  return out;
}

// At most one cross-reference is appended: also wins over alsounder. An alsounder of "x&y" adds
// "^x=y".
std::string gen_find_reference(const Entry& entry) {
  std::string out = gen_find(entry);
  if (has(entry.also)) return out + "+" + text::replace_all(*entry.also, "&", "=");
  if (has(entry.alsounder)) return out + "^" + text::replace_all(*entry.alsounder, "&", "=");
  return out;
}

// The order of the tests decides when several fields are filled; an entry with none of them counts
// as "pages".
std::string get_type(const Entry& entry) {
  if (has(entry.pages) || has(entry.rom)) return "pages";
  if (has(entry.see)) return "see";
  if (has(entry.also)) return "also";
  if (has(entry.under)) return "under";
  if (has(entry.alsounder)) return "alsounder";
  return "pages";
}

std::string get_target(const Entry& entry) {
  if (has(entry.pages)) return *entry.pages;
  // get_type calls a rom-only entry "pages" too, so the table below would read the wrong field for
  // it.
  if (has(entry.rom)) return *entry.rom;
  struct Key {
    const char* type;
    std::optional<std::string> Entry::*field;
  };
  // The words must match those get_type returns, or the lookup falls through to the empty string.
  static constexpr Key keys[] = {{"pages", &Entry::pages},  {"see", &Entry::see},
                                 {"also", &Entry::also},    {"under", &Entry::under},
                                 {"alsounder", &Entry::alsounder}};
  const std::string type = get_type(entry);
  for (const Key& k : keys)
    if (type == k.type) return (entry.*k.field).value_or("");
  return "";
}

}  // namespace corvane
