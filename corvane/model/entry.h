// The entry record: the unit every stage after the card reader works on.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// "Absent" is nullopt and is distinct from the empty text: an empty subsub is not a missing one.
struct Entry {
  std::optional<std::string> main;
  std::optional<std::string> sub;
  std::optional<std::string> subsub;
  // Targets: a record read from a card holds exactly one of these.
  std::optional<std::string> pages;
  std::optional<std::string> rom;
  std::optional<std::string> see;
  std::optional<std::string> also;
  std::optional<std::string> under;
  std::optional<std::string> alsounder;

  // Added by the pipeline after reading.
  // Children in the index tree; empty for a record without children.
  std::vector<Entry> subentries;

  bool operator==(const Entry&) const = default;
};

}  // namespace corvane
