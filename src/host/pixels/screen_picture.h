// The PC's text screen as a picture: 80 x 25 cells of 9 x 16 pixels, 720 x 400, in the
// sixteen colours of the PC, with blinking text and the underline cursor. The window and the
// web page both show this picture; it knows nothing of either.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "host/pixels/glyph_table.h"

namespace gormelax::pixels {

inline constexpr int kPictureWidth = kColumns * kCellWidth;  // 720
inline constexpr int kPictureHeight = kRows * kCellHeight;   // 400

// A pixel as four bytes in memory: red, green, blue, alpha (opaque). SDL calls the format
// SDL_PIXELFORMAT_RGBA32; a canvas's ImageData has it too.
using Pixel = std::uint32_t;
constexpr Pixel PixelOfRgb(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if constexpr (std::endian::native == std::endian::little) {
    return 0xFF000000u | b << 16 | g << 8 | r;
  } else {
    return r << 24 | g << 16 | b << 8 | 0xFFu;
  }
}
constexpr std::uint32_t RgbOfPixel(Pixel pixel) {
  if constexpr (std::endian::native == std::endian::little) {
    return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
  } else {
    return pixel >> 8;
  }
}

// The underline cursor covers the cell's two bottom rows, in the cell's foreground colour.
inline constexpr int kCursorFirstRow = 14;
// The cursor blinks twice as fast as the text, as the VGA's does (16 frames on, 16 off).

// What blinks is shown at the moment: both are on in the first half of their period, on the
// host's monotonic clock.
struct BlinkPhase {
  bool text_shown = true;
  bool cursor_shown = true;
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};
BlinkPhase BlinkPhaseAt(std::int64_t now_us);

// A rectangle of pixels; width 0 when nothing changed.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width == 0; }
  friend bool operator==(const Area&, const Area&) = default;
};

class ScreenPicture {
 public:
  ScreenPicture();  // all black, every cell to be drawn

  // Redraws the cells that look different from the picture's last drawing and returns the
  // area that changed: a hidden blinking cell counts as changed, an unchanged one does not.
  Area Draw(const Grid& grid, const CursorState& cursor, BlinkPhase phase);
  // The next drawing draws every cell.
  void Invalidate();

  // When the picture as last drawn next changes by itself (a blink or the cursor), on the
  // same clock as BlinkPhaseAt; nothing when nothing blinks.
  std::optional<std::int64_t> NextChangeUs(std::int64_t now_us) const;

  // kPictureWidth x kPictureHeight pixels, row after row from the top.
  const Pixel* pixels() const { return pixels_.data(); }
  static constexpr int kPitchBytes = kPictureWidth * static_cast<int>(sizeof(Pixel));
  Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kPictureWidth + x)]; }

 private:
  // A cell as it was drawn.
  struct Look {
    std::uint8_t character = 0;
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;
    bool cursor = false;
    bool drawn = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  void DrawCell(int row, int column, const Look& look);

  std::vector<Pixel> pixels_;
  std::array<Look, kRows * kColumns> looks_{};
  bool blinking_cells_ = false;
  bool cursor_shown_ = false;
};

}  // namespace gormelax::pixels
