// The status line on row 22, the level and its bonuses, and the game over.
#include "console/cp437.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

// Given at every update while the level stands at one of these values, not once per level.
struct LevelBonus {
  float level;
  float lives;
  float dropping_percent;
};
constexpr LevelBonus kLevelBonuses[] = {
    {10, 1, 5}, {20, 1, 0}, {30, 1, 5}, {40, 1, 0}, {50, 1, 5},
    {60, 1, 0}, {70, 1, 5}, {80, 1, 0}, {90, 1, 5},
};

// The labelled numbers, never blanked first: the number's trailing blank covers the last
// digit of a value that has grown one digit shorter.
struct StatusNumber {
  int column;
  const char* label;
  float GameState::*value;
};
constexpr StatusNumber kStatusNumbers[] = {
    {3, "  Level: ", &GameState::Level},
    {20, " Points: ", &GameState::Points},
    {40, " Lives: ", &GameState::Lives},
};

}  // namespace

// Called at the end of every PollControls that runs to its end and once at the end of every
// cycle of the round loop.
void Game::UpdateStatus() {
  const ColourTable& c = state.Colours;
  state.Level = IntegerPart(state.Points / (10 * state.PointsPerHit));
  for (const LevelBonus& bonus : kLevelBonuses) {
    if (state.Level == bonus.level) {
      state.Lives = state.Lives + bonus.lives;
      state.SlugDroppingPercent = state.SlugDroppingPercent + bonus.dropping_percent;
    }
  }
  // Once on, the blockade stays on for the rest of the run.
  if (state.Level >= state.LevelBlockadeInitiated) state.BlockadeOn = 1;
  console.SetColour(c.C14, c.C0);
  // The bonus comes first, so the extra life counts before this test.
  if (state.Lives < 1) {
    GameOver();
    return;
  }
  for (const StatusNumber& number : kStatusNumbers) {
    console.Locate(22, number.column);
    console.PrintText(number.label);
    console.PrintNumber(state.*number.value, true);
  }
  if (state.ShieldOn == 1) {
    console.SetColour(c.C14, c.C4);
    console.Locate(22, 55);
    console.PrintLine(Cp437("▌SHIELD ON ▐"));
  }
  if (state.ShieldOn == 0) {
    console.SetColour(c.C30, c.C4);
    console.Locate(22, 55);
    console.PrintLine(Cp437("▌SHIELD OFF▐"));
  }
  const bool droppings = state.Level >= state.LevelDroppingsInitiated;
  console.SetColour(c.C14, droppings ? c.C6 : c.C0);
  console.Locate(22, 67);
  console.PrintLine(droppings ? Cp437("▌D▐") : "   ");
  const bool blockade = state.BlockadeOn == 1;
  console.SetColour(c.C14, blockade ? c.C1 : c.C0);
  console.Locate(22, 70);
  console.PrintLine(blockade ? Cp437("▌B▐") : "   ");
}

// Reached only from UpdateStatus. Play goes on; every update clears the screen again for as
// long as the lives stay below 1.
void Game::GameOver() {
  console.SetColour(15, 0, 0);
  console.ClearScreen();
}

}  // namespace gormelax
