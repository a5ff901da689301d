// The terminal's description in terminfo, as TERM names it: what the renderer may send.
#pragma once

#include <stdexcept>
#include <string>

#include "host/terminal/terminal_traits.h"

namespace gormelax {

// TERM names no terminal the game can draw in: none at all, one without a description, or
// one that cannot move its cursor. Thrown before the terminal is touched; the message is
// one line that names TERM.
class TerminalUnsupported : public std::runtime_error {
 public:
  explicit TerminalUnsupported(const std::string& message) : std::runtime_error(message) {}
};

// Reads the description of `term` (TERM; may be null) through terminfo. 24-bit colour where
// `colorterm` (COLORTERM) announces it and the terminal has colours at all. `tmux` is TMUX:
// tmux erases in the background colour though its descriptions do not say so. `fd` is the
// terminal's, or -1.
TerminalTraits DescribeTerminal(const char* term, const char* colorterm, const char* tmux,
                                int fd = -1);

}  // namespace gormelax
