#include "frontend/game.h"

namespace gormelax {

// TODO(front end): the curtain, banner, frame, caption, slug and the music command.
Screen Game::TitleScreen() {
  console.SetColour(state.Colours.C9, state.Colours.C0);
  console.ClearScreen();
  console.SetTextWindow(1, 25);
  state.SlugSprite = SlugPicture();
  return Screen::kGameMenu;
}

}  // namespace gormelax
