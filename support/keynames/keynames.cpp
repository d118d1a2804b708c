#include "support/keynames/keynames.h"

#include <X11/Xlib.h>

#include <cctype>
#include <map>
#include <string>

namespace keynames {
namespace {

struct Range {
  unsigned long first, last;
};
// The keypad keys inside the function block that do type: space, tab-free operators, digits and
// the equals sign (KP_Space, KP_Multiply ... KP_9, KP_Equal).
constexpr Range typing_keypad[] = {
    {0xff80, 0xff80},
    {0xffaa, 0xffb9},
    {0xffbd, 0xffbd},
};

bool in(const Range& r, unsigned long k) { return k >= r.first && k <= r.last; }

bool keysym_types(unsigned long k) {
  // Vendor-specific keysyms (media and launcher keys) have bit 28 set.
  if (k & 0x10000000UL) return false;
  // 0xfe00 to 0xffff: ISO group and dead keys (a dead key types nothing until the next key), the
  // function, cursor, keypad and modifier block.
  if (k >= 0xfe00 && k <= 0xffff) {
    for (const auto& r : typing_keypad)
      if (in(r, k)) return true;
    return false;
  }
  return true;
}

}  // namespace

bool KeyNameSet::contains(std::string_view name) const {
  if (name.empty()) return false;
  // XStringToKeysym reads X's own name table; it needs no display connection.
  KeySym k = XStringToKeysym(std::string(name).c_str());
  if (k == NoSymbol) return false;
  return keysym_types(k);
}

namespace {

bool is_letter(const std::string& key) {
  return key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
}

}  // namespace

std::string chord_form(unsigned mods, std::string key, bool lock) {
  if (is_letter(key)) {
    mods &= ~static_cast<unsigned>(shift);
    if (lock) {
      const unsigned char c = static_cast<unsigned char>(key[0]);
      key[0] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    }
  }
  return std::to_string(mods) + "-" + key;
}

std::string canonical_chord(std::string_view sequence) {
  static const std::map<std::string_view, unsigned> bits = {
      {"Control", ctrl}, {"Alt", alt},       {"Meta", alt},  {"Mod1", alt},
      {"Command", alt},  {"Option", option}, {"Mod2", option}, {"Shift", shift}};
  if (sequence.size() < 3 || sequence[0] != '<' || sequence[1] == '<') return std::string(sequence);
  std::string_view inner = sequence.substr(1, sequence.size() - 2);
  unsigned mods = 0;
  bool lock = false;
  for (std::size_t dash; (dash = inner.find('-')) != std::string_view::npos;
       inner.remove_prefix(dash + 1)) {
    const std::string_view word = inner.substr(0, dash);
    if (word == "Lock") lock = true;
    const auto it = bits.find(word);
    if (it != bits.end()) mods |= it->second;
  }
  return chord_form(mods, std::string(inner), lock);
}

std::optional<KeyState> without_caps_lock(const KeyState& press) {
  constexpr long long shift_bit = 1LL << 0, lock_bit = 1LL << 1, control_bit = 1LL << 2;
  // Mod1, and the toolkit's own Meta and Alt bits of a generated event.
  constexpr long long alt_bits = (1LL << 3) | (1LL << 16) | (1LL << 17);
  if (!(press.state & lock_bit) || !(press.state & (control_bit | alt_bits))) return std::nullopt;
  if (!is_letter(press.keysym)) return std::nullopt;
  const unsigned char c = static_cast<unsigned char>(press.keysym[0]);
  const char letter = static_cast<char>((press.state & shift_bit) ? std::toupper(c) : std::tolower(c));
  return KeyState{std::string(1, letter), press.state & ~lock_bit};
}

}  // namespace keynames
