#include "support/keynames/keynames.h"

#include <X11/Xlib.h>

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

}  // namespace keynames
