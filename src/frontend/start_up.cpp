// Start-up: the record's strings and defaults, then the monitor-type prompt, which picks the
// colour scheme every later screen draws with.
#include "frontend/game.h"

namespace gormelax {
namespace {

// Drawn before any colour is set, so in the console's own light grey on black.
constexpr DrawStep kMonitorPrompt[] = {
    {.row = 4, .column = 20, .drawing = &GameState::SingleBoxTop},
    {.row = 5, .column = 20, .drawing = &GameState::SingleBoxSide, .last_row = 10},
    {.row = 11, .column = 20, .drawing = &GameState::SingleBoxBottom},
    {.row = 6, .column = 28, .text = "Moniter Type: "},
    {.row = 8, .column = 34, .text = "[C]olor"},
    {.row = 9, .column = 34, .text = "[M]onochrome"},
};

}  // namespace

Screen Game::StartUp() {
  console.HideKeyLine();
  console.ClearScreen();
  // The box strings, the cannon and every default, as the record's initialisers give them.
  state = GameState();
  Draw(kMonitorPrompt);
  // One key, one whole scheme; anything else is not answered.
  for (;;) {
    state.LastKey = console.PollKey();
    const std::string& key = state.LastKey;
    if (key == "C" || key == "c") state.Colours = kColourScheme;
    if (key == "M" || key == "m") state.Colours = kMonochromeScheme;
    if (key == "M" || key == "m" || key == "C" || key == "c") break;
  }
  console.ClearScreen();
  return Screen::kTitle;
}

}  // namespace gormelax
