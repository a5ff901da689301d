// Plays on another host and writes down every value that host hands the console, one event a
// line, each line flushed as it is written: a game that crashes or is killed leaves a
// recording that plays up to its last event.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "host/recording/forwarding_host.h"
#include "host/recording/recording_format.h"

namespace gormelax::recording {

class RecordingHost : public ForwardingHost {
 public:
  // Creates (or empties) the file and writes the header; throws std::runtime_error, saying
  // why, when it cannot.
  RecordingHost(Host& inner, const std::string& path, const std::string& game_version);
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // The program's end, with its exit status: the last event.
  void Finish(int exit_status);
  // Why the recording stopped short (a full disk, say); empty while it goes well.
  const std::string& error() const { return error_; }
  // The clock as recorded last (a reading or a key's time).
  std::int64_t recorded_now_us() const { return now_us_; }

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t deadline_us) override;
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  // A wait for keys is written down as the poll it ends in.
  void WaitForKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;

 private:
  void Write(const Event& event);
  void WriteLine(const std::string& line);
  void WritePendingPolls();
  void TakeKeys(KeyBuffer& keys, bool wait);
  void NoteHold();
  // Calls the host, noting when it ends the program (a window closed, say).
  template <typename Call>
  void Ending(Call call);

  std::string path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::string error_;
  std::int64_t empty_polls_ = 0;   // written when something else happens
  std::int64_t break_checks_ = 0;  // since the last poll or event
  std::int64_t held_us_ = 0;
  bool ended_ = false;
  std::int64_t now_us_ = 0;
  bool wrote_time_ = false;
};

}  // namespace gormelax::recording
