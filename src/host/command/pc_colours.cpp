#include "host/command/pc_colours.h"

namespace gormelax {
namespace {
// PC colour order is blue-green-red, ANSI red-green-blue: 1 (blue) is ANSI 4 and so on.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint32_t kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}  // namespace

int AnsiIndexOfPcColour(int pc_colour) {
  return kAnsiOfPc[pc_colour & 7] + (pc_colour & 8);
}

int PcColourOfAnsiIndex(int ansi_index) {
  return kPcOfAnsi[ansi_index & 7] + (ansi_index & 8);
}

int NearestPcColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  int best = 0;
  long best_distance = -1;
  for (int c = 0; c < 16; ++c) {
    const long dr = static_cast<long>(kRgb[c] >> 16) - red;
    const long dg = static_cast<long>((kRgb[c] >> 8) & 0xFF) - green;
    const long db = static_cast<long>(kRgb[c] & 0xFF) - blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = c;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace gormelax
