/*
 * Renders a block of text cells as a square icon. The cells are copied into a blank grid, drawn
 * once by ScreenPicture at full size, then shrunk or enlarged to fit. Each icon pixel is the mean
 * of the screen pixels under it, weighted by the area covered, and the result is centred with
 * clear margins.
 */
#include "host/pixels/icon_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gormelax::pixels {
namespace {

// A pixel of 720 x 400 shown at 4:3 is this much higher than wide.
constexpr double kPixelHeight = (3.0 / kPictureHeight) / (4.0 / kPictureWidth);

// The part of a pixel's side [from, to) within [edge, edge + 1).
double Overlap(double from, double to, int edge) {
  // For the span [2.5, 3.75), edge 2 gives 0.5, edge 3 gives 0.75 and edge 4 gives 0, where the
  // outer max stops a negative length.
  return std::max(0.0, std::min(to, edge + 1.0) - std::max(from, static_cast<double>(edge)));
}

}  // namespace

std::vector<Pixel> IconPicture(const Cell* cells, int rows, int columns, int size,
                               PixelOrder order) {
  Grid grid{};
  rows = std::min(rows, kRows), columns = std::min(columns, kColumns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) grid[r][c] = cells[r * columns + c];
  }
  ScreenPicture picture(order);
  // A default BlinkPhase has the text shown, so blinking cells keep their ink.
  picture.Draw(grid, CursorState{}, BlinkPhase{});
  const int width = columns * kCellWidth, height = rows * kCellHeight;
  // The longer side as seen at 4:3 sets the scale. A full 80 x 25 screen at size 256 is 720 x 400
  // with kPixelHeight 1.35, so 720 against 540: the icon part is 256 x 192, top is 32, step_x
  // 2.8125 and step_y about 2.08.
  const double scale = size / std::max<double>(width, height * kPixelHeight);
  const int icon_width = std::min(size, static_cast<int>(std::lround(width * scale)));
  const int icon_height =
      std::min(size, static_cast<int>(std::lround(height * kPixelHeight * scale)));
  const int left = (size - icon_width) / 2, top = (size - icon_height) / 2;
  const double step_x = static_cast<double>(width) / icon_width;
  const double step_y = static_cast<double>(height) / icon_height;
  std::vector<Pixel> icon(static_cast<std::size_t>(size * size), 0);  // clear
  for (int y = 0; y < icon_height; ++y) {
    const double from_y = y * step_y, to_y = from_y + step_y;
    for (int x = 0; x < icon_width; ++x) {
      const double from_x = x * step_x, to_x = from_x + step_x;
      double sum[4] = {0, 0, 0, 0};
      // The second bound matters when rounding puts to_y just past the last row; At does no range
      // check.
      for (int sy = static_cast<int>(from_y); sy < to_y && sy < height; ++sy) {
        for (int sx = static_cast<int>(from_x); sx < to_x && sx < width; ++sx) {
          const double weight = Overlap(from_x, to_x, sx) * Overlap(from_y, to_y, sy);
          std::uint8_t bytes[4];
          const Pixel pixel = picture.At(sx, sy);
          // Averaging goes byte by byte in memory order, so it needs no knowledge of which byte is
          // which colour.
          std::memcpy(bytes, &pixel, sizeof bytes);
          for (int i = 0; i < 4; ++i) sum[i] += weight * bytes[i];
        }
      }
      std::uint8_t bytes[4];
      for (int i = 0; i < 4; ++i) {
        // The weights add up to step_x * step_y, so the division gives a mean that fits a byte.
        bytes[i] = static_cast<std::uint8_t>(std::lround(sum[i] / (step_x * step_y)));
      }
      std::memcpy(&icon[static_cast<std::size_t>((top + y) * size + left + x)], bytes,
                  sizeof bytes);
    }
  }
  return icon;
}

}  // namespace gormelax::pixels
