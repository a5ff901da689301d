// What the speaker costs the real program in a pseudo-terminal of 80 x 25: the CPU at the
// game menu after one buzz, with SDL's dummy audio driver (a working device) and with the
// default one, and the peak memory of a session without a tone (the title's music, the
// two-second rest before a round) and of one with a buzz. Other builds of the game given on
// the command line are measured side by side, in the same run.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/game_in_pty.h"

namespace gormelax {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How the game in this tree is driven. Adjust these when its screens change.
struct Step {
  std::string key;
  const char* shows;  // text on screen once it has been typed
};
const Step kToMenu[] = {
    {"", "Moniter Type: "}, {"c", "Press Any Key To Begin"}, {" ", "GAME MENU"}};
const Step kRestIntoRound[] = {{"5", "System Configuration"}, {"b", "Lives:"}};
const char* const kBuzz = "x";  // no choice of the game menu

// The program in a pseudo-terminal, walked through steps; and what its memory is made of.
class Game : public testing::GameInPty {
 public:
  using GameInPty::GameInPty;
  template <std::size_t N>
  bool Reach(const Step (&steps)[N]) {
    for (const Step& step : steps) {
      Type(step.key);
      if (!WaitFor(step.shows)) {
        std::fprintf(stderr, "never reached \"%s\"\n", step.shows);
        return false;
      }
    }
    return true;
  }
  // Resident KiB by what is mapped (a file's name, or [heap], [stack], [anon]).
  std::map<std::string, long> ResidentByMapping() const {
    std::map<std::string, long> kib;
    std::ifstream smaps(Proc() + "/smaps");
    std::string name;
    for (std::string line; std::getline(smaps, line);) {
      if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
        std::istringstream fields(line);
        std::string skip;
        fields >> skip >> skip >> skip >> skip >> skip;
        std::getline(fields >> std::ws, name);
        if (name.empty()) name = "[anon]";
        name = std::filesystem::path(name).filename().string();
      } else if (line.rfind("Rss:", 0) == 0) {
        kib[name] += std::stol(line.substr(4));
      }
    }
    return kib;
  }
};

struct Build {
  std::string label;
  std::string binary;
};

// The idle menu once the buzz is 3 s old: the speaker has had its two quiet seconds.
void IdleAfterBuzz(const Build& build, const char* driver) {
  Game game(build.binary, driver);
  if (!game.Reach(kToMenu)) return;
  game.Pump(1000ms);
  game.Type(kBuzz);
  game.Pump(3000ms);
  const long threads_before = game.Status("Threads");
  const std::int64_t before = game.CpuNs();
  const auto start = Clock::now();
  game.Pump(5000ms);
  const double wall_ns = static_cast<double>((Clock::now() - start).count());
  const double percent = 100.0 * static_cast<double>(game.CpuNs() - before) / wall_ns;
  std::printf(
      "  %-10s SDL_AUDIODRIVER=%-7s idle menu 3-8 s after a buzz: %.3f %% of one core"
      " (goal at most 0.3 %%), threads %ld then %ld\n",
      build.label.c_str(), driver ? driver : "unset", percent, threads_before,
      game.Status("Threads"));
}

// The peak of a session that sounds no tone: the title's music (its own process) and the
// two-second rest before a round begun from the configuration menu.
void SilentSessionPeak(const Build& build) {
  Game game(build.binary, "dummy");
  if (!game.Reach(kToMenu) || !game.Reach(kRestIntoRound)) return;
  game.Pump(1000ms);
  std::printf(
      "  %-10s session without a tone (title music, rest, round): peak resident"
      " %.2f MiB (goal below 3 MiB), threads %ld\n",
      build.label.c_str(), game.Status("VmHWM") / 1024.0, game.Status("Threads"));
}

// The peak with a tone, and what the memory is then made of.
void BuzzSessionPeak(const Build& build, const char* driver) {
  Game game(build.binary, driver);
  if (!game.Reach(kToMenu)) return;
  game.Type(kBuzz);
  game.Pump(500ms);
  const long peak = game.Status("VmHWM");
  const auto by_mapping = game.ResidentByMapping();
  std::vector<std::pair<long, std::string>> largest;
  for (const auto& [name, kib] : by_mapping) largest.emplace_back(kib, name);
  std::sort(largest.rbegin(), largest.rend());
  std::printf(
      "  %-10s SDL_AUDIODRIVER=%-7s session with a buzz: peak resident %.2f MiB in %zu"
      " mappings; largest:",
      build.label.c_str(), driver ? driver : "unset", peak / 1024.0, by_mapping.size());
  for (std::size_t i = 0; i < largest.size() && i < 8; ++i) {
    std::printf(" %s %ld KiB%s", largest[i].second.c_str(), largest[i].first, i < 7 ? "," : "");
  }
  std::printf("\n");
}

}  // namespace
}  // namespace gormelax

int main(int argc, char** argv) {
  using gormelax::Build;
  std::vector<Build> builds = {{"this tree", GORMELAX_BINARY_DIR "/gormelax"}};
  for (int i = 1; i < argc; ++i) builds.push_back({"build " + std::to_string(i), argv[i]});
  std::printf("speaker cost: the real program in a pseudo-terminal\n");
  for (const char* driver : {"dummy", static_cast<const char*>(nullptr)}) {
    for (const Build& build : builds) gormelax::IdleAfterBuzz(build, driver);
  }
  for (const Build& build : builds) gormelax::SilentSessionPeak(build);
  for (const char* driver : {"dummy", static_cast<const char*>(nullptr)}) {
    for (const Build& build : builds) gormelax::BuzzSessionPeak(build, driver);
  }
  return 0;
}
