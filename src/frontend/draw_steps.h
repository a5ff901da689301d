// Screens drawn as lists of steps are data: colour slots (not values, since the player can
// change the colours), rows, a column and a text.
#pragma once

#include <string>

#include "state/game_state.h"

namespace gormelax {

struct DrawStep {
  // A null slot keeps the console's current colour.
  float ColourTable::*foreground = nullptr;
  float ColourTable::*background = nullptr;
  int row = 0;
  int column = 0;
  // UTF-8 text printed as code page 437, or else one of the game state's drawing strings.
  const char* text = nullptr;
  std::string GameState::*drawing = nullptr;
  // When set, the text is printed on every row from `row` to this one.
  int last_row = 0;
};

}  // namespace gormelax
