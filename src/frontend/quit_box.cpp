#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the quit box. Called only by PollControls; returns only on "3".
void Game::QuitBox() { console.EndProgram(); }

}  // namespace gormelax
