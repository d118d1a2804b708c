// Telling a key that typed a character from a cursor key, a modifier or a shortcut chord. A chord
// (Control, Alt or Command held) never types, on any platform: its release must not stamp the
// line, check the card or offer a completion. Otherwise the rule differs per platform: Windows
// and macOS report the produced text reliably, Linux is judged by the key symbol and the
// modifiers held.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "corvane/editpane/editpane.h"
#include "corvane/shell/shell.h"
#include "support/keynames/keynames.h"

namespace corvane {
namespace {

// Modifier names by bit number of the state mask.
constexpr const char* modifier_names[] = {"Shift",   "Lock",    "Control", "Mod1",    "Mod2",
                                          "Mod3",    "Mod4",    "Mod5",    "Button1", "Button2",
                                          "Button3", "Button4", "Button5"};
constexpr int named_bits = 13;

// The state bits of the chord modifiers as each platform's toolkit reports them: Control is bit
// 2 everywhere; Alt is Mod1 on X11 (the toolkit's own Meta and Alt bits, 16 and 17, mark them
// too) and bit 17 on Windows (where Mod1 is Num Lock); on macOS Command is Mod1 and Option Mod2.
struct ChordBits {
  const char* platform;
  long long bits;
};
constexpr long long control_bit = 1LL << 2;
constexpr ChordBits chord_bits[] = {
    {"linux", control_bit | (1LL << 3) | (1LL << 16) | (1LL << 17)},
    {"win32", control_bit | (1LL << 17)},
    {"darwin", control_bit | (1LL << 3) | (1LL << 4)},
};
// Windows reports AltGr, which types characters on many keyboards, as Control with Alt.
constexpr long long win32_altgr = control_bit | (1LL << 17);

bool chord_held(const KeyEvent& event) {
  long long state = 0;
  const char* first = event.state.data();
  const char* last = first + event.state.size();
  auto [end, ec] = std::from_chars(first, last, state);
  if (event.state.empty() || ec != std::errc() || end != last) return false;
  if (platform == "win32" && (state & win32_altgr) == win32_altgr && !event.chars.empty() &&
      static_cast<unsigned char>(event.chars[0]) >= 0x20)
    return false;
  for (const ChordBits& c : chord_bits)
    if (platform == c.platform) return (state & c.bits) != 0;
  return false;
}

std::string hex_text(long long value) {
  const bool negative = value < 0;
  // The magnitude of the smallest value does not fit a signed type.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s0x%llx", negative ? "-" : "", magnitude);
  return buf;
}

}  // namespace

std::vector<std::string> int2state(long long mods) {
  std::vector<std::string> names;
  for (int bit = 0; bit < named_bits; ++bit)
    if (mods & (1LL << bit)) names.push_back(modifier_names[bit]);
  const long long rest = mods & ~((1LL << named_bits) - 1);
  if (rest != 0 || names.empty()) names.push_back(hex_text(rest));
  return names;
}

std::optional<std::vector<std::string>> int2state(const std::string& mods) {
  long long value = 0;
  const char* first = mods.data();
  const char* last = mods.data() + mods.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (mods.empty() || ec != std::errc() || end != last) return std::nullopt;
  return int2state(value);
}

bool char_typed(const KeyEvent& event) {
  if (chord_held(event)) return false;
  const auto mods = int2state(event.state);
  if (platform == "win32" || platform == "darwin") return !event.chars.empty();
  if (platform != "linux" || event.keysym.empty()) return false;
  if (event.keysym.size() == 1 && mods && !mods->empty() && mods->front() != "Control")
    return true;
  return keynames::keynames.contains(event.keysym);
}

}  // namespace corvane
