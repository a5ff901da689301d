#include "host/window/picture_placement.h"

#include <algorithm>
#include <cmath>

#include "host/pixels/screen_picture.h"

namespace gormelax {
namespace {
// What a window manager's title bar and frame take, about.
constexpr int kWindowFrame = 64;
}  // namespace

int PictureShapeHeight(bool square_pixels) {
  return square_pixels ? pixels::kPictureHeight : pixels::kPictureWidth * 3 / 4;
}

Placement PlacePicture(int area_width, int area_height, bool square_pixels) {
  const int shape_width = pixels::kPictureWidth, shape_height = PictureShapeHeight(square_pixels);
  const int scale = std::min(area_width / shape_width, area_height / shape_height);
  int width = shape_width * scale, height = shape_height * scale;
  if (scale < 1) {
    const double fit = std::min(static_cast<double>(area_width) / shape_width,
                                static_cast<double>(area_height) / shape_height);
    width = std::max(1, static_cast<int>(std::lround(shape_width * fit)));
    height = std::max(1, static_cast<int>(std::lround(shape_height * fit)));
  }
  return {(area_width - width) / 2, (area_height - height) / 2, width, height};
}

int WindowScale(int desktop_width, int desktop_height, bool square_pixels) {
  const int scale = std::min(desktop_width / pixels::kPictureWidth,
                             (desktop_height - kWindowFrame) / PictureShapeHeight(square_pixels));
  return std::max(1, scale);
}

}  // namespace gormelax
