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

// The moves a terminal takes besides the absolute one (CUP), which every terminal the game
// runs in has. What its terminfo description lists; all of them by default.
struct CursorMoves {
  bool column_absolute = true;  // CHA, CSI n G
  bool row_absolute = true;     // VPA, CSI n d
  bool right = true;            // CUF, CSI n C
  bool left = true;             // CUB, CSI n D
  bool up = true;               // CUU, CSI n A
  bool down = true;             // CUD, CSI n B
  bool backspace = true;        // BS goes one column left
  bool line_feed = true;        // LF goes one row down
  bool line_start = true;       // CR goes to column 1
  bool reverse_index = true;    // ESC M goes one row up
};

// The shortest of the absolute, relative and carriage-return forms that `can` allows, taking
// the cursor from `from` to (row, column). Never scrolls: line feeds are used only to go down.
std::string CheapestMove(const TerminalCursor& from, int row, int column, const CursorMoves& can);

}  // namespace gormelax
