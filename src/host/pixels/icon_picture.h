// The game's icon: cells of the title screen drawn as the window draws them, one pixel a
// pixel, in the middle of a clear square. The package installs it as a PNG (icon_tool) and
// the window hands the same picture to the desktop.
#pragma once

#include <vector>

#include "console/screen.h"
#include "host/pixels/screen_picture.h"

namespace gormelax::pixels {

inline constexpr int kIconSize = 256;

// kIconSize x kIconSize pixels, clear (0) round the cells, given row after row.
std::vector<Pixel> IconPicture(const Cell* cells, int rows, int columns, PixelOrder order);

}  // namespace gormelax::pixels
