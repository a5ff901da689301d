// A shot: its flight up the column of the cannon's centre glyph, the hit and the miss.
#include "console/cp437.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

// One pass up the shot column from row 19: the rising shot or its wipe, with the firing
// delay after every row.
void ShotPass(Console& console, float foreground, float background, float column, int top_row,
              const std::string& text, float delay) {
  for (int row = 19; row >= top_row; --row) {
    console.SetColour(foreground, background);
    console.Locate(row, column, 0);
    console.PrintLine(text);
    console.BusyDelay(delay);
  }
}

}  // namespace

// Called only by PollControls; the whole flight runs before it returns.
void Game::FireShot() {
  const ColourTable& c = state.Colours;
  const float shot_column = state.CannonColumn + 4;
  // Both bounds inclusive: the cell right of the bar stops a shot too.
  if (state.BlockadeOn == 1 && state.BlockadeColumn <= shot_column &&
      shot_column <= state.BlockadeColumn + state.BlockadeWidth) {
    BlockedShot();
    return;
  }
  ShotPass(console, c.C30, c.C4, shot_column, 2, Cp437("║"), state.FiringDelay);
  ShotPass(console, c.C9, c.C0, shot_column, 2, " ", state.FiringDelay);
  // Strict: the slug's own column and the twentieth one after it do not count.
  if (shot_column > state.SlugColumn && shot_column < state.SlugColumn + 20) state.SlugHit = 1;
  if (state.SlugHit == 0) state.Lives = state.Lives - 1;
  if (state.SlugHit == 1) {
    state.Points = state.Points + state.PointsPerHit;
    // The four sprite rows and the row below, where a dropping starts; still in the wipe's
    // colours.
    const std::string blanks(20, ' ');
    for (float row = state.SlugRow; row <= state.SlugRow + 4; row += 1) {
      console.Locate(row, state.SlugColumn, 0);
      console.PrintLine(blanks);
    }
    SpawnSlug();
  }
  state.SlugHit = 0;
  state.ShotPending = 0;
}

// The shot stops just below the bar on row 16; it neither scores nor costs a life.
void Game::BlockedShot() {
  const ColourTable& c = state.Colours;
  const float shot_column = state.CannonColumn + 4;
  ShotPass(console, c.C30, c.C4, shot_column, 17, Cp437("║"), state.FiringDelay);
  console.Tone(200, 1);
  ShotPass(console, c.C9, c.C0, shot_column, 17, " ", state.FiringDelay);
  state.ShotPending = 0;
}

}  // namespace gormelax
