#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the menu's drawing and key loop.
Screen Game::GameMenu() { return Screen::kRound; }

}  // namespace gormelax
