// The shield line on row 19, one column beyond the cannon each side: shown by a flash and by a
// shielded landing alike, for the same pause, and wiped the same way.
#pragma once

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "state/game_state.h"

namespace gormelax {

inline void DrawShieldLine(Console& console, const ColourTable& colours, float cannon_column) {
  console.SetColour(colours.C13, colours.C0);
  console.Locate(19, cannon_column - 1);
  console.PrintLine(Cp437("─═─═─═─═─═─"));
}

// Ten busy delays of 20 counts, then 11 blanks over row 19 in the colours last set.
inline void ShieldPauseAndWipe(Console& console, float cannon_column) {
  for (int i = 0; i < 10; ++i) console.BusyDelay(20);
  console.Locate(19, cannon_column - 1);
  console.PrintLine(std::string(11, ' '));
}

}  // namespace gormelax
