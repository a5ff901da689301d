/*
 * Draws small character grids into a ScreenPicture, reads pixels back and compares them with
 * CellPixel's glyph bits and the kPcRgb palette. Draw takes the grid, the cursor and the blink
 * phase and returns the area it repainted, which depends on what the previous Draw left, so the
 * order of the Draw calls within a test matters. Grid indices count from 0, while ExpectCell and
 * CursorState count rows and columns from 1.
 */
#include "host/pixels/screen_picture.h"

#include <gtest/gtest.h>

#include "console/palette.h"

namespace gormelax::pixels {
namespace {

// Every glyph once, in the first rows, in colours that vary from cell to cell.
Grid EveryGlyph() {
  Grid grid{};
  for (int code = 0; code < 256; ++code) {
    Cell& cell = grid[code / kColumns][code % kColumns];
    cell.character = static_cast<std::uint8_t>(code);
    // The foreground runs from 1 to 15 and the background from 0 to 7, so bit 7 stays clear and no
    // cell blinks. Code 65 gets 65 % 15 + 1 = 6 on 65 / 7 % 8 = 1, attribute 0x16.
    cell.attribute = static_cast<std::uint8_t>((code % 15 + 1) | ((code / 7) % 8) << 4);
  }
  return grid;
}

std::uint32_t RgbAt(const ScreenPicture& picture, int x, int y) {
  return RgbOfPixel(picture.At(x, y));
}

// Every pixel of the cell at (row, column), 1-based, is the glyph in the colours given.
void ExpectCell(const ScreenPicture& picture, int row, int column, std::uint8_t code,
                int foreground, int background, const char* name) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int colour = CellPixel(code, x, y) ? foreground : background;
      // A failed ASSERT leaves this function at the first wrong pixel, but the calling test goes
      // on.
      ASSERT_EQ(RgbAt(picture, (column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y),
                kPcRgb[colour])
          << name << " at pixel " << x << "," << y;
    }
  }
}

TEST(ScreenPicture, PixelsAreInMemoryRedGreenBlueAlpha) {
  const Pixel p = PixelOfRgb(0x123456);
  // Reading through a byte pointer checks the order in memory, which must hold whatever the
  // machine's byte order.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p);
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x56);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(RgbOfPixel(p), 0x123456u);
}

TEST(ScreenPicture, CellsShowTheirGlyphInTheirColours) {
  const Grid grid = EveryGlyph();
  ScreenPicture picture;
  const Area area = picture.Draw(grid, {}, {});
  // A new picture has drawn nothing yet, so its first Draw covers everything.
  EXPECT_EQ(area, (Area{0, 0, kPictureWidth, kPictureHeight}));
  for (int code : {0x41, 0x01, 0x7F, 0xB1, 0xC9, 0xDB, 0xE1, 0xFE}) {
    const Cell& cell = grid[code / kColumns][code % kColumns];
    ExpectCell(picture, code / kColumns + 1, code % kColumns + 1, static_cast<std::uint8_t>(code),
               Foreground(cell.attribute), Background(cell.attribute), "code");
  }
  // A blank has no foreground pixels, so background 0 is what shows here.
  ExpectCell(picture, 25, 80, ' ', 7, 0, "an untouched cell");
}

TEST(ScreenPicture, LinesAndBlocksRunOnIntoTheNextCell) {
  Grid grid{};
  grid[4][4] = {0xC9, 0x1F};  // ╔ with ═ to its right and ║ below
  grid[4][5] = {0xCD, 0x1F};
  grid[5][4] = {0xBA, 0x1F};
  grid[9][9] = {0xDB, 0x0E};  // █ then a blank
  ScreenPicture picture;
  picture.Draw(grid, {}, {});
  const int corner_x = 4 * kCellWidth, corner_y = 4 * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    // The corner's ninth column carries its two lines on into the next cell.
    EXPECT_EQ(RgbAt(picture, corner_x + 8, corner_y + y),
              RgbAt(picture, corner_x + 9, corner_y + y))
        << "row " << y;
  }
  // The corner's last pixel row, 15, must equal the first row of the cell below, 16, or the
  // vertical line would show a gap.
  for (int x = 0; x < kCellWidth; ++x) {
    EXPECT_EQ(RgbAt(picture, corner_x + x, corner_y + 15),
              RgbAt(picture, corner_x + x, corner_y + 16))
        << "column " << x;
  }
  for (int y = 0; y < kCellHeight; ++y) {
    EXPECT_EQ(RgbAt(picture, 9 * kCellWidth + 8, 9 * kCellHeight + y), kPcRgb[14]) << y;
  }
}

TEST(ScreenPicture, BlinkingCellsShowOnlyTheirBackgroundInTheHiddenHalf) {
  Grid grid{};
  grid[0][0] = {'X', 0x80 | 0x20 | 0x0C};  // blinking light red on green
  ScreenPicture picture;
  // The first flag of the phase shows blinking text, the second shows the cursor.
  picture.Draw(grid, {}, {true, true});
  ExpectCell(picture, 1, 1, 'X', 12, 2, "shown");
  const Area hidden = picture.Draw(grid, {}, {false, true});
  EXPECT_EQ(hidden, (Area{0, 0, kCellWidth, kCellHeight}));
  // Background 2 passed as both colours makes the glyph's shape irrelevant.
  ExpectCell(picture, 1, 1, 'X', 2, 2, "hidden");
  // Only the cursor's flag differs from the previous Draw, and no cursor is visible, so nothing is
  // repainted.
  EXPECT_TRUE(picture.Draw(grid, {}, {false, false}).empty());
}

TEST(ScreenPicture, TheCursorIsTheCellsBottomTwoRowsAndBlinks) {
  Grid grid{};
  grid[11][39] = {'g', 0x1E};  // yellow on blue
  const CursorState cursor{12, 40, true};
  ScreenPicture picture;
  picture.Draw(grid, cursor, {true, true});
  const int x0 = 39 * kCellWidth, y0 = 11 * kCellHeight;
  for (int x = 0; x < kCellWidth; ++x) {
    // The cursor takes the foreground of the cell it stands on, here 14.
    EXPECT_EQ(RgbAt(picture, x0 + x, y0 + 14), kPcRgb[14]);
    EXPECT_EQ(RgbAt(picture, x0 + x, y0 + 15), kPcRgb[14]);
  }
  // Switching the cursor off reports its whole cell, not just the two rows.
  EXPECT_EQ(picture.Draw(grid, cursor, {true, false}), (Area{x0, y0, kCellWidth, kCellHeight}));
  ExpectCell(picture, 12, 40, 'g', 14, 1, "cursor off");
  picture.Draw(grid, {12, 40, false}, {true, true});
  ExpectCell(picture, 12, 40, 'g', 14, 1, "cursor hidden");
}

TEST(ScreenPicture, OnlyWhatChangedIsRedrawn) {
  Grid grid{};
  ScreenPicture picture;
  picture.Draw(grid, {}, {});
  EXPECT_TRUE(picture.Draw(grid, {}, {}).empty());
  grid[2][3] = {'a', 7};
  grid[6][1] = {'b', 7};
  // The two cells are joined in one bounding rectangle: columns 1 to 3 and rows 2 to 6, hence 3
  // cells wide and 5 high from (1, 2).
  EXPECT_EQ(picture.Draw(grid, {}, {}),
            (Area{1 * kCellWidth, 2 * kCellHeight, 3 * kCellWidth, 5 * kCellHeight}));
  picture.Invalidate();
  EXPECT_EQ(picture.Draw(grid, {}, {}), (Area{0, 0, kPictureWidth, kPictureHeight}));
}

TEST(ScreenPicture, ItChangesByItselfOnlyWhileSomethingBlinks) {
  Grid grid{};
  ScreenPicture picture;
  picture.Draw(grid, {}, BlinkPhaseAt(0));
  EXPECT_EQ(picture.NextChangeUs(1000), std::nullopt);
  picture.Draw(grid, {1, 1, true}, BlinkPhaseAt(0));
  // The cursor changes twice as often as text, and its half is rounded up to a whole microsecond.
  EXPECT_EQ(picture.NextChangeUs(1000), (kBlinkHalfPeriodUs + 1) / 2);
  grid[0][0].attribute = 0x87;
  picture.Draw(grid, {}, BlinkPhaseAt(0));
  // The answer is a point in time, not a delay: the next multiple of the text's half period.
  EXPECT_EQ(picture.NextChangeUs(kBlinkHalfPeriodUs + 5), 2 * kBlinkHalfPeriodUs);
  EXPECT_EQ(BlinkPhaseAt(kBlinkHalfPeriodUs - 1), (BlinkPhase{true, false}));
  EXPECT_EQ(BlinkPhaseAt(kBlinkHalfPeriodUs), (BlinkPhase{false, true}));
  EXPECT_EQ(BlinkPhaseAt(kBlinkHalfPeriodUs * 3 / 2 + 1), (BlinkPhase{false, false}));
}

}  // namespace
}  // namespace gormelax::pixels
