// The System Configuration menu: the hub of the three settings screens, and the way into a
// round that starts with everything as configured.
#include "frontend/game.h"

namespace gormelax {
namespace {

constexpr DrawStep kMenu[] = {
    {&ColourTable::C11, &ColourTable::C0, 10, 29, " System Configuration "},
    {&ColourTable::C15, &ColourTable::C0, 12, 30, " [E]nemy Statistics "},
    {&ColourTable::C15, &ColourTable::C0, 13, 30, " [P]ersonal Statistics "},
    {&ColourTable::C15, &ColourTable::C0, 14, 30, " [C]olors "},
    {&ColourTable::C15, &ColourTable::C0, 15, 30, " [B]egin Game "},
};

}  // namespace

// Never leads back to the game menu: only a round does that.
Screen Game::SystemConfigurationMenu() {
  console.SetColour(state.Colours.C11, state.Colours.C0);
  console.ClearScreen();
  Draw(kMenu);
  for (;;) {
    state.LastKey = console.PollKey();
    const std::string& key = state.LastKey;
    if (key == "B" || key == "b") {
      console.PlayNotes("P1");  // two silent seconds to get ready
      return Screen::kRound;
    }
    if (key == "E" || key == "e") return Screen::kEnemyStatistics;
    if (key == "P" || key == "p") return Screen::kPersonalStatistics;
    if (key == "C" || key == "c") return Screen::kColorDefinition;
  }
}

}  // namespace gormelax
