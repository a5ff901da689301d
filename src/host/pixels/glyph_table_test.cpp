/*
 * Checks the finished table as a screen would show it, reading cells pixel by pixel through
 * CellPixel. Small helpers reduce a cell to something easy to compare: the string of one edge, a
 * count of lit pixels, the bounds of the ink, or a whole picture. The GlyphTable tests cover the
 * font's letters and the ninth column; the BoxGlyphs tests cover the drawn lines, shades and
 * blocks. The tests share only constant strings and the table itself, so they can run in any
 * order.
 */
#include "host/pixels/glyph_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "host/pixels/box_glyphs.h"

namespace gormelax::pixels {
namespace {

// The lit pixels along one edge of a cell, as a string of '#' and '.'.
std::string Edge(std::uint8_t code, char side) {
  std::string s;
  if (side == 'L' || side == 'R') {
    // The right edge is column 8, the one that touches the next cell, so a right arm shows here
    // only if the ninth column repeats the eighth.
    const int x = side == 'L' ? 0 : kCellWidth - 1;
    for (int y = 0; y < kCellHeight; ++y) s += CellPixel(code, x, y) ? '#' : '.';
  } else {
    const int y = side == 'T' ? 0 : kCellHeight - 1;
    // Top and bottom stop at the glyph's 8 columns, which makes these strings 8 long where the
    // side edges give 16. The expected constants have the same two lengths.
    for (int x = 0; x < kGlyphWidth; ++x) s += CellPixel(code, x, y) ? '#' : '.';
  }
  return s;
}

const std::string kNoLine(16, '.');
const std::string kSingleRows = ".......##.......", kDoubleRows = ".....##..##.....";
const std::string kNoColumn(8, '.'), kSingleColumns = "...##...", kDoubleColumns = ".##..##.";

// Counts over all 9 columns, so a lit eighth column counts twice for codes 0xC0-0xDF.
int InkOf(std::uint8_t code) {
  int ink = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) ink += CellPixel(code, x, y);
  }
  return ink;
}

TEST(GlyphTable, EveryCodeButTheBlanksHasInkAndItsOwnGlyph) {
  std::set<Glyph> distinct;
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(InkOf(static_cast<std::uint8_t>(code)) == 0, blank) << "code " << code;
    distinct.insert(GlyphOf(static_cast<std::uint8_t>(code)));
  }
  // The blanks share one glyph; so may a few look-alikes of the font (the middle dots).
  EXPECT_GE(distinct.size(), 250u);
}

// The cases take both sides of the rule. The left half block is in the repeating range, but its
// eighth column is empty, so the ninth is too; the dark shade has a lit eighth column but lies
// outside the range, so its ninth stays dark.
TEST(GlyphTable, TheNinthColumnRepeatsTheEighthOnlyForLinesAndBlocks) {
  const struct {
    const char* name;
    std::uint8_t code;
    bool ninth_lit;
  } cases[] = {
      {"full block", 0xDB, true},        {"right half block", 0xDE, true},
      {"left half block", 0xDD, false},  {"horizontal line", 0xC4, true},
      {"double horizontal", 0xCD, true}, {"down and left corner", 0xBF, false},
      {"dark shade", 0xB2, false},       {"letter M", 'M', false},
  };
  for (const auto& c : cases) {
    bool lit = false;
    for (int y = 0; y < kCellHeight; ++y) {
      if (RepeatsEighthColumn(c.code)) {
        EXPECT_EQ(CellPixel(c.code, 8, y), CellPixel(c.code, 7, y)) << c.name;
      }
      lit = lit || CellPixel(c.code, 8, y);
    }
    EXPECT_EQ(lit, c.ninth_lit) << c.name;
  }
}

// The font's glyphs the right way round and up: a bit order or a row order read wrongly
// from the font would mirror or upend every letter.
struct Ink {
  // The starting bounds are inside out, so the first lit pixel sets all four. A glyph without ink
  // keeps bottom -1 below top 16.
  int top = kCellHeight, bottom = -1, left = kGlyphWidth, right = -1;
};
Ink InkBounds(std::uint8_t code) {
  Ink ink;
  for (int y = 0; y < kCellHeight; ++y) {
    // Only the glyph's own 8 columns count; a repeated ninth would push the right bound out by
    // one.
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (!CellPixel(code, x, y)) continue;
      ink = {std::min(ink.top, y), std::max(ink.bottom, y), std::min(ink.left, x),
             std::max(ink.right, x)};
    }
  }
  return ink;
}
// Both ends are included.
bool RowLit(std::uint8_t code, int y, int from_x, int to_x) {
  for (int x = from_x; x <= to_x; ++x) {
    if (!CellPixel(code, x, y)) return false;
  }
  return true;
}

TEST(GlyphTable, TheLettersStandTheRightWayRound) {
  const Ink l = InkBounds('L');
  // An assertion rather than an expectation: a blank L would give -1 - 16 = -17 and end the test
  // here, before its bounds are used as coordinates.
  ASSERT_GE(l.bottom - l.top, 6) << "L is tall";
  for (int y = l.top; y <= l.bottom; ++y) {
    EXPECT_TRUE(CellPixel('L', l.left, y)) << "L's stem at the left, row " << y;
  }
  EXPECT_TRUE(RowLit('L', l.bottom, l.left, l.right)) << "L's foot along the bottom";
  EXPECT_GE(l.right - l.left, 4) << "L's foot reaches right";
  // Stops two rows above the bottom one, so a foot two pixels thick, or one with a raised tip,
  // still passes.
  for (int y = l.top; y < l.bottom - 1; ++y) {
    EXPECT_FALSE(CellPixel('L', l.right, y)) << "nothing at L's right above its foot, row " << y;
  }

  const Ink seven = InkBounds('7');
  EXPECT_TRUE(RowLit('7', seven.top, seven.left, seven.right)) << "7's bar on top";
  EXPECT_GE(seven.right - seven.left, 4) << "7's bar is wide";
  // In the row under the bar, ink at the right and none in the two leftmost columns tells a 7 from
  // its mirror image.
  EXPECT_TRUE(CellPixel('7', seven.right, seven.top + 1)) << "7's stroke leaves the bar's right";
  for (int x = seven.left; x < seven.left + 2; ++x) {
    EXPECT_FALSE(CellPixel('7', x, seven.top + 1)) << "7 is open at the left, column " << x;
  }
  for (int x = seven.right - 1; x <= seven.right; ++x) {
    EXPECT_FALSE(CellPixel('7', x, seven.bottom)) << "7's foot is not at the right, column " << x;
  }
}

// Glyphs that fill their cell to its last row, where the one under them starts: the inverse
// bullet and circle, and the upper half of the integral, which the lower half continues.
TEST(GlyphTable, CellFillingGlyphsKeepTheirBottomRow) {
  const struct {
    const char* name;
    std::uint8_t code;
    bool whole_row;  // the whole row lit, else some of it
  } cases[] = {{"inverse bullet", 0x08, true},
               {"inverse circle", 0x0A, true},
               {"upper integral", 0xF4, false},
               {"lower integral's top", 0xF5, false}};
  for (const auto& c : cases) {
    // The lower integral is checked at its top row, 0, where it takes over from the upper one; the
    // others are checked at row 15.
    const int y = c.code == 0xF5 ? 0 : kCellHeight - 1;
    const Ink ink = InkBounds(c.code);
    EXPECT_EQ(c.code == 0xF5 ? ink.top : ink.bottom, y) << c.name;
    if (c.whole_row) {
      EXPECT_TRUE(RowLit(c.code, y, 0, kGlyphWidth - 1)) << c.name;
    }
  }
  // The integral's halves meet in the same columns.
  for (int x = 0; x < kGlyphWidth; ++x) {
    // Two empty rows would also agree, but the bounds checked above already require ink in both.
    EXPECT_EQ(CellPixel(0xF4, x, kCellHeight - 1), CellPixel(0xF5, x, 0)) << "column " << x;
  }
}

// Every line glyph ends at each edge in no line, a single or a double one, always in the same
// pixels: so any two that meet join exactly.
TEST(BoxGlyphs, EveryEdgeIsNoLineOrASingleOrADoubleOne) {
  // The shades before this range and the blocks after it are left out, since their edges follow
  // other patterns. The counter is an int and is narrowed for each call.
  for (int code = 0xB3; code <= 0xDA; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    for (char side : {'T', 'B'}) {
      const std::string e = Edge(c, side);
      EXPECT_TRUE(e == kNoColumn || e == kSingleColumns || e == kDoubleColumns)
          << "code " << code << " side " << side << ": " << e;
    }
    for (char side : {'L', 'R'}) {
      const std::string e = Edge(c, side);
      EXPECT_TRUE(e == kNoLine || e == kSingleRows || e == kDoubleRows)
          << "code " << code << " side " << side << ": " << e;
    }
  }
}

// The test before this one accepts any of the three edge patterns; this one pins down which
// belongs on which side. For 0xB5 that is single at top and bottom, double at the left and nothing
// at the right.
TEST(BoxGlyphs, ArmsAreTheOnesTheGlyphNames) {
  const struct {
    const char* name;
    std::uint8_t code;
    std::string top, bottom, left, right;
  } cases[] = {
      {"│", 0xB3, kSingleColumns, kSingleColumns, kNoLine, kNoLine},
      {"╡", 0xB5, kSingleColumns, kSingleColumns, kDoubleRows, kNoLine},
      {"╖", 0xB7, kNoColumn, kDoubleColumns, kSingleRows, kNoLine},
      {"╔", 0xC9, kNoColumn, kDoubleColumns, kNoLine, kDoubleRows},
      {"╬", 0xCE, kDoubleColumns, kDoubleColumns, kDoubleRows, kDoubleRows},
      {"╧", 0xCF, kSingleColumns, kNoColumn, kDoubleRows, kDoubleRows},
      {"╥", 0xD2, kNoColumn, kDoubleColumns, kSingleRows, kSingleRows},
      {"╪", 0xD8, kSingleColumns, kSingleColumns, kDoubleRows, kDoubleRows},
      {"┘", 0xD9, kSingleColumns, kNoColumn, kSingleRows, kNoLine},
      {"┌", 0xDA, kNoColumn, kSingleColumns, kNoLine, kSingleRows},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Edge(c.code, 'T'), c.top) << c.name;
    EXPECT_EQ(Edge(c.code, 'B'), c.bottom) << c.name;
    EXPECT_EQ(Edge(c.code, 'L'), c.left) << c.name;
    EXPECT_EQ(Edge(c.code, 'R'), c.right) << c.name;
  }
}

// Each row ends in a line feed, so a failed comparison prints the two cells as drawings.
std::string Picture(std::uint8_t code) {
  std::string s;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) s += CellPixel(code, x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(BoxGlyphs, DoubleLinesTurnCornersAsPairs) {
  // The outer lines start at column 1 and row 5, the inner ones at column 5 and row 9. The outer
  // vertical line has no arm on its left, so it runs on to the far horizontal line at row 5; the
  // inner one has the right arm beside it and stops at row 9.
  EXPECT_EQ(Picture(0xC9),  // ╔
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".########\n"
            ".########\n"
            ".##......\n"
            ".##......\n"
            ".##..####\n"
            ".##..####\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n");
  // With arms on every side each line stops at the nearer one it meets, which leaves four separate
  // corners and an empty cross through rows 7-8 and columns 3-4.
  EXPECT_EQ(Picture(0xCE),  // ╬
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            "###..####\n"
            "###..####\n"
            ".........\n"
            ".........\n"
            "###..####\n"
            "###..####\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n"
            ".##..##..\n");
  // The double lines run on both sides, so the single line coming up from row 15 ends at row 9 and
  // leaves the gap at rows 7-8 open.
  EXPECT_EQ(Picture(0xD1),  // ╤: the single line meets the lower line only
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            "#########\n"
            "#########\n"
            ".........\n"
            ".........\n"
            "#########\n"
            "#########\n"
            "...##....\n"
            "...##....\n"
            "...##....\n"
            "...##....\n"
            "...##....\n");
}

TEST(BoxGlyphs, ShadesTileAndDarken) {
  const struct {
    const char* name;
    std::uint8_t code;
    int lit_of_128;
  } cases[] = {{"light", 0xB0, 32}, {"medium", 0xB1, 64}, {"dark", 0xB2, 96}};
  for (const auto& c : cases) {
    // The ninth column adds nothing for shades, so the count is a quarter, a half or three
    // quarters of 8 x 16 = 128.
    EXPECT_EQ(InkOf(c.code), c.lit_of_128) << c.name;
    // Rows repeat every 2 and columns every 4, so cells above, below and beside continue the
    // pattern (beside: across the ninth column, which is blank as on the PC).
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The remainder wraps the last rows to the first: row 14 is compared with row 0, which is
        // the step into the cell below. Columns wrap the same way at 8.
        EXPECT_EQ(CellPixel(c.code, x, y), CellPixel(c.code, x, (y + 2) % 16)) << c.name;
        EXPECT_EQ(CellPixel(c.code, x, y), CellPixel(c.code, (x + 4) % 8, y)) << c.name;
      }
    }
  }
}

TEST(BoxGlyphs, BlocksFillTheirPart) {
  // Nine columns, not eight: the repeated column counts as ink, so full-width blocks leave no gap
  // beside the next cell.
  EXPECT_EQ(InkOf(0xDB), 9 * 16);
  EXPECT_EQ(InkOf(0xDC), 9 * 8);
  EXPECT_EQ(InkOf(0xDF), 9 * 8);
  // Each pair takes the last pixel inside a half block and the first one outside it, so a boundary
  // off by one fails.
  EXPECT_TRUE(CellPixel(0xDC, 0, 8) && !CellPixel(0xDC, 0, 7));
  EXPECT_TRUE(CellPixel(0xDD, 3, 0) && !CellPixel(0xDD, 4, 0));
  EXPECT_TRUE(CellPixel(0xDE, 4, 15) && !CellPixel(0xDE, 3, 15));
}

}  // namespace
}  // namespace gormelax::pixels
