/*
 * Fills a table of SDL's video functions from the library opened at run time, so that callers
 * reach SDL through pointers. LoadSdlVideo hands out the one table, and Load does the work behind
 * it the first time it is called.
 */
#include "host/window/sdl_video.h"

#include "host/audio/sdl_library.h"

namespace gormelax {
namespace {

const SdlVideo* Load() {
  void* library = OpenSdl();  // the same library the speaker loads
  if (library == nullptr) return nullptr;
  static SdlVideo sdl;
// Makes the exported name from the member's name, SetHint giving "SDL_SetHint", so the two must
// agree. A member added to SdlVideo needs its line here too, or its pointer stays null.
#define GORMELAX_FIND(name) FindSdlFunction(library, "SDL_" #name, sdl.name)
  const bool found = GORMELAX_FIND(SetHint) && GORMELAX_FIND(GetError) &&
                     GORMELAX_FIND(LogSetOutputFunction) && GORMELAX_FIND(InitSubSystem) &&
                     GORMELAX_FIND(QuitSubSystem) && GORMELAX_FIND(GetDisplayUsableBounds) &&
                     GORMELAX_FIND(CreateWindow) && GORMELAX_FIND(DestroyWindow) &&
                     GORMELAX_FIND(GetWindowFlags) && GORMELAX_FIND(SetWindowFullscreen) &&
                     GORMELAX_FIND(CreateRenderer) && GORMELAX_FIND(DestroyRenderer) &&
                     GORMELAX_FIND(GetRendererOutputSize) && GORMELAX_FIND(GetRendererInfo) &&
                     GORMELAX_FIND(GL_GetProcAddress) && GORMELAX_FIND(CreateTexture) &&
                     GORMELAX_FIND(DestroyTexture) && GORMELAX_FIND(UpdateTexture) &&
                     GORMELAX_FIND(SetRenderDrawColor) && GORMELAX_FIND(RenderClear) &&
                     GORMELAX_FIND(RenderCopy) && GORMELAX_FIND(RenderPresent) &&
                     GORMELAX_FIND(RenderReadPixels) && GORMELAX_FIND(StartTextInput) &&
                     GORMELAX_FIND(WaitEventTimeout) && GORMELAX_FIND(PollEvent) &&
                     GORMELAX_FIND(PushEvent) && GORMELAX_FIND(GetWindowSurface) &&
                     GORMELAX_FIND(UpdateWindowSurfaceRects) && GORMELAX_FIND(ConvertPixels) &&
                     GORMELAX_FIND(SetWindowMinimumSize) && GORMELAX_FIND(SetWindowIcon) &&
                     GORMELAX_FIND(CreateRGBSurfaceWithFormatFrom) && GORMELAX_FIND(FreeSurface) &&
                     GORMELAX_FIND(GetCurrentVideoDriver) && GORMELAX_FIND(GetPixelFormatName);
#undef GORMELAX_FIND
  // A single missing function makes the whole table unavailable, so callers need to test just the
  // table's pointer.
  return found ? &sdl : nullptr;
}

}  // namespace

const SdlVideo* LoadSdlVideo() {
  // Runs Load once, even with several threads calling. A null result is kept as well, so a failed
  // load is not tried again.
  static const SdlVideo* const sdl = Load();
  return sdl;
}

}  // namespace gormelax
