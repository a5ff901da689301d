// The round's keyboard poll: one key a call, the cannon on row 20, the shot it starts.
#include "frontend/game.h"

namespace gormelax {

// Called only by the round loop, five times a cycle.
void Game::PollControls() {
  const ColourTable& c = state.Colours;
  const std::string& key = state.LastKey;
  state.LastKey = console.PollKey();
  if (key == "Q" || key == "q") QuitBox();
  // The key that ends a pause goes on through the tests below.
  if (key == "P" || key == "p") PauseBox();
  if (key == "4") state.CannonColumn = state.CannonColumn - 1;
  if (key == "6") state.CannonColumn = state.CannonColumn + 1;
  // A shield toggle ends the poll: no redraw, and the indicator waits for the next update.
  if (key == "8" && state.ShieldOn == 0) {
    state.ShieldOn = 1;
    return;
  }
  if (key == "8" && state.ShieldOn == 1) {
    state.ShieldOn = 0;
    return;
  }
  // Fire is tested before the flash, so SPACE with the shield up only lowers it.
  if (key == " " && state.ShieldOn == 0) state.ShotPending = 1;
  if (key == " " && state.ShieldOn == 1) ShieldFlash();
  if (state.CannonColumn > 70) state.CannonColumn = 70;
  if (state.CannonColumn < 3) state.CannonColumn = 3;
  // Redrawn every time: this also puts a cannon hit by a dropping back in its own colour.
  console.SetColour(c.C9, c.C0);
  console.Locate(20, state.CannonColumn, 0);
  console.PrintLine(state.CannonShape);
  if (state.ShotPending == 1) FireShot();
  UpdateStatus();
}

}  // namespace gormelax
