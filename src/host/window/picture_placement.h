// Where the 720 x 400 picture goes in the window: scaled by the largest whole factor that
// fits, stretched to the 4:3 of a PC monitor unless square pixels are asked for, centred on
// black. No blur: the scaling is nearest-neighbour.
#pragma once

namespace gormelax {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The picture's shape at scale 1: 720 x 540 on a 4:3 monitor, 720 x 400 in square pixels.
int PictureShapeHeight(bool square_pixels);

// In a drawable area of the size given. An area too small for scale 1 gets the picture
// shrunk to fit, keeping its shape.
Placement PlacePicture(int area_width, int area_height, bool square_pixels);

// The largest whole scale that fits a desktop's usable area, leaving room for the window's
// title bar; at least 1.
int WindowScale(int desktop_width, int desktop_height, bool square_pixels);

}  // namespace gormelax
