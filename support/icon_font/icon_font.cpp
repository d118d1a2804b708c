#include "support/icon_font/icon_font.h"

namespace icon_font {
namespace {

struct StandIn {
  char32_t icon;
  char32_t symbol;
};

// Icon code points of the toolbar, each with a symbol that reads like it.
constexpr StandIn stand_ins[] = {
    {0xEA40, 0x271A},  // new index: heavy cross
    {0xE8E5, 0x21A5},  // open: arrow up from a bar
    {0xE74E, 0x21E9},  // save: white arrow down
    {0xE792, 0x2B07},  // save as: black arrow down
    {0xE8B5, 0x2190},  // import: arrow left
    {0xEDE1, 0x2192},  // export: arrow right
    {0xE721, 0x25CE},  // find: bullseye
    {0xE8C6, 0x2702},  // cut: scissors
    {0xE8C8, 0x2750},  // copy: shadowed square
    {0xE77F, 0x25A3},  // paste: square in a square
    {0xE7A7, 0x21B6},  // undo: anticlockwise arc
    {0xE7A6, 0x21B7},  // redo: clockwise arc
    {0xE8DD, 0x0042},  // bold: B
    {0xE8DB, 0x0049},  // italic: I
    {0xE700, 0x271B},  // new item: open-centre cross
    {0xE70F, 0x270E},  // edit item: pencil
    {0xED0C, 0x25B6},  // preview: play triangle
    {0xF19D, 0x25B6},  // preview (Windows 11 glyph)
    {0xE73A, 0x2713},  // check spelling: check mark
    {0xF87B, 0x2713},  // check spelling (Windows 11 glyph)
    {0xE893, 0x2193},  // next mark: arrow down
    {0xE892, 0x2191},  // previous mark: arrow up
    {0xE7E6, 0x2710},  // add highlight: upper right pencil
    {0xEA99, 0x2715},  // remove marks: multiplication x
    {0xE713, 0x2699},  // settings: gear
    {0xE8D2, 0x2756},  // styles: diamond of diamonds
    {0xE897, 0x003F},  // help: question mark
    {0xE8BB, 0x2716},  // exit: heavy x
    {0xE72B, 0x21E6},  // back (help): white arrow left
    {0xE72A, 0x21E8},  // forward (help): white arrow right
    {0xE80F, 0x2302},  // go to top (help): house
    {0xE72D, 0x2197},  // open in browser (help): north east arrow
};

}  // namespace

char32_t stand_in(char32_t glyph) {
  for (const StandIn& s : stand_ins)
    if (s.icon == glyph) return s.symbol;
  return glyph;
}

}  // namespace icon_font
