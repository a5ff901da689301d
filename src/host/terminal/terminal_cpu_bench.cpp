// The real program in a pseudo-terminal of 80 x 25: the CPU it takes while it waits for a
// key, and the CPU, bytes per second and memory of scripted play.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/testing/game_in_pty.h"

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

// The program in a pseudo-terminal, driven from station to station.
class Pty : public testing::GameInPty {
 public:
  Pty() : GameInPty(GORMELAX_BINARY_DIR "/gormelax") {}
  bool Reach(const Station& station) {
    for (const std::string& k : station.keys) Type(k), Pump(300ms);
    if (WaitFor(station.shows)) return true;
    std::fprintf(stderr, "never reached %s\n", station.name);
    return false;
  }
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
  const long peak_kib = game.Status("VmHWM");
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
