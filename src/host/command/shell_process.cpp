/*
 * Starts a shell on a new pseudo-terminal and hands its process id and the master side to the
 * caller, who then has to reap the one and close the other. StartShell opens the terminal, lists
 * what the child does before the shell runs, builds its environment and spawns it. A failed open
 * or spawn leaves no descriptor behind and comes back as a status made from the error number.
 */
#include "host/command/shell_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace gormelax {
namespace {

CommandStatus StatusOfErrno(int error) {
  return error == ENOMEM || error == EAGAIN ? CommandStatus::kOutOfMemory
                                            : CommandStatus::kCannotStart;
}

// A new pseudo-terminal of the console's size; returns the master and the slave's name.
int OpenPseudoTerminal(std::string& slave_name) {
  // O_NOCTTY keeps the terminal from becoming the game's own, and O_CLOEXEC keeps the master out
  // of programs started meanwhile.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return -1;
  char name[PATH_MAX];
  const winsize size{kRows, kColumns, 0, 0};
  // The slave cannot be opened before it is granted and unlocked. The size is set now so the shell
  // finds it from the start.
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0 || ::ioctl(master, TIOCSWINSZ, &size) != 0) {
    ::close(master);
    return -1;
  }
  slave_name = name;
  // Backspace in a line the command reads must take back a whole UTF-8 character.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios mode;
  if (slave >= 0 && ::tcgetattr(slave, &mode) == 0) {
    mode.c_iflag |= IUTF8;
    ::tcsetattr(slave, TCSANOW, &mode);
  }
  if (slave >= 0) ::close(slave);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  return master;
}

}  // namespace

std::vector<std::string> ShellEnvironment(char** environment, const std::string& path_first) {
  std::vector<std::string> out;
  std::string path = "/usr/local/bin:/usr/bin:/bin";
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "PATH") {
      // Skips the five characters of PATH=. The value is held back so that path_first can go
      // before it: /h and /usr/bin give /h:/usr/bin.
      path = entry.substr(5);
    } else if (name != "TERM" && name != "LINES" && name != "COLUMNS") {
      // LINES and COLUMNS would describe the player's terminal, not this one.
      out.push_back(entry);
    }
  }
  out.push_back("PATH=" + (path_first.empty() ? path : path_first + ":" + path));
  out.push_back("TERM=xterm-256color");
  return out;
}

ShellChild StartShell(const ShellLaunch& launch) {
  std::string slave_name;
  const int master = OpenPseudoTerminal(slave_name);
  if (master < 0) return {StatusOfErrno(errno)};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened after setsid, the terminal becomes the child's controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 0, slave_name.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  // The actions run in the order added, so this comes after 0, 1 and 2 are on the terminal and
  // takes away whatever else the child inherited.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!launch.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, launch.working_dir.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // A blocked or ignored signal would pass to the child, and Ctrl+C might then do nothing.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> environment = ShellEnvironment(environ, launch.path_first);
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must not change until the spawn is
  // over.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = "sh", arg1 = "-c", command = launch.command;
  char* argv[] = {arg0.data(), arg1.data(), command.data(), nullptr};

  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, and a shell that cannot be run shows
  // up here too.
  const int error =
      ::posix_spawn(&pid, launch.shell.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    ::close(master);
    return {StatusOfErrno(error)};
  }
  return {CommandStatus::kRan, pid, master};
}

}  // namespace gormelax
