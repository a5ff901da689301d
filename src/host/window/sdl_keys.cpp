/*
 * Turns SDL's events into strings in the console's key buffer, and reports the break key and the
 * fullscreen toggle apart from them. A key event goes through PcKeyOf and ModifiersOf to
 * ActionOfKey, which decides whether it gives a key, a break or is left to its text event. The two
 * events of one key press are tied together by skip_text_, so events must be handed to Take in the
 * order they arrive.
 */
#include "host/window/sdl_keys.h"

namespace gormelax {

using pixels::PcKey;

std::optional<PcKey> PcKeyOf(const SDL_Keysym& keysym) {
  // Counts on PcKey listing its letters, function keys, keypad 1 to 9 and digits 1 to 9 in
  // unbroken ascending runs, as SDL does.
  const auto offset = [](PcKey first, int by) {
    return static_cast<PcKey>(static_cast<int>(first) + by);
  };
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return offset(PcKey::kA, keysym.sym - SDLK_a);
  const SDL_Scancode s = keysym.scancode;
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return offset(PcKey::kF1, s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) {
    return offset(PcKey::kKeypad1, s - SDL_SCANCODE_KP_1);
  }
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return offset(PcKey::kDigit1, s - SDL_SCANCODE_1);
  switch (s) {
    // SDL numbers 0 after 9, on the top row and on the keypad, so neither zero fits the ranges
    // above.
    case SDL_SCANCODE_0:
      return PcKey::kDigit0;
    case SDL_SCANCODE_KP_0:
      return PcKey::kKeypad0;
    case SDL_SCANCODE_KP_PERIOD:
      return PcKey::kKeypadPeriod;
    case SDL_SCANCODE_KP_ENTER:
      return PcKey::kKeypadEnter;
    case SDL_SCANCODE_ESCAPE:
      return PcKey::kEscape;
    case SDL_SCANCODE_TAB:
      return PcKey::kTab;
    case SDL_SCANCODE_BACKSPACE:
      return PcKey::kBackspace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
      return PcKey::kEnter;
    case SDL_SCANCODE_UP:
      return PcKey::kUp;
    case SDL_SCANCODE_DOWN:
      return PcKey::kDown;
    case SDL_SCANCODE_LEFT:
      return PcKey::kLeft;
    case SDL_SCANCODE_RIGHT:
      return PcKey::kRight;
    case SDL_SCANCODE_HOME:
      return PcKey::kHome;
    case SDL_SCANCODE_END:
      return PcKey::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return PcKey::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return PcKey::kPageDown;
    case SDL_SCANCODE_INSERT:
      return PcKey::kInsert;
    case SDL_SCANCODE_DELETE:
      return PcKey::kDelete;
    case SDL_SCANCODE_PAUSE:
      return PcKey::kPause;
    default:
      return std::nullopt;
  }
}

pixels::Modifiers ModifiersOf(Uint16 mod) {
  return {.shift = (mod & KMOD_SHIFT) != 0,
          .ctrl = (mod & KMOD_CTRL) != 0,
          .alt = (mod & KMOD_ALT) != 0,
          .num_lock = (mod & KMOD_NUM) != 0};
}

SdlKeys::Taken SdlKeys::Take(const SDL_Event& event, KeyBuffer& keys) {
  Taken taken;
  if (event.type == SDL_TEXTINPUT) {
    if (!skip_text_) {
      for (std::string& key : pixels::KeysOfText(event.text.text)) keys.Push(std::move(key));
    }
    skip_text_ = false;
    return taken;
  }
  if (event.type != SDL_KEYDOWN) return taken;
  const SDL_Keysym& keysym = event.key.keysym;
  const pixels::Modifiers modifiers = ModifiersOf(keysym.mod);
  // A key whose text never came must not swallow the text of the next one.
  skip_text_ = false;
  const bool plain = !modifiers.shift && !modifiers.ctrl && !modifiers.alt;
  const bool enter =
      keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
  // Tested before the key is looked up, so the console never sees these presses. Shift+F11 is not
  // plain and goes on as an ordinary key.
  if ((enter && modifiers.alt && !modifiers.ctrl) ||
      (keysym.scancode == SDL_SCANCODE_F11 && plain)) {
    taken.toggle_fullscreen = true;
    skip_text_ = true;
    return taken;
  }
  const auto key = PcKeyOf(keysym);
  // Space ends here, for example: it has no PcKey and is typed by its text event, which is still
  // let through.
  if (!key) return taken;
  const pixels::KeyAction action = pixels::ActionOfKey(*key, modifiers);
  switch (action.kind) {
    case pixels::KeyAction::Kind::kText:
      break;
    case pixels::KeyAction::Kind::kKey:
      keys.Push(action.key);
      skip_text_ = true;
      break;
    case pixels::KeyAction::Kind::kBreak:
      taken.break_key = true;
      skip_text_ = true;
      break;
  }
  return taken;
}

}  // namespace gormelax
