// A first, plain terminal host: raw mode, a full repaint per presentation.
#include "host/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "console/cp437.h"

namespace gormelax {
namespace {
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void WriteAll(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

TerminalHost::TerminalHost() {
  tcgetattr(STDIN_FILENO, &saved_);
  termios raw = saved_;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  WriteAll("\x1b[?25l\x1b[2J");
}

TerminalHost::~TerminalHost() {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  WriteAll("\x1b[0m\x1b[?25h\x1b[26;1H\r\n");
}

std::int64_t TerminalHost::NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalHost::SleepUntilUs(std::int64_t deadline_us) {
  const std::int64_t now = NowUs();
  if (deadline_us > now) std::this_thread::sleep_for(std::chrono::microseconds(deadline_us - now));
}

TimeOfDay TerminalHost::LocalTime() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

void TerminalHost::PollKeys(KeyBuffer& keys) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (::poll(&p, 1, keys.empty() ? 1 : 0) > 0) {
    char c;
    if (::read(STDIN_FILENO, &c, 1) != 1) std::exit(1);
    if (c == 3) {
      break_pending_ = true;
    } else {
      keys.push_back(std::string(1, c == '\n' ? '\r' : c == 127 ? '\b' : c));
    }
  }
}

bool TerminalHost::TakeBreak() {
  const bool b = break_pending_;
  break_pending_ = false;
  return b;
}

void TerminalHost::Present(const Grid& grid, const CursorState& cursor) {
  std::string out = "\x1b[H";
  for (int r = 0; r < kRows; ++r) {
    out += "\x1b[" + std::to_string(r + 1) + ";1H";
    for (const Cell& cell : grid[r]) {
      const int fg = Foreground(cell.attribute), bg = Background(cell.attribute);
      out += "\x1b[0;" + std::string(fg >= 8 ? "1;" : "") + std::to_string(30 + kAnsi[fg % 8]) +
             ";" + std::to_string(40 + kAnsi[bg]) + "m";
      AppendUtf8(out, Cp437ToUnicode(cell.character));
    }
  }
  out += "\x1b[" + std::to_string(cursor.row) + ";" + std::to_string(cursor.column) + "H";
  out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
  WriteAll(out);
}

CommandStatus TerminalHost::RunCommand(const std::string& command, Grid&, CursorState&) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  const int rc = std::system(("/bin/sh -c '" + command + "'").c_str());
  termios raw = saved_;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  return rc == -1 ? CommandStatus::kCannotStart : CommandStatus::kRan;
}

}  // namespace gormelax
