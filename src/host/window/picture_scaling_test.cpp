// The picture at every size: where it goes, that whole multiples are the plain enlargement,
// that a stretch gives every row its share, and that letters shrunk to fit stay letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "console/console.h"
#include "console/palette.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"
#include "host/pixels/sharp_scale.h"
#include "host/window/picture_placement.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"

namespace gormelax {
namespace {

using pixels::kPictureHeight;
using pixels::kPictureWidth;
using pixels::SharpScale;

struct Size {
  const char* name;
  int width, height;
  Placement four_by_three, square;
};
// Placements are x, y, width, height. The sizes mix whole and broken ratios: 1440 x 1080 at 4:3
// doubles the columns but stretches the rows by 2.7, while 1600 x 1200 triples the rows and
// stretches the columns by 2.22. The last two sizes shrink the picture.
const Size kSizes[] = {
    {"720 x 400", 720, 400, {93, 0, 533, 400}, {0, 0, 720, 400}},
    {"1440 x 1080", 1440, 1080, {0, 0, 1440, 1080}, {0, 140, 1440, 800}},
    {"1600 x 1200", 1600, 1200, {0, 0, 1600, 1200}, {0, 155, 1600, 889}},
    {"800 x 500", 800, 500, {66, 0, 667, 500}, {0, 28, 800, 444}},
    {"640 x 360", 640, 360, {80, 0, 480, 360}, {0, 2, 640, 356}},
    {"320 x 240", 320, 240, {0, 0, 320, 240}, {0, 31, 320, 178}},
};

std::string Named(const Size& size, bool square) {
  return std::string(size.name) + (square ? ", square" : ", 4:3");
}

// Every glyph in varied colours, as the window's own test draws them.
pixels::ScreenPicture EveryGlyph() {
  Grid grid{};
  for (int i = 0; i < kRows * kColumns; ++i) {
    // The character codes run through all 256 values. The foreground stays within 1 to 15, and the
    // background changes every 7 cells within 0 to 7, which leaves the attribute's top bit clear.
    grid[i / kColumns][i % kColumns] = {static_cast<std::uint8_t>(i % 256),
                                        static_cast<std::uint8_t>((i % 15 + 1) | (i / 7 % 8) << 4)};
  }
  pixels::ScreenPicture picture;
  picture.Draw(grid, {}, {});
  return picture;
}

std::vector<pixels::Pixel> Scaled(const pixels::ScreenPicture& picture, const SharpScale& scale) {
  // The buffer is exactly the scaled picture with no padding, so the pitch passed to Draw is the
  // scaled width and pixel (x, y) is at y * width + x.
  std::vector<pixels::Pixel> out(static_cast<std::size_t>(scale.width() * scale.height()));
  scale.Draw(picture.pixels(), kPictureWidth, out.data(), scale.width(),
             {0, 0, scale.width(), scale.height()});
  return out;
}

TEST(PictureScaling, TheLargestRectangleOfThePicturesShapeCentredOnBlack) {
  for (const Size& s : kSizes) {
    EXPECT_EQ(PlacePicture(s.width, s.height, false), s.four_by_three) << Named(s, false);
    EXPECT_EQ(PlacePicture(s.width, s.height, true), s.square) << Named(s, true);
  }
}

// Each axis is checked by itself first, since one can be a whole multiple while the other is not.
// The pixels are compared only where both are.
TEST(PictureScaling, WholeMultiplesAreThePlainEnlargement) {
  const pixels::ScreenPicture picture = EveryGlyph();
  std::set<std::uint32_t> palette(std::begin(kPcRgb), std::end(kPcRgb));
  for (const Size& s : kSizes) {
    for (const bool square : {false, true}) {
      const Placement place = square ? s.square : s.four_by_three;
      const SharpScale scale(kPictureWidth, kPictureHeight, place.width, place.height);
      const bool whole_across = place.width % kPictureWidth == 0;
      const bool whole_down = place.height % kPictureHeight == 0;
      for (int x = 0; whole_across && x < place.width; ++x) {
        const auto& taps = scale.ColumnTaps(x);
        ASSERT_EQ(taps.size(), 1u) << Named(s, square) << ": column " << x;
        // With one tap there is nothing to blend, and the source column is the plain integer
        // quotient: at a width of 1440, columns 0 and 1 both come from column 0.
        EXPECT_EQ(taps[0].source, x * kPictureWidth / place.width) << Named(s, square);
      }
      for (int y = 0; whole_down && y < place.height; ++y) {
        const auto& taps = scale.RowTaps(y);
        ASSERT_EQ(taps.size(), 1u) << Named(s, square) << ": row " << y;
        EXPECT_EQ(taps[0].source, y * kPictureHeight / place.height) << Named(s, square);
      }
      if (!whole_across || !whole_down) continue;
      const std::vector<pixels::Pixel> out = Scaled(picture, scale);
      // The width's factor serves for both axes. That holds for the two placements that get this
      // far, 720 x 400 with factor 1 and 1440 x 800 with factor 2; a new size with different whole
      // factors across and down would need two.
      const int factor = place.width / kPictureWidth;
      for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x < place.width; ++x) {
          const std::uint32_t rgb = pixels::RgbOfPixel(out[y * place.width + x]);
          ASSERT_EQ(rgb, picture.RgbAt(x / factor, y / factor)) << Named(s, square);
          ASSERT_TRUE(palette.count(rgb)) << Named(s, square);
        }
      }
    }
  }
}

// Each picture row's weight over all the screen's rows, against its share; the same across.
TEST(PictureScaling, EveryRowAndColumnGetsItsShareBlendedOnlyAtItsEdges) {
  for (const Size& s : kSizes) {
    for (const bool square : {false, true}) {
      const Placement place = square ? s.square : s.four_by_three;
      const SharpScale scale(kPictureWidth, kPictureHeight, place.width, place.height);
      // Rows and columns go through the same checks by way of this table. Its lambdas refer to the
      // scale of this turn of the loop, so the table must not outlive it.
      const struct {
        const char* axis;
        int source_size, size;
        std::function<std::span<const SharpScale::Tap>(int)> taps;
      } axes[] = {
          {"row", kPictureHeight, place.height, [&](int y) { return scale.RowTaps(y); }},
          {"column", kPictureWidth, place.width, [&](int x) { return scale.ColumnTaps(x); }},
      };
      for (const auto& a : axes) {
        // Collects, for each source row or column, the weight it is given over all the screen
        // positions that use it.
        std::vector<double> weight(static_cast<std::size_t>(a.source_size), 0.0);
        for (int o = 0; o < a.size; ++o) {
          int total = 0;
          for (const SharpScale::Tap& tap : a.taps(o)) {
            weight[static_cast<std::size_t>(tap.source)] += tap.weight;
            total += tap.weight;
          }
          // Weights that add up to kOne keep a flat colour's brightness unchanged at every screen
          // position.
          EXPECT_EQ(total, SharpScale::kOne) << Named(s, square) << ", " << a.axis << " " << o;
          // Enlarged, a screen row shows one picture row, or two where they meet.
          if (a.size >= a.source_size) {
            EXPECT_LE(a.taps(o).size(), 2u) << Named(s, square) << ", " << a.axis << " " << o;
          }
        }
        // The even share of one source line: 400 rows shown in 1080 give each 2.7 times kOne, and
        // 400 shown in 360 give each 0.9 times kOne.
        const double share = SharpScale::kOne * static_cast<double>(a.size) / a.source_size;
        const auto [least, most] = std::minmax_element(weight.begin(), weight.end());
        // Taking the nearest row without blending would fail here: at 2.7 some rows would get 2
        // screen rows and others 3, far outside the 3 % allowed either way.
        EXPECT_GT(*least, share * 0.97)
            << Named(s, square) << ", " << a.axis << " " << least - weight.begin();
        EXPECT_LT(*most, share * 1.03)
            << Named(s, square) << ", " << a.axis << " " << most - weight.begin();
      }
    }
  }
}

// A screen of the game as the headless host shows it once `text` is on it, after `keys`.
Grid ScreenShowing(const char* text, std::initializer_list<std::string> keys) {
  HeadlessHost host;
  // Commands are reported as run without anything being done, so the keys can lead through the
  // game without touching the system.
  host.command_handler = [](const std::string&, Grid&, CursorState&) {
    return CommandStatus::kRan;
  };
  std::optional<Grid> seen;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    // TextOf is given rows and columns counted from 1. Only the first matching screen is kept;
    // later ones would no longer be the moment asked for.
    for (int row = 1; row <= kRows && !seen; ++row) {
      if (TextOf(grid, row, 1, kColumns).find(text) != std::string::npos) seen = grid;
    }
    // The game has its own loop, so the exception is the way out of Run from inside the callback.
    // It is caught below, after which the saved grid is returned.
    if (seen) throw HeadlessStop();
  };
  host.Type(keys);
  Console console(host);
  Game game(console);
  try {
    game.Run(Screen::kStartUp);
  } catch (const HeadlessStop&) {
  }
  // If the text never showed, a default Grid comes back instead of a failure here. The caller has
  // to notice, as the test below does by counting letters.
  return seen.value_or(Grid{});
}

// A plain sum of the three channels, from 0 to 765. Different colours can share a sum, such as a
// red and a green of equal strength, and cannot then be told apart by it.
double Brightness(std::uint32_t rgb) {
  return static_cast<double>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF));
}

// The window's picture cell by cell, each read as the printable character whose own exact
// glyph, averaged over the same screen pixels, comes nearest.
struct Reader {
  // Held by reference, so the shot must outlive the Reader.
  const WindowHost::Shot& shot;
  Placement place;

  // The screen pixels wholly inside the cell, as [begin, end) per axis.
  static std::pair<int, int> Inside(int cell, int cell_size, int source_size, int size) {
    // Screen pixels that straddle two cells are left out, as they blend both. With a picture 480
    // wide, column 1 covers exactly 6 to 12. With one 360 high, row 1 covers 14.4 to 28.8 and
    // keeps 15 up to 28. The 1e-9 stops a rounding error from turning an exact 6 into 7.
    const double from = static_cast<double>(cell) * cell_size * size / source_size;
    const double to = static_cast<double>(cell + 1) * cell_size * size / source_size;
    return {static_cast<int>(std::ceil(from - 1e-9)), static_cast<int>(std::floor(to + 1e-9))};
  }
  // The glyph's pixel over the screen pixel (x, y): the area of the glyph it covers, lit.
  double Reference(std::uint8_t code, int column, int row, int x, int y) const {
    const double sx = static_cast<double>(kPictureWidth) / place.width;
    const double sy = static_cast<double>(kPictureHeight) / place.height;
    double lit = 0;
    constexpr int kSteps = 8;  // sub-samples per axis
    for (int j = 0; j < kSteps; ++j) {
      for (int i = 0; i < kSteps; ++i) {
        // Goes from the middle of a sub-sample back to picture coordinates, then to the glyph's
        // own by taking off the cell's corner. For pixels chosen by Inside the result falls within
        // the glyph; the casts to int rely on it not being negative.
        const double px = (x + (i + 0.5) / kSteps) * sx - column * pixels::kCellWidth;
        const double py = (y + (j + 0.5) / kSteps) * sy - row * pixels::kCellHeight;
        lit += pixels::CellPixel(code, static_cast<int>(px), static_cast<int>(py));
      }
    }
    return lit / (kSteps * kSteps);
  }
  // Tries each printable code and keeps the one with the smallest sum of squared differences.
  // Where foreground and background are equally bright all codes tie and the first, a space, wins,
  // so callers must pick cells whose two brightnesses differ.
  char Read(const Cell& cell, int row, int column) const {
    const auto [x0, x1] = Inside(column, pixels::kCellWidth, kPictureWidth, place.width);
    const auto [y0, y1] = Inside(row, pixels::kCellHeight, kPictureHeight, place.height);
    const auto channel = [](std::uint32_t rgb) { return Brightness(rgb); };
    const double fg = channel(kPcRgb[cell.attribute & 0x0F]);
    const double bg = channel(kPcRgb[cell.attribute >> 4 & 0x07]);
    char best = '?';
    double best_error = 1e300;
    for (int code = 0x20; code < 0x7F; ++code) {
      double error = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const double lit = Reference(static_cast<std::uint8_t>(code), column, row, x, y);
          // A pixel half covered by lit glyph should be halfway between the background's
          // brightness and the foreground's.
          const double want = bg + (fg - bg) * lit;
          // x and y count from the picture's corner, and the shot includes the black border, so
          // the placement's offset is added: 80 columns at 640 x 360.
          const double got =
              channel(shot.rgb[static_cast<std::size_t>((place.y + y) * shot.width + place.x + x)]);
          error += (want - got) * (want - got);
        }
      }
      if (error < best_error) best_error = error, best = static_cast<char>(code);
    }
    return best;
  }
};

TEST(PictureScaling, At640x360TheMenuAndTheStatusLineReadLetterByLetter) {
  const struct {
    const char* name;
    Grid grid;
  } screens[] = {
      {"the game menu", ScreenShowing("GAME MENU", {"c", "x"})},
      {"a round", ScreenShowing("Lives:", {"c", "x", "2"})},
  };
  WindowHost host(testing::TestWindow(/*square_pixels=*/false));
  SDL_SetWindowSize(host.window(), 640, 360);
  KeyBuffer keys;
  host.PollKeys(keys);  // the window hears of its new size
  for (const auto& screen : screens) {
    host.Present(screen.grid, {});
    const WindowHost::Shot shot = host.ReadBack();
    ASSERT_EQ(shot.width, 640) << screen.name;
    // The same placement the first test pins down for this size, 480 x 360 at x = 80.
    const Reader reader{shot, PlacePicture(640, 360, false)};
    int letters = 0;
    for (int row = 0; row < kRows; ++row) {
      std::string want, got;
      for (int column = 0; column < kColumns; ++column) {
        const Cell& cell = screen.grid[row][column];
        // Letters and digits, in colours of different brightness.
        const bool readable =
            std::isalnum(cell.character) && Brightness(kPcRgb[cell.attribute & 0x0F]) !=
                                                Brightness(kPcRgb[cell.attribute >> 4 & 0x07]);
        // Cells that are not compared become a dot in both strings, so the columns stay aligned
        // and a failure shows which letter was misread.
        want += readable ? static_cast<char>(cell.character) : '.';
        got += readable ? reader.Read(cell, row, column) : '.';
        letters += readable;
      }
      EXPECT_EQ(got, want) << screen.name << ", row " << row + 1;
    }
    // Without this a blank screen would pass, since rows of dots match each other.
    EXPECT_GT(letters, 20) << screen.name;
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace gormelax
