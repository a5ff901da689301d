// Simulated play on the headless host: round cycles per second of CPU, with the pacing and the
// busy delays taken out by the virtual clock. Drawing the playfield once is the yardstick the
// cycles are measured against in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "frontend/game.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

constexpr std::int64_t kCyclesPerRound = 400;

// Every cycle polls the keyboard five times and only a falling dropping polls besides, so with
// droppings off the polls count the cycles. The run stops after kCyclesPerRound of them.
class CountingHost : public HeadlessHost {
 public:
  void PollKeys(KeyBuffer& keys) override {
    if (++polls_ > 5 * kCyclesPerRound) throw HeadlessStop();
    HeadlessHost::PollKeys(keys);
  }

 private:
  std::int64_t polls_ = 0;
};

struct Scenario {
  float points;
  float blockade_level;
  bool shoot;  // SPACE between the moves
};

void PlayCycles(benchmark::State& bench, Scenario scenario) {
  for (auto _ : bench) {
    CountingHost host;
    Console console(host);
    Game game(console);
    GameState& s = game.state;
    s.Colours = kColourScheme;
    s.Points = scenario.points;
    s.Lives = 1e6f;
    s.LevelDroppingsInitiated = 1000;
    s.LevelBlockadeInitiated = scenario.blockade_level;
    for (std::int64_t i = 0; i < 5 * kCyclesPerRound; ++i) {
      if (scenario.shoot && i % 2 == 1) {
        host.Type({" "});
      } else {
        host.Type({i % 4 < 2 ? "6" : "4"});
      }
    }
    try {
      game.PlayRound();
    } catch (const HeadlessStop&) {
    }
    benchmark::DoNotOptimize(host.grid());
  }
  bench.counters["cycles_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(kCyclesPerRound) * bench.iterations(), benchmark::Counter::kIsRate);
}

void BM_RoundLevel0Moving(benchmark::State& bench) {
  PlayCycles(bench, {0, 1000, false});
}
void BM_RoundLevel45BlockadeMoving(benchmark::State& bench) {
  PlayCycles(bench, {4500, 6, false});
}
void BM_RoundLevel45BlockadeShooting(benchmark::State& bench) {
  PlayCycles(bench, {4500, 6, true});
}

void BM_DrawPlayfield(benchmark::State& bench) {
  HeadlessHost host;
  Console console(host);
  Game game(console);
  game.state.Colours = kColourScheme;
  for (auto _ : bench) {
    game.DrawPlayfield();
    console.WaitUntilUs(host.NowUs());  // shows it
  }
  bench.counters["draws_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DrawPlayfield);
BENCHMARK(BM_RoundLevel0Moving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundLevel45BlockadeMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundLevel45BlockadeShooting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gormelax

BENCHMARK_MAIN();
