// The game's icon: cells of the title screen drawn as the window draws them, at a PC
// monitor's 4:3 and averaged over each icon pixel's area, so that it fills its square at any
// size with no row or column of the glyphs lost or doubled. The package installs it as PNGs
// (icon_tool) and the window hands the same picture to the desktop.
#pragma once

#include <vector>

#include "console/screen.h"
#include "host/pixels/screen_picture.h"

namespace gormelax::pixels {

// The size the window hands to the desktop.
inline constexpr int kIconSize = 256;

// size x size pixels, clear (0) round the cells, given row after row.
std::vector<Pixel> IconPicture(const Cell* cells, int rows, int columns, int size,
                               PixelOrder order);

}  // namespace gormelax::pixels
