// The pause box over the playfield: any key goes on, and that key still counts in the poll.
#include "frontend/box_parts.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

using C = ColourTable;
using S = GameState;

constexpr DrawStep kPauseBox[] = {
    {&C::C14, &C::C4, 8, 20, nullptr, &S::DoubleBoxTop},
    {&C::C14, &C::C4, 9, 20, nullptr, &S::DoubleBoxSide, 14},
    {&C::C14, &C::C4, 15, 20, nullptr, &S::DoubleBoxBottom},
    {&C::C8, &C::C0, 9, 60, kShadowSide, nullptr, 15},
    {&C::C8, &C::C0, 16, 22, kShadowBottom},
    {&C::C14, &C::C4, 10, 22, " Well, Commander, either the game"},
    {&C::C14, &C::C4, 11, 22, " is moving REEAAALLY slow, or else"},
    {&C::C14, &C::C4, 12, 22, " you've paused the game."},
    {&C::C11, &C::C4, 14, 22, "        Press Any Key To Continue "},
};

}  // namespace

// Called only by PollControls; the closing key is left in LastKey for the controls after it.
void Game::PauseBox() {
  Draw(kPauseBox);
  do {
    state.LastKey = console.PollKey();
  } while (state.LastKey.empty());
  // The box, its shadow and two columns more.
  console.SetColour(state.Colours.C9, state.Colours.C0);
  for (int row = 8; row <= 16; ++row) {
    console.Locate(row, 20, 0);
    console.PrintLine(std::string(44, ' '));
  }
}

}  // namespace gormelax
