// Plays a recording back: the console gets the recorded values in place of the host's own,
// while the host beneath shows the picture and plays the sound, at the recorded pace or as
// fast as it goes. The player's keys do not reach the game; the break key (or the window's
// closing) ends the playback.
#pragma once

#include <cstdint>
#include <optional>

#include "host/recording/forwarding_host.h"
#include "host/recording/recording_reader.h"

namespace gormelax::recording {

// The recording has no more events: the playback is over. No std::exception, so that
// nothing in the game takes it for an error of its own.
struct RecordingEnded {};
// The player ended the playback with the break key.
struct PlaybackStopped {};

struct ReplayOptions {
  bool paced = true;   // at the recorded pace on the host's clock; else as fast as it goes
  double speed = 1.0;  // times the recorded pace
};

class ReplayHost : public ForwardingHost {
 public:
  ReplayHost(Host& presenter, RecordingReader& reader, ReplayOptions options);

  // After the program's own end, with its status: the recording must end there too. Throws
  // RecordingFault when it does not.
  void Finish(int exit_status);

  // The recorded clock, last read.
  std::int64_t virtual_now_us() const { return now_us_; }
  // Events played so far.
  std::int64_t events_played() const { return reader_.event_number(); }

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t) override { EndIfTheHostDid(); }
  void SleepUntilKeyOrUs(std::int64_t) override { EndIfTheHostDid(); }
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  // The recording paces the game: a wait for keys is the next recorded poll.
  void WaitForKeys(KeyBuffer& keys) override { PollKeys(keys); }
  bool TakeBreak() override;
  void QueueNote(const Note& note) override;
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;
  std::int64_t HeldUs() override { return 0; }

 private:
  // The next event, read ahead; nullopt at the end.
  const std::optional<Event>& Peek();
  // The next event, which must be of this kind, or the recording diverges.
  Event Take(EventKind kind, const char* what_the_game_does);
  [[noreturn]] void Diverge(const std::string& why) const;
  void Consumed();
  // Throws ProgramEnd where the recorded host ended the program.
  void EndIfTheHostDid();
  void PaceTo(std::int64_t time_us);
  std::int64_t OnHostClock(std::int64_t time_us) const;

  RecordingReader& reader_;
  ReplayOptions options_;
  std::optional<Event> next_;
  bool peeked_ = false;
  std::int64_t break_checks_ = 0;
  std::int64_t now_us_ = 0;
  bool host_ended_ = false;
  // The recorded time and the host's time at which the playback's pace was set.
  std::optional<std::int64_t> origin_recorded_us_;
  std::int64_t origin_host_us_ = 0;
};

}  // namespace gormelax::recording
