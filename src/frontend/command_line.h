// The game's command line, read before anything else starts: a few options and no arguments.
#pragma once

#include <string>
#include <vector>

namespace gormelax {

struct CommandLine {
  enum class Action {
    kPlay,     // start the game
    kHelp,     // print UsageText and end
    kVersion,  // print VersionText and end
    kRefuse,   // print `refusal` on standard error and end with status 2
  };
  Action action = Action::kPlay;
  bool window = false;  // --window, and --square-pixels, which only the window can show
  bool square_pixels = false;
  bool integer_scale = false;  // --integer-scale: the window's picture by whole factors only
  bool mute = false;
  std::string refusal;  // one line naming the argument, pointing at --help
};

// The arguments after the program's name, read left to right as getopt would: --help and
// --version answer at once, and the first argument that is not ours is refused.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
std::string VersionText();

enum class HostKind { kTerminal, kWindow };

// The window when it is asked for, or when there is no terminal to play in but a display to
// open a window on (a start from the desktop menu or a file manager); else the terminal,
// which refuses to start without one.
HostKind ChooseHost(const CommandLine& line, bool has_terminal, bool has_display);

}  // namespace gormelax
