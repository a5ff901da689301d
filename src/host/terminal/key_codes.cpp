#include "host/terminal/key_codes.h"

#include <array>
#include <bitset>
#include <cstring>
#include <vector>

namespace gormelax {
namespace {

// A PC key and what the enhanced keyboard BIOS gives for it alone and with a modifier.
struct PcKey {
  int plain, shift, ctrl, alt;
};
constexpr PcKey kUp{72, 72, 141, 152}, kDown{80, 80, 145, 160}, kLeft{75, 75, 115, 155},
    kRight{77, 77, 116, 157}, kHome{71, 71, 119, 151}, kEnd{79, 79, 117, 159},
    kPageUp{73, 73, 132, 153}, kPageDown{81, 81, 118, 161}, kInsert{82, 82, 146, 162},
    kDelete{83, 83, 147, 163};
constexpr PcKey Function(int n) {
  if (n == 11) return {133, 135, 137, 139};
  if (n == 12) return {134, 136, 138, 140};
  return {58 + n, 83 + n, 93 + n, 103 + n};
}
constexpr int kShiftTab = 15;

// xterm's modifier parameter is 1 plus the sum of shift 1, alt 2, ctrl 4 and meta 8.
enum Modifier { kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8 };

int ScanFor(const PcKey& key, int modifiers) {
  if (modifiers & kCtrl) return key.ctrl;
  if (modifiers & (kAlt | kMeta)) return key.alt;
  if (modifiers & kShift) return key.shift;
  return key.plain;
}

// Parameters "1;5" as numbers; nothing when a byte other than a digit or ';' is among them
// (private markers, sub-parameters), which no key sends.
std::optional<std::vector<int>> Numbers(std::string_view params) {
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (out.back() < 10000) out.back() = out.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return out;
}

int ModifiersFrom(int parameter) {
  return parameter > 1 ? parameter - 1 : kNone;
}

const PcKey* LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return &kUp;
    case 'B':
      return &kDown;
    case 'C':
      return &kRight;
    case 'D':
      return &kLeft;
    case 'H':
      return &kHome;
    case 'F':
      return &kEnd;
    default:
      return nullptr;
  }
}

std::optional<PcKey> LetterOrFunctionKey(char final_byte) {
  if (const PcKey* key = LetterKey(final_byte)) return *key;
  if (final_byte >= 'P' && final_byte <= 'S') return Function(final_byte - 'P' + 1);
  return std::nullopt;
}

std::optional<PcKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return Function(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return Function(number - 11);
    case 23:
    case 24:
      return Function(number - 12);
    default:
      return std::nullopt;
  }
}

// ESC [ 1;5D and ESC O 5D: the key's own parameter, then the modifier; a lone parameter is
// the modifier.
std::optional<std::string> LetterForm(std::string_view params, char final_byte) {
  const auto numbers = Numbers(params);
  const auto key = LetterOrFunctionKey(final_byte);
  if (!numbers || !key || numbers->size() > 2) return std::nullopt;
  const int modifier = numbers->size() == 2 ? (*numbers)[1] : (*numbers)[0];
  return ExtendedKey(ScanFor(*key, ModifiersFrom(modifier)));
}

}  // namespace

std::string ExtendedKey(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

std::optional<std::string> CsiKey(std::string_view params, char final_byte) {
  if (final_byte == 'Z' && params.empty()) return ExtendedKey(kShiftTab);
  if (final_byte != '~' && final_byte != '$' && final_byte != '^' && final_byte != '@') {
    return LetterForm(params, final_byte);
  }
  const auto numbers = Numbers(params);
  if (!numbers || numbers->size() > 2) return std::nullopt;
  const auto key = TildeKey((*numbers)[0]);
  if (!key) return std::nullopt;
  int modifiers = numbers->size() == 2 ? ModifiersFrom((*numbers)[1]) : kNone;
  if (final_byte == '$') modifiers |= kShift;  // rxvt
  if (final_byte == '^') modifiers |= kCtrl;   // rxvt
  if (final_byte == '@') modifiers |= kCtrl | kShift;
  return ExtendedKey(ScanFor(*key, modifiers));
}

std::optional<std::string> Ss3Key(std::string_view params, char final_byte) {
  if (params.empty()) {
    // The keypad in application mode, and rxvt's control arrows.
    constexpr char kKeypad[] = "*+,-./0123456789";
    if (final_byte >= 'j' && final_byte <= 'y') return std::string(1, kKeypad[final_byte - 'j']);
    if (final_byte == 'X') return std::string("=");
    if (final_byte == 'M') return std::string("\r");
    if (final_byte >= 'a' && final_byte <= 'd') {
      constexpr const PcKey* kArrows[] = {&kUp, &kDown, &kRight, &kLeft};
      return ExtendedKey(kArrows[final_byte - 'a']->ctrl);
    }
  }
  return LetterForm(params, final_byte);
}

std::optional<std::string> LinuxFunctionKey(char final_byte) {
  if (final_byte < 'A' || final_byte > 'E') return std::nullopt;
  return ExtendedKey(Function(final_byte - 'A' + 1).plain);
}

std::optional<std::string> AltKey(char ch) {
  // The scan codes run along the rows of the PC keyboard.
  static constexpr struct {
    const char* keys;
    int first_scan;
  } kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890-=", 120}};
  const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  for (const auto& row : kRows) {
    if (const char* at = std::strchr(row.keys, lower); at != nullptr && lower != '\0') {
      return ExtendedKey(row.first_scan + static_cast<int>(at - row.keys));
    }
  }
  return std::nullopt;
}

bool IsKnownScan(int scan) {
  static const std::bitset<256> known = [] {
    std::bitset<256> s;
    const auto add = [&s](const PcKey& k) {
      for (int code : {k.plain, k.shift, k.ctrl, k.alt}) s.set(code);
    };
    for (const PcKey& k :
         {kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete}) {
      add(k);
    }
    for (int n = 1; n <= 12; ++n) add(Function(n));
    for (int code = 16; code <= 25; ++code) s.set(code);
    for (int code = 30; code <= 38; ++code) s.set(code);
    for (int code = 44; code <= 50; ++code) s.set(code);
    for (int code = 120; code <= 131; ++code) s.set(code);
    s.set(kShiftTab);
    s.set(kCtrlAtScan);
    return s;
  }();
  return scan >= 0 && scan < 256 && known.test(scan);
}

}  // namespace gormelax
