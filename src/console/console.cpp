/*
 * Holds the console's waits and the step that shows its state on the host. Each wait presents the
 * grid first, so the player sees the latest drawing while time passes, and checks for the break
 * key after every sleep.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>

#include "console/errors.h"

namespace gormelax {

Console::Console(Host& host) : host_(host) {}

void Console::Present() {
  const CursorState cursor{state_.row, state_.column > kColumns ? kColumns : state_.column,
                           state_.cursor_visible};
  host_.Present(grid_, cursor);
}

void Console::WaitUntilUs(std::int64_t deadline_us) {
  acted_ = true;
  Present();
  // The host may return before the deadline, so the clock is read again after each sleep.
  while (host_.NowUs() < deadline_us) {
    host_.SleepUntilUs(deadline_us);
    CheckBreak();
  }
}

void Console::WaitUntilUsOrKey(std::int64_t deadline_us) {
  acted_ = true;
  Present();
  while (keys_.empty() && host_.NowUs() < deadline_us) {
    host_.SleepUntilKeyOrUs(deadline_us);
    CheckBreak();
    // Woken before the deadline: most likely by a key, which goes into the buffer now.
    if (host_.NowUs() < deadline_us) host_.PollKeys(keys_);
  }
}

void Console::BusyDelay(float counts) {
  // Written as a negated comparison so that NaN returns here too, along with zero and negative
  // counts.
  if (!(counts >= 1.0f)) return;
  // Fractions are dropped: 2.7 counts wait 200 microseconds. The cap comes before the conversion,
  // which keeps the integer in range.
  const float whole = std::min(std::floor(counts), kLargestBusyDelay);
  WaitUntilUs(host_.NowUs() + static_cast<std::int64_t>(whole) * kBusyDelayCountUs);
}

float IntegerPart(float value) {
  return std::floor(value);
}

}  // namespace gormelax
