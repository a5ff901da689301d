#include "host/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "console/screen.h"

namespace gormelax {

TerminalSize QueryTerminalSize(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
  return {ws.ws_row, ws.ws_col};
}

bool HasRoomForGrid(const TerminalSize& size) {
  return size.rows >= kRows && size.columns >= kColumns;
}

std::string TooSmallNotice(const TerminalSize& size) {
  std::string text = "GORMELAX needs a terminal of " + std::to_string(kColumns) + " x " +
                     std::to_string(kRows) + "; this one is " + std::to_string(size.columns) +
                     " x " + std::to_string(size.rows) + ".";
  // Leave the last column free: a glyph there would leave a pending wrap behind.
  text.resize(
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(size.columns - 1, 1))));
  return "\x1b[0m\x1b[H\x1b[2J" + text;
}

}  // namespace gormelax
