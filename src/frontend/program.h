// The whole program on a console: the game, and the ends it can come to.
#pragma once

#include "console/console.h"

namespace gormelax {

// Runs the game from start-up. Returns the exit code: 0 after the game's own end, 1 after an
// error report or the break key.
int RunProgram(Console& console);

}  // namespace gormelax
