// What the window's tests share: a window host on SDL's dummy video driver, on virtual time,
// and SDL events made the way SDL makes them when a key is pressed.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/window/window_host.h"

namespace gormelax::testing {

inline WindowHost::Options TestWindow(bool square_pixels = true) {
  // No display, no sound card: everything off screen and silent.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  return {.square_pixels = square_pixels, .mute = true, .log_stderr = false, .virtual_time = true};
}

inline SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// A key press as SDL delivers it: the key, then its text when it has one.
inline void Press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  const char* text = nullptr) {
  SDL_Event down = KeyDown(scancode, sym, mod);
  SDL_PushEvent(&down);
  if (text != nullptr) {
    SDL_Event typed = Text(text);
    SDL_PushEvent(&typed);
  }
}

}  // namespace gormelax::testing
