// The game's command line, read by glibc's getopt_long before anything else starts: options
// only, no operands.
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
  bool window = false;  // -w, and the options only the window can show
  bool square_pixels = false;
  bool integer_scale = false;  // whole scale factors only
  bool mute = false;
  std::string record_path;  // write the game to this recording
  std::string replay_path;  // play this recording instead of the host's own input
  double replay_speed = 1.0;
  bool check = false;   // the replay must end as the recording did
  std::string refusal;  // what getopt said (or we did), then where to look; lines end in \n
};

// The arguments after the program's name, in the order getopt_long takes them: --help and
// --version answer at once, and the first error refuses.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
std::string VersionText();

enum class HostKind { kTerminal, kWindow };

// The window when it is asked for, or when there is no terminal to play in but a display to
// open a window on (a start from the desktop menu or a file manager); else the terminal,
// which refuses to start without one.
HostKind ChooseHost(const CommandLine& line, bool has_terminal, bool has_display);

}  // namespace gormelax
