// A host on the real clock for tests that drive real devices through the real console: the
// speaker into SDL's disk driver, commands in a pseudo-terminal. Keys, presentation and the
// command are whatever the test plugs in.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "console/host.h"

namespace gormelax::testing {

class RealClockHost : public Host {
 public:
  std::function<void(const Note&)> on_note = [](const Note&) {};
  std::function<void()> on_silence = [] {};
  std::function<CommandStatus(const std::string&, Grid&, CursorState&)> on_command =
      [](const std::string&, Grid&, CursorState&) { return CommandStatus::kRan; };

  std::int64_t NowUs() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntilUs(std::int64_t deadline_us) override {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline_us)));
  }
  TimeOfDay LocalTime() override { return {12, 0, 0, 0}; }
  void PollKeys(KeyBuffer&) override {}
  bool TakeBreak() override { return false; }
  void Present(const Grid& grid, const CursorState& cursor) override {
    shown = grid;
    shown_cursor = cursor;
  }
  void QueueNote(const Note& note) override { on_note(note); }
  void SilenceSpeaker() override { on_silence(); }
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer&) override {
    return on_command(command, grid, cursor);
  }

  Grid shown{};
  CursorState shown_cursor{};
};

}  // namespace gormelax::testing
