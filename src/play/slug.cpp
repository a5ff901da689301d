#include "frontend/game.h"

namespace gormelax {

// TODO(play): slug.
void Game::StepSlug() {}
void Game::SpawnSlug() {}

}  // namespace gormelax
