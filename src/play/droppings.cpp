// Droppings: the slug's tail lets one fall, half a row at a time, onto the cannon's row.
#include "console/cp437.h"
#include "frontend/game.h"
#include "play/shield_line.h"

namespace gormelax {
namespace {

// One wait of the fall: DroppingSpeed busy delays of 100 counts. The counter is wide so that
// a huge speed typed on the Enemy Statistics screen still ends.
void FallWait(Console& console, float dropping_speed) {
  for (double count = 1; count <= dropping_speed; count += 1) console.BusyDelay(100);
}

}  // namespace

// Called by StepSlug after the slug has moved. Rolls the chance and, on success, plays the
// whole fall and the landing before it returns; only the shield key is read meanwhile.
void Game::TryDropping() {
  console.Reseed(console.Clock());
  const float roll = IntegerPart(console.Random() * 100);
  if (roll > state.SlugDroppingPercent) return;

  const ColourTable& c = state.Colours;
  // The tail: the rearmost cell of the sprite's bottom row.
  const float column = state.SlugHeading == 1 ? state.SlugColumn : state.SlugColumn + 18;
  const std::string upper = Cp437("▀"), lower = Cp437("▄");
  const auto show = [&](float row, const std::string& look) {
    console.Locate(row, column, 0);
    console.PrintLine(look);
  };
  console.SetColour(6, c.C0);
  show(state.SlugRow + 4, lower);
  FallWait(console, state.DroppingSpeed);
  show(state.SlugRow + 4, " ");
  for (float row = state.SlugRow + 5; row <= 19; row += 1) {
    show(row, upper);
    FallWait(console, state.DroppingSpeed);
    show(row, lower);
    FallWait(console, state.DroppingSpeed);
    show(row, " ");
    PollShieldKey();
  }

  // Only the seven glyphs count, not the cannon's blank ends.
  if (!(state.CannonColumn < column && column < state.CannonColumn + 8)) return;
  if (state.ShieldOn != 1) {
    console.Locate(20, state.CannonColumn);
    console.SetColour(c.C12, c.C0);
    console.PrintLine(state.CannonShape);
    state.Lives = state.Lives - 1;
  } else {
    DrawShieldLine(console, c, state.CannonColumn);
  }
  // Row 19 is wiped whether or not the shield line was drawn.
  ShieldPauseAndWipe(console, state.CannonColumn);
}

// Called once for each row of a fall: "8" raises or lowers the shield, any other key is lost.
void Game::PollShieldKey() {
  state.LastKey = console.PollKey();
  if (state.LastKey == "8" && state.ShieldOn == 1) {
    state.ShieldOn = 0;
    return;
  }
  if (state.LastKey == "8" && state.ShieldOn == 0) {
    state.ShieldOn = 1;
    return;
  }
}

}  // namespace gormelax
