/*
 * Passes the console's calls on to the inner host and writes what comes back as events, so that a
 * player can hand out the same values again. Events go through Write, which first writes the empty
 * polls counted so far, so that they stand before what came after them. Clock readings and key
 * polls share now_us_, which must move just as the reader's time does, or relative readings would
 * come out wrong. A failed write sets error_ and ends the recording, but not the game.
 */
#include "host/recording/recording_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "console/errors.h"

namespace gormelax::recording {

RecordingHost::RecordingHost(Host& inner, const std::string& path, const std::string& game_version)
    : ForwardingHost(inner), path_(path), file_(std::fopen(path.c_str(), "w"), &std::fclose) {
  if (!file_) {
    throw std::runtime_error("cannot write the recording " + path + ": " + std::strerror(errno));
  }
  WriteLine(HeaderLine(game_version));
  // WriteLine only notes a failure in error_; here it becomes a throw, as the constructor
  // promises.
  if (!error_.empty()) throw std::runtime_error(error_);
}

RecordingHost::~RecordingHost() {
  // The file closes after this body, so polls still counted in memory can be written here.
  WritePendingPolls();
}

void RecordingHost::WriteLine(const std::string& line) {
  if (!error_.empty()) return;
  if (std::fputs((line + "\n").c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) {
    error_ = "the recording " + path_ + " stopped: " + std::strerror(errno);
  }
}

void RecordingHost::WritePendingPolls() {
  if (empty_polls_ == 0) return;
  Event polls;
  polls.kind = EventKind::kNoKeys;
  polls.count = empty_polls_;
  empty_polls_ = 0;
  WriteLine(EventLine(polls));
}

void RecordingHost::Write(const Event& event) {
  WritePendingPolls();
  WriteLine(EventLine(event));
  break_checks_ = 0;
}

template <typename Call>
void RecordingHost::Ending(Call call) {
  try {
    call();
  } catch (const ProgramEnd& end) {
    Event ended;
    ended.kind = EventKind::kHostEnd;
    ended.count = end.exit_code();
    // Write puts out the pending polls first, so the end stands after them; ended_ then keeps
    // Finish from adding an x line.
    Write(ended);
    ended_ = true;
    throw;
  }
}

void RecordingHost::SleepUntilUs(std::int64_t deadline_us) {
  Ending([&] { inner().SleepUntilUs(deadline_us); });
}

void RecordingHost::SleepUntilKeyOrUs(std::int64_t deadline_us) {
  Ending([&] { inner().SleepUntilKeyOrUs(deadline_us); });
}

void RecordingHost::Finish(int exit_status) {
  if (ended_) return;  // the host's end is the last event
  Event end;
  end.kind = EventKind::kEnd;
  end.count = exit_status;
  Write(end);
}

// A hold shows to the game only as the clock it stopped, so it is noted at the next reading
// or poll. It is a note for the reader: the player passes over it, so it goes between other
// events as it comes.
void RecordingHost::NoteHold() {
  const std::int64_t held = inner().HeldUs();
  // HeldUs is a running total: with 2000000 noted and 5000000 now, the line says 3000000.
  if (held <= held_us_) return;
  Event hold;
  hold.kind = EventKind::kHeld;
  hold.time_us = inner().NowUs();
  hold.count = held - held_us_;
  held_us_ = held;
  WriteLine(EventLine(hold));
}

std::int64_t RecordingHost::NowUs() {
  const std::int64_t now = inner().NowUs();
  NoteHold();
  Event clock;
  clock.kind = EventKind::kClock;
  // Most readings come a few microseconds after the one before: written as the difference.
  clock.relative = wrote_time_ && now >= now_us_;
  // After 1234567, a reading of 1253567 is kept as 19000; one that went back is written in full.
  clock.time_us = clock.relative ? now - now_us_ : now;
  Write(clock);
  now_us_ = now;
  wrote_time_ = true;
  return now;
}

TimeOfDay RecordingHost::LocalTime() {
  Event reading;
  reading.kind = EventKind::kTimeOfDay;
  reading.time_of_day = inner().LocalTime();
  Write(reading);
  return reading.time_of_day;
}

// Hosts only add keys at the buffer's end.
void RecordingHost::PollKeys(KeyBuffer& keys) {
  TakeKeys(keys, false);
}

void RecordingHost::WaitForKeys(KeyBuffer& keys) {
  TakeKeys(keys, true);
}

void RecordingHost::TakeKeys(KeyBuffer& keys, bool wait) {
  const std::size_t before = keys.size();
  Ending([&] { wait ? inner().WaitForKeys(keys) : inner().PollKeys(keys); });
  NoteHold();
  // An empty poll restarts the break count too, though its line is written later.
  break_checks_ = 0;
  if (keys.size() == before) {
    if (++empty_polls_ == kLongestPollRun) WritePendingPolls();
    return;
  }
  Event found;
  found.kind = EventKind::kKeys;
  // Taken from the inner host, as this class's NowUs would write a clock event. The max keeps a
  // key's time from falling before the last recorded time.
  found.time_us = now_us_ = std::max(now_us_, inner().NowUs());
  wrote_time_ = true;
  std::size_t index = 0;
  for (const std::string& key : keys) {
    if (index++ >= before) found.keys.push_back(key);
  }
  Write(found);
}

bool RecordingHost::TakeBreak() {
  // Checks that find nothing leave no line: two of them and then a press give b 3.
  ++break_checks_;
  if (!inner().TakeBreak()) return false;
  Event pressed;
  pressed.kind = EventKind::kBreak;
  pressed.count = break_checks_;
  Write(pressed);
  return true;
}

CommandStatus RecordingHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                        KeyBuffer& typed_ahead) {
  // The command changes the grid in place, so the old one is copied to compare with.
  const Grid before = grid;
  Event ran;
  ran.kind = EventKind::kCommand;
  ran.status = inner().RunCommand(command, grid, cursor, typed_ahead);
  // The console keeps the cursor on the screen.
  ran.cursor = {std::clamp(cursor.row, 1, kRows), std::clamp(cursor.column, 1, kColumns),
                cursor.visible};
  ran.cells = ChangedCells(before, grid);
  for (const std::string& key : typed_ahead) ran.keys.push_back(key);
  Write(ran);
  return ran.status;
}

}  // namespace gormelax::recording
