#include "host/audio/speaker.h"

#include <chrono>

namespace gormelax {
namespace {
// 256 frames at 48 kHz is 5.3 ms a buffer: a tone is heard well within 20 ms.
constexpr AudioFormat kSpeakerFormat{48000, 1, 256, true};
}  // namespace

Speaker::Speaker(Tap tap) : tap_(std::move(tap)) {}

void Speaker::Open() {
  if (device_) return;
  tried_ = true;
  device_.emplace(kSpeakerFormat,
                  [this](std::int16_t* samples, int frames) { Fill(samples, frames); });
  if (!device_->active()) return;
  renderer_.SetRate(device_->rate_hz());
  device_->Start();
}

void Speaker::Close() {
  device_.reset();
  tried_ = false;
  Silence();
}

std::int64_t Speaker::NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void Speaker::Play(const Note& note) {
  if (!tried_) Open();
  if (!active()) return;
  const std::lock_guard lock(mutex_);
  renderer_.Add(note);
}

void Speaker::Silence() {
  const std::lock_guard lock(mutex_);
  renderer_.Clear();
}

void Speaker::Fill(std::int16_t* samples, int frames) {
  const std::int64_t now = NowUs();
  {
    const std::lock_guard lock(mutex_);
    renderer_.Render(samples, frames, now);
  }
  if (tap_) tap_(now, samples, frames);
}

}  // namespace gormelax
