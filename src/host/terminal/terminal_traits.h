// What the terminal can do, as far as the renderer cares, and the colour codes it is sent.
#pragma once

#include <string>

namespace gormelax {

enum class ColourMode {
  kAnsi16,      // the sixteen ANSI colours, bright ones as 90-97
  kTrueColour,  // the exact 24-bit values of the PC palette
};

struct TerminalTraits {
  ColourMode colours = ColourMode::kAnsi16;
  // Erasing fills with the current background colour (terminfo's bce), so a run of blanks
  // can be erased instead of written.
  bool background_erase = true;
};

// From COLORTERM and TERM: 24-bit colour where COLORTERM announces it; background erase
// everywhere but GNU screen, which erases in the default colours.
TerminalTraits TraitsFromEnvironment(const char* colorterm, const char* term, const char* tmux);

// The colour of a pen: 0-15, or the terminal's own default.
inline constexpr int kDefaultColour = -1;

// Appends the SGR parameter that sets the foreground (or background) to a PC colour.
void AppendForeground(std::string& out, ColourMode mode, int colour);
void AppendBackground(std::string& out, ColourMode mode, int colour);

}  // namespace gormelax
