/*
 * Looks up glyphs and single pixels in one table of 256 that merges the drawn boxes with the
 * font's glyphs; GlyphOf builds it on its first call, and CellPixel reads through it.
 */
#include "host/pixels/glyph_table.h"

#include "host/pixels/box_glyphs.h"

namespace gormelax::pixels {
namespace {

using Table = std::array<Glyph, 256>;

Table MakeTable() {
  Table table{};
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = table[static_cast<std::size_t>(code)];
    if (IsBoxGlyph(static_cast<std::uint8_t>(code))) {
      glyph = BoxGlyph(static_cast<std::uint8_t>(code));
    } else {
      for (int y = 0; y < kGlyphHeight; ++y) glyph[y] = kFontGlyphs[code][y];
    }
  }
  return table;
}

}  // namespace

const Glyph& GlyphOf(std::uint8_t code) {
  static const Table table = MakeTable();
  return table[code];
}

bool CellPixel(std::uint8_t code, int x, int y) {
  if (x == kGlyphWidth) {
    // A glyph row has no bit for column 8: 0xC4 reads column 7 again, 0xB2 stays unlit.
    if (!RepeatsEighthColumn(code)) return false;
    x = kGlyphWidth - 1;
  }
  return (GlyphOf(code)[y] & (0x80 >> x)) != 0;
}

}  // namespace gormelax::pixels
