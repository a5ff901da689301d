// How large the terminal is, and what it shows while it is too small for the grid.
#pragma once

#include <string>

namespace gormelax {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The size of the terminal on fd; 80 x 25 when it does not tell (a serial line, say).
TerminalSize QueryTerminalSize(int fd);
bool HasRoomForGrid(const TerminalSize& size);
// The bytes that clear the terminal and say, on its top line, what size the game needs and
// what it has. Cut to the terminal's width, so that it never wraps.
std::string TooSmallNotice(const TerminalSize& size);

}  // namespace gormelax
