#include "music/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace gormelax::music {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The same noise every build, so the module is the same file every build.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x9E3779B9u;
};

// Renders seconds of a voice and scales it to the 8-bit range, loudest peak at 120.
std::vector<std::int8_t> Render(double seconds, const std::function<double(double t)>& voice) {
  std::vector<double> v(static_cast<std::size_t>(seconds * kSynthesisRateHz) & ~std::size_t{1});
  double peak = 1e-9;
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = voice(static_cast<double>(i) / kSynthesisRateHz);
    peak = std::max(peak, std::abs(v[i]));
  }
  std::vector<std::int8_t> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    out[i] = static_cast<std::int8_t>(std::lround(v[i] / peak * 120.0));
  }
  // Trackers use the first word of a sample for silence.
  if (out.size() >= 2) out[0] = out[1] = 0;
  return out;
}

double Saw(double phase) {
  return 2.0 * (phase - std::floor(phase)) - 1.0;
}

// A root, its fifth and its octave, each from two slightly detuned saws, driven hard.
double DistortedChord(double t, double root_hz, double drive) {
  double sum = 0.0;
  for (double ratio : {1.0, 1.5, 2.0}) {
    sum += Saw(t * root_hz * ratio * 1.003) + Saw(t * root_hz * ratio * 0.997);
  }
  return std::tanh(drive * sum / 6.0);
}

Sample Pitched(std::string name, std::vector<std::int8_t> data, int volume, bool looped) {
  Sample s{std::move(name), std::move(data), kTuningFinetune, volume, 0, 0};
  if (looped) s.loop_length = s.data.size();
  return s;
}

// One cycle of a looped waveform, length samples long.
std::vector<std::int8_t> Cycle(int length, const std::function<double(double phase)>& wave) {
  std::vector<std::int8_t> out(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    out[i] = static_cast<std::int8_t>(std::lround(wave(static_cast<double>(i) / length) * 110.0));
  }
  return out;
}

constexpr double kRootHz = kSynthesisRateHz / kCycle;

// Noise with its low end taken off (`low` of the sample before subtracted), dying away.
std::vector<std::int8_t> Hiss(double seconds, double low, double decay_s) {
  Noise noise;
  double last = 0.0;
  return Render(seconds, [noise, last, low, decay_s](double t) mutable {
    const double n = noise.Next();
    const double hiss = n - low * last;
    last = n;
    return hiss * std::exp(-t / decay_s);
  });
}

// A struck power chord: a quick attack, then dying away.
std::vector<std::int8_t> Chord(double seconds, double drive, double decay_s) {
  return Render(seconds, [drive, decay_s](double t) {
    const double attack = std::min(1.0, t / 0.003);
    return DistortedChord(t, kRootHz, drive) * attack * std::exp(-t / decay_s);
  });
}

}  // namespace

Sample Kick() {
  return {"kick",
          Render(0.28,
                 [](double t) {
                   // A thump falling from 150 Hz to 45 Hz, with a click on top.
                   const double phase =
                       45.0 * t + (150.0 - 45.0) * 0.03 * (1.0 - std::exp(-t / 0.03));
                   return std::sin(kTwoPi * phase) * std::exp(-t / 0.09) + (t < 0.004 ? 0.6 : 0.0);
                 }),
          0, 64};
}

Sample Snare() {
  Noise noise;
  return {"snare",
          Render(0.22,
                 [noise](double t) mutable {
                   const double body = std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.04);
                   return 0.6 * body + noise.Next() * std::exp(-t / 0.07);
                 }),
          0, 56};
}

Sample HiHat() {
  return {"hi-hat", Hiss(0.06, 1.0, 0.015), 0, 30};
}

Sample Crash() {
  return {"crash", Hiss(1.3, 0.6, 0.45), 0, 36};
}

Sample ChuggedChord() {
  return Pitched("palm-muted chord", Chord(0.2, 9.0, 0.05), 56, false);
}

Sample PowerChord() {
  return Pitched("power chord", Chord(1.8, 7.0, 0.9), 50, false);
}

Sample SynthBass() {
  // A saw with its top rounded off and a little square underneath for growl.
  return Pitched("synth bass",
                 Cycle(kCycle,
                       [](double p) {
                         double saw = 0.0;
                         for (int h = 1; h <= 10; ++h) saw += std::sin(kTwoPi * h * p) / h;
                         return 0.55 * saw + 0.3 * (p < 0.5 ? 1.0 : -1.0);
                       }),
                 50, true);
}

Sample Lead() {
  // A quarter-width pulse blended with a saw: bright, but not shrill.
  return Pitched(
      "lead",
      Cycle(kCycle / 4, [](double p) { return 0.5 * (p < 0.25 ? 1.0 : -0.6) + 0.4 * Saw(p); }), 40,
      true);
}

Sample ArpeggioVoice() {
  return Pitched("arpeggio", Cycle(kCycle / 4, [](double p) { return p < 0.5 ? 0.8 : -0.8; }), 24,
                 true);
}

}  // namespace gormelax::music
