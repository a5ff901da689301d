// From the keys of a PC keyboard to the console's keys, for the hosts that see keys rather
// than bytes (the window, the web page). Characters come as text and become their code page
// 437 code; this table gives the keys that have no text, and the keys whose meaning the
// modifiers change. The keypad's digits are digits whether Num Lock is on or off: the game
// sends its players to the keypad.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gormelax::pixels {

enum class PcKey {
  kEscape,
  kTab,
  kBackspace,
  kEnter,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  kKeypadEnter,
  kPause,  // Pause/Break
  // The letters as the layout has them, and the top row's digits: with Ctrl or Alt they are
  // keys of their own; alone (and with Shift) they come as text.
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  kDigit0,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

struct KeyAction {
  enum class Kind {
    kText,   // nothing here: the key's character comes as text, or it means nothing
    kKey,    // the console's key `key`; text the same press also sends is not to be typed
    kBreak,  // Ctrl+C, Ctrl+Break: the break key, never a key in the buffer
  };
  Kind kind = Kind::kText;
  std::string key;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

KeyAction ActionOfKey(PcKey key, Modifiers modifiers);

// The console's key for a character typed as text: its code page 437 code; nothing for a
// character code page 437 lacks, or a control character.
std::optional<std::string> KeyOfText(char32_t code_point);

// Each character of UTF-8 text (an SDL text event, a DOM key's character) as a key, in
// order; characters without a key, and malformed bytes, are dropped.
std::vector<std::string> KeysOfText(std::string_view utf8);

}  // namespace gormelax::pixels
