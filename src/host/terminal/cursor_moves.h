// Moving the terminal's cursor in the fewest bytes.
#pragma once

#include <string>

namespace gormelax {

// Where the terminal's cursor stands, counted from 1. After a glyph in the last column the
// terminal holds a pending wrap whose handling differs between terminals, so the column is
// then unknown until something sets it again.
struct TerminalCursor {
  int row = 1;
  int column = 1;
  bool row_known = false;
  bool column_known = false;
};

// The shortest of the absolute, relative and carriage-return forms that takes the cursor
// from `from` to (row, column). Never scrolls: line feeds are used only to go down.
std::string CheapestMove(const TerminalCursor& from, int row, int column);

}  // namespace gormelax
