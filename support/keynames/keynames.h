// Which key names type a character. Tk reports a key by its X keysym name ("a", "comma",
// "eacute", "Cyrillic_a", "BackSpace", "Shift_L"); the edit pane's key handlers ask whether a
// released key typed something.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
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

// A chord in one spelling, so that a table's "<Control-Shift-E>", the toolkit's "<Control-Key-E>"
// or "<Control-Lock-Key-e>" and a key event (keysym E, Control and Shift held) compare equal:
// the modifier kinds as bits, then the key. Shift and Lock count only through a letter's case;
// Alt, Meta, Mod1 and Command are one kind, as the X toolkit reports them all as Mod1.
enum ChordBit : unsigned { ctrl = 1, alt = 2, option = 4, shift = 8 };
// The spelling of a key with these modifier kinds held, Caps Lock on or off.
std::string chord_form(unsigned mods, std::string key, bool lock);
// The spelling of an event sequence ("<Control-Shift-Key-B>"); a virtual event ("<<Copy>>")
// stays as it is.
std::string canonical_chord(std::string_view sequence);

// A key event as the toolkit reports it: the keysym name and the X modifier state.
struct KeyState {
  std::string keysym;
  long long state = 0;
  bool operator==(const KeyState&) const = default;
};
// The letter chord a key press with Caps Lock on stands for, Caps Lock let go: with Control or
// Alt held the lock only flips the letter's case, so Ctrl+S comes as "S" and would match no
// "<Control-s>", and Ctrl+Shift+D as "d", which "<Control-d>" takes. The letter's case then
// follows Shift alone. Nothing when the press is no letter chord or Caps Lock is off.
std::optional<KeyState> without_caps_lock(const KeyState& press);

}  // namespace keynames
