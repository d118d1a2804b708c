// Byte-level UTF-8 helpers shared by the .cpp files of this folder only.
#pragma once
#include <string>
#include <string_view>

namespace text::detail {

struct Decoded {
    char32_t cp;      // U+FFFD when invalid
    std::size_t len;  // bytes used; for an invalid sequence, its maximal ill-formed subpart (>= 1)
    bool valid;
};

// Strict decoding of the sequence starting at s[i] (i < s.size()).
Decoded decode(std::string_view s, std::size_t i);
// Bytes to the next code point: an invalid byte is a code point of its own.
std::size_t step(std::string_view s, std::size_t i);

// Invalid bytes are carried through case mapping as kRawBase + byte, so they come back unchanged.
inline constexpr char32_t kRawBase = 0x110000;
std::u32string decode_raw(std::string_view s);
// Appends c as UTF-8 (surrogates and values above U+10FFFF become U+FFFD).
void append_cp(std::string& out, char32_t c);
// Like append_cp, but a kRawBase value gives back its original byte.
void append_raw(std::string& out, char32_t c);

}  // namespace text::detail
