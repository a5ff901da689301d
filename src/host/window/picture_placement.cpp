/*
 * Works out where the picture goes in an area, the scale a desktop has room for and the smallest
 * window size, all in integer arithmetic. Each of these starts from PictureShapeHeight, so the 4:3
 * and the square shape go through the same steps.
 */
#include "host/window/picture_placement.h"

#include <algorithm>
#include <cstdint>

#include "host/pixels/screen_picture.h"

namespace gormelax {
namespace {
// What a window manager's title bar and frame take, about.
constexpr int kWindowFrame = 64;

// Rounds to the nearest whole number, halves upwards, given a numerator of 0 or more and a
// positive denominator: 640 x 400 / 720 is 355.6 and gives 356.
int RoundedRatio(std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}
}  // namespace

int PictureShapeHeight(bool square_pixels) {
  return square_pixels ? pixels::kPictureHeight : pixels::kPictureWidth * 3 / 4;
}

Placement PlacePicture(int area_width, int area_height, bool square_pixels, bool whole_factors) {
  const int shape_width = pixels::kPictureWidth, shape_height = PictureShapeHeight(square_pixels);
  int width = 0, height = 0;
  const int scale = std::min(area_width / shape_width, area_height / shape_height);
  if (whole_factors && scale >= 1) {
    width = shape_width * scale, height = shape_height * scale;
  } else if (std::int64_t{area_width} * shape_height <= std::int64_t{area_height} * shape_width) {
    width = area_width;  // as wide as the area
    height = std::max(1, RoundedRatio(std::int64_t{area_width} * shape_height, shape_width));
  } else {
    // The area is wider than the shape, so its height decides: 800 x 500 at 4:3 gives 667 x 500,
    // with x = 133 / 2 = 66.
    height = area_height;
    width = std::max(1, RoundedRatio(std::int64_t{area_height} * shape_width, shape_height));
  }
  return {(area_width - width) / 2, (area_height - height) / 2, width, height};
}

int WindowScale(int desktop_width, int desktop_height, bool square_pixels) {
  const int scale = std::min(desktop_width / pixels::kPictureWidth,
                             (desktop_height - kWindowFrame) / PictureShapeHeight(square_pixels));
  return std::max(1, scale);
}

WindowSize MinimumWindowSize(bool square_pixels) {
  return {pixels::kPictureWidth * 2 / 3, RoundedRatio(PictureShapeHeight(square_pixels) * 2, 3)};
}

}  // namespace gormelax
