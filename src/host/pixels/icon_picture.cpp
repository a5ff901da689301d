#include "host/pixels/icon_picture.h"

#include <algorithm>

namespace gormelax::pixels {

std::vector<Pixel> IconPicture(const Cell* cells, int rows, int columns, PixelOrder order) {
  Grid grid{};
  rows = std::min(rows, kRows), columns = std::min(columns, kColumns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) grid[r][c] = cells[r * columns + c];
  }
  ScreenPicture picture(order);
  picture.Draw(grid, CursorState{}, BlinkPhase{});
  const int width = columns * kCellWidth, height = rows * kCellHeight;
  const int left = (kIconSize - width) / 2, top = (kIconSize - height) / 2;
  std::vector<Pixel> icon(kIconSize * kIconSize, 0);
  for (int y = std::max(0, -top); y < height && top + y < kIconSize; ++y) {
    for (int x = std::max(0, -left); x < width && left + x < kIconSize; ++x) {
      icon[static_cast<std::size_t>((top + y) * kIconSize + left + x)] = picture.At(x, y);
    }
  }
  return icon;
}

}  // namespace gormelax::pixels
