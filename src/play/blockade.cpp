#include "frontend/game.h"

namespace gormelax {

// TODO(play): blockade.
void Game::RedrawBlockade() {}

}  // namespace gormelax
