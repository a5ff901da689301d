// SDL, loaded the first time a sound is to be made. Linked in, Debian's SDL brings some fifty
// libraries (X11, Wayland, PulseAudio...) into the game at start, four times the memory the
// rest of it needs, whether or not it ever makes a sound.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

namespace gormelax {

// The shared library itself, opened once for the speaker and the window alike; null when it
// is not installed.
void* OpenSdl();

// One of its functions, by name; false when it has none such.
template <typename Function>
bool FindSdlFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

struct SdlLibrary {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_GetError) GetError;
};

// The library, loaded once and kept; null when it is not installed, and then there is no
// sound.
const SdlLibrary* LoadSdl();

}  // namespace gormelax
