// The help box the menu opens in its own place; SPACE wipes it and the menu comes back.
#include "frontend/box_parts.h"
#include "frontend/game.h"

namespace gormelax {
namespace {

using C = ColourTable;
using S = GameState;

constexpr DrawStep kInstructions[] = {
    {&C::C4, nullptr, 5, 20, kMenuWipe, nullptr, 15},
    {&C::C14, &C::C5, 4, 20, nullptr, &S::DoubleBoxTop},
    {&C::C14, &C::C5, 5, 20, nullptr, &S::DoubleBoxSide, 15},
    {&C::C14, &C::C5, 16, 20, nullptr, &S::DoubleBoxBottom},
    {&C::C8, &C::C0, 5, 60, kShadowSide, nullptr, 16},
    {&C::C8, &C::C0, 17, 22, kShadowBottom},
    {&C::C14, &C::C5, 6, 23, "     Use the 4 and 6 keys     "},
    {&C::C14, &C::C5, 7, 23, "   to move around the screen. "},
    {&C::C14, &C::C5, 8, 23, "   Make sure that the numlock "},
    {&C::C14, &C::C5, 9, 23, "   is on.  Use the spacebar to"},
    {&C::C14, &C::C5, 10, 23, "   fire.  Press Q to quit to "},
    {&C::C14, &C::C5, 11, 23, "   DOS or the main menu.  Press"},
    {&C::C14, &C::C5, 12, 23, "   P to pause the game. "},
    {&C::C14, &C::C5, 14, 23, "                              "},
    {&C::C15, nullptr, 15, 23, "      Press [SPACE] when done."},
};

// The box and its shadow, back to the menu's background.
constexpr DrawStep kInstructionsWipe[] = {
    {&C::C4, nullptr, 4, 20, kMenuWipe, nullptr, 17},
};

}  // namespace

Screen Game::InstructionsScreen() {
  Draw(kInstructions);
  // Only SPACE closes the box, and nothing else is answered.
  do {
    state.LastKey = console.PollKey();
  } while (state.LastKey != " ");
  Draw(kInstructionsWipe);
  return Screen::kGameMenu;
}

}  // namespace gormelax
