#include "host/terminal/shell_command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace gormelax {

CommandStatus RunShellCommand(const std::string& command, int stderr_fd) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (stderr_fd >= 0 && stderr_fd != STDERR_FILENO) {
    posix_spawn_file_actions_adddup2(&files, stderr_fd, STDERR_FILENO);
  }
  // The command starts with every signal at its default and none blocked, whatever the
  // game has ignored meanwhile.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, "/bin/sh", &files, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (error == ENOMEM || error == EAGAIN) return CommandStatus::kOutOfMemory;
  if (error != 0) return CommandStatus::kCannotStart;

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return CommandStatus::kRan;  // its exit status is the command's own business
}

}  // namespace gormelax
