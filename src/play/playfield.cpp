// The framed playfield: drawn afresh at the start of every round.
#include "console/cp437.h"
#include "frontend/game.h"

namespace gormelax {

// Clears the screen, frames rows 1 to 23 and puts the cannon on row 20 at the column the state
// holds; the slug and status line come later, from the round loop.
void Game::DrawPlayfield() {
  const ColourTable& c = state.Colours;
  console.SetColour(c.C11, c.C0);
  console.ClearScreen();
  console.Locate(1, 1, 0);
  console.PrintLine(Cp437("██") + Repeat(Cp437("▀"), 76) + Cp437("██"));
  for (int row = 2; row <= 22; ++row) {
    console.Locate(row, 1, 0);
    console.PrintLine(Cp437("▌▐"));
    console.Locate(row, 79, 0);
    console.PrintLine(Cp437("▌▐"));
  }
  // Fills columns 3 to 78, so the side borders drawn above stay whole.
  console.Locate(21, 3, 0);
  console.PrintLine(Repeat(Cp437("▀"), 76));
  console.Locate(23, 1, 0);
  console.PrintLine(Cp437("██") + Repeat(Cp437("▄"), 76) + Cp437("██"));
  console.SetColour(c.C9, c.C0);
  console.Locate(20, state.CannonColumn, 0);
  console.PrintLine(state.CannonShape);
}

}  // namespace gormelax
