// icon_tool SIZE FILE.png [CELLS.cpp] [TOP LEFT ROWS COLUMNS]: the game's icon, SIZE pixels
// square, written at build time. The title screen's slug on its field, cut from the screen the
// game itself draws (run on the headless host up to the title's music) and drawn as the window
// draws it, at a PC monitor's 4:3, filling the square (pixels/icon_picture.h). CELLS.cpp gets
// the cells, for the window to draw the same icon.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/pixels/icon_picture.h"

namespace {

using gormelax::Grid;
namespace pixels = gormelax::pixels;

// The cells the icon shows: the slug's field with the curtain above and below it, as wide as
// it is high on a 4:3 monitor.
struct Cut {
  int top = 1, left = 31, rows = 8, columns = 19;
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

std::vector<gormelax::Cell> Cells(const Grid& grid, const Cut& cut) {
  std::vector<gormelax::Cell> cells;
  for (int r = 0; r < cut.rows; ++r) {
    for (int c = 0; c < cut.columns; ++c) cells.push_back(grid[cut.top - 1 + r][cut.left - 1 + c]);
  }
  return cells;
}

bool WritePng(const char* path, const std::vector<pixels::Pixel>& icon, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;  // the pixels' own byte order
  return png_image_write_to_file(&image, path, 0, icon.data(), 0, nullptr) != 0;
}

bool WriteCells(const char* path, const std::vector<gormelax::Cell>& cells, const Cut& cut) {
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out,
               "// Written by icon_tool: the cells of the title screen the icon shows.\n"
               "#include \"host/window/window_icon.h\"\n\nnamespace gormelax {\nnamespace {\n"
               "const Cell kCells[] = {\n");
  for (int r = 0; r < cut.rows; ++r) {
    for (int c = 0; c < cut.columns; ++c) {
      const gormelax::Cell cell = cells[static_cast<std::size_t>(r * cut.columns + c)];
      std::fprintf(out, "{%d, %d},%s", cell.character, cell.attribute,
                   c + 1 == cut.columns ? "\n" : " ");
    }
  }
  std::fprintf(out,
               "};\n}  // namespace\nconst WindowIconCells kWindowIcon{%d, %d, kCells};\n"
               "}  // namespace gormelax\n",
               cut.rows, cut.columns);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4 && argc != 7 && argc != 8) {
    std::fprintf(stderr, "usage: icon_tool SIZE FILE.png [CELLS.cpp] [TOP LEFT ROWS COLUMNS]\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "icon_tool: a size of 16 to 1024 pixels, not %s\n", argv[1]);
    return 2;
  }
  const char* cells_path = argc == 4 || argc == 8 ? argv[3] : nullptr;
  Cut cut;
  if (argc >= 7) {
    char** at = argv + argc - 4;
    cut = {std::atoi(at[0]), std::atoi(at[1]), std::atoi(at[2]), std::atoi(at[3])};
  }
  const std::optional<Grid> title = TitleScreen();
  if (!title) {
    std::fprintf(stderr, "icon_tool: the title screen never started its music\n");
    return 1;
  }
  const std::vector<gormelax::Cell> cells = Cells(*title, cut);
  const std::vector<pixels::Pixel> icon =
      pixels::IconPicture(cells.data(), cut.rows, cut.columns, size, pixels::PixelOrder::kRgba);
  if (!WritePng(argv[2], icon, size)) {
    std::fprintf(stderr, "icon_tool: cannot write %s\n", argv[2]);
    return 1;
  }
  if (cells_path != nullptr && !WriteCells(cells_path, cells, cut)) {
    std::fprintf(stderr, "icon_tool: cannot write %s\n", cells_path);
    return 1;
  }
  return 0;
}
