#include "host/audio/sdl_library.h"

#include <dlfcn.h>

namespace gormelax {
namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const SdlLibrary* Load() {
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdlLibrary sdl;
  const bool found = Find(library, "SDL_SetHint", sdl.SetHint) &&
                     Find(library, "SDL_LogSetOutputFunction", sdl.LogSetOutputFunction) &&
                     Find(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
                     Find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                     Find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
                     Find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
                     Find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
                     Find(library, "SDL_GetError", sdl.GetError);
  return found ? &sdl : nullptr;
}

}  // namespace

const SdlLibrary* LoadSdl() {
  static const SdlLibrary* const sdl = Load();
  return sdl;
}

}  // namespace gormelax
