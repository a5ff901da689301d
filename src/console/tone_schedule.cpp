/*
 * Keeps the speaker's notes as start times and lengths, and answers from them when a caller may go
 * on; the current time is always passed in. Append chains each note to the end of the last, so
 * notes do not overlap, and AllButFinishedAt tries AllButFinished at the moments where its answer
 * can change.
 */
#include "console/tone_schedule.h"

#include <algorithm>

namespace gormelax {

void ToneSchedule::Forget(std::int64_t now_us) {
  std::erase_if(notes_, [&](const Note& n) { return n.start_us + n.length_us <= now_us; });
}

Note ToneSchedule::Append(int frequency_hz, std::int64_t length_us, std::int64_t now_us) {
  // Ended notes go first, so an empty list means an idle speaker.
  Forget(now_us);
  const std::int64_t start =
      notes_.empty() ? now_us : std::max(now_us, notes_.back().start_us + notes_.back().length_us);
  notes_.push_back({frequency_hz, start, length_us});
  return notes_.back();
}

bool ToneSchedule::AllButFinished(std::int64_t t) const {
  int waiting = 0;
  std::int64_t remaining = 0;
  for (const Note& n : notes_) {
    if (n.start_us > t) {
      ++waiting;
    } else if (t < n.start_us + n.length_us) {
      remaining = n.start_us + n.length_us - t;
    }
  }
  return remaining < 2 * kPlayerStepUs && waiting <= 1;
}

std::int64_t ToneSchedule::AllButFinishedAt(std::int64_t now_us) const {
  if (AllButFinished(now_us)) return now_us;
  // The state changes only when a note starts or comes within two steps of its end.
  std::vector<std::int64_t> moments;
  for (const Note& n : notes_) {
    moments.push_back(n.start_us);
    // The 1 is needed because exactly two steps left is still too many: a 110000 us note from 0
    // passes at 106569.
    moments.push_back(n.start_us + n.length_us - 2 * kPlayerStepUs + 1);
    moments.push_back(n.start_us + n.length_us);
  }
  std::sort(moments.begin(), moments.end());
  for (std::int64_t t : moments) {
    if (t > now_us && AllButFinished(t)) return t;
  }
  return notes_.empty() ? now_us : notes_.back().start_us + notes_.back().length_us;
}

std::vector<Note> ToneSchedule::Pending(std::int64_t now_us) const {
  std::vector<Note> out;
  for (const Note& n : notes_) {
    if (n.start_us + n.length_us > now_us) out.push_back(n);
  }
  return out;
}

}  // namespace gormelax
