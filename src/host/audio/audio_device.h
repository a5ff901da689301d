// One SDL audio output, opened without a window and without SDL's own signal handlers. No
// device, or none that opens, leaves it inactive, with the reason in failure(): the caller
// plays silently.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/audio/quiet_stderr.h"

namespace gormelax {

struct AudioFormat {
  int rate_hz = 48000;
  int channels = 1;
  // Frames per callback: the device's share of the latency.
  int buffer_frames = 256;
  // The speaker plays at any rate; a module player is bound to the rates it can mix.
  bool any_rate = false;
};

class AudioDevice {
 public:
  // Fills frames x channels interleaved signed 16-bit samples. Runs on SDL's audio thread.
  using Fill = std::function<void(std::int16_t* samples, int frames)>;

  // Opens the default output paused; Start() lets it play.
  AudioDevice(const AudioFormat& want, Fill fill);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool active() const { return device_ != 0; }
  // Why it is not active, in SDL's words.
  const std::string& failure() const { return failure_; }
  void Start();

  // What the device gave; meaningful only while active.
  int rate_hz() const { return rate_hz_; }
  int channels() const { return channels_; }
  int buffer_frames() const { return buffer_frames_; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  QuietStderr quiet_{QuietStderr::When::kOnTerminal};
  const struct SdlLibrary* sdl_;
  Fill fill_;
  bool subsystem_ = false;
  std::uint32_t device_ = 0;
  int rate_hz_ = 0;
  int channels_ = 0;
  int buffer_frames_ = 0;
  std::string failure_;
};

}  // namespace gormelax
