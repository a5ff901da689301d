// Writes a picture of the title screen as the window shows it, 4:3 at twice the size, as a
// PNG: window_screenshot FILE.png (`make screenshot` writes docs/window-title.png).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/pixels/screen_picture.h"

namespace {

using gormelax::pixels::kPictureHeight;
using gormelax::pixels::kPictureWidth;

// The title screen, complete: the moment its music starts.
gormelax::Grid TitleScreen() {
  gormelax::HeadlessHost host;
  gormelax::Grid shown{};
  host.command_handler = [&](const std::string&, gormelax::Grid& grid, gormelax::CursorState&) {
    shown = grid;
    throw gormelax::HeadlessStop();
    return gormelax::CommandStatus::kRan;
  };
  host.Type({"c"});
  gormelax::Console console(host);
  gormelax::Game game(console);
  try {
    game.Run(gormelax::Screen::kStartUp);
  } catch (const gormelax::HeadlessStop&) {
  }
  return shown;
}

// Pixels in the picture's own RGBA byte order, written as they are.
bool WritePng(const char* path, int width, int height,
              const std::vector<gormelax::pixels::Pixel>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path, 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshot FILE.png\n");
    return 2;
  }
  gormelax::pixels::ScreenPicture picture;
  picture.Draw(TitleScreen(), {}, {});
  // Twice the width, and 4:3: each picture row covers 2.7 rows, nearest first, as the
  // window's scaling does.
  const int width = 2 * kPictureWidth, height = width * 3 / 4;
  std::vector<gormelax::pixels::Pixel> pixels(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y * width + x)] =
          picture.At(x / 2, y * kPictureHeight / height);
    }
  }
  if (!WritePng(argv[1], width, height, pixels)) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
