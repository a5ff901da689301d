// The fixture of the game's tests: a fresh GameState in the colour scheme, a console on the
// headless host, and readers of the grid as the player sees it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"

namespace gormelax {

class GameTest : public ::testing::Test {
 protected:
  GameTest() { game.state.Colours = kColourScheme; }

  // Runs the game from a screen until the headless run stops.
  void RunFrom(Screen screen) {
    try {
      game.Run(screen);
    } catch (const HeadlessStop&) {
    }
  }

  // The cells from (row, column) on, as UTF-8; what is on the console's grid now.
  std::string TextAt(int row, int column, int length) const {
    return TextOf(console.grid(), row, column, length);
  }
  std::string RowText(int row) const { return TextAt(row, 1, kColumns); }
  int AttrAt(int row, int column) const { return console.grid()[row - 1][column - 1].attribute; }
  std::uint8_t CharAt(int row, int column) const {
    return console.grid()[row - 1][column - 1].character;
  }

  // The attribute a cell written in these colours carries: foreground (16-31 blink) on
  // background.
  static int Attr(float foreground, float background) {
    const int fg = static_cast<int>(foreground), bg = static_cast<int>(background);
    return (fg >= 16 ? 128 : 0) + 16 * (bg % 8) + fg % 16;
  }

  HeadlessHost host;
  Console console{host};
  Game game{console};
  GameState& state = game.state;
};

}  // namespace gormelax
