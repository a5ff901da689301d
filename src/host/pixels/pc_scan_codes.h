// The PC's scan codes: what the enhanced keyboard's BIOS gives, after byte 0, for a key that
// has no character, alone and with a modifier. One table for every host that reads keys: the
// terminal's key decoder, the window and the web page.
#pragma once

#include <optional>
#include <string>

namespace gormelax::pixels {

// A key as the console has it when it has no character: byte 0, then the scan code.
std::string ExtendedKey(int scan);

struct Scans {
  int plain, shift, ctrl, alt;
  // Ctrl outweighs Alt, and Alt Shift, as on the PC.
  int With(bool shift, bool ctrl, bool alt) const {
    return ctrl ? this->ctrl : alt ? this->alt : shift ? this->shift : plain;
  }
};

// The cursor and editing keys, in the order of their scans.
enum class EditingKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete
};
const Scans& ScansOf(EditingKey key);
// F1 to F12.
const Scans& FunctionKeyScans(int n);

inline constexpr int kShiftTabScan = 15;
// Ctrl+@ (Ctrl+Space on most terminals), byte 0 from a terminal.
inline constexpr int kCtrlAtScan = 3;

// Alt with a letter (either case), a top-row digit, '-' or '=': the scan codes run along the
// keyboard's rows. Nothing for any other character.
std::optional<int> AltScan(char ch);

// Every scan code the table gives.
bool IsKnownScan(int scan);

}  // namespace gormelax::pixels
