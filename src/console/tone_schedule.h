// The speaker's queue as a schedule: every note gets a start time and a length, so "wait
// until the sound in progress is all but finished" is arithmetic, and the speaker back end
// only plays what the schedule says.
#pragma once

#include <cstdint>
#include <vector>

#include "console/host.h"

namespace gormelax {

class ToneSchedule {
 public:
  // A music unit is 1/400 s; the player counts time in steps of the timer's 1/582.6 s.
  static constexpr std::int64_t kUnitUs = 2500;
  static constexpr std::int64_t kPlayerStepUs = 1716;

  // Queues a note right after the last one, or now when the speaker is idle.
  Note Append(int frequency_hz, std::int64_t length_us, std::int64_t now_us);
  void Clear() { notes_.clear(); }

  // The earliest time from now on at which the note being played has fewer than two player
  // steps left and at most one note is still waiting.
  std::int64_t AllButFinishedAt(std::int64_t now_us) const;

  // Notes that have not ended by now.
  std::vector<Note> Pending(std::int64_t now_us) const;

 private:
  bool AllButFinished(std::int64_t t) const;
  void Forget(std::int64_t now_us);

  std::vector<Note> notes_;
};

}  // namespace gormelax
