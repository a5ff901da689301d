// What the console needs from the world behind it. The terminal host is what a player runs;
// the headless host runs whole games for the tests on a virtual clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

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

// The keyboard buffer: keys in the console's form, one byte (its code page 437 code) or byte 0
// and a scan code, oldest first. Like the PC's it holds 15 keys: one typed while 15 wait is
// lost, silently, so a held key cannot queue minutes of play. Hosts add keys only by Push.
// The break key is no key in the buffer (Host::TakeBreak), so it is never lost.
class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  KeyBuffer() = default;
  KeyBuffer(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) Push(key);
  }

  // False when the key was dropped for want of room.
  bool Push(std::string key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  bool full() const { return keys_.size() >= kCapacity; }

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  const std::string& front() const { return keys_.front(); }
  std::string& front() { return keys_.front(); }
  void pop_front() { keys_.pop_front(); }
  void clear() { keys_.clear(); }
  auto begin() { return keys_.begin(); }
  auto end() { return keys_.end(); }
  auto begin() const { return keys_.begin(); }
  auto end() const { return keys_.end(); }
  friend bool operator==(const KeyBuffer&, const KeyBuffer&) = default;

 private:
  std::deque<std::string> keys_;
};

enum class CommandStatus { kRan, kOutOfMemory, kCannotStart };

// Empty polls in a row after which a host waits for input before it answers, and for how
// long at most: a key loop that reads the clock or draws between its polls must not burn a
// core. A loop that does nothing but poll is the console's to see (Host::WaitForKeys).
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
  // As SleepUntilUs, but returns as soon as a key has been typed as well; the key waits for
  // PollKeys. A host that cannot tell sleeps to the deadline.
  virtual void SleepUntilKeyOrUs(std::int64_t deadline_us) { SleepUntilUs(deadline_us); }
  virtual TimeOfDay LocalTime() = 0;

  // Moves the keys typed so far into the buffer. Never blocks for long; when the buffer stays
  // empty kIdlePollsBeforeWait polls in a row, it waits up to kIdleWaitUs for input.
  virtual void PollKeys(KeyBuffer& keys) = 0;
  // Called by the console in place of PollKeys when the game has done nothing since its last
  // poll but find the buffer empty: no drawing, no clock, no tone, no wait. Nothing it shows
  // or does can change before a key, so a host may sleep on its input (keys, the break, its
  // own signals) with no timeout, waking only for what it shows by itself, the blink's phase
  // changes. It returns with keys in the buffer or the break taken, or earlier (the console
  // asks again). By default a poll like any other.
  virtual void WaitForKeys(KeyBuffer& keys) { PollKeys(keys); }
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

  // How long the host has held the game so far, its clock stopped (a terminal too small, a
  // suspended page); recordings note it.
  virtual std::int64_t HeldUs() { return 0; }
};

}  // namespace gormelax
