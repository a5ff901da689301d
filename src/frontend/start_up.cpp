#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the monitor-type prompt.
Screen Game::StartUp() {
  console.HideKeyLine();
  console.ClearScreen();
  state.Colours = kColourScheme;
  return Screen::kTitle;
}

}  // namespace gormelax
