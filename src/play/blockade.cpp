// The blockade: a bar on row 16 that jumps to a new place, width and colour every cycle.
#include "console/cp437.h"
#include "frontend/game.h"

namespace gormelax {

// Called by the round loop once a cycle from the blockade level on, right after the slug's
// step, whose colours (all on C0) the wipe of the old bar uses.
void Game::RedrawBlockade() {
  // The bar's width is always a whole number from 0 to 19.
  const auto run = [](const std::string& glyph, float width) {
    return Repeat(glyph, static_cast<int>(width));
  };
  // Column 0 means no bar has been drawn yet.
  if (state.BlockadeColumn > 1) {
    console.Locate(16, state.BlockadeColumn, 0);
    console.PrintLine(run(" ", state.BlockadeWidth));
  }
  // One reseed, then colour, column and width in that order.
  console.Reseed(console.Clock());
  state.BlockadeColour = IntegerPart(console.Random() * 15);
  state.BlockadeColumn = IntegerPart(console.Random() * 80);
  state.BlockadeWidth = IntegerPart(console.Random() * 20);
  if (state.BlockadeColour < 1) state.BlockadeColour = 1;
  // The column is held against the width just drawn, so the bar ends by column 76.
  if (state.BlockadeColumn > 77 - state.BlockadeWidth) {
    state.BlockadeColumn = 77 - state.BlockadeWidth;
  } else if (state.BlockadeColumn < 3) {
    state.BlockadeColumn = 3;
  }
  console.SetColour(state.BlockadeColour, state.Colours.C0);
  console.Locate(16, state.BlockadeColumn, 0);
  console.PrintLine(run(Cp437("▄"), state.BlockadeWidth));
}

}  // namespace gormelax
