// The drawn glyphs, checked against what their names promise: every line glyph's four arms,
// the bends of the corners, the lines that cross, and the shades' patterns.
#include "host/pixels/box_glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/cp437.h"

namespace gormelax::pixels {
namespace {

// The code page 437 code of a box-drawing character written in UTF-8 (three bytes).
std::uint8_t CodeOf(const char* utf8) {
  const auto* b = reinterpret_cast<const unsigned char*>(utf8);
  const char32_t code_point = (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
  return UnicodeToCp437(code_point).value_or(0);
}

// One column (x) or one row (y) of a cell, from its edge to the other, as '#' and '.'.
std::string Column(std::uint8_t code, int x) {
  std::string s;
  for (int y = 0; y < kCellHeight; ++y) s += CellPixel(code, x, y) ? '#' : '.';
  return s;
}
std::string Row(std::uint8_t code, int y) {
  std::string s;
  for (int x = 0; x < kCellWidth; ++x) s += CellPixel(code, x, y) ? '#' : '.';
  return s;
}

// An arm: 0 none, 1 single, 2 double. Where each line of an arm lies: single lines in
// columns 3-4 or rows 7-8, double ones in columns 1-2 and 5-6 or rows 5-6 and 9-10.
struct Arms {
  const char* name;
  int up, down, left, right;
};
constexpr Arms kLineGlyphs[] = {
    {"│", 1, 1, 0, 0}, {"┤", 1, 1, 1, 0}, {"╡", 1, 1, 2, 0}, {"╢", 2, 2, 1, 0}, {"╖", 0, 2, 1, 0},
    {"╕", 0, 1, 2, 0}, {"╣", 2, 2, 2, 0}, {"║", 2, 2, 0, 0}, {"╗", 0, 2, 2, 0}, {"╝", 2, 0, 2, 0},
    {"╜", 2, 0, 1, 0}, {"╛", 1, 0, 2, 0}, {"┐", 0, 1, 1, 0}, {"└", 1, 0, 0, 1}, {"┴", 1, 0, 1, 1},
    {"┬", 0, 1, 1, 1}, {"├", 1, 1, 0, 1}, {"─", 0, 0, 1, 1}, {"┼", 1, 1, 1, 1}, {"╞", 1, 1, 0, 2},
    {"╟", 2, 2, 0, 1}, {"╚", 2, 0, 0, 2}, {"╔", 0, 2, 0, 2}, {"╩", 2, 0, 2, 2}, {"╦", 0, 2, 2, 2},
    {"╠", 2, 2, 0, 2}, {"═", 0, 0, 2, 2}, {"╬", 2, 2, 2, 2}, {"╧", 1, 0, 2, 2}, {"╨", 2, 0, 1, 1},
    {"╤", 0, 1, 2, 2}, {"╥", 0, 2, 1, 1}, {"╙", 2, 0, 0, 1}, {"╘", 1, 0, 0, 2}, {"╒", 0, 1, 0, 2},
    {"╓", 0, 2, 0, 1}, {"╫", 2, 2, 1, 1}, {"╪", 1, 1, 2, 2}, {"┘", 1, 0, 1, 0}, {"┌", 0, 1, 0, 1},
};

// What an arm of the given style looks like across the cell, a short way in from its edge:
// across the columns for an arm up or down, across the rows for one left or right.
std::string Across(int style, bool vertical_arm) {
  if (vertical_arm) {
    return style == 0 ? "........." : style == 1 ? "...##...." : ".##..##..";
  }
  return style == 0 ? "................" : style == 1 ? ".......##......." : ".....##..##.....";
}

TEST(BoxGlyphs, EveryLineGlyphHasTheFourArmsItsNameGives) {
  std::set<int> codes;
  for (const Arms& g : kLineGlyphs) {
    const std::uint8_t code = CodeOf(g.name);
    ASSERT_TRUE(IsBoxGlyph(code)) << g.name;
    codes.insert(code);
    // Rows 0-4 and 11-15, columns 0 and 7-8 lie outside every line of the other direction:
    // only the arm itself is there.
    for (int y : {0, 4}) EXPECT_EQ(Row(code, y), Across(g.up, true)) << g.name << " up, row " << y;
    for (int y : {11, 15}) {
      EXPECT_EQ(Row(code, y), Across(g.down, true)) << g.name << " down, row " << y;
    }
    EXPECT_EQ(Column(code, 0), Across(g.left, false)) << g.name << " left";
    for (int x : {7, 8}) {
      EXPECT_EQ(Column(code, x), Across(g.right, false)) << g.name << " right, column " << x;
    }
  }
  // Every line glyph, 0xB3 to 0xDA, once.
  EXPECT_EQ(codes.size(), 0xDAu - 0xB3u + 1);
  EXPECT_EQ(*codes.begin(), 0xB3);
  EXPECT_EQ(*codes.rbegin(), 0xDA);
}

// The bend of a corner is solid: the pixel on the outside of the turn is lit, and nothing
// sticks out past it.
TEST(BoxGlyphs, CornersTurnWithTheirOuterCorner) {
  const struct {
    const char* name;
    int x, y;    // the outer corner of the bend (of the outer line, for a double one)
    int dx, dy;  // the way out of the bend, away from both arms
  } cases[] = {
      {"┌", 3, 7, -1, -1}, {"┐", 4, 7, 1, -1}, {"└", 3, 8, -1, 1},  {"┘", 4, 8, 1, 1},
      {"╔", 1, 5, -1, -1}, {"╗", 6, 5, 1, -1}, {"╚", 1, 10, -1, 1}, {"╝", 6, 10, 1, 1},
      {"╓", 1, 7, -1, -1}, {"╖", 6, 7, 1, -1}, {"╙", 1, 8, -1, 1},  {"╜", 6, 8, 1, 1},
      {"╒", 3, 5, -1, -1}, {"╕", 4, 5, 1, -1}, {"╘", 3, 10, -1, 1}, {"╛", 4, 10, 1, 1},
  };
  for (const auto& c : cases) {
    const std::uint8_t code = CodeOf(c.name);
    EXPECT_TRUE(CellPixel(code, c.x, c.y)) << c.name << ": the outer corner";
    EXPECT_FALSE(CellPixel(code, c.x + c.dx, c.y)) << c.name << ": nothing beside it";
    EXPECT_FALSE(CellPixel(code, c.x, c.y + c.dy)) << c.name << ": nothing past it";
  }
}

// A line with arms on both sides of a crossing runs straight through it, with no gap.
TEST(BoxGlyphs, LinesThatCrossRunThrough) {
  const struct {
    const char* name;
    bool vertical;  // which line runs through
    int at;         // its first column or row
  } cases[] = {
      {"┼ down", true, 3},    {"┼ across", false, 7}, {"╪ down", true, 3},
      {"╫ across", false, 7}, {"│ down", true, 3},    {"─ across", false, 7},
  };
  for (const auto& c : cases) {
    const std::uint8_t code = CodeOf(c.name);
    for (int k = c.at; k <= c.at + 1; ++k) {
      if (c.vertical) {
        EXPECT_EQ(Column(code, k), std::string(kCellHeight, '#')) << c.name << ", column " << k;
      } else {
        EXPECT_EQ(Row(code, k), std::string(kCellWidth, '#')) << c.name << ", row " << k;
      }
    }
  }
}

// The shades repeat every two rows; their ninth column is blank, as on the PC, so that a
// row of them keeps its pattern from cell to cell.
TEST(BoxGlyphs, ShadesHaveTheirPatterns) {
  const struct {
    const char* name;
    std::uint8_t code;
    std::string even_rows, odd_rows;
  } cases[] = {
      {"light ░", 0xB0, "#...#....", "..#...#.."},
      {"medium ▒", 0xB1, "#.#.#.#..", ".#.#.#.#."},
      {"dark ▓", 0xB2, ".###.###.", "##.###.#."},
  };
  for (const auto& c : cases) {
    for (int y = 0; y < kCellHeight; ++y) {
      EXPECT_EQ(Row(c.code, y), y % 2 == 0 ? c.even_rows : c.odd_rows) << c.name << ", row " << y;
    }
  }
}

}  // namespace
}  // namespace gormelax::pixels
