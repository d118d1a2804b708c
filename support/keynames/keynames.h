// Which key names type a character. Tk reports a key by its X keysym name ("a", "comma",
// "eacute", "Cyrillic_a", "BackSpace", "Shift_L"); the edit pane's key handlers ask whether a
// released key typed something.
#pragma once
#include <cstddef>
#include <string_view>

namespace keynames {

// The keysym names that type a character: every name X knows except those of the function and
// modifier block (dead accents, BackSpace, Tab, Return, Escape, the cursor and editing keys, F1 to F35, Shift,
// Control, Alt, Meta, Super, Hyper, the lock keys, the ISO group and level keys, the keypad keys
// that move or edit) and the vendor keys of media keyboards. The keypad's digits and operators
// type, and so do the Unicode keysyms ("U20AC"). Names X does not know are not members.
struct KeyNameSet {
  bool contains(std::string_view name) const;
  std::size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
};

inline constexpr KeyNameSet keynames{};

}  // namespace keynames
