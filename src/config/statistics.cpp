#include "frontend/game.h"

namespace gormelax {

// TODO(configuration): the Enemy and Personal Statistics screens.
Screen Game::EnemyStatisticsScreen() { return Screen::kSystemConfiguration; }
Screen Game::PersonalStatisticsScreen() { return Screen::kSystemConfiguration; }

}  // namespace gormelax
