// The 256 glyphs of the PC's text screen in code page 437, 8 x 16 pixels each, as the window
// and the web page draw them. One byte per row, the leftmost pixel in the top bit.
#pragma once

#include <array>
#include <cstdint>

#include "host/pixels/glyph_font.h"

namespace gormelax::pixels {

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// A cell is one pixel wider than its glyph; the box-drawing and block glyphs fill that ninth
// column with their eighth, so that lines and blocks run on into the next cell.
inline constexpr int kCellWidth = kGlyphWidth + 1;
inline constexpr int kCellHeight = kGlyphHeight;
constexpr bool RepeatsEighthColumn(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// Letters and symbols from the font; shades, boxes and blocks (0xB0-0xDF) drawn by
// box_glyphs.cpp; 0x00, 0x20 and 0xFF blank.
const Glyph& GlyphOf(std::uint8_t code);

// Whether the pixel (x 0-8, y 0-15) of a cell showing the code is lit.
bool CellPixel(std::uint8_t code, int x, int y);

}  // namespace gormelax::pixels
