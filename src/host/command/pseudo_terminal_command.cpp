#include "host/command/pseudo_terminal_command.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/command/screen_mirror.h"
#include "host/command/shell_process.h"

namespace gormelax {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A command that reads none of its keys fills the terminal's buffer; the rest are lost,
    // as on a keyboard whose buffer is full, rather than the game stopping to wait.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads what is there; false once nothing more will ever come.
bool Pass(int from, const std::function<void(std::string_view)>& to) {
  char buffer[4096];
  const ssize_t n = ::read(from, buffer, sizeof buffer);
  if (n > 0) to(std::string_view(buffer, static_cast<std::size_t>(n)));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
}

bool Exited(pid_t pid) {
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  // ECHILD: a SIGCHLD set to be ignored has reaped it already.
  return r == pid || (r < 0 && errno == ECHILD);
}

// Tells io.group of the command's group for as long as it runs, whichever way the run ends.
class GroupNotice {
 public:
  GroupNotice(const std::function<void(pid_t)>& tell, pid_t group) : tell_(tell) {
    if (tell_) tell_(group);
  }
  ~GroupNotice() {
    if (tell_) tell_(0);
  }
  GroupNotice(const GroupNotice&) = delete;
  GroupNotice& operator=(const GroupNotice&) = delete;

 private:
  const std::function<void(pid_t)>& tell_;
};

ShellLaunch LaunchOf(const std::string& command, const CommandIo& io) {
  std::error_code error;
  ShellLaunch launch{io.shell, command, io.helpers.string(), ""};
  if (!io.data.empty() && std::filesystem::is_directory(io.data, error)) {
    launch.working_dir = io.data.string();
  }
  return launch;
}

}  // namespace

CommandStatus RunInPseudoTerminal(const std::string& command, Grid& grid, CursorState& cursor,
                                  const CommandIo& io) {
  ScreenMirror mirror(grid, cursor);
  if (!mirror.ok()) return CommandStatus::kOutOfMemory;
  const ShellChild child = StartShell(LaunchOf(command, io));
  if (child.status != CommandStatus::kRan) return child.status;
  // The shell leads a session of its own, so its process group is its pid.
  const GroupNotice group(io.group, child.pid);
  mirror.OnReply([&](std::string_view reply) { WriteAll(child.master_fd, reply); });
  const auto show = [&] {
    if (io.present) io.present(grid, mirror.cursor());
  };
  const auto to_screen = [&](std::string_view bytes) { mirror.Write(bytes); };
  const auto to_command = [&](std::string_view bytes) { WriteAll(child.master_fd, bytes); };

  to_command(io.typed_ahead);
  int input = io.input_fd;
  bool output_open = true;
  bool exited = false;
  show();
  while (!exited) {
    pollfd fds[2] = {{output_open ? child.master_fd : -1, POLLIN, 0}, {input, POLLIN, 0}};
    ::poll(fds, 2, kPresentEveryMs);
    if (fds[0].revents != 0) output_open = Pass(child.master_fd, to_screen);
    if (fds[1].revents != 0 && !Pass(input, to_command)) {
      // Our input has ended, so the command's does: Ctrl+D at the start of a line.
      to_command("\x04");
      input = -1;
    }
    exited = Exited(child.pid);
    show();
  }
  // What the shell wrote just before it ended is still on its way.
  while (output_open) {
    pollfd p{child.master_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    output_open = Pass(child.master_fd, to_screen) && (p.revents & POLLIN) != 0;
  }
  ::close(child.master_fd);
  cursor = mirror.cursor();
  show();
  return CommandStatus::kRan;
}

}  // namespace gormelax
