/*
 * Picks the nearest of the 16 PC colours by squared distance over red, green and blue.
 */
#include "host/command/pc_colours.h"

#include "console/palette.h"

namespace gormelax {
int NearestPcColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  int best = 0;
  long best_distance = -1;
  for (int c = 0; c < 16; ++c) {
    const long dr = static_cast<long>(kPcRgb[c] >> 16) - red;
    const long dg = static_cast<long>((kPcRgb[c] >> 8) & 0xFF) - green;
    const long db = static_cast<long>(kPcRgb[c] & 0xFF) - blue;
    const long distance = dr * dr + dg * dg + db * db;
    // The -1 lets colour 0 in first; after that only a smaller distance wins, so of equals the
    // lowest number stays.
    if (best_distance < 0 || distance < best_distance) {
      best = c;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace gormelax
