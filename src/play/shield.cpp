// The shield flash: SPACE with the shield up lights the line and lowers the shield.
#include "frontend/game.h"
#include "play/shield_line.h"

namespace gormelax {

// Called only by PollControls. The line is on the screen for the whole pause, since the
// console shows the grid before it waits.
void Game::ShieldFlash() {
  DrawShieldLine(console, state.Colours, state.CannonColumn);
  ShieldPauseAndWipe(console, state.CannonColumn);
  state.ShieldOn = 0;
}

}  // namespace gormelax
