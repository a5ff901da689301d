#include "frontend/game.h"

namespace gormelax {

// TODO(play): shot.
void Game::FireShot() {}
void Game::BlockedShot() {}

}  // namespace gormelax
