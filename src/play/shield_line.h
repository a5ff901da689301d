// The line the shield shows above the cannon, on a flash and on a shielded landing alike.
#pragma once

#include <string>

#include "console/console.h"
#include "console/cp437.h"

namespace gormelax {

// Row 19 from one column left of the cannon to one right of it.
inline std::string ShieldLine() {
  return Cp437("─═─═─═─═─═─");
}
inline std::string ShieldLineWipe() {
  return std::string(11, ' ');
}

// How long the line stands: ten busy delays of 20 counts.
inline void ShieldPause(Console& console) {
  for (int i = 0; i < 10; ++i) console.BusyDelay(20);
}

}  // namespace gormelax
