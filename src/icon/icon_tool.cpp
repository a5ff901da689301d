// icon_tool SIZE FILE.png [TOP LEFT ROWS COLUMNS]: the game's icon, SIZE pixels square,
// written at build time. The title screen's slug on its field, cut from the screen the game
// itself draws (run on the headless host up to the title's music) and drawn as the window
// draws it, with its glyphs and colours at a PC monitor's 4:3, filling the square.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/pixels/screen_picture.h"

namespace {

using gormelax::Grid;
namespace pixels = gormelax::pixels;

// The cells the icon shows: the slug's field with the curtain above and below it, as wide as
// it is high on a 4:3 monitor.
struct Cut {
  int top = 1, left = 31, rows = 8, columns = 19;
};

// A pixel of 720 x 400 shown at 4:3 is this much higher than wide.
constexpr double kPixelHeight = (3.0 / pixels::kPictureHeight) / (4.0 / pixels::kPictureWidth);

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

// The part of a pixel's side [from, to) within [edge, edge + 1).
double Overlap(double from, double to, int edge) {
  return std::max(0.0, std::min(to, edge + 1.0) - std::max(from, static_cast<double>(edge)));
}

// The cut, averaged over each icon pixel's area, so that every size is even and no row or
// column of the glyphs is lost or doubled.
std::vector<pixels::Pixel> Icon(const Grid& grid, const Cut& cut, int size) {
  pixels::ScreenPicture picture;
  picture.Draw(grid, gormelax::CursorState{}, pixels::BlinkPhase{});
  const int width = cut.columns * pixels::kCellWidth, height = cut.rows * pixels::kCellHeight;
  const int x0 = (cut.left - 1) * pixels::kCellWidth, y0 = (cut.top - 1) * pixels::kCellHeight;
  const double scale = size / std::max<double>(width, height * kPixelHeight);
  const int icon_width = std::min(size, static_cast<int>(std::lround(width * scale)));
  const int icon_height =
      std::min(size, static_cast<int>(std::lround(height * kPixelHeight * scale)));
  const int left = (size - icon_width) / 2, top = (size - icon_height) / 2;
  const double step_x = static_cast<double>(width) / icon_width;
  const double step_y = static_cast<double>(height) / icon_height;
  std::vector<pixels::Pixel> icon(static_cast<std::size_t>(size * size), 0);  // clear
  for (int y = 0; y < icon_height; ++y) {
    const double from_y = y * step_y, to_y = from_y + step_y;
    for (int x = 0; x < icon_width; ++x) {
      const double from_x = x * step_x, to_x = from_x + step_x;
      double sum[4] = {0, 0, 0, 0};
      for (int sy = static_cast<int>(from_y); sy < to_y && sy < height; ++sy) {
        for (int sx = static_cast<int>(from_x); sx < to_x && sx < width; ++sx) {
          const double weight = Overlap(from_x, to_x, sx) * Overlap(from_y, to_y, sy);
          std::uint8_t bytes[4];
          const pixels::Pixel pixel = picture.At(x0 + sx, y0 + sy);
          std::memcpy(bytes, &pixel, sizeof bytes);
          for (int i = 0; i < 4; ++i) sum[i] += weight * bytes[i];
        }
      }
      std::uint8_t bytes[4];
      for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::lround(sum[i] / (step_x * step_y)));
      }
      std::memcpy(&icon[static_cast<std::size_t>((top + y) * size + left + x)], bytes,
                  sizeof bytes);
    }
  }
  return icon;
}

bool WritePng(const char* path, const std::vector<pixels::Pixel>& icon, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;  // the pixels' own byte order
  return png_image_write_to_file(&image, path, 0, icon.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: icon_tool SIZE FILE.png [TOP LEFT ROWS COLUMNS]\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "icon_tool: a size of 16 to 1024 pixels, not %s\n", argv[1]);
    return 2;
  }
  Cut cut;
  if (argc == 7) {
    cut = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
  }
  const std::optional<Grid> title = TitleScreen();
  if (!title) {
    std::fprintf(stderr, "icon_tool: the title screen never started its music\n");
    return 1;
  }
  if (!WritePng(argv[2], Icon(*title, cut, size), size)) {
    std::fprintf(stderr, "icon_tool: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
