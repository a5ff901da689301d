#include "console/integer_argument.h"

#include <cmath>

#include "console/errors.h"

namespace gormelax {

int ToInteger(float value, Place place) {
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw ConsoleError(kOverflow, static_cast<int>(place));
  }
  return static_cast<int>(rounded);
}

void RequireRange(int value, int low, int high, Place place) {
  if (value < low || value > high) IllegalFunctionCall(place);
}

void IllegalFunctionCall(Place place) {
  throw ConsoleError(kIllegalFunctionCall, static_cast<int>(place));
}

}  // namespace gormelax
