// The pieces every box of the front end is drawn with besides the box strings: its drop
// shadow, and the full blocks that wipe the menu box away.
#pragma once

#include <string_view>

namespace gormelax {

// Screen cells a UTF-8 literal takes: one per code point.
constexpr int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char byte : utf8) cells += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return cells;
}

// Two columns down the right of a box, from its second row to its last...
inline constexpr char kShadowSide[] = "▒▒";
// ...and one row under it, two columns in.
inline constexpr char kShadowBottom[] = "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒";
static_assert(Cells(kShadowSide) == 2 && Cells(kShadowBottom) == 40);

// The menu box and its shadow, in full blocks of the menu's background colour.
inline constexpr char kMenuWipe[] = "██████████████████████████████████████████";
static_assert(Cells(kMenuWipe) == 42);

}  // namespace gormelax
