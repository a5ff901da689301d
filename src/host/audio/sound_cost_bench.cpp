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

#include "host/terminal/emulated_terminal.h"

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

class Game {
 public:
  // audio_driver: SDL_AUDIODRIVER for the game, or null for SDL's own choice.
  Game(const std::string& binary, const char* audio_driver) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      setenv("XDG_STATE_HOME", "/tmp", 1);
      if (audio_driver)
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
      else
        unsetenv("SDL_AUDIODRIVER");
      execl(binary.c_str(), "gormelax", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    close(master_);
  }
  void Pump(std::chrono::milliseconds span) {
    for (auto end = Clock::now() + span; Clock::now() < end;) {
      pollfd p{master_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) continue;
      char buffer[8192];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  void Type(const std::string& key) { (void)!write(master_, key.data(), key.size()); }
  template <std::size_t N>
  bool Reach(const Step (&steps)[N]) {
    for (const Step& step : steps) {
      Type(step.key);
      bool there = false;
      for (auto end = Clock::now() + 20s; !there && Clock::now() < end;) {
        Pump(50ms);
        there = Shows(step.shows);
      }
      if (!there) {
        std::fprintf(stderr, "never reached \"%s\"\n", step.shows);
        return false;
      }
    }
    return true;
  }
  // CPU time of all the program's threads so far, from the scheduler's own count.
  std::int64_t CpuNs() const {
    std::int64_t total = 0;
    for (const auto& task : std::filesystem::directory_iterator(Proc() + "/task")) {
      std::ifstream stat(task.path() / "schedstat");
      std::int64_t ns = 0;
      if (stat >> ns) total += ns;
    }
    return total;
  }
  long Status(const std::string& field) const {
    std::ifstream status(Proc() + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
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

 private:
  std::string Proc() const { return "/proc/" + std::to_string(pid_); }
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
