#include "host/window/sdl_video.h"

#include <dlfcn.h>

namespace gormelax {
namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const SdlVideo* Load() {
  // The same library the speaker loads; loading it twice maps it once.
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static SdlVideo sdl;
#define GORMELAX_FIND(name) Find(library, "SDL_" #name, sdl.name)
  const bool found =
      GORMELAX_FIND(SetHint) && GORMELAX_FIND(GetError) && GORMELAX_FIND(LogSetOutputFunction) &&
      GORMELAX_FIND(InitSubSystem) && GORMELAX_FIND(QuitSubSystem) &&
      GORMELAX_FIND(GetDisplayUsableBounds) && GORMELAX_FIND(CreateWindow) &&
      GORMELAX_FIND(DestroyWindow) && GORMELAX_FIND(GetWindowFlags) &&
      GORMELAX_FIND(SetWindowFullscreen) && GORMELAX_FIND(CreateRenderer) &&
      GORMELAX_FIND(DestroyRenderer) && GORMELAX_FIND(GetRendererOutputSize) &&
      GORMELAX_FIND(GetRendererInfo) && GORMELAX_FIND(GL_GetProcAddress) &&
      GORMELAX_FIND(CreateTexture) && GORMELAX_FIND(DestroyTexture) &&
      GORMELAX_FIND(UpdateTexture) && GORMELAX_FIND(SetRenderDrawColor) &&
      GORMELAX_FIND(RenderClear) && GORMELAX_FIND(RenderCopy) && GORMELAX_FIND(RenderPresent) &&
      GORMELAX_FIND(RenderReadPixels) && GORMELAX_FIND(StartTextInput) &&
      GORMELAX_FIND(WaitEventTimeout) && GORMELAX_FIND(PollEvent) && GORMELAX_FIND(PushEvent);
#undef GORMELAX_FIND
  return found ? &sdl : nullptr;
}

}  // namespace

const SdlVideo* LoadSdlVideo() {
  static const SdlVideo* const sdl = Load();
  return sdl;
}

}  // namespace gormelax
