// The window as the desktop sees it: its smallest size, its icon, and on Xvfb what the X
// server shows, read through Xlib.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include "console/palette.h"
#include "host/window/picture_placement.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"
#include "host/window/x11_window.h"
#include "host/window/xvfb_server.h"

namespace gormelax {
namespace {

TEST(WindowDesktop, TheWindowShrinksNoSmallerThanTheLettersStayReadable) {
  const struct {
    const char* name;
    bool square;
    int width, height;
  } cases[] = {
      {"4:3", false, 480, 360},
      {"square pixels", true, 480, 267},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinimumWindowSize(c.square), (WindowSize{c.width, c.height})) << c.name;
    WindowHost host(testing::TestWindow(c.square));
    int width = 0, height = 0;
    SDL_GetWindowMinimumSize(host.window(), &width, &height);
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_EQ(height, c.height) << c.name;
    SDL_SetWindowSize(host.window(), 200, 100);
    SDL_GetWindowSize(host.window(), &width, &height);
    EXPECT_EQ(width, c.width) << c.name << ", asked for 200 x 100";
    EXPECT_EQ(height, c.height) << c.name << ", asked for 200 x 100";
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

// A window host on the X server, and SDL's dummy driver again after it.
class OnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    options_ = testing::TestWindow(/*square_pixels=*/false);
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("DISPLAY", x_.display().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  testing::XvfbServer x_;
  WindowHost::Options options_;
};

TEST_F(OnXvfb, TheWindowsIconIsThePackagesPicture) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&png, GORMELAX_ICON_PNG), 0) << GORMELAX_ICON_PNG;
  png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word, as _NET_WM_ICON
  std::vector<std::uint32_t> want(PNG_IMAGE_SIZE(png) / 4);
  ASSERT_NE(png_image_finish_read(&png, nullptr, want.data(), 0, nullptr), 0);

  WindowHost host(options_);
  const testing::X11Picture icon = testing::IconOnX11(host.window());
  ASSERT_EQ(icon.width, static_cast<int>(png.width));
  ASSERT_EQ(icon.height, static_cast<int>(png.height));
  int differing = 0, lit = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Clear pixels are clear whatever colour they carry.
    const bool same =
        (want[i] >> 24) == 0 ? (icon.pixels[i] >> 24) == 0 : icon.pixels[i] == want[i];
    differing += !same;
    lit += (want[i] & 0xFFFFFF) != 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 1000);  // a picture, not a blank square
}

// What the player sees is what the X server shows, not what a buffer of the game's holds: the
// first picture, then a change of one cell.
TEST_F(OnXvfb, TheXServerShowsEveryPictureAsItIsDrawn) {
  WindowHost host(options_);
  Grid grid{};
  grid[0][0] = {0xDB, 0x0E};  // a yellow block
  host.Present(grid, {});
  testing::X11Picture shown = testing::ShownOnX11(host.window());
  ASSERT_EQ(shown.width, 720);
  ASSERT_EQ(shown.height, 540);
  EXPECT_EQ(shown.pixels[4 * 720 + 4], kPcRgb[14]);
  EXPECT_EQ(shown.pixels, host.ReadBack().rgb);

  grid[12][40] = {0xDB, 0x0C};  // a light red one in the middle
  host.Present(grid, {});
  shown = testing::ShownOnX11(host.window());
  const int x = 40 * 9 + 4, y = (12 * 16 + 8) * 540 / 400;
  EXPECT_EQ(shown.pixels[static_cast<std::size_t>(y * 720 + x)], kPcRgb[12]);
  EXPECT_EQ(shown.pixels, host.ReadBack().rgb);
}

}  // namespace
}  // namespace gormelax
