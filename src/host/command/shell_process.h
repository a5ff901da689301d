// The command's interpreter, /bin/sh -c, started as the leader of its own session on a fresh
// pseudo-terminal of 80 x 25, which becomes its controlling terminal: it gets the keys, Ctrl+C
// interrupts it, and its output is the terminal's.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "console/host.h"

namespace gormelax {

struct ShellLaunch {
  std::string shell = "/bin/sh";
  std::string command;
  // Put first on the child's PATH when not empty.
  std::string path_first;
  // The child's working directory when not empty.
  std::string working_dir;
};

struct ShellChild {
  CommandStatus status = CommandStatus::kCannotStart;
  pid_t pid = -1;
  // Our side of the pseudo-terminal, non-blocking; -1 unless the shell started.
  int master_fd = -1;
};

ShellChild StartShell(const ShellLaunch& launch);

// The child's environment: ours, with its PATH led by path_first and the terminal's type.
std::vector<std::string> ShellEnvironment(char** environment, const std::string& path_first);

}  // namespace gormelax
