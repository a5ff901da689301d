// Writes a picture of the title screen as the window shows it, 4:3 at twice the size, as a
// PNG: window_screenshot FILE.png (`make screenshot` writes docs/window-title.png).
#include <zlib.h>

#include <cstdio>
#include <fstream>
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

void AppendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  AppendBigEndian(png,
                  static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size()))));
}

// An 8-bit RGB PNG of rows of 0xRRGGBB.
std::string Png(int width, int height, const std::vector<std::uint32_t>& rgb) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = rgb[static_cast<std::size_t>(y * width + x)];
      raw += static_cast<char>(p >> 16), raw += static_cast<char>(p >> 8 & 0xFF),
          raw += static_cast<char>(p & 0xFF);
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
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
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb[static_cast<std::size_t>(y * width + x)] =
          gormelax::pixels::RgbOfPixel(picture.At(x / 2, y * kPictureHeight / height));
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Png(width, height, rgb);
  out.close();
  if (!out) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
