// icon_tool FILE.png [SCALE | TOP LEFT ROWS COLUMNS]: the game's icon, written at build time.
// The title screen's slug on its field, cut from the screen the game itself draws (run on the
// headless host up to the title's music) and drawn as the window draws it, with its glyphs
// and colours, one pixel a pixel (SCALE x SCALE for a larger icon: the page's 512 x 512), in
// the middle of a clear square.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/pixels/screen_picture.h"

namespace {

using gormelax::Grid;
namespace pixels = gormelax::pixels;

constexpr int kIconSize = 256;

// The cells the icon shows: the slug and its stars, with the curtain round them.
struct Cut {
  int top = 1, left = 29, rows = 8, columns = 23;
};

// The screen as it stands when the title starts its music: everything drawn.
std::optional<Grid> TitleScreen() {
  gormelax::HeadlessHost host;
  gormelax::Console console(host);
  gormelax::Game game(console);
  std::optional<Grid> title;
  host.command_handler = [&](const std::string&, Grid& grid, gormelax::CursorState&) {
    title = grid;
    throw gormelax::HeadlessStop();
    return gormelax::CommandStatus::kRan;
  };
  host.Type({"c"});  // the colour scheme
  try {
    game.Run(gormelax::Screen::kStartUp);
  } catch (const gormelax::HeadlessStop&) {
  }
  return title;
}

std::vector<pixels::Pixel> Icon(const Grid& grid, const Cut& cut, int scale) {
  pixels::ScreenPicture picture;
  picture.Draw(grid, gormelax::CursorState{}, pixels::BlinkPhase{});
  const int width = cut.columns * pixels::kCellWidth, height = cut.rows * pixels::kCellHeight;
  const int x0 = (cut.left - 1) * pixels::kCellWidth, y0 = (cut.top - 1) * pixels::kCellHeight;
  const int left = (kIconSize - width) / 2, top = (kIconSize - height) / 2;
  const int size = kIconSize * scale;
  std::vector<pixels::Pixel> icon(size * size, 0);  // clear
  for (int y = std::max(0, -top); y < height && top + y < kIconSize; ++y) {
    for (int x = std::max(0, -left); x < width && left + x < kIconSize; ++x) {
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          icon[((top + y) * scale + dy) * size + (left + x) * scale + dx] =
              picture.At(x0 + x, y0 + y);
        }
      }
    }
  }
  return icon;
}

bool WritePng(const char* path, const std::vector<pixels::Pixel>& icon, int scale) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kIconSize * scale;
  image.height = kIconSize * scale;
  image.format = PNG_FORMAT_RGBA;  // the pixels' own byte order
  return png_image_write_to_file(&image, path, 0, icon.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: icon_tool FILE.png [SCALE | TOP LEFT ROWS COLUMNS]\n");
    return 2;
  }
  Cut cut;
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "icon_tool: SCALE is a whole number from 1 to 8\n");
    return 2;
  }
  if (argc == 6) {
    cut = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  }
  const std::optional<Grid> title = TitleScreen();
  if (!title) {
    std::fprintf(stderr, "icon_tool: the title screen never started its music\n");
    return 1;
  }
  if (!WritePng(argv[1], Icon(*title, cut, scale), scale)) {
    std::fprintf(stderr, "icon_tool: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
