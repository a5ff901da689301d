// The round loop: five keyboard polls a cycle with the slug's steps between them, the
// blockade and the status line.
#include "frontend/game.h"
#include "play/pace.h"

namespace gormelax {
namespace {

// Waits out the rest of a beat and says when the next one starts. A beat that overran starts
// the next one now; one that finished in time starts it on the deadline, so small oversleeps
// do not pile up.
std::int64_t EndBeat(Console& console, std::int64_t start_us) {
  const std::int64_t deadline_us = start_us + kBeatUs;
  const bool ran_long = console.NowUs() > deadline_us;
  console.WaitUntilUs(deadline_us);
  return ran_long ? console.NowUs() : deadline_us;
}

}  // namespace

void Game::PlayRound() {
  DrawPlayfield();
  SpawnSlug();
  std::int64_t beat_us = console.NowUs();
  for (;;) {
    PollControls();
    if (state.Level > 40) StepSlug();
    beat_us = EndBeat(console, beat_us);

    PollControls();
    if (state.Level > 20) StepSlug();
    beat_us = EndBeat(console, beat_us);

    PollControls();
    StepSlug();
    if (state.Level >= state.LevelBlockadeInitiated) RedrawBlockade();
    beat_us = EndBeat(console, beat_us);

    PollControls();
    if (state.Level > 10) StepSlug();
    beat_us = EndBeat(console, beat_us);

    PollControls();
    if (state.Level > 30) StepSlug();
    UpdateStatus();
    beat_us = EndBeat(console, beat_us);
  }
}

}  // namespace gormelax
