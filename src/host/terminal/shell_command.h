// The plain way to run the title's command: /bin/sh -c in the terminal itself, in the
// foreground, waiting until it ends. The caller gives the terminal back first.
#pragma once

#include <string>

#include "console/host.h"

namespace gormelax {

// The command line goes to the shell as one argument, never pasted into another command.
// The command writes its errors to stderr_fd, the program's own stderr.
CommandStatus RunShellCommand(const std::string& command, int stderr_fd);

}  // namespace gormelax
