// The shades, box-drawing lines and blocks of code page 437 (0xB0-0xDF), drawn to one plan so
// that every line meets the line of its neighbour cell pixel for pixel.
#pragma once

#include <cstdint>

#include "host/pixels/glyph_table.h"

namespace gormelax::pixels {

constexpr bool IsBoxGlyph(std::uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
}

// The glyph of one of those codes; blank for any other.
Glyph BoxGlyph(std::uint8_t code);

}  // namespace gormelax::pixels
