/*
 * Answers the game's calls from the recorded events, in the order they were written. Peek reads
 * one event ahead and Consumed releases it; Take joins the two and throws RecordingFault when the
 * game asks for another kind of event than the one that comes next. Clock readings and polls that
 * bring keys also carry a time, to which PaceTo can hold the playback on the presenter's clock.
 * After the program returns, Finish checks that the recording ends there as well.
 */
#include "host/recording/replay_host.h"

#include <algorithm>

#include "console/errors.h"

namespace gormelax::recording {
namespace {

const char* Described(EventKind kind) {
  switch (kind) {
    case EventKind::kClock:
      return "a clock reading";
    case EventKind::kTimeOfDay:
      return "a time-of-day reading";
    case EventKind::kKeys:
    case EventKind::kNoKeys:
      return "a key poll";
    case EventKind::kBreak:
      return "a break";
    case EventKind::kCommand:
      return "the command";
    case EventKind::kHeld:
      return "a hold";
    case EventKind::kEnd:
      return "the program's end";
    case EventKind::kHostEnd:
      return "the host's end of the program";
  }
  return "an event";
}

}  // namespace

ReplayHost::ReplayHost(Host& presenter, RecordingReader& reader, ReplayOptions options)
    : ForwardingHost(presenter), reader_(reader), options_(options) {}

const std::optional<Event>& ReplayHost::Peek() {
  // A hold is the host's, not the game's: the recorded clock already leaves it out.
  while (!peeked_) {
    next_ = reader_.Next();
    // The end counts as peeked too, so the reader is not asked again once it has returned nothing.
    peeked_ = !next_ || next_->kind != EventKind::kHeld;
  }
  return next_;
}

void ReplayHost::Consumed() {
  // One poll of a run of empty ones at a time.
  if (next_ && next_->kind == EventKind::kNoKeys && next_->count > 1) {
    // A count of 3 answers three polls: it drops to 2, then to 1, and the third poll releases the
    // event.
    --next_->count;
  } else {
    peeked_ = false;
  }
  break_checks_ = 0;
}

void ReplayHost::Diverge(const std::string& why) const {
  throw RecordingFault("recording diverges at event " + std::to_string(reader_.event_number()) +
                       ", t=" + Seconds(now_us_) + ": " + why);
}

void ReplayHost::EndIfTheHostDid() {
  const std::optional<Event>& next = Peek();
  if (!next || next->kind != EventKind::kHostEnd) return;
  const int status = static_cast<int>(next->count);
  Consumed();
  // Set before the throw, so that Finish then expects no further event instead of a kEnd.
  host_ended_ = true;
  throw ProgramEnd(status);
}

Event ReplayHost::Take(EventKind kind, const char* what_the_game_does) {
  const std::optional<Event>& next = Peek();
  if (!next) throw RecordingEnded{};
  // Empty polls have a kind of their own, so a request for keys accepts both; PollKeys tells them
  // apart afterwards.
  const bool fits =
      next->kind == kind || (kind == EventKind::kKeys && next->kind == EventKind::kNoKeys);
  if (!fits) {
    Diverge(std::string("the game ") + what_the_game_does + " where the recording has " +
            Described(next->kind));
  }
  // Copied first, because next refers to next_, whose count Consumed may lower.
  Event event = *next;
  Consumed();
  return event;
}

std::int64_t ReplayHost::OnHostClock(std::int64_t time_us) const {
  // Needs the origin to be set. At speed 20, a time 7,000,000 us after the origin falls 350,000 us
  // after the host's; the cap keeps a tiny speed from overflowing the cast.
  const double since = static_cast<double>(time_us - *origin_recorded_us_) / options_.speed;
  return origin_host_us_ + static_cast<std::int64_t>(std::min(since, 1e15));
}

void ReplayHost::PaceTo(std::int64_t time_us) {
  if (time_us < now_us_) Diverge("the recorded clock goes back");
  // Kept up to date even when unpaced, since Diverge and virtual_now_us report it.
  now_us_ = time_us;
  if (!options_.paced) return;
  // The first timed event sets the origin, so it is due at once and later ones are measured from
  // it.
  if (!origin_recorded_us_) {
    origin_recorded_us_ = time_us;
    origin_host_us_ = inner().NowUs();
  }
  const std::int64_t target = OnHostClock(time_us);
  try {
    while (inner().NowUs() < target) {
      inner().SleepUntilUs(target);
      if (inner().TakeBreak()) throw PlaybackStopped{};
      KeyBuffer ignored;  // the player's keys are not the game's
      inner().PollKeys(ignored);
    }
  } catch (const ProgramEnd&) {
    throw PlaybackStopped{};  // the window was closed
  }
  // Asked again here because the loop does not run when the target has already passed.
  if (inner().TakeBreak()) throw PlaybackStopped{};
}

std::int64_t ReplayHost::NowUs() {
  const Event reading = Take(EventKind::kClock, "reads the clock");
  PaceTo(reading.time_us);
  return reading.time_us;
}

TimeOfDay ReplayHost::LocalTime() {
  return Take(EventKind::kTimeOfDay, "reads the time of day").time_of_day;
}

void ReplayHost::PollKeys(KeyBuffer& keys) {
  // Must come before Take, which would report a recorded host end as a divergence.
  EndIfTheHostDid();
  const Event poll = Take(EventKind::kKeys, "polls the keys");
  if (poll.kind == EventKind::kNoKeys) return;
  PaceTo(poll.time_us);
  for (const std::string& key : poll.keys) {
    if (!keys.Push(key)) Diverge("the keyboard buffer has no room for the recorded keys");
  }
}

bool ReplayHost::TakeBreak() {
  ++break_checks_;
  const std::optional<Event>& next = Peek();
  // The count says which check since the last consumed event saw the break: with 3, two checks
  // return false and the third true.
  if (!next || next->kind != EventKind::kBreak || next->count != break_checks_) return false;
  Consumed();
  return true;
}

void ReplayHost::QueueNote(const Note& note) {
  if (!options_.paced || !origin_recorded_us_) {
    inner().QueueNote(note);
    return;
  }
  Note on_host = note;
  // The start is a point in time and moves with the origin; the length is only divided by the
  // speed.
  on_host.start_us = OnHostClock(note.start_us);
  on_host.length_us = static_cast<std::int64_t>(
      std::min(static_cast<double>(note.length_us) / options_.speed, 1e15));
  inner().QueueNote(on_host);
}

CommandStatus ReplayHost::RunCommand(const std::string&, Grid& grid, CursorState& cursor,
                                     KeyBuffer& typed_ahead) {
  const Event ran = Take(EventKind::kCommand, "runs its command");
  // The command itself is not run: its recorded cells, cursor, keys and status are put in place.
  // Rows and columns count from 1, the grid from 0.
  for (const CellRun& run : ran.cells) {
    for (std::size_t i = 0; i < run.cells.size(); ++i) {
      grid[run.row - 1][run.column - 1 + i] = run.cells[i];
    }
  }
  cursor = ran.cursor;
  typed_ahead.clear();
  for (const std::string& key : ran.keys) typed_ahead.Push(key);
  return ran.status;
}

void ReplayHost::Finish(int exit_status) {
  const std::optional<Event>& next = Peek();
  if (host_ended_) {
    if (next)
      Diverge(std::string("the recording goes on after its end with ") + Described(next->kind));
    return;
  }
  if (!next) return;  // cut short: it ends where the game did
  if (next->kind != EventKind::kEnd) {
    Diverge("the game ended (status " + std::to_string(exit_status) +
            ") where the recording goes on with " + Described(next->kind));
  }
  if (next->count != exit_status) {
    Diverge("the game ended with status " + std::to_string(exit_status) +
            ", the recording with status " + std::to_string(next->count));
  }
  // The end event has to be released before Peek can see whether anything follows it.
  Consumed();
  if (Peek())
    Diverge(std::string("the recording goes on after its end with ") + Described(Peek()->kind));
}

}  // namespace gormelax::recording
