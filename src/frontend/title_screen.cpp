// The title: a curtain of blocks, the banner in its blinking frame, the caption band, the
// slug under the stars, and the music player, which answers the prompt.
#include "console/cp437.h"
#include "frontend/game.h"
#include "frontend/title_banner.h"

namespace gormelax {
namespace {

// The frame's two colour pairs; a blinking full block swaps its two colours.
constexpr int kFrameRed = 20, kFrameOnGreen = 2;
constexpr int kFrameGreen = 18, kFrameOnRed = 4;
constexpr int kMarkYellow = 30;

void PrintAt(Console& console, int row, int column, const std::string& text) {
  console.Locate(row, column, 0);
  console.PrintLine(text);
}

// Odd rows fill from the left while even rows fill from the right; column 80 and row 25
// stay clear.
void DrawCurtain(Console& console) {
  const std::string block = Cp437("█");
  for (int column = 1; column <= 79; ++column) {
    for (int row = 1; row <= 23; row += 2) {
      PrintAt(console, row, column, block);
      PrintAt(console, row + 1, 80 - column, block);
    }
  }
}

void DrawFrame(Console& console) {
  const std::string pair = Cp437("██");
  console.SetColour(kFrameRed, kFrameOnGreen);
  PrintAt(console, 9, 10, Repeat(Cp437("█"), 60));
  for (int row = 10; row <= 15; ++row) {
    PrintAt(console, row, 10, pair);
    PrintAt(console, row, 68, pair);
  }
  PrintAt(console, 16, 10, Repeat(Cp437("█"), 60));
  console.SetColour(kFrameGreen, kFrameOnRed);
  for (int column = 12; column <= 68; column += 4) PrintAt(console, 9, column, pair);
  for (int row = 10; row <= 15; ++row) PrintAt(console, row, row % 2 == 0 ? 10 : 68, pair);
  for (int column = 10; column <= 66; column += 4) PrintAt(console, 16, column, pair);
}

void CaptionPause(Console& console) {
  for (int pass = 1; pass <= 100; ++pass) console.BusyDelay(10);
}

}  // namespace

Screen Game::TitleScreen() {
  const ColourTable& c = state.Colours;
  console.SetColour(c.C9, c.C0);
  console.ClearScreen();
  console.SetTextWindow(1, 25);
  DrawCurtain(console);
  for (int line = 0; line < 6; ++line) PrintAt(console, 10 + line, 12, Cp437(kTitleBanner[line]));
  if (c.C5 != 1) DrawFrame(console);

  // Each shade laid over the one before, leaving its edges showing.
  console.SetColour(c.C14, c.C5);
  PrintAt(console, 18, 15, Repeat(Cp437("░"), 50));
  CaptionPause(console);
  PrintAt(console, 18, 18, Repeat(Cp437("▒"), 44));
  CaptionPause(console);
  PrintAt(console, 18, 20, Repeat(Cp437("▓"), 40));
  PrintAt(console, 18, 22, Repeat(Cp437("█"), 36));
  CaptionPause(console);
  PrintAt(console, 18, 24, "            GORMELAX            ");
  CaptionPause(console);

  console.SetColour(c.C10, c.C0);
  state.SlugSprite = SlugPicture();
  PrintAt(console, 2, 31, std::string(19, ' '));
  for (int k = 0; k < 4; ++k) PrintAt(console, 3 + k, 31, state.SlugSprite[2 * k]);
  console.SetColour(c.C15);
  PrintAt(console, 4, 35, ".");
  PrintAt(console, 3, 39, Cp437("┼"));
  PrintAt(console, 6, 47, ".");

  console.SetColour(c.C15, c.C0);
  PrintAt(console, 22, 26, "    Press Any Key To Begin    ");
  console.SetColour(kMarkYellow, c.C0);
  PrintAt(console, 22, 27, "<<");
  PrintAt(console, 22, 53, ">> ");

  // The player's key ends the music, and the menu follows whatever the command did.
  console.RunCommand("MP -q METALSYN.MOD");
  return Screen::kGameMenu;
}

}  // namespace gormelax
