// Whatever a command writes to its terminal, the mirror keeps the grid and the cursor in range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/command/screen_mirror.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gormelax::Grid grid{};
  gormelax::ScreenMirror mirror(grid, {25, 80, true});
  mirror.OnReply([](std::string_view) {});
  mirror.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  const gormelax::CursorState cursor = mirror.cursor();
  if (cursor.row < 1 || cursor.row > gormelax::kRows || cursor.column < 1 ||
      cursor.column > gormelax::kColumns) {
    std::abort();
  }
  return 0;
}
