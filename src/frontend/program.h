// The whole program on a console: the game, and the ends it can come to.
#pragma once

#include "frontend/game.h"

namespace gormelax {

// Runs the game from a screen (start-up when the program starts). Returns the exit code: 0
// after the game's own end; 1 after an error report or the break key, so that a failure is
// never reported as success.
int RunProgram(Game& game, Screen first = Screen::kStartUp);

}  // namespace gormelax
