#include "frontend/game.h"

namespace gormelax {

// TODO(configuration): the System Configuration menu.
Screen Game::SystemConfigurationMenu() { return Screen::kRound; }

}  // namespace gormelax
