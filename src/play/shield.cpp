// The shield flash: SPACE with the shield up lights the line and lowers the shield.
#include "frontend/game.h"
#include "play/shield_line.h"

namespace gormelax {

// Called only by PollControls. The line is on the screen for the whole pause, since the
// console shows the grid before it waits.
void Game::ShieldFlash() {
  const ColourTable& c = state.Colours;
  console.SetColour(c.C13, c.C0);
  console.Locate(19, state.CannonColumn - 1);
  console.PrintLine(ShieldLine());
  ShieldPause(console);
  console.Locate(19, state.CannonColumn - 1);
  console.PrintLine(ShieldLineWipe());
  state.ShieldOn = 0;
}

}  // namespace gormelax
