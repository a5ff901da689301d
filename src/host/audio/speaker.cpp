#include "host/audio/speaker.h"

#include <algorithm>
#include <chrono>

#include "host/audio/held_stderr.h"

namespace gormelax {
namespace {
// 256 frames at 48 kHz is 5.3 ms a buffer: a tone is heard well within 20 ms.
constexpr AudioFormat kSpeakerFormat{48000, 1, 256, true};
}  // namespace

Speaker::Speaker(Tap tap) : tap_(std::move(tap)) {}

void Speaker::Open() {
  if (device_ || muted_) return;
  tried_ = true;
  // What the sound system prints as it opens goes below our own word on it.
  HeldStderr held;
  device_.emplace(kSpeakerFormat,
                  [this](std::int16_t* samples, int frames) { Fill(samples, frames); });
  if (!device_->active()) {
    if (!said_sound_off_)
      held.SayFirst("gormelax: sound off: no audio device could be opened (" + device_->failure() +
                    ")");
    said_sound_off_ = true;
    device_.reset();  // and with it SDL's audio, whose threads would go on looking for a card
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    renderer_.SetRate(device_->rate_hz());
  }
  quiet_from_us_ = NowUs();
  device_->Start();
}

// Closing waits for SDL's audio thread to finish its buffer, so the lock must not be held.
void Speaker::Close() {
  device_.reset();
  tried_ = false;
  Silence();
}

void Speaker::CloseIfIdle(std::int64_t now_us) {
  if (const auto at = idle_close_at_us(); at && now_us >= *at) Close();
}

std::optional<std::int64_t> Speaker::idle_close_at_us() const {
  if (!device_) return std::nullopt;
  return quiet_from_us_ + kIdleCloseUs;
}

void Speaker::Mute() {
  muted_ = true;
  Close();
}

std::int64_t Speaker::NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void Speaker::Play(const Note& note) {
  const bool rest = note.frequency_hz <= 0;
  if (!rest && !tried_) Open();
  if (!active()) return;
  if (!rest) quiet_from_us_ = std::max(quiet_from_us_, note.start_us + note.length_us);
  const std::lock_guard lock(mutex_);
  renderer_.Add(note);
}

void Speaker::Silence() {
  quiet_from_us_ = std::min(quiet_from_us_, NowUs());
  const std::lock_guard lock(mutex_);
  renderer_.Clear();
}

bool Speaker::PlayedOut() {
  const std::lock_guard lock(mutex_);
  return renderer_.idle();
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
