// What the console needs from the world behind it. The terminal host is what a player runs;
// the headless host runs whole games for the tests on a virtual clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/screen.h"

namespace gormelax {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// One note of the speaker's schedule; frequency 0 is a rest.
struct Note {
  int frequency_hz = 0;
  std::int64_t start_us = 0;
  std::int64_t length_us = 0;
  friend bool operator==(const Note&, const Note&) = default;
};

// Keys in the console's form: one byte (its code page 437 code) or byte 0 and a scan code.
using KeyBuffer = std::deque<std::string>;

enum class CommandStatus { kRan, kOutOfMemory, kCannotStart };

// Empty polls in a row after which a host waits for input before it answers, and for how
// long at most: the game's key loops poll without pause, and must not burn a core.
inline constexpr int kIdlePollsBeforeWait = 8;
inline constexpr std::int64_t kIdleWaitUs = 2000;

// Blinking text is shown and hidden by the host, in every host alike: VGA text blinks 32
// frames on, 32 off, at 70 frames a second.
inline constexpr std::int64_t kBlinkHalfPeriodUs = 457143;

class Host {
 public:
  virtual ~Host() = default;

  // Monotonic time in microseconds.
  virtual std::int64_t NowUs() = 0;
  // Returns at the deadline, or earlier when the break key is pressed. Keeps the display
  // alive meanwhile (blink, resize); keys typed meanwhile are kept for PollKeys.
  virtual void SleepUntilUs(std::int64_t deadline_us) = 0;
  virtual TimeOfDay LocalTime() = 0;

  // Moves the keys typed so far into the buffer. Never blocks for long; when the buffer stays
  // empty kIdlePollsBeforeWait polls in a row, it waits up to kIdleWaitUs for input.
  virtual void PollKeys(KeyBuffer& keys) = 0;
  // True once for each press of the break key (Ctrl+C, Ctrl+Break).
  virtual bool TakeBreak() = 0;

  // Shows the grid and the cursor. Called before every wait, poll and key read.
  virtual void Present(const Grid& grid, const CursorState& cursor) = 0;

  // The speaker plays what the console's schedule says.
  virtual void QueueNote(const Note& note) = 0;
  virtual void SilenceSpeaker() = 0;

  // Runs a command line through the system's interpreter. What it writes lands in the grid;
  // the cursor comes back where the command left it. The keys typed ahead are the command's
  // to read, as from a keyboard buffer the two share; what it leaves stays for the game.
  virtual CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                   KeyBuffer& typed_ahead) = 0;
};

}  // namespace gormelax
