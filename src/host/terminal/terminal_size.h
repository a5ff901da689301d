// How large the terminal is, and what it shows while it is too small for the grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gormelax {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The size of the terminal on fd; 80 x 25 when it does not tell (a serial line, say).
TerminalSize QueryTerminalSize(int fd);
bool HasRoomForGrid(const TerminalSize& size);

// UTF-8 text broken at its blanks into lines of at most `width` characters; a word longer
// than that is cut.
std::vector<std::string> WrapWords(std::string_view text, int width);

// What the terminal shows while it is too small: a notice of the size the game needs and the
// size it has, wrapped to the width (worded shorter below 40 columns), and under it any
// `below` texts, wrapped too. When they do not all fit, the last of `below` are kept.
struct TooSmallNotice {
  std::string bytes;  // clear the terminal, then each line at the start of its row
  int rows = 0;       // how many rows it fills
};
TooSmallNotice TooSmallNoticeFor(const TerminalSize& size,
                                 const std::vector<std::string>& below = {});

}  // namespace gormelax
