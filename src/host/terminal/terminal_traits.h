// What the terminal can do, as far as the renderer cares, and the colour codes it is sent.
#pragma once

#include <string>

#include "host/terminal/cursor_moves.h"

namespace gormelax {

enum class ColourMode {
  kNone,        // no colours at all: glyphs only
  kAnsi8,       // eight colours; bright foregrounds as bold, as the Linux console shows them
  kAnsi16,      // the sixteen ANSI colours, bright ones as 90-97
  kTrueColour,  // the exact 24-bit values of the PC palette
};

// By default a terminal like xterm; TERM's terminfo description says what the real one does.
struct TerminalTraits {
  ColourMode colours = ColourMode::kAnsi16;
  // Erasing fills with the current background colour (terminfo's bce), so a run of blanks
  // can be erased instead of written.
  bool background_erase = true;
  bool erase_characters = true;  // ECH, CSI n X
  bool erase_line = true;        // EL, CSI K
  bool erase_below = true;       // ED, CSI J
  bool erase_all = true;         // CSI 2 J; else the screen is cleared from home down
  bool repeat = false;           // REP, CSI n b: the glyph before it n more times
  bool hide_cursor = true;       // CSI ? 25 l and h
  CursorMoves moves;
};

// The colour of a pen: 0-15, or the terminal's own default.
inline constexpr int kDefaultColour = -1;

// Appends the SGR parameters that set the foreground (or background) to a PC colour. With
// eight colours the foreground also sets or clears bold, which depends on the one before.
void AppendForeground(std::string& out, ColourMode mode, int colour, int before);
void AppendBackground(std::string& out, ColourMode mode, int colour);

}  // namespace gormelax
