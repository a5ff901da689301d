// The sixteen colours of the PC text palette, and where each stands among a terminal's sixteen
// ANSI colours: the PC counts blue as 1 and red as 4, ANSI the other way round.
#pragma once

#include <cstdint>

namespace gormelax {

inline constexpr std::uint32_t kPcRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// 0-15 either way, the bright half (8-15) kept; the mapping is its own inverse.
constexpr int AnsiOfPcColour(int pc) {
  constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[pc & 7] + (pc & 8);
}
constexpr int PcOfAnsiColour(int ansi) {
  return AnsiOfPcColour(ansi);
}

}  // namespace gormelax
