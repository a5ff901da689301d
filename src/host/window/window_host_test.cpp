#include "host/window/window_host.h"

#include <gtest/gtest.h>

#include "console/errors.h"
#include "console/palette.h"
#include "host/pixels/glyph_table.h"
#include "host/window/picture_placement.h"
#include "host/window/window_test_support.h"

namespace gormelax {
namespace {

using pixels::CellPixel;
using pixels::kCellHeight;
using pixels::kCellWidth;

class WindowHostTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

  // Every pixel of the cell (row, column), 1-based, in the window as shown.
  static void ExpectCell(const WindowHost::Shot& shot, int row, int column, std::uint8_t code,
                         int foreground, int background, const std::string& name) {
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const int px = (column - 1) * kCellWidth + x, py = (row - 1) * kCellHeight + y;
        const int colour = CellPixel(code, x, y) ? foreground : background;
        ASSERT_EQ(shot.rgb[static_cast<std::size_t>(py * shot.width + px)], kPcRgb[colour])
            << name << ": pixel " << x << "," << y;
      }
    }
  }

  WindowHost host{testing::TestWindow()};
};

TEST_F(WindowHostTest, TheWindowIsTheGamesAndShowsThePictureAsItIs) {
  EXPECT_STREQ(SDL_GetWindowTitle(host.window()), "GORMELAX");
  const WindowHost::Shot shot = host.ReadBack();
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 400);
}

TEST_F(WindowHostTest, CellsShowTheirGlyphsColoursBlinkAndCursor) {
  Grid grid{};
  for (int code = 0; code < 256; ++code) {  // every glyph once, in varied colours
    grid[code / kColumns][code % kColumns] = {
        static_cast<std::uint8_t>(code),
        static_cast<std::uint8_t>((code % 15 + 1) | ((code / 7) % 8) << 4)};
  }
  grid[9][9] = {0xC9, 0x1E};  // ╔═ over ║, yellow on blue
  grid[9][10] = {0xCD, 0x1E};
  grid[10][9] = {0xBA, 0x1E};
  grid[12][0] = {0xDB, 0x0C};        // █, light red, then a blank
  grid[14][5] = {' ', 0x40};         // red background only
  grid[16][7] = {'B', 0x80 | 0x2F};  // blinking white on green
  const CursorState cursor{20, 41, true};
  grid[19][40] = {'_', 0x0B};
  host.Present(grid, cursor);

  const struct {
    const char* name;
    int row, column, foreground, background;
  } cells[] = {
      {"a letter", 1, 66, ('A' % 15 + 1), ('A' / 7) % 8},
      {"a smiley", 1, 2, 2, 0},
      {"a shade", 3, 18, (0xB1 % 15 + 1), (0xB1 / 7) % 8},
      {"a double corner", 10, 10, 14, 1},
      {"the line beside it", 10, 11, 14, 1},
      {"the line below it", 11, 10, 14, 1},
      {"a full block", 13, 1, 12, 0},
      {"a blank after it", 13, 2, 7, 0},
      {"a background", 15, 6, 0, 4},
      {"a blinking cell, shown", 17, 8, 15, 2},
  };
  const WindowHost::Shot shot = host.ReadBack();
  for (const auto& c : cells) {
    ExpectCell(shot, c.row, c.column, grid[c.row - 1][c.column - 1].character, c.foreground,
               c.background, c.name);
  }
  // The corner's lines run on into its neighbours: the ninth column, then the next cell.
  const int corner_x = 9 * kCellWidth, corner_y = 9 * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    EXPECT_EQ(shot.rgb[(corner_y + y) * 720 + corner_x + 8],
              shot.rgb[(corner_y + y) * 720 + corner_x + 9])
        << "row " << y;
  }
  for (int x = 0; x < kCellWidth; ++x) {
    EXPECT_EQ(shot.rgb[(corner_y + 15) * 720 + corner_x + x],
              shot.rgb[(corner_y + 16) * 720 + corner_x + x])
        << "column " << x;
  }
  // The cursor: the two bottom rows of its cell in the cell's colour.
  for (int x = 0; x < kCellWidth; ++x) {
    for (int y : {14, 15}) EXPECT_EQ(shot.rgb[(19 * 16 + y) * 720 + 40 * 9 + x], kPcRgb[11]);
  }

  // Half a blink later the blinking cell shows its background only and the cursor is off.
  host.SleepUntilUs(kBlinkHalfPeriodUs * 3 / 2 + 1);
  const WindowHost::Shot later = host.ReadBack();
  ExpectCell(later, 17, 8, 'B', 2, 2, "a blinking cell, hidden");
  ExpectCell(later, 20, 41, '_', 11, 0, "the cursor, off");
  host.SleepUntilUs(kBlinkHalfPeriodUs * 2);
  const WindowHost::Shot again = host.ReadBack();
  ExpectCell(again, 17, 8, 'B', 15, 2, "a blinking cell, shown again");
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgramAsItsOwnEndDoes) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  KeyBuffer keys;
  try {
    host.PollKeys(keys);
    FAIL() << "the poll returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
}

// The round's wait at the end of a beat: a key typed in the window ends it, and waits for the
// poll; a plain sleep lets the key wait to its deadline.
TEST_F(WindowHostTest, AKeyCutsOnlyTheSleepThatWakesOnKeys) {
  testing::Press(SDL_SCANCODE_6, SDLK_6, KMOD_NONE, "6");
  std::int64_t start = host.NowUs();
  host.SleepUntilKeyOrUs(start + 20000000);
  EXPECT_LT(host.NowUs() - start, 10000000);
  KeyBuffer keys;
  host.PollKeys(keys);
  EXPECT_EQ(keys, KeyBuffer{"6"});

  testing::Press(SDL_SCANCODE_4, SDLK_4, KMOD_NONE, "4");
  start = host.NowUs();
  host.SleepUntilUs(start + 200000);
  EXPECT_GE(host.NowUs() - start, 200000);
  KeyBuffer later;
  host.PollKeys(later);
  EXPECT_EQ(later, KeyBuffer{"4"});
}

TEST_F(WindowHostTest, F11TurnsFullscreenOnAndOffAndThePictureFillsTheScreen) {
  Grid grid{};
  grid[0][0] = {0xDB, 0x0E};
  host.Present(grid, {});
  KeyBuffer keys;
  testing::Press(SDL_SCANCODE_F11, SDLK_F11);
  host.PollKeys(keys);
  host.PollKeys(keys);  // the window's new size
  EXPECT_TRUE(host.fullscreen());
  EXPECT_TRUE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  EXPECT_EQ(host.ReadBack().width, desktop.w);
  testing::Press(SDL_SCANCODE_F11, SDLK_F11);
  host.PollKeys(keys);
  EXPECT_FALSE(host.fullscreen());
  EXPECT_FALSE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_TRUE(keys.empty());
}

// A renderer's textures are lost with its target: everything is drawn and shown again.
TEST_F(WindowHostTest, AfterARenderTargetResetTheWholePictureIsShownAgain) {
  Grid grid{};
  for (auto& row : grid) {
    for (Cell& cell : row) cell = {0xDB, 0x0E};
  }
  host.Present(grid, {});
  KeyBuffer keys;
  host.PollKeys(keys);  // the window's own events from its opening, out of the way
  SDL_Surface* shown = SDL_GetWindowSurface(host.window());
  SDL_FillRect(shown, nullptr, 0);  // as a lost target leaves it
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&reset);
  host.PollKeys(keys);
  const WindowHost::Shot shot = host.ReadBack();
  EXPECT_EQ(shot.rgb[0], kPcRgb[14]);
  EXPECT_EQ(shot.rgb[shot.rgb.size() / 2], kPcRgb[14]);
  EXPECT_EQ(shot.rgb.back(), kPcRgb[14]);
}

// Only what changed goes to the window: the rest of what it shows is left as it was.
TEST_F(WindowHostTest, AChangedCellIsTheOnlyRectangleHandedToTheWindow) {
  Grid grid{};
  for (auto& row : grid) {
    for (Cell& cell : row) cell = {' ', 0x17};
  }
  host.Present(grid, {});
  KeyBuffer keys;
  host.PollKeys(keys);  // the window's own events from its opening, out of the way
  SDL_Surface* shown = SDL_GetWindowSurface(host.window());
  constexpr std::uint32_t kMark = 0x123456;
  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0x12, 0x34, 0x56));
  grid[12][40] = {'X', 0x1E};
  host.Present(grid, {});
  const WindowHost::Shot shot = host.ReadBack();
  int changed = 0, marked_outside = 0, outside = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool in_cell = x / kCellWidth == 40 && y / kCellHeight == 12;
      const std::uint32_t p = shot.rgb[static_cast<std::size_t>(y * shot.width + x)];
      if (in_cell) {
        changed += p != kMark;
      } else {
        ++outside;
        marked_outside += p == kMark;
      }
    }
  }
  EXPECT_EQ(changed, kCellWidth * kCellHeight);
  EXPECT_EQ(marked_outside, outside);
}

TEST(WindowHostFourByThree, StretchesThePictureToAPcMonitorsShape) {
  WindowHost host(testing::TestWindow(/*square_pixels=*/false));
  Grid grid{};
  grid[0][0] = {0xDB, 0x0E};  // a yellow block in the top left cell
  host.Present(grid, {});
  const WindowHost::Shot shot = host.ReadBack();
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 540);
  // The cell is 16 rows of the picture, 21.6 of the window: 21 rows yellow, the 22nd a blend
  // of yellow and black, then black.
  for (int y = 0; y < 21; ++y) EXPECT_EQ(shot.rgb[y * 720 + 4], kPcRgb[14]) << "row " << y;
  const std::uint32_t edge = shot.rgb[21 * 720 + 4];
  EXPECT_GT(edge >> 16 & 0xFF, 0x40u);
  EXPECT_LT(edge >> 16 & 0xFF, 0xC0u);
  EXPECT_EQ(shot.rgb[22 * 720 + 4], kPcRgb[0]);
  ::unsetenv("SDL_AUDIODRIVER");
}

TEST(PicturePlacement, WholeFactorsOnlyLargestWholeScaleCentredOnBlack) {
  const struct {
    const char* name;
    int width, height;
    bool square;
    Placement want;
  } cases[] = {
      {"4:3 at 1", 720, 540, false, {0, 0, 720, 540}},
      {"4:3 at 2 in full HD", 1920, 1080, false, {240, 0, 1440, 1080}},
      {"4:3 at 1 in a tall window", 1000, 1000, false, {140, 230, 720, 540}},
      {"square at 2 in full HD", 1920, 1080, true, {240, 140, 1440, 800}},
      {"square at 3", 2200, 1300, true, {20, 50, 2160, 1200}},
      {"shrunk to fit a small window", 360, 400, false, {0, 65, 360, 270}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlacePicture(c.width, c.height, c.square, /*whole_factors=*/true), c.want) << c.name;
}

TEST(PicturePlacement, TheWindowOpensAtTheLargestScaleTheDesktopHolds) {
  EXPECT_EQ(WindowScale(1920, 1040, false), 1);  // 1080 rows of picture leave no room for a frame
  EXPECT_EQ(WindowScale(2560, 1400, false), 2);
  EXPECT_EQ(WindowScale(1920, 1040, true), 2);
  EXPECT_EQ(WindowScale(640, 480, false), 1);
}

}  // namespace
}  // namespace gormelax
