#include "host/terminal/cursor_moves.h"

#include <initializer_list>
#include <string_view>

namespace gormelax {
namespace {

// Appending only: GCC 12 misreads "literal" + std::string at -O3 (its bug 105329).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

std::string Csi(int n, char final_byte) {
  return Join({"\x1b[", std::to_string(n), std::string_view(&final_byte, 1)});
}
// The count 1 is the default and can be left out.
std::string CsiCount(int n, char final_byte) {
  return n == 1 ? Join({"\x1b[", std::string_view(&final_byte, 1)}) : Csi(n, final_byte);
}

void Consider(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string Absolute(int row, int column) {
  if (row == 1 && column == 1) return "\x1b[H";
  if (column == 1) return Csi(row, 'H');
  return Join({"\x1b[", std::to_string(row), ";", std::to_string(column), "H"});
}

// The shortest way along a row that `can` allows; "" when there is none (or no need).
std::string Horizontal(int from, int to, const CursorMoves& can) {
  if (to == from) return "";
  std::string best;
  const auto consider = [&](std::string candidate) {
    if (best.empty() || candidate.size() < best.size()) best = std::move(candidate);
  };
  if (can.column_absolute) consider(Csi(to, 'G'));
  if (to > from && can.right) consider(CsiCount(to - from, 'C'));
  if (to < from && can.left) consider(CsiCount(from - to, 'D'));
  if (to < from && can.backspace) consider(std::string(static_cast<std::size_t>(from - to), '\b'));
  if (can.line_start && (to == 1 || can.right)) {
    consider(to == 1 ? "\r" : Join({"\r", CsiCount(to - 1, 'C')}));
  }
  return best;
}

// Line feeds and CUD/CUU/VPA all keep the column.
std::string Vertical(int from, int to, const CursorMoves& can) {
  if (to == from) return "";
  std::string best;
  const auto consider = [&](std::string candidate) {
    if (best.empty() || candidate.size() < best.size()) best = std::move(candidate);
  };
  if (can.row_absolute) consider(Csi(to, 'd'));
  if (to > from && can.down) consider(CsiCount(to - from, 'B'));
  if (to > from && can.line_feed) consider(std::string(static_cast<std::size_t>(to - from), '\n'));
  if (to < from && can.up) consider(CsiCount(from - to, 'A'));
  // Reverse index scrolls only on row 1, which it never leaves from here.
  if (from - to == 1 && can.reverse_index) consider("\x1bM");
  return best;
}

}  // namespace

std::string CheapestMove(const TerminalCursor& from, int row, int column, const CursorMoves& can) {
  std::string best = Absolute(row, column);
  const bool same_row = from.row_known && from.row == row;
  if (from.row_known && from.column_known) {
    const bool same_column = from.column == column;
    std::string vertical = Vertical(from.row, row, can);
    std::string horizontal = Horizontal(from.column, column, can);
    if ((same_row || !vertical.empty()) && (same_column || !horizontal.empty())) {
      Consider(best, Join({vertical, horizontal}));
    }
  }
  // A carriage return settles the column even after a pending wrap.
  if (from.row_known && can.line_start && (column == 1 || can.right)) {
    std::string vertical = Vertical(from.row, row, can);
    if (same_row || !vertical.empty()) {
      Consider(best, Join({"\r", vertical, column == 1 ? "" : CsiCount(column - 1, 'C')}));
    }
  }
  return best;
}

}  // namespace gormelax
