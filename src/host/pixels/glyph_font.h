// The glyphs taken from a bitmap font at build time by glyph_font_tool: 8 x 16, one byte per
// row, the leftmost pixel in the top bit. The shades, boxes and blocks are not among them.
#pragma once

#include <cstdint>

namespace gormelax::pixels {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

extern const std::uint8_t kFontGlyphs[256][kGlyphHeight];

}  // namespace gormelax::pixels
