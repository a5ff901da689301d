#include "frontend/game.h"

namespace gormelax {

// TODO(play): shield.
void Game::ShieldFlash() {}

}  // namespace gormelax
