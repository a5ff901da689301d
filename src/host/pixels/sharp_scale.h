// The 720 x 400 picture at any size, sharp: as emulators' "sharp bilinear", a nearest-neighbour
// enlargement by the smallest whole factor in each axis at least the target, then a filtered
// reduction to the target. The reduction averages the area each target pixel covers, so that
// every picture row and column keeps exactly its share (a two-tap linear reduction gives rows
// 1.0 to 1.4 times their share at 5:4) and edges blend over one pixel at most; whole
// multiples come out as the enlargement itself, palette colours only. Averaging the area of a
// whole-factor enlargement is averaging the picture's own area, so the enlargement is never
// stored. Below 1 x the same averaging keeps every stroke of the letters.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/pixels/screen_picture.h"

namespace gormelax::pixels {

class SharpScale {
 public:
  // Weights out of kOne per axis, so a pixel's weights make kOne * kOne.
  static constexpr int kOne = 256;
  struct Tap {
    int source = 0;
    int weight = 0;
  };

  // From a source of source_width x source_height pixels to width x height.
  SharpScale(int source_width, int source_height, int width, int height);

  int width() const { return columns_.size(); }
  int height() const { return rows_.size(); }
  // The source rows (columns) target row y (column x) is made of, with their weights.
  std::span<const Tap> RowTaps(int y) const { return rows_.Of(y); }
  std::span<const Tap> ColumnTaps(int x) const { return columns_.Of(x); }

  // The target area a change of the source area shows in.
  Area Covering(Area source) const;

  // Draws the target area from the source (pitches in pixels) into `target`, whose (0, 0) is
  // the target's (0, 0). Works on the four bytes of a pixel alike, so any byte order goes.
  void Draw(const Pixel* source, int source_pitch, Pixel* target, int target_pitch,
            Area area) const;

 private:
  // The taps of every target pixel of an axis, one after another.
  struct Axis {
    std::vector<Tap> taps;
    std::vector<int> begin;  // where each target pixel's taps begin, and one past the last
    int size() const { return static_cast<int>(begin.size()) - 1; }
    std::span<const Tap> Of(int o) const {
      const auto at = static_cast<std::size_t>(o);
      return {taps.data() + begin[at], static_cast<std::size_t>(begin[at + 1] - begin[at])};
    }
  };
  static Axis Weights(int source_size, int size, std::vector<int>& first, std::vector<int>& last);

  // The first and last target column (row) each source column (row) shows in; made with
  // the weights, so declared before them.
  std::vector<int> first_column_, last_column_, first_row_, last_row_;
  Axis columns_, rows_;
  // Drawing's scratch: the source rows scaled across.
  mutable std::vector<Pixel> across_;
};

}  // namespace gormelax::pixels
