/*
 * Drives the renderer with a made-up clock and checks the samples it returns. Play keeps asking
 * for buffers and hands each note over when its time comes; SoundRuns then gives the stretches of
 * sound, whose start, length and pitch the tests compare. Notes are timed in microseconds and runs
 * are measured in samples, so 110000 us at 48000 Hz is 5280 samples.
 */
#include "host/audio/tone_renderer.h"

#include <gtest/gtest.h>

#include "host/audio/recorded_sound.h"

namespace gormelax {
namespace {
using testing::SoundRuns;

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
// Whole microseconds: 256 samples last 5333.3 us, so the clock steps by 5333.
constexpr std::int64_t kBufferUs = 1000000LL * kBuffer / kRate;

// Plays buffers from t = 0, handing each note over at its given moment, as the game thread
// would while the audio thread keeps asking for samples.
struct Arrival {
  std::int64_t at_us;
  Note note;
};
std::vector<std::int16_t> Play(const std::vector<Arrival>& arrivals, std::int64_t for_us) {
  ToneRenderer renderer(kRate);
  std::vector<std::int16_t> out;
  std::size_t next = 0;
  for (std::int64_t now = 0; now < for_us; now += kBufferUs) {
    // The arrivals must be in order of at_us, since one index walks them. A note due by the start
    // of a buffer is added before that buffer is rendered.
    while (next < arrivals.size() && arrivals[next].at_us <= now)
      renderer.Add(arrivals[next++].note);
    std::int16_t buffer[kBuffer];
    renderer.Render(buffer, kBuffer, now);
    out.insert(out.end(), buffer, buffer + kBuffer);
  }
  return out;
}

struct RunWant {
  std::int64_t length;
  // 0 leaves the pitch unchecked, for a run that changes pitch on the way.
  int frequency_hz;
};
struct Case {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<RunWant> runs;
  std::int64_t first_start;  // sample where the first run begins
};

TEST(ToneRendererTest, NotesSoundForTheirLengthAtTheirPitch) {
  const Case cases[] = {
      {"one tone", {{0, {100, 0, 110000}}}, {{5280, 100}}, 0},
      {"a tone handed over between buffers starts with the next one",
       {{1000, {200, 1000, 55000}}},
       {{2640, 200}},
       kBuffer},
      // Handed over at 40 ms, so first seen by the ninth buffer.
      {"a late tone is played whole, not cut",
       {{40000, {100, 10000, 110000}}},
       {{5280, 100}},
       8 * kBuffer},
      {"a tone scheduled ahead waits for its time", {{0, {800, 20000, 10000}}}, {{480, 800}}, 960},
      {"chained tones follow each other without a gap",
       {{0, {100, 0, 110000}}, {50000, {200, 110000, 55000}}},
       {{7920, 0}},
       0},
      {"a pitch above half the sample rate is silent", {{0, {30000, 0, 110000}}}, {}, 0},
  };
  for (const Case& c : cases) {
    const auto runs = SoundRuns(Play(c.arrivals, 1000000));
    // Asserted, since the loop below indexes both lists by the same number.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].length, c.runs[i].length) << c.name << ", run " << i;
      if (c.runs[i].frequency_hz != 0) {
        EXPECT_DOUBLE_EQ(runs[i].FrequencyHz(kRate), c.runs[i].frequency_hz)
            << c.name << ", run " << i;
      }
    }
    if (!runs.empty()) {
      EXPECT_EQ(runs[0].start, c.first_start) << c.name;
    }
  }
}

TEST(ToneRendererTest, RestBetweenTonesKeepsItsSpacing) {
  const auto runs = SoundRuns(
      Play({{0, {100, 0, 110000}}, {50000, {0, 110000, 100000}}, {100000, {100, 210000, 110000}}},
           1000000));
  ASSERT_EQ(runs.size(), 2u);
  // The middle note, of frequency 0, is a rest of 100000 us, which is 4800 samples.
  EXPECT_EQ(runs[1].start - (runs[0].start + runs[0].length), 4800);
}

TEST(ToneRendererTest, ClearSilencesAtOnce) {
  ToneRenderer renderer(kRate);
  renderer.Add({100, 0, 1000000});
  std::int16_t buffer[kBuffer];
  renderer.Render(buffer, kBuffer, 0);
  EXPECT_NE(buffer[0], 0);
  renderer.Clear();
  // The note lasts a full second, so without Clear this second buffer would still sound.
  renderer.Render(buffer, kBuffer, kBufferUs);
  EXPECT_EQ(std::count(buffer, buffer + kBuffer, 0), kBuffer);
  EXPECT_TRUE(renderer.idle());
}

}  // namespace
}  // namespace gormelax
