/*
 * Turns one key event into a queued key, a break or nothing. The event's code and character are
 * first matched to a PC key, and ActionOfKey gives that key's action under the held modifiers.
 * Where the action is text, the event's own character decides what is queued. Keys wait in a deque
 * until the caller empties it, while a break goes to a counter and a flag instead.
 */
#include "host/web/page_keys.h"

#include <optional>
#include <utility>

#include "host/pixels/pc_keyboard.h"

namespace gormelax {
namespace {

using pixels::PcKey;

struct Named {
  std::string_view code;
  PcKey key;
};
constexpr Named kNamedKeys[] = {
    {"Escape", PcKey::kEscape},
    {"Tab", PcKey::kTab},
    {"Backspace", PcKey::kBackspace},
    {"Enter", PcKey::kEnter},
    {"ArrowUp", PcKey::kUp},
    {"ArrowDown", PcKey::kDown},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"Home", PcKey::kHome},
    {"End", PcKey::kEnd},
    {"PageUp", PcKey::kPageUp},
    {"PageDown", PcKey::kPageDown},
    {"Insert", PcKey::kInsert},
    {"Delete", PcKey::kDelete},
    {"NumpadDecimal", PcKey::kKeypadPeriod},
    {"NumpadEnter", PcKey::kKeypadEnter},
    {"Pause", PcKey::kPause},
};

// Holds only while PcKey numbers each run (F1 to F12, the digits, the keypad digits, A to Z)
// without gaps: F10 is kF1 + 9.
PcKey Offset(PcKey first, int n) {
  return static_cast<PcKey>(static_cast<int>(first) + n);
}

// "F1".."F12", "Numpad0".."Numpad9", "Digit0".."Digit9", "KeyA".."KeyZ": the number or letter
// after the prefix, else -1.
int Suffix(std::string_view code, std::string_view prefix, int lowest, int highest) {
  // A bare prefix must fail here, or "Numpad" alone would leave n at 0 and pass for Numpad0.
  if (code.substr(0, prefix.size()) != prefix || code.size() == prefix.size()) return -1;
  const std::string_view rest = code.substr(prefix.size());
  if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') return rest[0] - 'A';
  int n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n >= lowest && n <= highest ? n : -1;
}

std::optional<PcKey> PcKeyOf(const PageKeyEvent& e) {
  for (const Named& named : kNamedKeys) {
    if (named.code == e.code) return named.key;
  }
  if (const int n = Suffix(e.code, "F", 1, 12); n >= 0) return Offset(PcKey::kF1, n - 1);
  if (const int n = Suffix(e.code, "Numpad", 0, 9); n >= 0) return Offset(PcKey::kKeypad0, n);
  if (const int n = Suffix(e.code, "Digit", 0, 9); n >= 0) return Offset(PcKey::kDigit0, n);
  // A letter as the layout has it; where the layout's letters are not Latin, where it sits.
  const char32_t c = e.character;
  if (c >= 'a' && c <= 'z') return Offset(PcKey::kA, static_cast<int>(c - 'a'));
  if (c >= 'A' && c <= 'Z') return Offset(PcKey::kA, static_cast<int>(c - 'A'));
  if (const int n = Suffix(e.code, "Key", 0, 25); n >= 0) return Offset(PcKey::kA, n);
  return std::nullopt;
}

}  // namespace

void PageKeys::Handle(const PageKeyEvent& e) {
  pixels::KeyAction action;
  // With no matching key the action stays as constructed, which still lets a character such as é
  // on the Quote key through as text.
  if (const auto key = PcKeyOf(e)) {
    action = pixels::ActionOfKey(*key, {e.shift, e.ctrl, e.alt, e.num_lock});
  }
  switch (action.kind) {
    case pixels::KeyAction::Kind::kKey:
      keys_.push_back(std::move(action.key));
      return;
    case pixels::KeyAction::Kind::kBreak:
      break_pending_ = true;
      ++breaks_;
      return;
    case pixels::KeyAction::Kind::kText:
      if (e.character == 0) return;
      if (auto key = pixels::KeyOfText(e.character)) keys_.push_back(std::move(*key));
      return;
  }
}

// Clears the flag but not the count, so two breaks before one call are reported once here and
// still add two to breaks().
bool PageKeys::TakeBreak() {
  const bool pressed = break_pending_;
  break_pending_ = false;
  return pressed;
}

}  // namespace gormelax
