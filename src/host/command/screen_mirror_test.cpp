/*
 * Drives the mirror with escape sequences and compares the grid, the cursor and the replies with
 * what a PC screen would hold. A test builds a grid first and a mirror on it, then writes; the
 * mirror changes that same grid in place, so the checks read it directly. Sequences count rows and
 * columns from 1, the grid from 0.
 */
#include "host/command/screen_mirror.h"

#include <gtest/gtest.h>

namespace gormelax {
namespace {

TEST(ScreenMirrorTest, ColoursOfTheCommandBecomePcAttributes) {
  struct Case {
    const char* name;
    const char* sgr;
    std::uint8_t want;
  };
  // With 104 the terminal has bright blue, PC colour 9, and 9 & 7 = 1 remains behind grey 7: 0x17.
  // In the last case red 4 goes behind grey: 0x47.
  const Case cases[] = {
      {"no colour of its own is grey on black", "0", 0x07},
      {"ANSI red is PC red", "31", 0x04},
      {"bold red is light red", "1;31", 0x0C},
      {"bright blue is light blue", "94", 0x09},
      {"blue background", "44", 0x17},
      {"a bright background shows dark", "104", 0x17},
      {"blinking", "5;32", 0x82},
      {"reversed", "7", 0x70},
      {"256-colour orange is brown", "38;5;208", 0x06},
      {"24-bit near-white is white", "38;2;250;250;250", 0x0F},
      {"24-bit dark red background", "48;2;160;10;0", 0x47},
  };
  for (const Case& c : cases) {
    Grid grid{};
    ScreenMirror mirror(grid, {1, 1, true});
    mirror.Write(std::string("\x1b[") + c.sgr + "mX");
    EXPECT_EQ(grid[0][0].character, 'X') << c.name;
    EXPECT_EQ(grid[0][0].attribute, c.want) << c.name;
  }
}

TEST(ScreenMirrorTest, GlyphsComeBackAsCodePage437) {
  Grid grid{};
  ScreenMirror mirror(grid, {3, 1, true});
  mirror.Write("\xC3\xA9\xE2\x96\x91\xE2\x98\xBA\xE2\x82\xAC");  // é ░ ☺ €
  EXPECT_EQ(grid[2][0].character, 0x82);
  EXPECT_EQ(grid[2][1].character, 0xB0);
  EXPECT_EQ(grid[2][2].character, 0x01);
  EXPECT_EQ(grid[2][3].character, '?') << "no code page 437 glyph";
}

// The command scrolls the screen by a line: every cell of the picture must come back from the
// terminal one row higher with its byte and attribute, since the picture went in as glyphs.
TEST(ScreenMirrorTest, ScrollingMovesTheGamesPictureIntact) {
  Grid grid{};
  for (int i = 0; i < 256; ++i) {
    // The bytes fill screen rows 2 to 5, the last of them only in part. As 7 is odd, i * 7 modulo
    // 256 gives each attribute value once.
    grid[1 + i / 80][i % 80] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  }
  const Grid before = grid;
  ScreenMirror mirror(grid, {25, 1, true});
  EXPECT_EQ(grid, before) << "loading the terminal changes nothing";
  // The cursor is on row 25, the last, so a line feed scrolls and row 2 moves to row 1.
  mirror.Write("\n");
  for (int i = 0; i < 256; ++i) {
    const Cell want = before[1 + i / 80][i % 80];
    const Cell got = grid[i / 80][i % 80];
    // 0 and 255 show as blanks and come back as blanks.
    EXPECT_EQ(got.character, i == 0 || i == 255 ? ' ' : want.character) << "byte " << i;
    EXPECT_EQ(got.attribute, want.attribute) << "byte " << i;
  }
  EXPECT_EQ(grid[24][0], (Cell{' ', ScreenMirror::kPlainAttribute})) << "the new bottom row";
}

TEST(ScreenMirrorTest, CursorFollowsTheCommand) {
  Grid grid{};
  ScreenMirror mirror(grid, {7, 12, true});
  EXPECT_EQ(mirror.cursor(), (CursorState{7, 12, true}));
  // The letters take columns 12 and 13 of row 7; the line end leads to row 8, column 1, and the
  // last sequence hides the cursor.
  mirror.Write("ab\r\n\x1b[?25l");
  EXPECT_EQ(mirror.cursor(), (CursorState{8, 1, false}));
  EXPECT_EQ(grid[6][11].character, 'a');
  mirror.Write("\x1b[25;80H=\xC2\x93");
  const CursorState after_c1 = mirror.cursor();  // a C1 control after the last column
  EXPECT_EQ(after_c1.row, 25);
  EXPECT_GE(after_c1.column, 1);
  EXPECT_LE(after_c1.column, kColumns);
}

TEST(ScreenMirrorTest, AnswersCursorReports) {
  Grid grid{};
  ScreenMirror mirror(grid, {4, 9, true});
  std::string replies;
  mirror.OnReply([&](std::string_view r) { replies += r; });
  mirror.Write("\x1b[6n");
  EXPECT_EQ(replies, "\x1b[4;9R");
}

}  // namespace
}  // namespace gormelax
