/*
 * Opens SDL at run time and fills one table of its functions; static locals keep both results, so
 * the first LoadSdl does the work and later calls repeat its answer.
 */
#include "host/audio/sdl_library.h"

namespace gormelax {
namespace {

const SdlLibrary* Load() {
  void* library = OpenSdl();
  if (library == nullptr) return nullptr;
  static SdlLibrary sdl;
  // The && stops at the first name not found, leaving later members null, so a partly filled table
  // is never handed out.
  const bool found =
      FindSdlFunction(library, "SDL_SetHint", sdl.SetHint) &&
      FindSdlFunction(library, "SDL_LogSetOutputFunction", sdl.LogSetOutputFunction) &&
      FindSdlFunction(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
      FindSdlFunction(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
      FindSdlFunction(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
      FindSdlFunction(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
      FindSdlFunction(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
      FindSdlFunction(library, "SDL_GetError", sdl.GetError);
  return found ? &sdl : nullptr;
}

}  // namespace

void* OpenSdl() {
  // RTLD_NOW makes an unresolvable symbol fail here rather than at a later call; the handle is
  // never closed, which keeps the table's pointers valid.
  static void* const library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  return library;
}

const SdlLibrary* LoadSdl() {
  // A null is kept too: after one failure, SDL is not looked for again in this process.
  static const SdlLibrary* const sdl = Load();
  return sdl;
}

}  // namespace gormelax
