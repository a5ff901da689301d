// Where the 720 x 400 picture goes in the window: the largest rectangle of its shape that
// fits (the 4:3 of a PC monitor, or 720:400 with square pixels), sharp-scaled to it
// (pixels/sharp_scale.h); or, for players who want whole factors only, the largest whole
// multiple. Centred on black either way.
#pragma once

namespace gormelax {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The picture's shape at scale 1: 720 x 540 on a 4:3 monitor, 720 x 400 in square pixels.
int PictureShapeHeight(bool square_pixels);

// In a drawable area of the size given (pixels, not the window's points). With whole factors
// only, an area too small for scale 1 still gets the picture shrunk to fit, keeping its shape.
Placement PlacePicture(int area_width, int area_height, bool square_pixels,
                       bool whole_factors = false);

// The largest whole scale that fits a desktop's usable area, leaving room for the window's
// title bar; at least 1.
int WindowScale(int desktop_width, int desktop_height, bool square_pixels);

// The smallest window the letters stay readable in: two thirds of scale 1, where a cell is
// 6 pixels wide (720 x 400 shrunk to 480 x 360 at 4:3, 480 x 267 square).
struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize MinimumWindowSize(bool square_pixels);

}  // namespace gormelax
