// The toolbar's icon font and what stands in for it on a machine that lacks it: each icon code
// point of the font's private-use area maps to a symbol of a common Unicode font, so that a tool
// shows a recognisable glyph instead of an empty box.
#pragma once

namespace icon_font {

// The font whose private-use code points the toolbar's glyphs are.
inline constexpr const char* family = "Segoe MDL2 Assets";
// A font on every Debian desktop that holds all the stand-in symbols.
inline constexpr const char* stand_in_family = "DejaVu Sans";

// The stand-in symbol of an icon code point; a code point without one is given back unchanged.
char32_t stand_in(char32_t glyph);

}  // namespace icon_font
