// The host a player runs: the game in the terminal it was started from.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/host.h"
#include "host/audio/speaker.h"
#include "host/command/game_directories.h"
#include "host/command/stderr_log.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/raw_mode.h"
#include "host/terminal/renderer.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal_description.h"
#include "host/terminal/terminal_size.h"

namespace gormelax {

// The terminal hung up, reached end of file or refused a write: the program ends.
class TerminalLost : public std::runtime_error {
 public:
  TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

// Takes the terminal over on construction and gives it back, exactly as it was, on
// destruction; the signal handlers give it back on the other ways out. A terminal the game
// cannot draw in is refused first, untouched: TerminalUnsupported.
class TerminalHost : public Host {
 public:
  // Once the picture has also stood still for this many idle polls, the game is only
  // waiting for a key, and a poll waits longer; a key still wakes it at once.
  static constexpr int kStillPollsBeforeLongWait = 25;
  static constexpr std::int64_t kStillWaitUs = 50000;
  static constexpr std::int64_t kBlinkHalfPeriodUs = gormelax::kBlinkHalfPeriodUs;
  // How late a blink may be shown, drawn with the game's next picture rather than woken for.
  static constexpr std::int64_t kBlinkLateUs = 20000;

  struct Options {
    int in_fd = STDIN_FILENO;
    int out_fd = STDOUT_FILENO;
    bool log_stderr = true;                // keep stderr off the screen while the game runs
    bool mute = false;                     // the speaker never sounds, nor opens the card
    std::optional<TerminalTraits> traits;  // from the environment when not given
  };

  TerminalHost() : TerminalHost(Options{}) {}
  explicit TerminalHost(const Options& options);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t deadline_us) override;
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  void WaitForKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  void Present(const Grid& grid, const CursorState& cursor) override;
  void QueueNote(const Note& note) override;
  void SilenceSpeaker() override { speaker_.Silence(); }
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;
  std::int64_t HeldUs() override { return paused_us_; }

  // Where stderr goes meanwhile; empty when it is left alone.
  std::string stderr_path() const { return log_ ? log_->path() : ""; }
  // Whether the speaker holds a sound card now; for the tests.
  bool sound_card_held() const { return speaker_.active(); }
  // How many times the host has waited for input, and written a picture, so far; for the
  // tests.
  std::int64_t waits() const { return waits_; }
  std::int64_t writes() const { return writes_; }

 private:
  std::int64_t MonotonicUs() const;
  bool BlinkVisible() const;
  // A negative timeout waits for input, a signal or the host's own next deadline alone.
  bool Pump(std::int64_t timeout_us);
  std::int64_t NextDeadlineUs(std::int64_t timeout_us = -1) const;
  bool InForeground() const;
  void Deliver(KeyBuffer& keys);
  void Sleep(std::int64_t deadline_us, bool wake_on_key);
  struct Woken {
    bool input = false;   // bytes to read
    bool signal = false;  // a noted signal came
  };
  Woken WaitForInput(std::int64_t timeout_us);
  void ReadInput();
  void HandleSignals();
  void MeasureTerminal();
  void WaitForRoom();
  bool Draw(bool blink_visible);
  void DrawBeforeWaiting();
  bool DrawNotice();
  void WriteAll(const std::string& bytes);

  Options options_;
  TerminalTraits traits_;  // read before the terminal is touched
  SignalWatch signals_;
  raw_mode::Session session_;
  std::optional<StderrLog> log_;
  Speaker speaker_;
  GameDirectories directories_ = FindGameDirectories(RunningExecutable());
  Renderer renderer_;
  KeyDecoder decoder_;
  TerminalSize size_;
  // Set by Ctrl+C while waiting for a larger terminal: the player wants out, so the game is
  // no longer held for room; what it writes from the picture it had then on, its report,
  // shows under the notice.
  bool broke_off_ = false;
  Grid at_break_{};
  std::string notice_shown_;  // the notice as last sent; "" once the terminal needs it again
  bool break_pending_ = false;
  int breaks_ = 0;           // Ctrl+C presses so far
  pid_t command_group_ = 0;  // the title's command while it runs
  bool needs_clear_ = true;
  bool presented_ = false;
  bool blink_visible_ = true;
  int idle_polls_ = 0;
  std::int64_t waits_ = 0;
  std::int64_t writes_ = 0;
  bool slept_dry_ = false;  // the last sleep ended with no input waiting
  int still_polls_ = 0;
  bool drew_since_poll_ = false;
  bool drawing_deferred_ = false;  // woken from a sleep: the game draws until it next waits
  bool draw_pending_ = false;      // presented or repainted, not yet drawn
  std::int64_t paused_us_ = 0;     // time the game stood still, waiting for room
  Grid grid_{};
  CursorState cursor_{};
  std::string out_;
};

}  // namespace gormelax
