// The host a player runs: the game in the terminal it was started from.
#pragma once

#include <termios.h>

#include "console/host.h"

namespace gormelax {

// Takes the terminal over on construction and gives it back, exactly as it was, on
// destruction.
class TerminalHost : public Host {
 public:
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  void Present(const Grid& grid, const CursorState& cursor) override;
  void QueueNote(const Note&) override {}
  void SilenceSpeaker() override {}
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor) override;

 private:
  termios saved_{};
  bool break_pending_ = false;
};

}  // namespace gormelax
