// The PC speaker, played on the sound card through SDL: square waves at the times the
// console's tone schedule gives. Note times are on the host's monotonic clock,
// std::chrono::steady_clock in microseconds since its epoch. Silence costs nothing: a rest
// never takes the sound card, and after kIdleCloseUs without a tone the speaker lets go of
// it, so that no audio thread runs while the game waits. Without an audio device the speaker
// is silent and says so once on standard error (unless that is a terminal); nothing the sound
// libraries print reaches a terminal on standard error while the speaker lives.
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
  static constexpr std::int64_t kIdleCloseUs = 2000000;

  // Sees every buffer as it is handed to the device; for measurements.
  using Tap = std::function<void(std::int64_t now_us, const std::int16_t* samples, int frames)>;

  explicit Speaker(Tap tap = {});
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Returns at once; the note sounds from its start time for its length. A rest is played
  // only on a card already taken, where it keeps the spacing of the notes around it.
  void Play(const Note& note);
  // Stops the sound at once and forgets every note.
  void Silence();

  // Takes the sound card. The first tone takes it anyway, so that a game that never makes a
  // sound never loads the sound system; once it has failed (no card) it is not tried again
  // until Close.
  void Open();
  // Lets go of the sound card while an external command (the title's music player) needs
  // it, since a card without a mixer takes one program at a time.
  void Close();
  // Called by the host from its waits: lets go of the card once the last tone has been over
  // for kIdleCloseUs. The next tone takes it again.
  void CloseIfIdle(std::int64_t now_us);
  // When CloseIfIdle has something to do; none while no card is held.
  std::optional<std::int64_t> idle_close_at_us() const;

  // From now on the speaker never takes a card and plays nothing.
  void Mute();

  // True once every note handed over has gone into the device's buffers.
  bool PlayedOut();

  bool active() const { return device_.has_value(); }
  int rate_hz() const { return active() ? device_->rate_hz() : 0; }
  int buffer_frames() const { return active() ? device_->buffer_frames() : 0; }

  static std::int64_t NowUs();

 private:
  void Fill(std::int16_t* samples, int frames);

  Tap tap_;
  std::mutex mutex_;  // the renderer is shared with SDL's audio thread
  ToneRenderer renderer_;
  std::optional<AudioDevice> device_;  // only while it is open
  bool tried_ = false;
  bool muted_ = false;
  bool said_sound_off_ = false;
  std::int64_t quiet_from_us_ = 0;  // when the last tone ends
};

}  // namespace gormelax
