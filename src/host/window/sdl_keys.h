// SDL's key and text events as the console's keys. A key with text comes twice, as a key
// event and as a text event; the text is what is typed, except where the key event already
// gave the key (the keypad's digits, Alt and Ctrl with a letter), so that no key counts twice.
#pragma once

#include <SDL.h>

#include <optional>

#include "console/host.h"
#include "host/pixels/pc_keyboard.h"

namespace gormelax {

// The PC key an SDL key stands for; nothing for keys the console has no use for. Letters
// follow the keyboard's layout, the other keys their place on the keyboard.
std::optional<pixels::PcKey> PcKeyOf(const SDL_Keysym& keysym);
pixels::Modifiers ModifiersOf(Uint16 mod);

class SdlKeys {
 public:
  struct Taken {
    bool break_key = false;
    bool toggle_fullscreen = false;  // Alt+Enter, F11
  };
  // Appends the event's keys, if it has any.
  Taken Take(const SDL_Event& event, KeyBuffer& keys);

 private:
  bool skip_text_ = false;  // the text of the key just pressed has been given already
};

}  // namespace gormelax
