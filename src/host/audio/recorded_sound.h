// Reading a recorded speaker back, for the tests and the latency benchmark: the stretches of
// sound in a run of samples, each with its length and its pitch.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gormelax::testing {

struct SoundRun {
  std::int64_t start = 0;   // in samples
  std::int64_t length = 0;  // in samples
  int half_periods = 0;     // stretches of one sign

  double LengthMs(int rate_hz) const { return 1000.0 * static_cast<double>(length) / rate_hz; }
  double FrequencyHz(int rate_hz) const {
    return half_periods / 2.0 * rate_hz / static_cast<double>(length);
  }
};

// A square wave never passes through zero, so every zero sample is silence.
inline std::vector<SoundRun> SoundRuns(const std::vector<std::int16_t>& samples) {
  std::vector<SoundRun> runs;
  int last_sign = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int sign = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
    if (sign != 0 && last_sign == 0) runs.push_back({static_cast<std::int64_t>(i), 0, 0});
    if (sign != 0) {
      ++runs.back().length;
      if (sign != last_sign) ++runs.back().half_periods;
    }
    last_sign = sign;
  }
  return runs;
}

inline std::vector<std::int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

}  // namespace gormelax::testing
