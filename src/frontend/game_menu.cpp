// The game menu, the hub every screen of the front end comes back to.
#include "frontend/box_parts.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

using C = ColourTable;
using S = GameState;

constexpr DrawStep kGameMenu[] = {
    {&C::C15, &C::C1, 5, 20, nullptr, &S::DoubleBoxTop},
    {&C::C15, &C::C1, 6, 20, nullptr, &S::DoubleBoxSide},
    {&C::C15, &C::C1, 7, 20, nullptr, &S::DoubleBoxDivider},
    {&C::C15, &C::C1, 8, 20, nullptr, &S::DoubleBoxSide, 14},
    {&C::C15, &C::C1, 15, 20, nullptr, &S::DoubleBoxBottom},
    {&C::C8, &C::C0, 6, 60, kShadowSide, nullptr, 15},
    {&C::C8, &C::C0, 16, 22, kShadowBottom},
    {&C::C14, &C::C1, 6, 35, " GAME MENU "},
    {&C::C10, &C::C1, 9, 32, "1)  Play Game    "},
    {&C::C10, &C::C1, 10, 32, "2)  Restart Game "},
    {&C::C10, &C::C1, 11, 32, "3)  Instructions "},
    {&C::C10, &C::C1, 12, 32, "4)  Quit         "},
    {&C::C10, &C::C1, 13, 32, "5)  Configure    "},
};

}  // namespace

Screen Game::GameMenu() {
  console.SetColour(state.Colours.C14, state.Colours.C4);
  console.ClearScreen();
  Draw(kGameMenu);
  // Every key that is no choice, an arrow or a function key too, gets the buzz.
  for (;;) {
    state.LastKey = console.PollKey();
    const std::string& key = state.LastKey;
    if (key == "1" || key == "2" || key == "3" || key == "4" || key == "5") break;
    if (!key.empty()) console.Tone(100, 2);
  }
  if (state.LastKey == "1") return Screen::kRound;
  if (state.LastKey == "2") {
    state.ResetPlayState();
    return Screen::kRound;
  }
  if (state.LastKey == "3") return Screen::kInstructions;
  if (state.LastKey == "4") console.EndProgram();
  return Screen::kSystemConfiguration;
}

}  // namespace gormelax
