// RunCommand for real: the command runs through /bin/sh -c in a pseudo-terminal of 80 x 25,
// its output drawn into the console's grid as it comes, the keys typed meanwhile passed on to
// it, until the shell ends. The cursor then is where the command left it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/host.h"

namespace gormelax {

struct CommandIo {
  // The terminal's input; what arrives there while the command runs goes to the command.
  // -1 for none.
  int input_fd = -1;
  // Shows the grid; called after each piece of output and at least every kPresentEveryMs,
  // so the host's blinking goes on while the command runs.
  std::function<void(const Grid&, const CursorState&)> present;
  // The game's helper programs, first on the child's PATH; empty leaves PATH alone.
  std::filesystem::path helpers;
  // The child's working directory, where the music lives; empty or missing keeps ours.
  std::filesystem::path data;
  std::string shell = "/bin/sh";
  // Bytes of keys typed before the command started; it reads them first.
  std::string typed_ahead;
  // Told the command's process group once it has started, and 0 once it has ended.
  std::function<void(pid_t)> group;
};

inline constexpr int kPresentEveryMs = 20;

CommandStatus RunInPseudoTerminal(const std::string& command, Grid& grid, CursorState& cursor,
                                  const CommandIo& io);

}  // namespace gormelax
