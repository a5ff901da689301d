/*
 * Turns the parameters and final byte of an escape sequence into the key string the game reads.
 * The final byte, or the number before a tilde, selects a key's set of scan codes; the modifiers
 * choose one of the set, and ExtendedKey makes the string from it. No state is kept between calls,
 * and a sequence that matches no key gives nullopt, on which the decoder emits nothing.
 */
#include "host/terminal/key_codes.h"

#include <vector>

#include "host/pixels/pc_scan_codes.h"

namespace gormelax {
namespace {

using pixels::EditingKey;
using pixels::ExtendedKey;
using pixels::FunctionKeyScans;
using pixels::Scans;
using pixels::ScansOf;

// xterm's modifier parameter is 1 plus the sum of shift 1, alt 2, ctrl 4 and meta 8.
enum Modifier { kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8 };

// Alt and meta count as the same modifier here.
int ScanFor(const Scans& key, int modifiers) {
  return key.With((modifiers & kShift) != 0, (modifiers & kCtrl) != 0,
                  (modifiers & (kAlt | kMeta)) != 0);
}

// Parameters "1;5" as numbers; nothing when a byte other than a digit or ';' is among them
// (private markers, sub-parameters), which no key sends.
std::optional<std::vector<int>> Numbers(std::string_view params) {
  // Starts with one zero, so the list is never empty and callers may read its first number
  // unchecked: "" gives {0}, "1;" gives {1, 0}.
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // Further digits are dropped once the number reaches 10000, so it stays at or below 99999
      // and cannot overflow.
      if (out.back() < 10000) out.back() = out.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return out;
}

int ModifiersFrom(int parameter) {
  // Parameter 6 gives 5, shift and ctrl; 1 or a missing parameter, read as 0, gives none.
  return parameter > 1 ? parameter - 1 : kNone;
}

std::optional<Scans> LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return ScansOf(EditingKey::kUp);
    case 'B':
      return ScansOf(EditingKey::kDown);
    case 'C':
      return ScansOf(EditingKey::kRight);
    case 'D':
      return ScansOf(EditingKey::kLeft);
    case 'H':
      return ScansOf(EditingKey::kHome);
    case 'F':
      return ScansOf(EditingKey::kEnd);
    default:
      return std::nullopt;
  }
}

std::optional<Scans> LetterOrFunctionKey(char final_byte) {
  if (const auto key = LetterKey(final_byte)) return key;
  if (final_byte >= 'P' && final_byte <= 'S') return FunctionKeyScans(final_byte - 'P' + 1);
  return std::nullopt;
}

std::optional<Scans> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return ScansOf(EditingKey::kHome);
    case 2:
      return ScansOf(EditingKey::kInsert);
    case 3:
      return ScansOf(EditingKey::kDelete);
    case 4:
    case 8:
      return ScansOf(EditingKey::kEnd);
    case 5:
      return ScansOf(EditingKey::kPageUp);
    case 6:
      return ScansOf(EditingKey::kPageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 is F5, 17 is
      // F6, 21 is F10 and 23 is F11.
      return FunctionKeyScans(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKeyScans(number - 11);
    case 23:
    case 24:
      return FunctionKeyScans(number - 12);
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
  // "1;5" and "5" both give ctrl, and no parameters at all give 0, an unmodified key. The first of
  // two numbers is not checked.
  const int modifier = numbers->size() == 2 ? (*numbers)[1] : (*numbers)[0];
  return ExtendedKey(ScanFor(*key, ModifiersFrom(modifier)));
}

}  // namespace

std::optional<std::string> CsiKey(std::string_view params, char final_byte) {
  if (final_byte == 'Z' && params.empty()) return ExtendedKey(pixels::kShiftTabScan);
  // With these four final bytes the number names the key; with others the final byte does.
  if (final_byte != '~' && final_byte != '$' && final_byte != '^' && final_byte != '@') {
    return LetterForm(params, final_byte);
  }
  const auto numbers = Numbers(params);
  if (!numbers || numbers->size() > 2) return std::nullopt;
  // Empty parameters arrive as 0, which matches no key.
  const auto key = TildeKey((*numbers)[0]);
  if (!key) return std::nullopt;
  int modifiers = numbers->size() == 2 ? ModifiersFrom((*numbers)[1]) : kNone;
  // Added to what a modifier parameter already gave, so neither replaces the other.
  if (final_byte == '$') modifiers |= kShift;  // rxvt
  if (final_byte == '^') modifiers |= kCtrl;   // rxvt
  if (final_byte == '@') modifiers |= kCtrl | kShift;
  return ExtendedKey(ScanFor(*key, modifiers));
}

std::optional<std::string> Ss3Key(std::string_view params, char final_byte) {
  if (params.empty()) {
    // The keypad in application mode, and rxvt's control arrows.
    constexpr char kKeypad[] = "*+,-./0123456789";
    // The table follows the order of the final bytes: 'j' is '*', 'p' is '0' and 'y' is '9'. These
    // keys give plain characters, not scan codes.
    if (final_byte >= 'j' && final_byte <= 'y') return std::string(1, kKeypad[final_byte - 'j']);
    if (final_byte == 'X') return std::string("=");
    if (final_byte == 'M') return std::string("\r");
    if (final_byte >= 'a' && final_byte <= 'd') {
      constexpr EditingKey kArrows[] = {EditingKey::kUp, EditingKey::kDown, EditingKey::kRight,
                                        EditingKey::kLeft};
      return ExtendedKey(ScansOf(kArrows[final_byte - 'a']).ctrl);
    }
  }
  // Also reached without parameters, for the plain arrows, Home, End and F1 to F4.
  return LetterForm(params, final_byte);
}

std::optional<std::string> LinuxFunctionKey(char final_byte) {
  // Keeps the function key number within 1 to 5.
  if (final_byte < 'A' || final_byte > 'E') return std::nullopt;
  return ExtendedKey(FunctionKeyScans(final_byte - 'A' + 1).plain);
}

std::optional<std::string> AltKey(char ch) {
  if (const auto scan = pixels::AltScan(ch)) return ExtendedKey(*scan);
  return std::nullopt;
}

}  // namespace gormelax
