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

std::string Horizontal(int from, int to) {
  if (to == from) return "";
  std::string best = Csi(to, 'G');
  if (to > from) {
    Consider(best, CsiCount(to - from, 'C'));
  } else {
    Consider(best, CsiCount(from - to, 'D'));
    Consider(best, std::string(static_cast<std::size_t>(from - to), '\b'));
  }
  Consider(best, to == 1 ? "\r" : Join({"\r", CsiCount(to - 1, 'C')}));
  return best;
}

// Line feeds and CUD/CUU/VPA all keep the column.
std::string Vertical(int from, int to) {
  if (to == from) return "";
  std::string best = Csi(to, 'd');
  if (to > from) {
    Consider(best, CsiCount(to - from, 'B'));
    Consider(best, std::string(static_cast<std::size_t>(to - from), '\n'));
  } else {
    Consider(best, CsiCount(from - to, 'A'));
    if (from - to == 1) Consider(best, "\x1bM");  // reverse index; only scrolls on row 1
  }
  return best;
}

}  // namespace

std::string CheapestMove(const TerminalCursor& from, int row, int column) {
  std::string best = Absolute(row, column);
  if (from.row_known && from.column_known) {
    Consider(best, Join({Vertical(from.row, row), Horizontal(from.column, column)}));
  }
  if (from.row_known) {
    // A carriage return settles the column even after a pending wrap.
    Consider(best,
             Join({"\r", Vertical(from.row, row), column == 1 ? "" : CsiCount(column - 1, 'C')}));
  }
  return best;
}

}  // namespace gormelax
