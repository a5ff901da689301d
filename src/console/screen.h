// The 80 x 25 text screen as the console keeps it: one code page 437 byte and one
// attribute byte per cell.
#pragma once

#include <array>
#include <cstdint>

namespace gormelax {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t character = ' ';
  // bits 0-3 foreground, 4-6 background, 7 blink
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Indexed [row - 1][column - 1].
using Grid = std::array<std::array<Cell, kColumns>, kRows>;

struct CursorState {
  int row = 1;     // 1-25
  int column = 1;  // 1-80; a pending wrap shows on column 80
  bool visible = false;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Moves rows top+1..bottom (1-25) up one and blanks the bottom one in the attribute.
inline void ScrollRows(Grid& grid, int top, int bottom, std::uint8_t attribute) {
  for (int r = top; r < bottom; ++r) grid[r - 1] = grid[r];
  for (Cell& cell : grid[bottom - 1]) cell = {' ', attribute};
}

inline int Foreground(std::uint8_t attribute) {
  return attribute & 0x0F;
}
inline int Background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
inline bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

}  // namespace gormelax
