/*
 * Turns key presses and typed text into the console's key strings. ActionOfKey handles a press: it
 * sorts the key into a range of PcKey or a single case and answers with a key, a break, or kText,
 * which leaves the character to the text path. That path is KeysOfText, which decodes UTF-8 and
 * passes each whole character to KeyOfText.
 */
#include "host/pixels/pc_keyboard.h"

#include "console/cp437.h"
#include "host/pixels/pc_scan_codes.h"

namespace gormelax::pixels {
namespace {

KeyAction Key(std::string key) {
  return {KeyAction::Kind::kKey, std::move(key)};
}
KeyAction Scan(const Scans& scans, const Modifiers& m) {
  return Key(ExtendedKey(scans.With(m.shift, m.ctrl, m.alt)));
}

// Right only while the enumerators of a range stay consecutive in PcKey.
int Index(PcKey key, PcKey first) {
  return static_cast<int>(key) - static_cast<int>(first);
}
bool Within(PcKey key, PcKey first, PcKey last) {
  return key >= first && key <= last;
}

}  // namespace

KeyAction ActionOfKey(PcKey key, Modifiers m) {
  if (Within(key, PcKey::kUp, PcKey::kDelete)) {
    // The cast needs PcKey's kUp to kDelete in the same order as EditingKey; reordering one alone
    // would send the wrong scans.
    return Scan(ScansOf(static_cast<EditingKey>(Index(key, PcKey::kUp))), m);
  }
  if (Within(key, PcKey::kF1, PcKey::kF12)) {
    // FunctionKeyScans counts from 1, so F1, at index 0, asks for 1.
    return Scan(FunctionKeyScans(Index(key, PcKey::kF1) + 1), m);
  }
  if (Within(key, PcKey::kKeypad0, PcKey::kKeypad9)) {
    return Key(std::string(1, static_cast<char>('0' + Index(key, PcKey::kKeypad0))));
  }
  if (Within(key, PcKey::kA, PcKey::kZ)) {
    const int letter = Index(key, PcKey::kA);
    // Tested before the general Ctrl rule, which would make Ctrl+C the character 3.
    if (m.ctrl && key == PcKey::kC) return {KeyAction::Kind::kBreak, {}};
    if (m.ctrl) return Key(std::string(1, static_cast<char>(letter + 1)));
    // AltScan's rows hold all 26 letters, so the result can be dereferenced without a test.
    if (m.alt) return Key(ExtendedKey(*AltScan(static_cast<char>('a' + letter))));
    return {};
  }
  if (Within(key, PcKey::kDigit0, PcKey::kDigit9)) {
    const char digit = static_cast<char>('0' + Index(key, PcKey::kDigit0));
    // With Ctrl held as well, the digit is left to text, so a character the layout has on Ctrl+Alt
    // and that digit can still be typed.
    if (m.alt && !m.ctrl) return Key(ExtendedKey(*AltScan(digit)));
    return {};
  }
  switch (key) {
    case PcKey::kEscape:
      return Key("\x1b");
    case PcKey::kTab:
      return m.shift ? Key(ExtendedKey(kShiftTabScan)) : Key("\t");
    case PcKey::kBackspace:
      return Key("\b");
    case PcKey::kEnter:
    case PcKey::kKeypadEnter:
      return Key("\r");
    case PcKey::kKeypadPeriod:
      // Delete without Num Lock, a full stop with it, as on the PC.
      return m.num_lock ? Key(".") : Scan(ScansOf(EditingKey::kDelete), m);
    case PcKey::kPause:
      if (m.ctrl) return {KeyAction::Kind::kBreak, {}};
      return {};
    default:
      return {};
  }
}

std::optional<std::string> KeyOfText(char32_t code_point) {
  // Controls are refused before any lookup; 0x20 to 0x7E then pass unchanged, and only code points
  // from 0xA0 up reach the code page table.
  if (code_point < 0x20 || code_point == 0x7F) return std::nullopt;
  if (code_point < 0x7F) return std::string(1, static_cast<char>(code_point));
  if (code_point >= 0x80 && code_point < 0xA0) return std::nullopt;
  const auto code = UnicodeToCp437(code_point);
  if (!code) return std::nullopt;
  return std::string(1, static_cast<char>(*code));
}

std::vector<std::string> KeysOfText(std::string_view utf8) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The number of continuation bytes the lead calls for, or -1 for a byte that cannot lead: 0x80
    // to 0xC1, and 0xF5 up.
    const int extra = lead < 0x80   ? 0
                      : lead < 0xC2 ? -1
                      : lead < 0xE0 ? 1
                      : lead < 0xF0 ? 2
                      : lead < 0xF5 ? 3
                                    : -1;
    std::size_t end = i + 1;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9, 3 << 6 | 0x29 gives 0xE9.
    char32_t code_point = extra <= 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra && end < utf8.size(); ++k, ++end) {
      const auto next = static_cast<unsigned char>(utf8[end]);
      if ((next & 0xC0) != 0x80) break;
      code_point = code_point << 6 | (next & 0x3F);
    }
    const bool whole = extra >= 0 && end == i + 1 + static_cast<std::size_t>(extra);
    if (whole) {
      if (auto key = KeyOfText(code_point)) keys.push_back(std::move(*key));
    }
    // Goes on at the first byte not taken, so a byte that cut a sequence short is read as a lead
    // itself. As end is at least i + 1, the loop always advances.
    i = end;
  }
  return keys;
}

}  // namespace gormelax::pixels
