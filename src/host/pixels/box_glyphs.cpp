#include "host/pixels/box_glyphs.h"

#include <algorithm>

namespace gormelax::pixels {
namespace {

// The plan every line keeps to. Columns of the vertical lines: single 3-4, double 1-2 and
// 5-6; rows of the horizontal ones: single 7-8, double 5-6 and 9-10. Lines are two pixels
// thick both ways, and every arm reaches the cell's edge, where its neighbour's starts.
struct Band {
  int from, to;
};
constexpr Band kSingleColumns{3, 4}, kDoubleColumns[2] = {{1, 2}, {5, 6}};
constexpr Band kSingleRows{7, 8}, kDoubleRows[2] = {{5, 6}, {9, 10}};

// The line styles of a glyph's four arms: 0 none, 1 single, 2 double.
struct Arms {
  int up, down, left, right;
};

// 0xB3-0xDA in order.
constexpr Arms kArms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0},  // │ ┤ ╡ ╢ ╖
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0},  // ╕ ╣ ║ ╗ ╝
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1},  // ╜ ╛ ┐ └ ┴
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // ┬ ├ ─ ┼ ╞
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2},  // ╟ ╚ ╔ ╩ ╦
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // ╠ ═ ╬ ╧ ╨
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},  // ╤ ╥ ╙ ╘ ╒
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // ╓ ╫ ╪ ┘ ┌
};

void Fill(Glyph& glyph, Band columns, Band rows) {
  for (int y = rows.from; y <= rows.to; ++y) {
    for (int x = columns.from; x <= columns.to; ++x)
      glyph[y] |= static_cast<std::uint8_t>(0x80 >> x);
  }
}

// The other direction's lines where an arm meets them: their style, and whether they have an
// arm on the first side (up, or left) and on the second.
struct Crossing {
  int style;
  bool first, second;
};

// One line of an arm, from its edge of the cell (the first edge: top or left) into the
// middle. It runs into single lines of the other direction. Of double ones it stops at the
// near one where that side has an arm, so that the two lines turn a corner together, and runs
// on to the far one where it has none. A single line meeting double lines that run on both
// sides stops at the near one; a single line with arms on both sides runs straight through.
//   side: -1 for the first line of a double arm, +1 for the second, 0 for a single line
Band Span(bool from_first_edge, int last, int side, bool straight, Crossing cross, Band single,
          const Band (&doubles)[2]) {
  int end;
  if (cross.style == 0 || straight) {
    end = from_first_edge ? last : 0;
  } else if (cross.style == 1) {
    end = from_first_edge ? single.to : single.from;
  } else {
    const bool near = side == 0  ? cross.first && cross.second
                      : side < 0 ? cross.first
                                 : cross.second;
    const Band& stop = doubles[near == from_first_edge ? 0 : 1];
    end = from_first_edge ? stop.to : stop.from;
  }
  return from_first_edge ? Band{0, end} : Band{end, last};
}

int SideOf(int style, int line) {
  return style == 1 ? 0 : line == 0 ? -1 : 1;
}

Glyph Lines(const Arms& a) {
  Glyph glyph{};
  const Crossing horizontal{std::max(a.left, a.right), a.left != 0, a.right != 0};
  const Crossing vertical{std::max(a.up, a.down), a.up != 0, a.down != 0};
  for (const auto& [style, from_top] : {std::pair{a.up, true}, std::pair{a.down, false}}) {
    for (int line = 0; line < style; ++line) {
      const Band columns = style == 1 ? kSingleColumns : kDoubleColumns[line];
      Fill(glyph, columns,
           Span(from_top, kGlyphHeight - 1, SideOf(style, line), style == 1 && a.up == a.down,
                horizontal, kSingleRows, kDoubleRows));
    }
  }
  for (const auto& [style, from_left] : {std::pair{a.left, true}, std::pair{a.right, false}}) {
    for (int line = 0; line < style; ++line) {
      const Band rows = style == 1 ? kSingleRows : kDoubleRows[line];
      Fill(glyph,
           Span(from_left, kGlyphWidth - 1, SideOf(style, line), style == 1 && a.left == a.right,
                vertical, kSingleColumns, kDoubleColumns),
           rows);
    }
  }
  return glyph;
}

// Shades: a quarter, a half and three quarters of the pixels, in patterns that tile.
Glyph Shade(int level) {
  Glyph glyph{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool quarter = x % 4 == (y % 2) * 2;
      const bool lit = level == 1 ? quarter : level == 2 ? (x + y) % 2 == 0 : !quarter;
      if (lit) glyph[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return glyph;
}

Glyph Block(Band columns, Band rows) {
  Glyph glyph{};
  Fill(glyph, columns, rows);
  return glyph;
}

}  // namespace

Glyph BoxGlyph(std::uint8_t code) {
  if (code >= 0xB0 && code <= 0xB2) return Shade(code - 0xB0 + 1);
  if (code >= 0xB3 && code <= 0xDA) return Lines(kArms[code - 0xB3]);
  switch (code) {
    case 0xDB:
      return Block({0, 7}, {0, 15});
    case 0xDC:
      return Block({0, 7}, {8, 15});
    case 0xDD:
      return Block({0, 3}, {0, 15});
    case 0xDE:
      return Block({4, 7}, {0, 15});
    case 0xDF:
      return Block({0, 7}, {0, 7});
    default:
      return Glyph{};
  }
}

}  // namespace gormelax::pixels
