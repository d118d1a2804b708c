// Small tests on entry records and the mark-up substitution steps shared by the export files of
// this folder.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "corvane/model/entry.h"
#include "support/re/re.h"

namespace corvane::xp {

// A field counts when it holds a non-empty text.
inline bool has(const std::optional<std::string>& field) { return field && !field->empty(); }
inline bool has_subentries(const Entry& e) { return !e.subentries.empty(); }
inline bool has_seealso(const Entry& e) { return has(e.also) || has(e.alsounder); }

// Levels: a record with subsub is sub-sub level, one with sub is sub level, else main.
inline bool is_subsub(const Entry& e) { return has(e.subsub); }
inline bool is_sub(const Entry& e) { return !has(e.subsub) && has(e.sub); }
inline bool is_main(const Entry& e) { return !has(e.subsub) && !has(e.sub); }

// In a run-in list a record without sub-entries has no sub-headings to stand before or after:
// its see-also placed as a sub-heading or at the end would follow the "; " that leads on to the
// next record and run into that record's heading. Such a phrase is written after the locators,
// where "afterpages" puts it, ahead of the terminator that follows them.
inline bool runin_also_before_terminator(const Entry& e, const std::string& also_pos,
                                         const std::string& terminator) {
  return has_seealso(e) && !has_subentries(e) && !terminator.empty() &&
         (also_pos == "subhead" || also_pos == "end");
}

// The levels a run-in main entry spans: 3 when one of its sub-entries has sub-entries, else 2.
inline int run_in_levels(const Entry& main) {
  for (const Entry& s : main.subentries)
    if (has_subentries(s)) return 3;
  return 2;
}

// Whether, in a run-in line under "leader", the comma that stands for the leader after an entry
// without locators is followed by a cross-reference phrase of the entry: a see or see-under
// phrase, or a see-also placed after the locators.
bool runin_leader_introduces_phrase(const Entry& e);

// Whether the key of a main heading can open a letter group (after an optional quote).
bool starts_letter_group(const std::string& key, bool allow_quote);
// The key reduced to ASCII letters and blanks.
std::string letters_only(const std::string& key);
// The upper-case group letter of a main heading, or no value when its key gives none. Tracks the
// group state of one list: first_letter stays set once a group has begun.
std::optional<std::string> group_letter(const Entry& e, std::string& first_letter,
                                        bool allow_quote);

// Every "," of a locator text followed by one blank.
std::string spaced_commas(const std::string& pages);
// Openings of the cross-reference phrases, shared by the plain-text and tagged-text phrases: the
// bracket or mark of the punctuation setting, with the blank that parts the phrase from what
// stands before it (a see-under phrase after a see phrase, and a see-also-under phrase after a
// see-also phrase, open otherwise). Under "leader" the leader takes the place of the Other mark,
// but only where it stands right before the phrase.
std::string see_start();
std::string also_spacer(const Entry& e);
std::string also_start(const Entry& e);
// A cross-reference target (several joined by "; ") without the order and sort-last prefixes
// that lead each target: they only sort, and the renderers drop them only at the start of the
// text, where a phrase has its tag instead.
std::string printed_targets(const std::string& targets);

// Whether a "-" in an entry's locator text stands for a range, to be written as the range
// separator. Not in the link styles: a web address or a heading-link target holds no range, and
// its hyphens are its own. Nor in section-page locators ("3-12"), which carry the range
// separator already and whose hyphens may part section and page.
bool hyphens_are_ranges();
// The locator text of an entry rendered by render, with sep in place of the hyphen of each
// range. A range opens its locator, so only a hyphen right after a locator's first page is one:
// a hyphen in a note ("12 fig-3", "12-15 passim-ish") is the indexer's text, and under the
// separator "to" it read "fig to 3". Where hyphens are no ranges, the text is only rendered.
std::string with_range_separators(const std::string& locators,
                                  const std::function<std::string(const std::string&)>& render,
                                  const std::string& sep);

// One substitution of a mark-up table; each step works on the result of the one before.
struct Step {
  const char* pattern;
  const char* replacement;
};

// A substitution with a character every match holds: text without it is left alone unscanned,
// which keeps plain headings cheap on large indexes.
struct GuardedStep {
  const char* pattern;
  const char* replacement;
  char needs;
};

template <std::size_t N>
std::string apply_steps(std::string s, const Step (&steps)[N]) {
  for (const Step& step : steps) s = re::sub(re::compiled(step.pattern), step.replacement, s);
  return s;
}

template <std::size_t N>
std::string apply_steps(std::string s, const GuardedStep (&steps)[N]) {
  for (const GuardedStep& step : steps)
    if (s.find(step.needs) != std::string::npos)
      s = re::sub(re::compiled(step.pattern), step.replacement, s);
  return s;
}

}  // namespace corvane::xp
