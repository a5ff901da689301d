// The time of day and the random generator, bit for bit as the game's draws depend on them.
#include <cstring>

#include "console/console.h"
#include "console/portable_numbers.h"

namespace gormelax {

float Console::Clock() {
  acted_ = true;
  const TimeOfDay t = host_.LocalTime();
  const long double seconds =
      ((t.hours * 60.0L + t.minutes) * 60.0L + t.seconds) + t.hundredths / 100.0L;
  return static_cast<float>(seconds);
}

// Bits 8-23 of the seed become the XOR of the top two 16-bit words of the value's binary64
// pattern; bits 0-7 stay.
void Console::Reseed(double value) {
  acted_ = true;
  const auto bits = DoubleBits(value);
  const std::uint32_t w2 = (bits >> 32) & 0xFFFF;
  const std::uint32_t w3 = (bits >> 48) & 0xFFFF;
  seed_ = (seed_ & 0xFF) | ((w2 ^ w3) << 8);
}

float Console::Random() {
  acted_ = true;
  seed_ = (seed_ * 16598013u + 12820163u) & 0xFFFFFF;
  return static_cast<float>(seed_) / 16777216.0f;
}

}  // namespace gormelax
