// The configuration screens' tests: the game fixture with the text window the title screen
// leaves (rows 1-25), answers typed and ended with Enter, and a run that stops once the
// scripted keys are used up.
#pragma once

#include <initializer_list>
#include <string_view>

#include "testing/game_test.h"

namespace gormelax {

class ConfigurationTest : public GameTest {
 protected:
  ConfigurationTest() {
    console.SetTextWindow(1, 25);
    host.StopWhenScriptDone(kSettleUs);
  }

  void Answer(std::initializer_list<std::string_view> answers) {
    for (std::string_view a : answers) {
      host.TypeText(a);
      host.Type({keys::kEnter});
    }
  }

  // Long enough for a screen to draw itself and wait for the next key.
  static constexpr std::int64_t kSettleUs = 100000;
};

}  // namespace gormelax
