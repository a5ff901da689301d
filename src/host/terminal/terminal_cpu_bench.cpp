// The real program in a pseudo-terminal of 80 x 25: what it costs while it waits for a key at
// the menu and in scripted play (CPU, wake-ups, write calls, bytes, memory), and how soon a
// key moves the cannon. With GORMELAX_BASELINE naming another build of the game, both are
// measured in turns in the same run and shown side by side.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/game_in_pty.h"

namespace gormelax {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRounds = 3;
constexpr auto kIdleSpan = 5000ms;
constexpr auto kPlaySpan = 10000ms;
constexpr auto kTitleSpan = 3000ms;

// How the game in this tree is driven. Adjust these when its screens change.
struct Station {
  const char* name;
  std::vector<std::string> keys;  // typed to get there from the station before
  const char* shows;              // text on screen once there
};
// The game menu, past the title, whose music player takes the space.
const Station kToMenu[] = {{"the monitor-type prompt", {}, "Moniter Type: "},
                           {"the game menu", {"c", " "}, "GAME MENU"}};
// The keys played during a round, one every kPlayKeyGapMs, round and round.
const std::vector<std::string> kPlayKeys = {"6", "6", "6", " ", "4", "4", " ", "8", "8"};
constexpr int kPlayKeyGapMs = 400;
const std::vector<std::string> kQuit = {"q", "1"};

// The program in a pseudo-terminal, driven from station to station.
class Pty : public testing::GameInPty {
 public:
  explicit Pty(const std::string& binary, const std::vector<std::string>& run_under = {})
      : GameInPty(binary, nullptr, run_under) {}
  bool Reach(const Station& station) {
    for (const std::string& k : station.keys) Type(k), Pump(300ms);
    if (WaitFor(station.shows)) return true;
    std::fprintf(stderr, "never reached %s\n", station.name);
    return false;
  }
  bool ReachMenu() {
    for (const Station& station : kToMenu) {
      if (!Reach(station)) return false;
    }
    return true;
  }
  // The column of the cannon's left corner on row 20, 0 when it is not there.
  int CannonAt() const {
    for (int column = 1; column <= 80; ++column) {
      if (GlyphAt(20, column) == U'╓') return column;
    }
    return 0;
  }
};

struct Counts {
  std::int64_t cpu_ns, wake_ups, writes;
  static Counts Of(const Pty& game) { return {game.CpuNs(), game.WakeUps(), game.WriteCalls()}; }
};

struct Figures {
  double cpu_percent = 0, wake_ups_per_s = 0, writes_per_s = 0, bytes_per_s = 0;
  double peak_mib = 0;
  std::vector<double> key_ms;  // key typed to the cannon moved on screen
};

Figures Between(const Counts& a, const Counts& b, Clock::duration wall) {
  const double s = std::chrono::duration<double>(wall).count();
  Figures f;
  f.cpu_percent = 100.0 * static_cast<double>(b.cpu_ns - a.cpu_ns) / (s * 1e9);
  f.wake_ups_per_s = static_cast<double>(b.wake_ups - a.wake_ups) / s;
  f.writes_per_s = static_cast<double>(b.writes - a.writes) / s;
  return f;
}

// The game alone, not its music player, which is a program of its own.
Figures WaitingAt(Pty& game, std::chrono::milliseconds span) {
  game.Pump(1000ms);  // let it settle
  const Counts before = Counts::Of(game);
  const auto start = Clock::now();
  game.Pump(span);
  return Between(before, Counts::Of(game), Clock::now() - start);
}

// The title, its frame blinking while the music plays, then the menu.
std::pair<Figures, Figures> AtTheTitleAndTheMenu(const std::string& binary) {
  Pty game(binary);
  if (!game.Reach(kToMenu[0]) || !game.Reach({"the title", {"c"}, "Press Any Key To Begin"})) {
    return {};
  }
  const Figures title = WaitingAt(game, kTitleSpan);
  if (!game.Reach({"the game menu", {" "}, "GAME MENU"})) return {};
  return {title, WaitingAt(game, kIdleSpan)};
}

// A key moves the cannon: from the moment it is typed to the moved cannon on screen. The key
// after a shot is not timed: the cannon stays while its shot flies (0.54 s).
void TypeAndTime(Pty& game, std::size_t i, std::vector<double>& key_ms, std::size_t& bytes) {
  const std::string& key = kPlayKeys[i % kPlayKeys.size()];
  const bool after_shot = i > 0 && kPlayKeys[(i - 1) % kPlayKeys.size()] == " ";
  const int from = game.CannonAt();
  const auto typed = Clock::now();
  game.Type(key);
  if ((key == "4" || key == "6") && from != 0 && !after_shot) {
    if (game.PumpUntil([&] { return game.CannonAt() != from && game.CannonAt() != 0; }, 300ms)) {
      key_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - typed).count());
    }
  }
  bytes += game.Pump(std::chrono::milliseconds(kPlayKeyGapMs) -
                     std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - typed));
}

Figures InPlay(const std::string& binary) {
  Pty game(binary);
  if (!game.ReachMenu() || !game.Reach({"a round", {"1"}, "Lives:"})) return {};
  game.Pump(500ms);
  const Counts before = Counts::Of(game);
  const auto start = Clock::now();
  std::size_t bytes = 0;
  std::vector<double> key_ms;
  for (std::size_t i = 0; Clock::now() - start < kPlaySpan; ++i) {
    TypeAndTime(game, i, key_ms, bytes);
  }
  const auto wall = Clock::now() - start;
  Figures f = Between(before, Counts::Of(game), wall);
  f.bytes_per_s = static_cast<double>(bytes) / std::chrono::duration<double>(wall).count();
  f.peak_mib = static_cast<double>(game.Status("VmHWM")) / 1024.0;
  f.key_ms = std::move(key_ms);
  for (const std::string& k : kQuit) game.Type(k), game.Pump(200ms);
  if (!game.Finish()) std::fprintf(stderr, "the game did not end\n");
  return f;
}

// The game's own calls while it waits at the menu and while it plays, counted by strace:
// ppoll (every wait for input) and write, per second.
struct Calls {
  double menu_ppoll = -1, menu_write = -1, play_ppoll = -1, play_write = -1;
};

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Calls of a name in strace's log (-ttt: seconds since the epoch first) between two moments.
double PerSecond(const std::string& log, const char* name, double from_s, double to_s) {
  std::ifstream in(log);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    double at = 0;
    std::string call;
    if (!(words >> at >> call)) continue;
    if (at >= from_s && at < to_s && call.rfind(std::string(name) + "(", 0) == 0) ++count;
  }
  return count / (to_s - from_s);
}

Calls Traced(const std::string& binary) {
  const std::string log = "/tmp/gormelax-cpu-bench-" + std::to_string(getpid()) + ".strace";
  Calls calls;
  {
    Pty game(binary, {"strace", "-qq", "-ttt", "-e", "trace=ppoll,write", "-o", log});
    if (!game.ReachMenu()) return calls;
    game.Pump(1000ms);
    const double menu_from = SecondsNow();
    game.Pump(kIdleSpan);
    const double menu_to = SecondsNow();
    if (!game.Reach({"a round", {"1"}, "Lives:"})) return calls;
    game.Pump(500ms);
    const double play_from = SecondsNow();
    std::vector<double> key_ms;
    std::size_t bytes = 0;
    for (std::size_t i = 0; SecondsNow() - play_from < 10.0; ++i) {
      TypeAndTime(game, i, key_ms, bytes);
    }
    const double play_to = SecondsNow();
    for (const std::string& k : kQuit) game.Type(k), game.Pump(200ms);
    game.Finish();
    calls = {
        PerSecond(log, "ppoll", menu_from, menu_to), PerSecond(log, "write", menu_from, menu_to),
        PerSecond(log, "ppoll", play_from, play_to), PerSecond(log, "write", play_from, play_to)};
  }
  std::remove(log.c_str());
  return calls;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double P95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(0.95 * static_cast<double>(v.size() - 1))];
}

// Sums of the interleaved rounds of one build.
struct Totals {
  std::vector<Figures> title, menu, play;
  Calls calls;
  double Mean(double Figures::*field, const std::vector<Figures>& of) const {
    double sum = 0;
    for (const Figures& f : of) sum += f.*field;
    return of.empty() ? 0 : sum / static_cast<double>(of.size());
  }
  std::vector<double> KeyMs() const {
    std::vector<double> all;
    for (const Figures& f : play) all.insert(all.end(), f.key_ms.begin(), f.key_ms.end());
    return all;
  }
};

void Row(const char* what, double now, const double* before) {
  if (!before) {
    std::printf("  %-44s %10.3f\n", what, now);
    return;
  }
  const double ratio = *before > 0 ? now / *before : 0;
  std::printf("  %-44s %10.3f %10.3f   %6.3f\n", what, *before, now, ratio);
}

}  // namespace
}  // namespace gormelax

int main() {
  using namespace gormelax;
  const std::string now_binary = GORMELAX_BINARY_DIR "/gormelax";
  const char* baseline = std::getenv("GORMELAX_BASELINE");
  std::vector<std::string> binaries = {now_binary};
  if (baseline && *baseline) binaries.insert(binaries.begin(), baseline);
  std::vector<Totals> totals(binaries.size());
  std::printf("terminal CPU: the real program in a pseudo-terminal, %d rounds in turns\n", kRounds);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t b = 0; b < binaries.size(); ++b) {
      const auto [title, menu] = AtTheTitleAndTheMenu(binaries[b]);
      totals[b].title.push_back(title);
      totals[b].menu.push_back(menu);
      totals[b].play.push_back(InPlay(binaries[b]));
    }
  }
  const bool traced = std::system("strace -V >/dev/null 2>&1") == 0;
  for (std::size_t b = 0; traced && b < binaries.size(); ++b) totals[b].calls = Traced(binaries[b]);

  const Totals& now = totals.back();
  const Totals* before = binaries.size() > 1 ? &totals.front() : nullptr;
  if (before) {
    std::printf("  %-44s %10s %10s   %6s\n", "", "before", "now", "ratio");
  }
  struct Line {
    const char* what;
    double Figures::*field;
    bool play;
  };
  for (const Line& line :
       {Line{"title: CPU, % of one core (the game alone)", &Figures::cpu_percent, false},
        Line{"title: wake-ups per second", &Figures::wake_ups_per_s, false}}) {
    const double n = now.Mean(line.field, now.title);
    const double b = before ? before->Mean(line.field, before->title) : 0;
    Row(line.what, n, before ? &b : nullptr);
  }
  const Line lines[] = {
      {"idle menu: CPU, % of one core", &Figures::cpu_percent, false},
      {"idle menu: wake-ups per second", &Figures::wake_ups_per_s, false},
      {"idle menu: write calls per second", &Figures::writes_per_s, false},
      {"play: CPU, % of one core (goal below 0.8)", &Figures::cpu_percent, true},
      {"play: wake-ups per second", &Figures::wake_ups_per_s, true},
      {"play: write calls per second", &Figures::writes_per_s, true},
      {"play: bytes per second (goal below 3 KB/s)", &Figures::bytes_per_s, true},
      {"play: peak resident MiB (goal below 3)", &Figures::peak_mib, true},
  };
  for (const Line& line : lines) {
    const double n = now.Mean(line.field, line.play ? now.play : now.menu);
    const double b = before ? before->Mean(line.field, line.play ? before->play : before->menu) : 0;
    Row(line.what, n, before ? &b : nullptr);
  }
  const double key_median = Median(now.KeyMs()), key_p95 = P95(now.KeyMs());
  const double before_median = before ? Median(before->KeyMs()) : 0;
  const double before_p95 = before ? P95(before->KeyMs()) : 0;
  Row("play: key to screen, median ms", key_median, before ? &before_median : nullptr);
  Row("play: key to screen, p95 ms", key_p95, before ? &before_p95 : nullptr);
  if (traced) {
    const Line calls[] = {{"idle menu: ppoll calls per second (strace)", nullptr, false},
                          {"idle menu: write calls per second (strace)", nullptr, false},
                          {"play: ppoll calls per second (strace)", nullptr, true},
                          {"play: write calls per second (strace)", nullptr, true}};
    const double Calls::*fields[] = {&Calls::menu_ppoll, &Calls::menu_write, &Calls::play_ppoll,
                                     &Calls::play_write};
    for (int i = 0; i < 4; ++i) {
      const double b = before ? before->calls.*fields[i] : 0;
      Row(calls[i].what, now.calls.*fields[i], before ? &b : nullptr);
    }
  } else {
    std::printf("  strace is missing: no counts of ppoll and write calls\n");
  }
  return 0;
}
