#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the pause box.
void Game::PauseBox() {}

}  // namespace gormelax
