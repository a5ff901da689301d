#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the instructions box.
Screen Game::InstructionsScreen() { return Screen::kGameMenu; }

}  // namespace gormelax
