// Small tests on entry records shared by the export files of this folder.
#pragma once
#include <optional>
#include <string>

#include "corvane/model/entry.h"

namespace corvane::xp {

// A field counts when it holds a non-empty text.
inline bool has(const std::optional<std::string>& field) { return field && !field->empty(); }
inline bool has_subentries(const Entry& e) { return !e.subentries.empty(); }
inline bool has_seealso(const Entry& e) { return has(e.also) || has(e.alsounder); }

// Levels: a record with subsub is sub-sub level, one with sub is sub level, else main.
inline bool is_subsub(const Entry& e) { return has(e.subsub); }
inline bool is_sub(const Entry& e) { return !has(e.subsub) && has(e.sub); }
inline bool is_main(const Entry& e) { return !has(e.subsub) && !has(e.sub); }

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

}  // namespace corvane::xp
