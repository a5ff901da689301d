// From Tone to sound: the time from handing the speaker a note to the note's first sample
// going into the device's buffer, on SDL's disk driver, which asks for buffers at the pace a
// sound card does. A real card adds its own queue (reported as device_buffer_ms) on top. The
// first tone of a run also loads SDL; a tone after a close for silence opens the device again
// (reopened_worst_ms, goal at most 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/audio/speaker.h"

namespace gormelax {
namespace {

void BM_SpeakerToneToSample(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / "gormelax-latency.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::atomic<std::int64_t> heard_us{0};
  std::int64_t rate = 48000;
  Speaker speaker([&](std::int64_t now_us, const std::int16_t* samples, int frames) {
    if (heard_us.load() != 0) return;
    const auto first =
        std::find_if(samples, samples + frames, [](std::int16_t v) { return v != 0; });
    if (first != samples + frames) heard_us = now_us + (first - samples) * 1000000 / rate;
  });
  // The first note loads and starts the sound system: a cost paid once a run.
  const std::int64_t first_asked = Speaker::NowUs();
  speaker.Play({1000, first_asked, 2000});
  if (!speaker.active()) {
    state.SkipWithError("no disk audio");
    return;
  }
  while (heard_us.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  state.counters["first_tone_ms"] = static_cast<double>(heard_us.load() - first_asked) / 1000.0;
  rate = speaker.rate_hz();
  double worst_ms = 0;
  int i = 0;
  for (auto _ : state) {
    // Spread the moments of asking over the device's buffer period.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + (i++ * 1373) % 6000));
    heard_us = 0;
    const std::int64_t asked = Speaker::NowUs();
    speaker.Play({1000, asked, 2000});
    while (heard_us.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double ms = static_cast<double>(heard_us.load() - asked) / 1000.0;
    worst_ms = std::max(worst_ms, ms);
    state.SetIterationTime(ms / 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  state.counters["worst_ms"] = worst_ms;
  state.counters["device_buffer_ms"] = 1000.0 * speaker.buffer_frames() / rate;
  // After two quiet seconds the speaker lets go of the device; the next tone opens it again
  // (SDL stays loaded) before it can sound.
  double reopened_worst_ms = 0;
  for (int k = 0; k < 10; ++k) {
    speaker.CloseIfIdle(*speaker.idle_close_at_us());
    heard_us = 0;
    const std::int64_t asked = Speaker::NowUs();
    speaker.Play({1000, asked, 2000});
    while (heard_us.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    reopened_worst_ms =
        std::max(reopened_worst_ms, static_cast<double>(heard_us.load() - asked) / 1000.0);
  }
  state.counters["reopened_worst_ms"] = reopened_worst_ms;
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove(file);
}
BENCHMARK(BM_SpeakerToneToSample)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gormelax

BENCHMARK_MAIN();
