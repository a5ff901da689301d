/*
 * Plays the machine for tests on a simulated clock, so hours pass without waiting. Keys sit in
 * script_ in the order they are handed out, with next_key_ marking the first still to come;
 * sleeping and waiting for keys move now_us_ through AdvanceTo, which throws HeadlessStop when the
 * run's limit is reached. Present keeps the latest picture, which the text functions read and
 * which decides whether a key wait wakes for blinking.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "console/cp437.h"

namespace gormelax {
namespace {
constexpr std::int64_t kSecondUs = 1000000;
// A run that nothing stops ends here, so a broken test cannot hang.
constexpr std::int64_t kLongestRunUs = 6 * 3600 * kSecondUs;
constexpr std::int64_t kNeverUs = INT64_MAX;

bool HasBlinkingCells(const Grid& grid) {
  for (const auto& row : grid) {
    for (const Cell& cell : row) {
      if (cell.attribute & 0x80) return true;
    }
  }
  return false;
}
}  // namespace

HeadlessHost::HeadlessHost() : stop_at_us_(kLongestRunUs) {}

// Time 0 makes these due as soon as the keys before them are out; the flag holds them while the
// buffer is full.
void HeadlessHost::Type(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys) script_.push_back({0, k, true});
}

void HeadlessHost::TypeText(std::string_view text) {
  for (char c : text) script_.push_back({0, std::string(1, c), true});
}

void HeadlessHost::TypeAt(std::int64_t at_us, const std::string& key) {
  // Keys stay in time order; a key scheduled earlier than one already scripted waits for it.
  const std::int64_t at = script_.empty() ? at_us : std::max(at_us, script_.back().at_us);
  script_.push_back({at, key, false});
}

void HeadlessHost::SetTimeOfDay(double seconds_since_midnight, bool frozen) {
  // Taking off the time already run makes LocalTime read the wanted value now: 3600 set at 10 s
  // stores 3590.
  time_of_day_base_s_ = seconds_since_midnight - (frozen ? 0.0 : now_us_ / 1e6);
  time_of_day_frozen_ = frozen;
}

// The run ends settle_us after the program first looked for a key with none left in the script; a
// negative value turns this off.
void HeadlessHost::StopWhenScriptDone(std::int64_t settle_us) {
  settle_us_ = settle_us;
}

void HeadlessHost::CheckStop() {
  if (now_us_ >= stop_at_us_) throw HeadlessStop();
  if (settle_us_ >= 0 && script_done_at_us_ >= 0 && now_us_ >= script_done_at_us_ + settle_us_) {
    throw HeadlessStop();
  }
}

void HeadlessHost::AdvanceTo(std::int64_t t) {
  std::int64_t limit = stop_at_us_;
  if (settle_us_ >= 0 && script_done_at_us_ >= 0) {
    limit = std::min(limit, script_done_at_us_ + settle_us_);
  }
  // The clock never goes back and stops at the limit exactly: asked for 8 s with a limit of 5, it
  // stands at 5 when CheckStop throws.
  now_us_ = std::max(now_us_, std::min(t, limit));
  CheckStop();
}

void HeadlessHost::SleepUntilUs(std::int64_t deadline_us) {
  Sleep(deadline_us, false);
}

void HeadlessHost::SleepUntilKeyOrUs(std::int64_t deadline_us) {
  Sleep(deadline_us, true);
}

// Only the next scripted key counts. An ordinary key is left in the script for DeliverDueKeys; a
// break is taken out here and kept for TakeBreak.
void HeadlessHost::Sleep(std::int64_t deadline_us, bool wake_on_key) {
  idle_polls_ = 0;
  if (next_key_ < script_.size() && script_[next_key_].at_us <= deadline_us) {
    const ScriptedKey& next = script_[next_key_];
    // A break key due during the sleep cuts it short, as a real keyboard would.
    if (next.key == keys::kBreak) {
      AdvanceTo(next.at_us);
      break_pending_ = true;
      ++next_key_;
      return;
    }
    if (wake_on_key) {
      AdvanceTo(next.at_us);
      return;
    }
  }
  AdvanceTo(deadline_us);
}

TimeOfDay HeadlessHost::LocalTime() {
  double s = time_of_day_base_s_ + (time_of_day_frozen_ ? 0.0 : now_us_ / 1e6);
  s = std::fmod(s, 86400.0);
  if (s < 0) s += 86400.0;
  // The small addition makes up for rounding: 0.29 * 100 comes out just under 29 and would be cut
  // to 28.
  const auto hundredths = static_cast<std::int64_t>(std::floor(s * 100.0 + 1e-6));
  TimeOfDay t;
  t.hundredths = static_cast<int>(hundredths % 100);
  t.seconds = static_cast<int>(hundredths / 100 % 60);
  t.minutes = static_cast<int>(hundredths / 6000 % 60);
  t.hours = static_cast<int>(hundredths / 360000 % 24);
  return t;
}

void HeadlessHost::DeliverDueKeys(KeyBuffer& keys) {
  while (next_key_ < script_.size() && script_[next_key_].at_us <= now_us_) {
    const ScriptedKey& next = script_[next_key_];
    // Keys go out strictly in order, so one that waits for room holds up those behind it, a break
    // included.
    if (next.key != keys::kBreak && keys.full() && next.waits_for_room) return;
    ++next_key_;
    if (next.key == keys::kBreak) {
      break_pending_ = true;
    } else {
      keys.Push(next.key);
    }
  }
}

// Moves the clock to the next key without taking it, stopping at each blink change on the way if
// the picture blinks. Returns only when a key is due; with none left, AdvanceTo throws.
void HeadlessHost::WaitForNextKey() {
  if (ScriptDone() && script_done_at_us_ < 0) script_done_at_us_ = now_us_;
  ++key_waits_;
  // The last value, run_ended, is true beforehand because AdvanceTo may leave by exception; it is
  // cleared at the end when a key came.
  last_key_wait_ = {now_us_, {}, true};
  const std::int64_t key_at = ScriptDone() ? kNeverUs : std::max(now_us_, script_[next_key_].at_us);
  while (HasBlinkingCells(grid_)) {
    const std::int64_t phase_change = (now_us_ / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs;
    if (phase_change >= key_at) break;
    AdvanceTo(phase_change);
    last_key_wait_.woken_us.push_back(now_us_);
  }
  AdvanceTo(key_at);  // with no key to come, the run ends here
  last_key_wait_.run_ended = false;
}

void HeadlessHost::PollKeys(KeyBuffer& keys) {
  DeliverDueKeys(keys);
  if (!keys.empty() || break_pending_) {
    idle_polls_ = polls_since_key_ = timed_waits_since_key_ = 0;
    return;
  }
  ++polls_since_key_;
  if (ScriptDone() && script_done_at_us_ < 0) script_done_at_us_ = now_us_;
  // Polling alone would leave the clock still, so a program that loops for a key would hang. After
  // enough empty polls each further one moves the clock on, up to the next key at most.
  if (++idle_polls_ >= kIdlePollsBeforeWait) {
    ++timed_waits_since_key_;
    std::int64_t wake = now_us_ + kIdleWaitUs;
    if (next_key_ < script_.size())
      wake = std::min(wake, std::max(now_us_, script_[next_key_].at_us));
    AdvanceTo(wake);
    DeliverDueKeys(keys);
  }
  CheckStop();
}

void HeadlessHost::WaitForKeys(KeyBuffer& keys) {
  idle_polls_ = 0;
  DeliverDueKeys(keys);
  if (keys.empty() && !break_pending_) {
    ++polls_since_key_;
    WaitForNextKey();
    DeliverDueKeys(keys);
  }
  if (!keys.empty() || break_pending_) polls_since_key_ = timed_waits_since_key_ = 0;
}

bool HeadlessHost::TakeBreak() {
  const bool pressed = break_pending_;
  break_pending_ = false;
  return pressed;
}

void HeadlessHost::Present(const Grid& grid, const CursorState& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  ++presentations_;
  if (on_present) on_present(grid_, cursor_);
}

std::string HeadlessHost::NextKeyForCommand() {
  WaitForNextKey();
  polls_since_key_ = 0;
  timed_waits_since_key_ = 0;
  return script_[next_key_++].key;
}

CommandStatus HeadlessHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                       KeyBuffer& typed_ahead) {
  commands_.push_back(command);
  idle_polls_ = 0;
  // A test's handler decides everything; without one, the command lasts until a key, taken first
  // from what was typed ahead.
  if (command_handler) return command_handler(command, grid, cursor);
  if (!typed_ahead.empty()) {
    typed_ahead.pop_front();
  } else {
    (void)NextKeyForCommand();
  }
  return CommandStatus::kRan;
}

std::string HeadlessHost::RowText(int row) const {
  std::string out;
  for (const Cell& c : grid_[row - 1]) AppendUtf8(out, Cp437ToUnicode(c.character));
  return out;
}

std::string TextOf(const Grid& grid, int row, int column, int length) {
  std::string out;
  // A range past the last column is cut there.
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    AppendUtf8(out, Cp437ToUnicode(grid[row - 1][c - 1].character));
  }
  return out;
}

std::string HeadlessHost::TextAt(int row, int column, int length) const {
  return TextOf(grid_, row, column, length);
}

std::string HeadlessHost::Snapshot() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += RowText(r) + "\n";
  return out;
}

}  // namespace gormelax
