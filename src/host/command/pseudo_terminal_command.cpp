#include "host/command/pseudo_terminal_command.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>

#include "host/command/command_keys.h"
#include "host/command/game_directories.h"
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
  ShellLaunch launch{io.shell, command, io.helpers, ""};
  if (!io.data.empty() && IsDirectory(io.data)) launch.working_dir = io.data;
  return launch;
}

// The command's terminal from our side too, to see what it has not read yet and to take back
// what it leaves; -1 when it cannot be opened.
class CommandsTerminal {
 public:
  explicit CommandsTerminal(int master) {
    char name[PATH_MAX];
    if (::ptsname_r(master, name, sizeof name) == 0) {
      fd_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
  }
  ~CommandsTerminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  CommandsTerminal(const CommandsTerminal&) = delete;
  CommandsTerminal& operator=(const CommandsTerminal&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Reading a line, which collects keys until Enter, or key by key.
  bool ReadsLines() const {
    termios mode;
    return ::tcgetattr(fd_, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
  }
  // Nothing of what it was given is waiting to be read (in a line being read: no whole line).
  bool HasReadAll() const {
    int unread = 0;
    return ::ioctl(fd_, FIONREAD, &unread) == 0 && unread == 0;
  }
  // The bytes it was given and never read, once it has ended.
  std::string TakeUnread() {
    termios mode;
    if (::tcgetattr(fd_, &mode) != 0) return "";
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &mode);
    std::string unread;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      unread.append(buffer, static_cast<std::size_t>(n));
    }
    return unread;
  }

 private:
  int fd_ = -1;
};

// Whether the process waits in a read of its standard input. A line is read in the terminal's
// first mode too, which is also the mode of a program that has not set its terminal up yet.
bool ReadingInput(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[64] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  // The call's number, then its first argument: the file read.
  const std::string call = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
  return call.starts_with(std::to_string(SYS_read) + " 0x0 ");
}

// Readable once the process has ended; -1 where the system cannot tell.
int ExitNotice(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  return -1;
#endif
}

// The keys handed to the command, newest last, with the bytes each took; a break's Ctrl+C has
// no key to give back.
struct Given {
  std::string key;
  std::size_t bytes;
};

// What the command left unread goes back to the front of the game's buffer: the last keys
// given, as many whole keys as the bytes left.
void GiveBack(std::deque<Given>& given, std::size_t unread, KeyBuffer& keys) {
  std::deque<std::string> back;
  for (; unread > 0 && !given.empty(); given.pop_back()) {
    if (given.back().bytes > unread) break;
    unread -= given.back().bytes;
    if (!given.back().key.empty()) back.push_front(given.back().key);
  }
  for (std::string& key : keys) back.push_back(std::move(key));
  keys.clear();
  for (std::string& key : back) keys.Push(std::move(key));
}

// How long keys may wait for the command unlooked at, and how often the end of a command is
// looked for where the system gives no notice of it.
constexpr std::int64_t kLookAgainUs = kPresentEveryMs * 1000;

// The keys go to the command one at a time, each once it has read the one before; to a line
// being read, as they come. After it, what it left unread is the game's again.
CommandStatus RunWithKeys(const ShellChild& child, Grid& grid, ScreenMirror& mirror,
                          CursorState& cursor, const CommandIo& io) {
  CommandsTerminal terminal(child.master_fd);
  const int exit_notice = ExitNotice(child.pid);
  KeyBuffer& keys = *io.keys;
  std::deque<Given> given;
  const auto to_command = [&](std::string_view bytes) { WriteAll(child.master_fd, bytes); };
  const auto give = [&] {
    const std::string bytes = KeyBytesForCommand(keys.front());
    to_command(bytes);
    given.push_back({std::move(keys.front()), bytes.size()});
    keys.pop_front();
    if (given.size() > 2 * KeyBuffer::kCapacity) given.pop_front();
  };
  const auto show = [&] {
    if (io.present) io.present(grid, mirror.cursor());
  };
  const auto to_screen = [&](std::string_view bytes) { mirror.Write(bytes); };

  // Before the command has set its terminal up, its first key only.
  if (!keys.empty()) give();
  bool gave = true;
  int input = io.input_fd;
  bool output_open = true;
  bool exited = false;
  show();
  while (!exited) {
    std::int64_t wait_us = io.wait_us ? io.wait_us() : kLookAgainUs;
    const bool look_again = exit_notice < 0 || !keys.empty();
    if (look_again) wait_us = wait_us < 0 ? kLookAgainUs : std::min(wait_us, kLookAgainUs);
    pollfd fds[4] = {{output_open ? child.master_fd : -1, POLLIN, 0},
                     {keys.full() ? -1 : input, POLLIN, 0},
                     {io.wake_fd, POLLIN, 0},
                     {exit_notice, POLLIN, 0}};
    const timespec timeout{static_cast<time_t>(std::max<std::int64_t>(0, wait_us) / 1000000),
                           static_cast<long>(std::max<std::int64_t>(0, wait_us) % 1000000 * 1000)};
    ::ppoll(fds, 4, wait_us < 0 ? nullptr : &timeout, nullptr);
    if (fds[0].revents != 0) output_open = Pass(child.master_fd, to_screen);
    const bool lines = terminal.ok() && terminal.ReadsLines();
    const bool reading_line = lines && ReadingInput(child.pid);
    // A line being read takes what waits before what has just been typed joins it.
    if (reading_line) {
      while (!keys.empty()) give();
    }
    const CommandIo::Taken taken = io.take_keys(fds[1].revents != 0, fds[2].revents != 0);
    if (taken.break_key) {
      to_command("\x03");
      given.push_back({"", 1});
    }
    if (taken.ended) {
      to_command("\x04");
      input = -1;
    }
    // A key given at this wake-up may not have reached the command's terminal yet.
    const bool may_give = !gave;
    gave = false;
    if (reading_line) {
      while (!keys.empty()) give();
    } else if (!lines && may_give && !keys.empty() && terminal.ok() && terminal.HasReadAll()) {
      give();
      gave = true;
    }
    exited = Exited(child.pid);
    show();
  }
  if (exit_notice >= 0) ::close(exit_notice);
  // What the shell wrote just before it ended is still on its way.
  while (output_open) {
    pollfd p{child.master_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    output_open = Pass(child.master_fd, to_screen) && (p.revents & POLLIN) != 0;
  }
  if (terminal.ok()) GiveBack(given, terminal.TakeUnread().size(), keys);
  ::close(child.master_fd);
  cursor = mirror.cursor();
  show();
  return CommandStatus::kRan;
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
  if (io.keys && io.take_keys) return RunWithKeys(child, grid, mirror, cursor, io);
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
