// The cells of the title screen the icon shows, written by icon_tool at build time.
#pragma once

#include "console/screen.h"

namespace gormelax {

struct WindowIconCells {
  int rows = 0, columns = 0;
  const Cell* cells = nullptr;  // row after row
};
extern const WindowIconCells kWindowIcon;

}  // namespace gormelax
