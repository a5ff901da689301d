// The real program in a pseudo-terminal of 80 x 25: the CPU it takes while it waits for a
// key, and the CPU, bytes per second and memory of scripted play.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/emulated_terminal.h"

namespace gormelax {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How the game in this tree is driven. Adjust these when its screens change.
struct Station {
  const char* name;
  std::vector<std::string> keys;  // typed to get there from the station before
  const char* shows;              // text on screen once there
};
// Where the program waits for a key: the monitor-type prompt, then the game menu (past the
// title, whose music player takes the space).
const Station kWaiting[] = {{"the monitor-type prompt", {}, "Moniter Type: "},
                            {"the game menu", {"c", " "}, "GAME MENU"}};
// The way into a round, the keys played during it (one every kPlayKeyGapMs, round and
// round), and the way out.
const Station kIntoPlay[] = {{"the game menu", {"c", " "}, "GAME MENU"},
                             {"a round", {"1"}, "Lives:"}};
const std::vector<std::string> kPlayKeys = {"6", "6", "6", " ", "4", "4", " ", "8", "8"};
constexpr int kPlayKeyGapMs = 400;
const std::vector<std::string> kQuit = {"q", "1"};

class Pty {
 public:
  Pty() {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      setenv("XDG_STATE_HOME", "/tmp", 1);
      execl(GORMELAX_BINARY_DIR "/gormelax", "gormelax", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Pty() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    close(master_);
  }
  // Reads what the program writes for this long; returns the bytes read.
  std::size_t Pump(std::chrono::milliseconds span) {
    std::size_t total = 0;
    for (auto end = Clock::now() + span; Clock::now() < end;) {
      pollfd p{master_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return total;
  }
  bool Reach(const Station& station) {
    for (const std::string& k : station.keys) Type(k), Pump(300ms);
    for (auto end = Clock::now() + 20s; Clock::now() < end;) {
      Pump(100ms);
      if (Shows(station.shows)) return true;
    }
    std::fprintf(stderr, "never reached %s\n", station.name);
    return false;
  }
  void Type(const std::string& key) { (void)!write(master_, key.data(), key.size()); }
  // CPU time the program has used so far, from the scheduler's own count.
  std::int64_t CpuNs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
    std::int64_t ns = 0;
    stat >> ns;
    return ns;
  }
  // Waits for the end; the peak resident memory in KiB.
  // The game's own peak, read while it runs: the peak that wait4 reports once it has ended
  // counts the title's music player, a program of its own, as well.
  long PeakResidentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }

  // Waits for the game to end; true once it has.
  bool Finish() {
    for (auto end = Clock::now() + 10s; Clock::now() < end;) {
      Pump(50ms);
      int status;
      rusage usage;
      if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        pid_ = -1;
        return true;
      }
    }
    return false;
  }

 private:
  bool Shows(const char* text) const {
    for (int row = 1; row <= 25; ++row) {
      std::string line;
      for (int column = 1; column <= 80; ++column) AppendUtf8(line, screen_.At(row, column).glyph);
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int master_ = -1;
  pid_t pid_ = -1;
  EmulatedTerminal screen_{25, 80};
};

double Percent(std::int64_t cpu_ns, std::chrono::nanoseconds wall) {
  return 100.0 * static_cast<double>(cpu_ns) / static_cast<double>(wall.count());
}

void WhileWaiting() {
  Pty game;
  for (const Station& station : kWaiting) {
    if (!game.Reach(station)) return;
    game.Pump(1000ms);  // let it settle
    const std::int64_t before = game.CpuNs();
    const auto start = Clock::now();
    game.Pump(5000ms);
    const double percent = Percent(game.CpuNs() - before, Clock::now() - start);
    std::printf("  waiting at %s for 5 s: %.3f %% of one core (goal below 1 %%, aim 0.2 %%)\n",
                station.name, percent);
  }
}

void DuringPlay() {
  Pty game;
  for (const Station& station : kIntoPlay) {
    if (!game.Reach(station)) return;
  }
  game.Pump(500ms);
  const std::int64_t before = game.CpuNs();
  const auto start = Clock::now();
  std::size_t bytes = 0;
  for (std::size_t i = 0; Clock::now() - start < 10s; ++i) {
    game.Type(kPlayKeys[i % kPlayKeys.size()]);
    bytes += game.Pump(std::chrono::milliseconds(kPlayKeyGapMs));
  }
  const auto wall = Clock::now() - start;
  const double percent = Percent(game.CpuNs() - before, wall);
  const long peak_kib = game.PeakResidentKib();
  for (const std::string& k : kQuit) game.Type(k), game.Pump(200ms);
  if (!game.Finish()) std::fprintf(stderr, "the game did not end\n");
  const double seconds = std::chrono::duration<double>(wall).count();
  std::printf(
      "  10 s of play: %.3f %% of one core (goal below 0.8 %%), %.0f bytes/s (goal below"
      " 3 KB/s), peak resident memory %.2f MiB (goal below 3 MiB)\n",
      percent, static_cast<double>(bytes) / seconds, peak_kib / 1024.0);
}

}  // namespace
}  // namespace gormelax

int main() {
  std::printf("terminal CPU: the real program in a pseudo-terminal\n");
  gormelax::WhileWaiting();
  gormelax::DuringPlay();
  return 0;
}
