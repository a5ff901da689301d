#include "frontend/game.h"

namespace gormelax {

// TODO(play): the cannon and its keys.
void Game::PollControls() {
  state.LastKey = console.PollKey();
  if (state.LastKey == "Q" || state.LastKey == "q") QuitBox();
}

}  // namespace gormelax
