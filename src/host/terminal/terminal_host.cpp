#include "host/terminal/terminal_host.h"

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/cp437.h"
#include "host/command/command_keys.h"
#include "host/command/pseudo_terminal_command.h"

namespace gormelax {
namespace {

// Throws TerminalUnsupported for a terminal the game cannot draw in.
TerminalTraits TraitsOf(const TerminalHost::Options& options) {
  if (options.traits) return *options.traits;
  return DescribeTerminal(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("TMUX"),
                          options.out_fd);
}

// What differs from `before`, as text: in each row that changed, the cells from its first
// change to its last.
std::vector<std::string> Changes(const Grid& before, const Grid& now) {
  std::vector<std::string> rows;
  for (int row = 0; row < kRows; ++row) {
    int first = kColumns, last = -1;
    for (int column = 0; column < kColumns; ++column) {
      if (now[row][column] == before[row][column]) continue;
      first = std::min(first, column);
      last = column;
    }
    if (last < 0) continue;
    std::string text;
    for (int column = first; column <= last; ++column) {
      AppendUtf8(text, Cp437ToUnicode(now[row][column].character));
    }
    rows.push_back(std::move(text));
  }
  return rows;
}

// The last row that shows a glyph, from 1; 0 when none does.
int LastGlyphRow(const Grid& grid) {
  for (int row = kRows; row >= 1; --row) {
    for (const Cell& cell : grid[row - 1]) {
      if (Cp437ToUnicode(cell.character) != U' ') return row;
    }
  }
  return 0;
}

}  // namespace

TerminalHost::TerminalHost(const Options& options)
    : options_(options),
      traits_(TraitsOf(options)),
      session_(options.in_fd, options.out_fd),
      renderer_(traits_) {
  if (options.log_stderr) log_.emplace();
  MeasureTerminal();
}

// The picture left behind shows its blinking cells.
TerminalHost::~TerminalHost() {
  try {
    if (presented_) Draw(true);
  } catch (const std::exception&) {
    // The terminal has gone; there is nothing to leave a picture on.
  }
}

std::int64_t TerminalHost::MonotonicUs() const {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

// The game's clock stands still while the terminal is too small.
std::int64_t TerminalHost::NowUs() {
  return MonotonicUs() - paused_us_;
}

bool TerminalHost::BlinkVisible() const {
  return MonotonicUs() / kBlinkHalfPeriodUs % 2 == 0;
}

TimeOfDay TerminalHost::LocalTime() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

void TerminalHost::Present(const Grid& grid, const CursorState& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  presented_ = true;
  if (signals_.Pending()) HandleSignals();
  if (!HasRoomForGrid(size_) && !broke_off_) WaitForRoom();
  // Woken from a sleep, the game runs until its next wait: what it draws meanwhile goes out
  // together then.
  if (drawing_deferred_) {
    draw_pending_ = true;
    drew_since_poll_ = true;
  } else if (Draw(BlinkVisible())) {
    drew_since_poll_ = true;
  }
}

// Before the host sleeps: what the game drew since it last woke, and the blink's new phase.
void TerminalHost::DrawBeforeWaiting() {
  drawing_deferred_ = false;
  const bool blink_changed =
      presented_ && renderer_.HasBlinkingCells() && BlinkVisible() != blink_visible_;
  if (draw_pending_ || blink_changed) Draw(BlinkVisible());
}

// One write for everything that changed; false when nothing had to be sent.
bool TerminalHost::Draw(bool blink_visible) {
  draw_pending_ = false;
  if (!HasRoomForGrid(size_)) return DrawNotice();
  out_.clear();
  if (needs_clear_) renderer_.Clear(out_);
  needs_clear_ = false;
  blink_visible_ = blink_visible;
  renderer_.Render(grid_, cursor_, blink_visible_, out_);
  if (out_.empty()) return false;
  WriteAll(out_);
  // The shell's prompt goes under the last glyph, so that the picture scrolls only when that
  // is on the terminal's last row.
  raw_mode::SetLastRow(renderer_.top() + LastGlyphRow(grid_) - 1);
  return true;
}

// While the terminal is too small; once a break has let the game go on, what it has written
// since, its report, shows under the notice.
bool TerminalHost::DrawNotice() {
  const TooSmallNotice notice =
      TooSmallNoticeFor(size_, broke_off_ ? Changes(at_break_, grid_) : std::vector<std::string>{});
  if (notice.bytes == notice_shown_) return false;
  WriteAll(notice.bytes);
  notice_shown_ = notice.bytes;
  raw_mode::SetLastRow(notice.rows);
  return true;
}

void TerminalHost::PollKeys(KeyBuffer& keys) {
  // The game's key loops poll without pause; once polls keep finding nothing, each one waits
  // a little for input, which still answers a key the moment it comes.
  still_polls_ = drew_since_poll_ ? 0 : still_polls_ + 1;
  drew_since_poll_ = false;
  const bool idle = idle_polls_ >= kIdlePollsBeforeWait && decoder_.keys().empty();
  const bool still = idle && still_polls_ >= kStillPollsBeforeLongWait;
  const std::int64_t wait_us = still ? kStillWaitUs : idle ? kIdleWaitUs : 0;
  // Right after a sleep that ended with no input there is none to look for yet.
  if (wait_us > 0 || !slept_dry_) Pump(wait_us);
  slept_dry_ = false;
  if (decoder_.keys().empty() && !break_pending_) {
    ++idle_polls_;
    return;
  }
  Deliver(keys);
}

// The game only waits for a key: sleep until one comes, with no timeout but the host's own
// (the blink, a lone Escape, letting go of the sound card).
void TerminalHost::WaitForKeys(KeyBuffer& keys) {
  drew_since_poll_ = false;
  slept_dry_ = false;
  while (decoder_.keys().empty() && !break_pending_) Pump(-1);
  Deliver(keys);
}

void TerminalHost::Deliver(KeyBuffer& keys) {
  idle_polls_ = 0;
  still_polls_ = 0;
  for (std::string& key : decoder_.keys()) keys.Push(std::move(key));
  decoder_.keys().clear();
}

void TerminalHost::SleepUntilUs(std::int64_t deadline_us) {
  Sleep(deadline_us, false);
}

void TerminalHost::SleepUntilKeyOrUs(std::int64_t deadline_us) {
  Sleep(deadline_us, true);
}

// Cut short by a break that comes during the sleep (one already waiting is the caller's to
// take) and, when asked, by any key.
void TerminalHost::Sleep(std::int64_t deadline_us, bool wake_on_key) {
  idle_polls_ = 0;
  const int breaks_before = breaks_;
  bool dry = false;
  for (std::int64_t now = NowUs(); breaks_ == breaks_before && now < deadline_us; now = NowUs()) {
    if (wake_on_key && !decoder_.keys().empty()) return;
    dry = !Pump(deadline_us - now);
  }
  slept_dry_ = dry;
  drawing_deferred_ = presented_;
}

bool TerminalHost::TakeBreak() {
  const bool pressed = break_pending_;
  break_pending_ = false;
  return pressed;
}

// Waits up to timeout_us for input or a signal, and no longer than the next blink toggle, the
// Escape timeout or the moment the speaker's silence lets go of the sound card; then handles
// whatever came. True when input came.
bool TerminalHost::Pump(std::int64_t timeout_us) {
  const Woken woken = WaitForInput(NextDeadlineUs(timeout_us));
  speaker_.CloseIfIdle(MonotonicUs());  // a silent speaker holds no sound card
  if (woken.input) ReadInput();
  decoder_.Settle(MonotonicUs());
  if (decoder_.TakeBreak()) {
    break_pending_ = true;
    ++breaks_;
  }
  if (woken.signal || signals_.Pending()) HandleSignals();
  return woken.input;
}

// How long a wait may last: the timeout (negative: none), cut short by the host's own
// deadlines. Negative when nothing limits it.
std::int64_t TerminalHost::NextDeadlineUs(std::int64_t timeout_us) const {
  const std::int64_t now = MonotonicUs();
  constexpr std::int64_t kNever = INT64_MAX;
  std::int64_t until = timeout_us < 0 ? kNever : now + timeout_us;
  if (const auto settle = decoder_.SettleAtUs()) until = std::min(until, *settle);
  if (presented_ && renderer_.HasBlinkingCells()) {
    // A phase change just before the end of the wait is drawn at its end.
    const std::int64_t phase_change = (now / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs;
    if (until > phase_change + kBlinkLateUs) until = phase_change;
  }
  if (const auto close = speaker_.idle_close_at_us()) until = std::min(until, *close);
  return until == kNever ? -1 : std::max<std::int64_t>(0, until - now);
}

// A negative timeout waits for good. A signal's wake-up byte must be taken whenever it is
// there, or every later wait would return at once.
TerminalHost::Woken TerminalHost::WaitForInput(std::int64_t timeout_us) {
  if (timeout_us != 0) {
    DrawBeforeWaiting();
    ++waits_;
  }
  pollfd fds[2] = {{options_.in_fd, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}};
  const timespec timeout{static_cast<time_t>(timeout_us / 1000000),
                         static_cast<long>(timeout_us % 1000000 * 1000)};
  if (ppoll(fds, 2, timeout_us < 0 ? nullptr : &timeout, nullptr) <= 0) return {};
  const Woken woken{(fds[0].revents & POLLIN) != 0, (fds[1].revents & POLLIN) != 0};
  if (!woken.input && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw TerminalLost();
  return woken;
}

void TerminalHost::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(options_.in_fd, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), MonotonicUs());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    throw TerminalLost();  // end of file, or the line hung up
  }
}

// A terminal the game does not control (a test's) has no foreground to lose.
bool TerminalHost::InForeground() const {
  const pid_t foreground = tcgetpgrp(options_.in_fd);
  return foreground < 0 || foreground == getpgrp();
}

void TerminalHost::HandleSignals() {
  const SignalWatch::Events events = signals_.Take();
  if (events.continued) raw_mode::Retake();
  // Continued in the background, the game stops again at the terminal (SIGTTOU): the
  // title's music goes on only once the game is in the foreground again.
  if (events.continued && command_group_ > 0 && InForeground()) kill(-command_group_, SIGCONT);
  if (events.resized || events.continued) MeasureTerminal();
  if (!HasRoomForGrid(size_) && !broke_off_) WaitForRoom();
  if (needs_clear_ && presented_) draw_pending_ = true;
}

// A new size, or a terminal that may have been scribbled on: clear it and draw it all again.
void TerminalHost::MeasureTerminal() {
  size_ = QueryTerminalSize(options_.out_fd);
  renderer_.SetTerminalSize(size_.rows, size_.columns);
  needs_clear_ = true;
  notice_shown_.clear();
}

// Shows what size the game needs until the terminal has it. The game's time stands still
// meanwhile, and keys typed blind are dropped; Ctrl+C breaks off the wait, and the game's
// report of it shows under the notice.
void TerminalHost::WaitForRoom() {
  const std::int64_t start = MonotonicUs();
  while (!HasRoomForGrid(size_) && !broke_off_) {
    DrawNotice();
    bool changed = false;
    while (!changed && !broke_off_) {
      const Woken woken = WaitForInput(-1);
      if (woken.input) ReadInput();
      decoder_.keys().clear();
      if (decoder_.TakeBreak()) {
        broke_off_ = break_pending_ = true;
        ++breaks_;
        at_break_ = grid_;
      }
      if (woken.signal || signals_.Pending()) {
        if (signals_.Take().continued) raw_mode::Retake();
        MeasureTerminal();
        changed = true;
      }
    }
  }
  paused_us_ += MonotonicUs() - start;
  needs_clear_ = true;
}

// Note times are on the speaker's clock, which does not stand still while the terminal is too
// small.
void TerminalHost::QueueNote(const Note& note) {
  if (options_.mute) return;
  Note on_speaker_clock = note;
  on_speaker_clock.start_us += paused_us_;
  speaker_.Play(on_speaker_clock);
}

// The command runs in a terminal of its own whose output lands in the grid, so the picture
// stays the game's; the keys typed meanwhile are passed on to it raw.
CommandStatus TerminalHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                       KeyBuffer& typed_ahead) {
  CommandIo io;
  io.input_fd = options_.in_fd;
  io.present = [this](const Grid& g, const CursorState& c) {
    Present(g, c);
    DrawBeforeWaiting();
  };
  io.helpers = directories_.helpers;
  io.data = directories_.data;
  // Keys not yet taken from the terminal join the buffer first, so its bound holds for both.
  for (std::string& key : decoder_.keys()) typed_ahead.Push(std::move(key));
  decoder_.keys().clear();
  io.group = [this](pid_t group) {
    command_group_ = group;
    SignalWatch::SuspendAlong(group);
  };
  // The command takes its keys from the game's buffer, one at a time; what it leaves there
  // is the game's.
  io.keys = &typed_ahead;
  // While the buffer is full the keys wait in the terminal, to be read as the command makes
  // room.
  const auto to_buffer = [this, &typed_ahead] {
    for (; !decoder_.keys().empty() && !typed_ahead.full(); decoder_.keys().pop_front()) {
      typed_ahead.Push(std::move(decoder_.keys().front()));
    }
  };
  io.take_keys = [this, to_buffer](bool input_readable, bool woken) {
    CommandIo::Taken taken;
    to_buffer();
    try {
      if (input_readable && decoder_.keys().empty()) ReadInput();
    } catch (const TerminalLost&) {
      taken.ended = true;
    }
    decoder_.Settle(MonotonicUs());
    taken.break_key = decoder_.TakeBreak();
    to_buffer();
    if (woken || signals_.Pending()) HandleSignals();
    return taken;
  };
  io.wake_fd = signals_.wake_fd();
  io.wait_us = [this] { return NextDeadlineUs(); };
  // A sound card without a mixer serves one program at a time.
  speaker_.Close();
  const CommandStatus status = RunInPseudoTerminal(command, grid, cursor, io);
  command_group_ = 0;
  for (std::string& key : decoder_.keys()) typed_ahead.Push(std::move(key));
  decoder_.keys().clear();
  malloc_trim(0);  // the command's terminal emulator has gone: its screens' memory too
  idle_polls_ = 0;
  MeasureTerminal();
  if (!HasRoomForGrid(size_) && !broke_off_) WaitForRoom();
  return status;
}

void TerminalHost::WriteAll(const std::string& bytes) {
  ++writes_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(options_.out_fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{options_.out_fd, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      throw TerminalLost();
    }
  }
}

}  // namespace gormelax
