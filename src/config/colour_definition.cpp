#include "frontend/game.h"

namespace gormelax {

// TODO(configuration): the Color Definition screen.
Screen Game::ColorDefinitionScreen() { return Screen::kSystemConfiguration; }

}  // namespace gormelax
