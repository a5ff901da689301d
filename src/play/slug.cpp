// The slug: its crawl along rows 5 to 8, its escape at the far side, and where a new one
// comes from.
#include "frontend/game.h"

namespace gormelax {

// Draw, then move: between steps SlugColumn is one column ahead of the sprite on screen.
void Game::StepSlug() {
  const ColourTable& c = state.Colours;
  console.SetColour(c.C10, c.C0);
  // Even sprite entries face right, odd ones left.
  const int facing = state.SlugHeading == 1 ? 0 : 1;
  for (int k = 0; k < 4; ++k) {
    console.Locate(state.SlugRow + k, state.SlugColumn, 0);
    console.PrintLine(state.SlugSprite[2 * k + facing]);
  }
  if (state.SlugHeading == 1) {
    state.SlugColumn = state.SlugColumn + 1;
  } else {
    state.SlugColumn = state.SlugColumn - 1;
  }
  // The dropping falls before the escape test, so it can fall from an escaping slug.
  if (state.Level >= state.LevelDroppingsInitiated) TryDropping();
  if (state.SlugHeading == 1 && state.SlugColumn < 57) return;
  if (state.SlugHeading == 0 && state.SlugColumn > 3) return;
  // Escaped. Whatever colour is current has background C0, so no colour is set.
  const std::string blanks(20, ' ');
  for (int k = 0; k < 4; ++k) {
    console.Locate(state.SlugRow + k, state.SlugColumn, 0);
    console.PrintLine(blanks);
  }
  state.Lives = state.Lives - 1;
  SpawnSlug();
}

// Places a new slug without drawing it; its first step shows it. A roll of 50 still goes
// right, so right wins 51 times in 100.
void Game::SpawnSlug() {
  console.Reseed(console.Clock());
  const float roll = IntegerPart(console.Random() * 100);
  if (roll <= 50) {
    state.SlugHeading = 1;
    state.SlugColumn = 4;
  }
  if (roll > 50) {
    state.SlugHeading = 0;
    state.SlugColumn = 57;
  }
}

}  // namespace gormelax
