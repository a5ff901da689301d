#include "host/pixels/pc_keyboard.h"

#include "console/cp437.h"

namespace gormelax::pixels {
namespace {

// What the enhanced keyboard's BIOS gives for a key alone and with a modifier: the scan code
// after byte 0.
struct Scans {
  int plain, shift, ctrl, alt;
};
constexpr Scans kNavigation[] = {
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // Page Up
    {81, 81, 118, 161},  // Page Down
    {82, 82, 146, 162},  // Insert
    {83, 83, 147, 163},  // Delete
};
constexpr Scans FunctionScans(int n) {
  if (n == 11) return {133, 135, 137, 139};
  if (n == 12) return {134, 136, 138, 140};
  return {58 + n, 83 + n, 93 + n, 103 + n};
}
constexpr int kShiftTabScan = 15;
// Alt with a letter or a digit: the scan codes run along the keyboard's rows.
constexpr int kAltLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr int kAltDigitScans[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

std::string Extended(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
KeyAction Key(std::string key) {
  return {KeyAction::Kind::kKey, std::move(key)};
}
KeyAction Scan(const Scans& scans, const Modifiers& m) {
  return Key(Extended(m.ctrl    ? scans.ctrl
                      : m.alt   ? scans.alt
                      : m.shift ? scans.shift
                                : scans.plain));
}

int Index(PcKey key, PcKey first) {
  return static_cast<int>(key) - static_cast<int>(first);
}
bool Within(PcKey key, PcKey first, PcKey last) {
  return key >= first && key <= last;
}

}  // namespace

KeyAction ActionOfKey(PcKey key, Modifiers m) {
  if (Within(key, PcKey::kUp, PcKey::kDelete)) return Scan(kNavigation[Index(key, PcKey::kUp)], m);
  if (Within(key, PcKey::kF1, PcKey::kF12))
    return Scan(FunctionScans(Index(key, PcKey::kF1) + 1), m);
  if (Within(key, PcKey::kKeypad0, PcKey::kKeypad9)) {
    return Key(std::string(1, static_cast<char>('0' + Index(key, PcKey::kKeypad0))));
  }
  if (Within(key, PcKey::kA, PcKey::kZ)) {
    const int letter = Index(key, PcKey::kA);
    if (m.ctrl && key == PcKey::kC) return {KeyAction::Kind::kBreak, {}};
    if (m.ctrl) return Key(std::string(1, static_cast<char>(letter + 1)));
    if (m.alt) return Key(Extended(kAltLetterScans[letter]));
    return {};
  }
  if (Within(key, PcKey::kDigit0, PcKey::kDigit9)) {
    if (m.alt && !m.ctrl) return Key(Extended(kAltDigitScans[Index(key, PcKey::kDigit0)]));
    return {};
  }
  switch (key) {
    case PcKey::kEscape:
      return Key("\x1b");
    case PcKey::kTab:
      return m.shift ? Key(Extended(kShiftTabScan)) : Key("\t");
    case PcKey::kBackspace:
      return Key("\b");
    case PcKey::kEnter:
    case PcKey::kKeypadEnter:
      return Key("\r");
    case PcKey::kKeypadPeriod:
      // Delete without Num Lock, a full stop with it, as on the PC.
      return m.num_lock ? Key(".") : Scan(kNavigation[Index(PcKey::kDelete, PcKey::kUp)], m);
    case PcKey::kPause:
      if (m.ctrl) return {KeyAction::Kind::kBreak, {}};
      return {};
    default:
      return {};
  }
}

std::optional<std::string> KeyOfText(char32_t code_point) {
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
    const int extra = lead < 0x80   ? 0
                      : lead < 0xC2 ? -1
                      : lead < 0xE0 ? 1
                      : lead < 0xF0 ? 2
                      : lead < 0xF5 ? 3
                                    : -1;
    std::size_t end = i + 1;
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
    i = end;
  }
  return keys;
}

}  // namespace gormelax::pixels
