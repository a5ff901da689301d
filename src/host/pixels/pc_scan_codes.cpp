#include "host/pixels/pc_scan_codes.h"

#include <bitset>
#include <cstring>

namespace gormelax::pixels {
namespace {

constexpr Scans kEditing[] = {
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

// F11 and F12 came with the enhanced keyboard, after every other code was taken.
constexpr Scans kFunction[] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};

// The keyboard's rows and the scan code of each row's first key.
constexpr struct {
  const char* keys;
  int first_scan;
} kAltRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890-=", 120}};

}  // namespace

std::string ExtendedKey(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

const Scans& ScansOf(EditingKey key) {
  return kEditing[static_cast<int>(key)];
}

const Scans& FunctionKeyScans(int n) {
  return kFunction[n - 1];
}

std::optional<int> AltScan(char ch) {
  const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  if (lower == '\0') return std::nullopt;
  for (const auto& row : kAltRows) {
    if (const char* at = std::strchr(row.keys, lower)) {
      return row.first_scan + static_cast<int>(at - row.keys);
    }
  }
  return std::nullopt;
}

bool IsKnownScan(int scan) {
  static const std::bitset<256> known = [] {
    std::bitset<256> s;
    const auto add = [&s](const Scans& k) {
      for (int code : {k.plain, k.shift, k.ctrl, k.alt}) s.set(code);
    };
    for (const Scans& k : kEditing) add(k);
    for (const Scans& k : kFunction) add(k);
    for (const auto& row : kAltRows) {
      for (std::size_t i = 0; row.keys[i] != '\0'; ++i) s.set(row.first_scan + i);
    }
    s.set(kShiftTabScan);
    s.set(kCtrlAtScan);
    return s;
  }();
  return scan >= 0 && scan < 256 && known.test(scan);
}

}  // namespace gormelax::pixels
