// The round loop: five keyboard polls a cycle with the slug's steps between them, the
// blockade and the status line.
#include "frontend/game.h"
#include "play/pace.h"

namespace gormelax {
namespace {

// The round's schedule: each beat is due kBeatUs after the one before. A key ends the wait
// at the end of a beat at once, so that the next poll answers it without delay, but only in
// a beat that did not itself start early: the round never runs more than one beat ahead,
// and the pace stays what the deadlines say however fast keys come. A beat that ran long (a
// shot, a fall) starts the next one now; one that finished in time starts it on its
// deadline, so small oversleeps do not pile up.
class BeatSchedule {
 public:
  explicit BeatSchedule(std::int64_t now_us) : due_us_(now_us) {}

  void EndBeat(Console& console) {
    const std::int64_t deadline_us = due_us_ + kBeatUs;
    if (console.NowUs() > deadline_us) {
      console.WaitUntilUs(deadline_us);  // shows the picture
      due_us_ = console.NowUs();
      early_ = false;
      return;
    }
    if (early_) {
      console.WaitUntilUs(deadline_us);
    } else {
      console.WaitUntilUsOrKey(deadline_us);
    }
    early_ = console.NowUs() < deadline_us;
    due_us_ = deadline_us;
  }

 private:
  std::int64_t due_us_;  // when the beat now running was due to start
  bool early_ = false;   // it started before that, woken by a key
};

}  // namespace

void Game::PlayRound() {
  DrawPlayfield();
  SpawnSlug();
  BeatSchedule beats(console.NowUs());
  for (;;) {
    PollControls();
    if (state.Level > 40) StepSlug();
    beats.EndBeat(console);

    PollControls();
    if (state.Level > 20) StepSlug();
    beats.EndBeat(console);

    PollControls();
    StepSlug();
    if (state.Level >= state.LevelBlockadeInitiated) RedrawBlockade();
    beats.EndBeat(console);

    PollControls();
    if (state.Level > 10) StepSlug();
    beats.EndBeat(console);

    PollControls();
    if (state.Level > 30) StepSlug();
    UpdateStatus();
    beats.EndBeat(console);
  }
}

}  // namespace gormelax
