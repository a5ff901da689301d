#include "frontend/game.h"

namespace gormelax {

// TODO(play): droppings.
void Game::TryDropping() {}
void Game::PollShieldKey() {}

}  // namespace gormelax
