// The host the tests run on: a virtual clock that moves only when the program waits, keys
// scripted in advance or at virtual times, a recorded speaker and a readable grid. The same
// script gives the same run every time.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace gormelax {

// Thrown out of the program when the run reaches its stop condition.
class HeadlessStop : public std::runtime_error {
 public:
  HeadlessStop() : std::runtime_error("headless run stopped") {}
};

namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kBreak = "\x03";  // Ctrl+C: the break key, never a buffered key
inline std::string Extended(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
inline const std::string kUp = Extended(72), kDown = Extended(80), kLeft = Extended(75),
                         kRight = Extended(77), kHome = Extended(71), kEnd = Extended(79),
                         kInsert = Extended(82), kDelete = Extended(83), kCtrlLeft = Extended(115),
                         kCtrlRight = Extended(116), kCtrlEnd = Extended(117), kF1 = Extended(59);
}  // namespace keys

// The cells of a grid from (row, column) on, as UTF-8.
std::string TextOf(const Grid& grid, int row, int column, int length);

class HeadlessHost : public Host {
 public:
  HeadlessHost();

  // Keys typed ahead, read as fast as the program asks for them: the typist waits while the
  // keyboard buffer is full, so none of them is lost.
  void Type(std::initializer_list<std::string> keys);
  // Every character of the text as one key, typed as by Type.
  void TypeText(std::string_view text);
  // A key that arrives at a virtual time, whether or not there is room: pressed while the
  // buffer is full, it is lost, as a held key's repeats are.
  void TypeAt(std::int64_t at_us, const std::string& key);
  bool ScriptDone() const { return next_key_ == script_.size(); }

  // The time of day at the current virtual time; with frozen set it stays there.
  void SetTimeOfDay(double seconds_since_midnight, bool frozen = false);

  // The run throws HeadlessStop at this virtual time...
  void StopAt(std::int64_t at_us) { stop_at_us_ = at_us; }
  // ...or once every scripted key has been read and this much virtual time has passed.
  void StopWhenScriptDone(std::int64_t settle_us = 0);

  // The command interpreter. By default a command takes one key, typed ahead or the next
  // scripted one, as the title music player does.
  std::function<CommandStatus(const std::string&, Grid&, CursorState&)> command_handler;
  // Called on every presentation, for traces.
  std::function<void(const Grid&, const CursorState&)> on_present;

  // What the program showed last.
  const Grid& grid() const { return grid_; }
  const CursorState& cursor() const { return cursor_; }
  // Row 1-25 as UTF-8, every cell one glyph.
  std::string RowText(int row) const;
  // The cells from (row, column) on, as UTF-8.
  std::string TextAt(int row, int column, int length) const;
  // The 25 rows, each ended by a line feed.
  std::string Snapshot() const;
  std::uint8_t CharAt(int row, int column) const { return grid_[row - 1][column - 1].character; }
  std::uint8_t AttrAt(int row, int column) const { return grid_[row - 1][column - 1].attribute; }

  // The speaker's record.
  const std::vector<Note>& notes() const { return notes_; }
  const std::vector<std::int64_t>& silences() const { return silences_; }
  const std::vector<std::string>& commands() const { return commands_; }
  std::int64_t presentations() const { return presentations_; }

  // The last time the program waited for a key with nothing else to do (WaitForKeys, and the
  // default command's wait for its key): when it began, the times it woke with no key (the
  // blink's phase changes), and whether the run ended there, with nothing left to wake it.
  struct KeyWait {
    std::int64_t from_us = -1;
    std::vector<std::int64_t> woken_us;
    bool run_ended = false;
  };
  const KeyWait& last_key_wait() const { return last_key_wait_; }
  int key_waits() const { return key_waits_; }
  // Since a poll last left keys in the buffer (or the break): the polls that found it empty,
  // and those of them that waited kIdleWaitUs for want of anything better to do.
  int polls_since_key() const { return polls_since_key_; }
  int timed_waits_since_key() const { return timed_waits_since_key_; }

  // Host.
  std::int64_t NowUs() override { return now_us_; }
  void SleepUntilUs(std::int64_t deadline_us) override;
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  void WaitForKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  void Present(const Grid& grid, const CursorState& cursor) override;
  void QueueNote(const Note& note) override { notes_.push_back(note); }
  void SilenceSpeaker() override { silences_.push_back(now_us_); }
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;

  // Takes the next scripted key, letting virtual time pass until it is due; for command
  // handlers that read keys.
  std::string NextKeyForCommand();

 private:
  struct ScriptedKey {
    std::int64_t at_us;
    std::string key;
    bool waits_for_room;
  };
  void AdvanceTo(std::int64_t t);
  void Sleep(std::int64_t deadline_us, bool wake_on_key);
  void CheckStop();
  void DeliverDueKeys(KeyBuffer& keys);
  // Lets virtual time pass until the next scripted key is due, waking at each of the blink's
  // phase changes on the way when something blinks; the run ends here when no key will come.
  void WaitForNextKey();

  std::int64_t now_us_ = 0;
  std::int64_t stop_at_us_;
  std::int64_t settle_us_ = -1;
  std::int64_t script_done_at_us_ = -1;
  double time_of_day_base_s_ = 12 * 3600.0;  // noon at virtual time 0
  bool time_of_day_frozen_ = false;
  std::vector<ScriptedKey> script_;
  std::size_t next_key_ = 0;
  int idle_polls_ = 0;
  int polls_since_key_ = 0;
  int timed_waits_since_key_ = 0;
  KeyWait last_key_wait_;
  int key_waits_ = 0;
  bool break_pending_ = false;
  Grid grid_{};
  CursorState cursor_{};
  std::int64_t presentations_ = 0;
  std::vector<Note> notes_;
  std::vector<std::int64_t> silences_;
  std::vector<std::string> commands_;
};

}  // namespace gormelax
