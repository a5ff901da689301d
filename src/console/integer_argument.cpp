#include "console/integer_argument.h"

#include <cmath>

#include "console/errors.h"

namespace gormelax {

// Adding and taking away 2^52 leaves the whole number that the default rounding mode (to
// nearest, ties to even) gives; from 2^52 on every double is whole. Done here rather than by
// nearbyint, which would load the maths library, a third of a MiB, for this alone.
double NearestWhole(double value) {
  constexpr double kTwoTo52 = 4503599627370496.0;
  if (!(std::fabs(value) < kTwoTo52)) return value;
  const double big = std::copysign(kTwoTo52, value);
  return std::copysign((value + big) - big, value);
}

int ToInteger(float value, Place place) {
  const double rounded = NearestWhole(static_cast<double>(value));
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
