/*
 * Opens the default SDL output and hands its requests for samples to the caller's fill function.
 * The constructor goes through library, audio subsystem and device in turn; a failed stage records
 * its reason and returns with device_ still 0, and the destructor undoes only what was reached.
 */
#include "host/audio/audio_device.h"

#include "host/audio/sdl_library.h"

namespace gormelax {
namespace {
void DiscardLog(void*, int, SDL_LogPriority, const char*) {}
}  // namespace

AudioDevice::AudioDevice(const AudioFormat& want, Fill fill)
    : sdl_(LoadSdl()), fill_(std::move(fill)) {
  if (sdl_ == nullptr) {
    failure_ = "SDL 2, libSDL2-2.0.so.0, is not installed";
    return;
  }
  // The game has its own handlers for Ctrl+C and hang-ups; SDL must not take them.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl_->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "GORMELAX");
  sdl_->LogSetOutputFunction(DiscardLog, nullptr);
  if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = sdl_->GetError();
    return;
  }
  // Set before the device is opened, so the subsystem is shut down even if that open fails.
  subsystem_ = true;

  SDL_AudioSpec request{};
  request.freq = want.rate_hz;
  request.format = AUDIO_S16SYS;
  request.channels = static_cast<Uint8>(want.channels);
  request.samples = static_cast<Uint16>(want.buffer_frames);
  request.callback = &AudioDevice::Callback;
  request.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ from the request, so Callback can rely on 16-bit samples.
  device_ = sdl_->OpenAudioDevice(nullptr, 0, &request, &have,
                                  want.any_rate ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
  if (device_ == 0) {
    failure_ = sdl_->GetError();
    return;
  }
  rate_hz_ = have.freq;
  channels_ = have.channels;
  buffer_frames_ = have.samples;
}

AudioDevice::~AudioDevice() {
  // Closing the device first ends the callbacks before fill_ is destroyed.
  if (device_ != 0) sdl_->CloseAudioDevice(device_);
  if (subsystem_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start() {
  if (device_ != 0) sdl_->PauseAudioDevice(device_, 0);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  // For example, 1024 bytes in stereo are 512 samples, or 256 frames.
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / device->channels_;
  device->fill_(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace gormelax
