// The PC speaker, played on the sound card through SDL: square waves at the times the
// console's tone schedule gives. Note times are on the host's monotonic clock,
// std::chrono::steady_clock in microseconds since its epoch. Without an audio device the
// speaker is silent and says nothing; nothing the sound libraries print reaches a terminal on
// standard error while the speaker lives.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "console/host.h"
#include "host/audio/audio_device.h"
#include "host/audio/tone_renderer.h"

namespace gormelax {

class Speaker {
 public:
  // Sees every buffer as it is handed to the device; for measurements.
  using Tap = std::function<void(std::int64_t now_us, const std::int16_t* samples, int frames)>;

  explicit Speaker(Tap tap = {});
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Returns at once; the note sounds from its start time for its length.
  void Play(const Note& note);
  // Stops the sound at once and forgets every note.
  void Silence();

  // Takes the sound card. The first note played takes it anyway, so that a game that never
  // makes a sound never loads the sound system; once it has failed (no card) it is not tried
  // again until Close.
  void Open();
  // Lets go of the sound card while an external command (the title's music player) needs
  // it, since a card without a mixer takes one program at a time.
  void Close();

  bool active() const { return device_ && device_->active(); }
  int rate_hz() const { return active() ? device_->rate_hz() : 0; }
  int buffer_frames() const { return active() ? device_->buffer_frames() : 0; }

  static std::int64_t NowUs();

 private:
  void Fill(std::int16_t* samples, int frames);

  Tap tap_;
  std::mutex mutex_;
  ToneRenderer renderer_;
  std::optional<AudioDevice> device_;
  bool tried_ = false;
};

}  // namespace gormelax
