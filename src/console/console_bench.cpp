// How fast the console writes into its grid and formats numbers.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "console/console.h"
#include "console/number_format.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

// Measures positioned printing; the item rate counts characters, 40 to an iteration.
void BM_PrintTextAt(benchmark::State& state) {
  HeadlessHost host;
  Console console(host);
  const std::string text(40, 'x');
  int row = 1;
  for (auto _ : state) {
    console.Locate(row, 20);
    console.PrintText(text);
    // Cycles through rows 1 to 24: after 24, 24 % 24 + 1 is 1 again.
    row = row % 24 + 1;
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PrintTextAt);

void BM_PrintLineScrolling(benchmark::State& state) {
  HeadlessHost host;
  Console console(host);
  // With the window widened to row 25 and the cursor placed there, full 80-column lines make the
  // window scroll.
  console.SetTextWindow(1, 25);
  console.Locate(25, 1);
  const std::string text(80, 'y');
  for (auto _ : state) console.PrintLine(text);
}
BENCHMARK(BM_PrintLineScrolling);

void BM_FormatNumber(benchmark::State& state) {
  std::mt19937 rng(3);
  std::vector<float> values;
  // The fixed seed gives the same numbers in each run, from 0.0 to 9999.9 in tenths, and they are
  // made outside the timed loop.
  for (int i = 0; i < 1024; ++i) values.push_back(static_cast<float>(rng() % 100000) / 10.0f);
  std::size_t i = 0;
  // There are 1024 values, a power of two, so the mask wraps the index without a division.
  for (auto _ : state) benchmark::DoNotOptimize(FormatNumber(values[i++ & 1023]));
}
BENCHMARK(BM_FormatNumber);

void BM_PrintNumberStatusLine(benchmark::State& state) {
  HeadlessHost host;
  Console console(host);
  float points = 0;
  for (auto _ : state) {
    console.Locate(22, 20);
    console.PrintText(" Points: ");
    console.PrintNumber(points, true);
    // The growing score changes the number being formatted from one iteration to the next.
    points += 10;
  }
}
BENCHMARK(BM_PrintNumberStatusLine);

}  // namespace
}  // namespace gormelax

BENCHMARK_MAIN();
