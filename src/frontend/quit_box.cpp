// The quit box over the playfield: back to DOS, back to the menu, or back to the round.
#include "frontend/box_parts.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

using C = ColourTable;
using S = GameState;

constexpr DrawStep kQuitBox[] = {
    {&C::C14, &C::C5, 6, 20, nullptr, &S::DoubleBoxTop},
    {&C::C14, &C::C5, 7, 20, nullptr, &S::DoubleBoxSide, 14},
    {&C::C14, &C::C5, 15, 20, nullptr, &S::DoubleBoxBottom},
    {&C::C8, &C::C0, 7, 60, kShadowSide, nullptr, 15},
    {&C::C8, &C::C0, 16, 22, kShadowBottom},
    {&C::C14, &C::C5, 8, 27, "You have decided to admit"},
    {&C::C14, &C::C5, 9, 27, "your inferiority, correct?"},
    {&C::C14, &C::C5, 11, 30, "    1)  DOS         "},
    {&C::C14, &C::C5, 12, 30, "    2)  Main Menu   "},
    {&C::C14, &C::C5, 13, 30, "    3)  Huh?        "},
};

}  // namespace

// Called only by PollControls; returns only on "3", with "3" in LastKey.
void Game::QuitBox() {
  Draw(kQuitBox);
  // No answer for other keys: only the menu buzzes.
  for (;;) {
    state.LastKey = console.PollKey();
    if (state.LastKey == "1") console.EndProgram();
    // The round is abandoned, not suspended: nothing of it runs again.
    if (state.LastKey == "2") throw BackToGameMenu();
    if (state.LastKey == "3") break;
  }
  // The box and its shadow; the round draws its own things back as it goes on.
  console.SetColour(state.Colours.C9, state.Colours.C0);
  for (int row = 6; row <= 16; ++row) {
    console.Locate(row, 20, 0);
    console.PrintLine(std::string(42, ' '));
  }
}

}  // namespace gormelax
