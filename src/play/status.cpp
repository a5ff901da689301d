#include "frontend/game.h"

namespace gormelax {

// TODO(play): status.
void Game::UpdateStatus() {}
void Game::GameOver() {}

}  // namespace gormelax
