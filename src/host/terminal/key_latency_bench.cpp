// From a key written to the terminal to the first byte of the moved cannon: the game's round
// on the terminal host in a pseudo-terminal of 80 x 25, at level 0 and at level 45, as it
// plays now (a key ends the wait at the end of a beat) and as it played when every beat slept
// to its deadline, measured side by side; and the CPU the round takes meanwhile, with a key
// every 70 ms or so.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/terminal_host.h"

namespace gormelax {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 150;

// The old way, for the comparison: every beat sleeps to its deadline.
class SleepingHost : public TerminalHost {
 public:
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override { SleepUntilUs(deadline_us); }
};

// Runs in the child, on the pseudo-terminal: a round at the level, without droppings (a key
// pressed while one falls is the shield's) and with lives that do not run out.
[[noreturn]] void PlayInChild(float level, bool wake_on_key) {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("COLORTERM");
  setenv("XDG_STATE_HOME", "/tmp", 1);
  std::optional<TerminalHost> now;
  std::optional<SleepingHost> before;
  Host& host = wake_on_key ? static_cast<Host&>(now.emplace()) : before.emplace();
  Console console(host);
  Game game(console);
  game.state.Colours = kColourScheme;
  game.state.Points = level * 100;
  game.state.Lives = 1e6f;
  game.state.LevelDroppingsInitiated = 1000;
  game.state.LevelBlockadeInitiated = 0;
  try {
    game.Run(Screen::kRound);
  } catch (...) {
  }
  _exit(0);
}

// The column of the cannon's left corner on row 20, 0 when it is not there.
int CannonAt(const EmulatedTerminal& screen) {
  for (int column = 1; column <= 80; ++column) {
    if (screen.At(20, column).glyph == U'╓') return column;
  }
  return 0;
}

struct Figures {
  double min_ms, median_ms, p95_ms, max_ms;
  int lost;
  double cpu_percent;  // of one core, over the whole run of keys
};

// CPU time the process has used so far, from the scheduler's own count.
std::int64_t CpuNs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  std::int64_t ns = 0;
  stat >> ns;
  return ns;
}

Figures Measure(float level, bool wake_on_key) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) PlayInChild(level, wake_on_key);
  EmulatedTerminal screen(25, 80);
  const auto read_for = [&](Clock::time_point until, auto&& done) {
    while (Clock::now() < until && !done()) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return;
      screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  };
  read_for(Clock::now() + std::chrono::seconds(5), [&] { return CannonAt(screen) != 0; });
  std::mt19937 random(45);
  const std::int64_t cpu_before = CpuNs(pid);
  const auto start = Clock::now();
  std::vector<double> samples;
  int lost = 0;
  for (int i = 0; i < kSamples; ++i) {
    // Keys at uneven moments, so that they land anywhere in a beat.
    read_for(Clock::now() + std::chrono::milliseconds(40 + random() % 60), [] { return false; });
    const int from = CannonAt(screen);
    const char key = from > 40 ? '4' : '6';
    const auto typed = Clock::now();
    (void)!write(master, &key, 1);
    read_for(typed + std::chrono::milliseconds(500),
             [&] { return CannonAt(screen) != from && CannonAt(screen) != 0; });
    const auto shown = Clock::now();
    if (CannonAt(screen) == from) {
      ++lost;
      continue;
    }
    samples.push_back(std::chrono::duration<double, std::milli>(shown - typed).count());
  }
  const double cpu_percent = 100.0 * static_cast<double>(CpuNs(pid) - cpu_before) /
                             static_cast<double>((Clock::now() - start).count());
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return {0, 0, 0, 0, lost, cpu_percent};
  const auto at = [&](double q) {
    return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
  };
  return {samples.front(), at(0.5), at(0.95), samples.back(), lost, cpu_percent};
}

}  // namespace
}  // namespace gormelax

int main() {
  std::printf(
      "key to screen: a key written to the pseudo-terminal until the moved cannon's "
      "bytes arrive, %d keys a run (goal: median <= 1 ms, p95 <= 3 ms)\n",
      gormelax::kSamples);
  for (const float level : {0.0f, 45.0f}) {
    for (const bool wake_on_key : {false, true}) {
      const gormelax::Figures f = gormelax::Measure(level, wake_on_key);
      std::printf(
          "  level %2.0f, %-28s min %.2f / median %.2f / p95 %.2f / max %.2f ms, CPU %.2f %%%s\n",
          level,
          wake_on_key ? "a key ends the beat's wait:" : "beats sleep to deadlines:", f.min_ms,
          f.median_ms, f.p95_ms, f.max_ms, f.cpu_percent,
          f.lost ? (" (" + std::to_string(f.lost) + " keys lost)").c_str() : "");
    }
  }
  return 0;
}
