/*
 * Builds the drawing strings of a new game record in code page 437, one byte to a screen cell, and
 * puts the score fields back for a restart.
 */
#include "state/game_state.h"

#include "console/cp437.h"

namespace gormelax {
namespace {

// A two-character start, a run of 36 and a two-character end.
std::string BoxString(const char* start, const char* run, const char* end) {
  // The run is converted before it is repeated, so 36 counts screen cells and not UTF-8 bytes: 2 +
  // 36 + 2 = 40.
  return Cp437(start) + Repeat(Cp437(run), 36) + Cp437(end);
}

}  // namespace

std::array<std::string, 8> SlugPicture() {
  // Each entry is 19 cells wide, and each odd one mirrors the even one before it.
  return {
      Cp437("             ▄██▄▄ "), Cp437(" ▄▄██▄             "), Cp437("          ▄▄████▄▄ "),
      Cp437(" ▄▄████▄▄          "), Cp437("    ▄▄▄███████▀▀   "), Cp437("   ▀▀███████▄▄▄    "),
      Cp437(" ▀▀▀▀▀▀▀▀▀▀▀▀      "), Cp437("      ▀▀▀▀▀▀▀▀▀▀▀▀ "),
  };
}

// Colours stays all zero here until a scheme is assigned.
GameState::GameState()
    : DoubleBoxTop(BoxString(" ╔", "═", "╗ ")),
      DoubleBoxSide(BoxString(" ║", " ", "║ ")),
      DoubleBoxDivider(BoxString(" ╟", "─", "╢ ")),
      DoubleBoxBottom(BoxString(" ╚", "═", "╝ ")),
      SingleBoxTop(BoxString(" ┌", "─", "┐ ")),
      SingleBoxSide(BoxString(" │", " ", "│ ")),
      SingleBoxBottom(BoxString(" └", "─", "┘ ")),
      CannonShape(Cp437(" ╓┼▄█▄┼╖ ")),
      SlugSprite(SlugPicture()) {}

void GameState::ResetPlayState() {
  Points = 0;
  // Overrides a number set on the configuration screens; SlugDroppingPercent keeps what level
  // bonuses added.
  Lives = 10;
  Level = 0;
  ShieldOn = 0;
}

}  // namespace gormelax
