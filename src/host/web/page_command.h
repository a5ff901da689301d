// The title's command as the page reads it, without a shell: which program it names and with
// what, and the lines a command writes to its terminal, drawn into the grid.
#pragma once

#include <string>

#include "console/screen.h"

namespace gormelax {

struct PageCommand {
  enum Kind {
    kNothing,   // a blank line
    kNotFound,  // no such program here: the shell's line
    kUsage,     // MP with arguments it does not take
    kPlay,      // MP [-q] FILE
  };
  Kind kind = kNothing;
  std::string program;
  std::string file;
  bool quiet = false;
};

PageCommand ReadPageCommand(const std::string& line);

// What the shell says of a program it cannot find.
std::string NotFoundLine(const std::string& program);

// One line of plain text (light grey on black) at the cursor, as a command writes it to its
// terminal: it wraps at the right edge, the screen scrolls below its last row, and the cursor
// ends at the start of the next line.
void WriteCommandLine(const std::string& text, Grid& grid, CursorState& cursor);

}  // namespace gormelax
