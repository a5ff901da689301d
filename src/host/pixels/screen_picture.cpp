/*
 * Keeps a picture of the text screen up to date by redrawing only the cells whose look has
 * changed. Draw reduces each cell, with the cursor and blink phase, to a Look, compares it with
 * the one stored in looks_ and calls DrawCell where they differ. It also notes whether anything
 * blinks, which NextChangeUs uses to tell the host when to draw again.
 */
#include "host/pixels/screen_picture.h"

#include <algorithm>

#include "console/palette.h"

namespace gormelax::pixels {
namespace {

constexpr std::array<Pixel, 16> kPixels = [] {
  std::array<Pixel, 16> p{};
  for (int i = 0; i < 16; ++i) p[i] = PixelOfRgb(kPcRgb[i]);
  return p;
}();

// The result is later than now_us even when that is itself a multiple: with a period of 100, both
// 100 and 150 give 200.
std::int64_t NextMultiple(std::int64_t now_us, std::int64_t period_us) {
  return (now_us / period_us + 1) * period_us;
}

}  // namespace

BlinkPhase BlinkPhaseAt(std::int64_t now_us) {
  // Doubling now_us, rather than halving the period, keeps the cursor's steps exact when the half
  // period is odd.
  return {now_us / kBlinkHalfPeriodUs % 2 == 0, 2 * now_us / kBlinkHalfPeriodUs % 2 == 0};
}

ScreenPicture::ScreenPicture()
    : pixels_(static_cast<std::size_t>(kPictureWidth * kPictureHeight), kPixels[0]) {}

void ScreenPicture::Invalidate() {
  // Draw sets drawn in every Look it builds, so a stored one without it cannot match.
  for (Look& look : looks_) look.drawn = false;
}

Area ScreenPicture::Draw(const Grid& grid, const CursorState& cursor, BlinkPhase phase) {
  // Bounds start inside out, so the first changed cell sets all four, and bottom still at -1 means
  // that none changed.
  int top = kRows, bottom = -1, left = kColumns, right = -1;
  blinking_cells_ = false;
  cursor_shown_ = cursor.visible;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = grid[row][column];
      const bool blinks = Blinks(cell.attribute);
      // Noted before the unchanged cells are skipped, since a blinking cell needs its next change
      // timed even when this drawing leaves it alone.
      blinking_cells_ = blinking_cells_ || blinks;
      Look look;
      look.character = cell.character;
      look.background = static_cast<std::uint8_t>(Background(cell.attribute));
      // Hidden text is drawn in its own background colour.
      look.foreground = static_cast<std::uint8_t>(
          blinks && !phase.text_shown ? look.background : Foreground(cell.attribute));
      // The cursor's row and column count from 1, the grid's from 0.
      look.cursor = cursor.visible && phase.cursor_shown && cursor.row == row + 1 &&
                    cursor.column == column + 1;
      look.drawn = true;
      Look& shown = looks_[static_cast<std::size_t>(row * kColumns + column)];
      if (look == shown) continue;
      shown = look;
      DrawCell(row, column, look);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  if (bottom < 0) return {};
  // One rectangle round all the changes: cells (0, 0) and (2, 3) give 36 x 48 pixels, unchanged
  // cells between them included.
  return {left * kCellWidth, top * kCellHeight, (right - left + 1) * kCellWidth,
          (bottom - top + 1) * kCellHeight};
}

void ScreenPicture::DrawCell(int row, int column, const Look& look) {
  const Pixel ink = kPixels[look.foreground], paper = kPixels[look.background];
  const Glyph& glyph = GlyphOf(look.character);
  const bool ninth = RepeatsEighthColumn(look.character);
  Pixel* line = pixels_.data() +
                static_cast<std::size_t>(row * kCellHeight * kPictureWidth + column * kCellWidth);
  for (int y = 0; y < kCellHeight; ++y, line += kPictureWidth) {
    if (look.cursor && y >= kCursorFirstRow) {
      std::fill(line, line + kCellWidth, ink);
      continue;
    }
    const unsigned bits = glyph[y];
    // The glyph's highest bit is its leftmost pixel.
    for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits & (0x80u >> x)) ? ink : paper;
    // The ninth column is paper unless the character repeats its eighth, which lets line-drawing
    // characters join across cells.
    line[kGlyphWidth] = ninth && (bits & 1u) ? ink : paper;
  }
}

std::optional<std::int64_t> ScreenPicture::NextChangeUs(std::int64_t now_us) const {
  std::optional<std::int64_t> next;
  if (blinking_cells_) next = NextMultiple(now_us, kBlinkHalfPeriodUs);
  // The + 1 before halving rounds up: with a half period of 5 and now_us 0 it gives 3, as at 2 the
  // cursor's phase has not yet changed.
  if (cursor_shown_) {
    // The first moment at which 2 * t / kBlinkHalfPeriodUs steps on.
    const std::int64_t cursor =
        ((2 * now_us / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs + 1) / 2;
    next = next ? std::min(*next, cursor) : cursor;
  }
  return next;
}

}  // namespace gormelax::pixels
