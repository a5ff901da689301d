/*
 * Polls the descriptor until it has input, has ended or has failed, or until a signal comes. The
 * handler only notes the signal's number; the loop then returns it, so KeyMode's destructor puts
 * the terminal back on the way out.
 */
#include "mp/key_wait.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace gormelax::mp {
namespace {
volatile sig_atomic_t g_signal = 0;
void Note(int signal) {
  g_signal = signal;
}

// Key by key, no echo; Ctrl+C is a key like any other.
class KeyMode {
 public:
  // tcgetattr fails on a pipe or a plain file, and then nothing is changed or restored.
  explicit KeyMode(int fd) : fd_(fd), terminal_(::tcgetattr(fd, &saved_) == 0) {
    if (!terminal_) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &raw);
  }
  ~KeyMode() {
    if (!terminal_) return;
    ::tcflush(fd_, TCIFLUSH);
    ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool terminal_;
};

}  // namespace

int WaitForKeyOrEnd(int fd) {
  struct sigaction on_signal {};
  on_signal.sa_handler = &Note;
  sigemptyset(&on_signal.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &on_signal, nullptr);
  KeyMode mode(fd);
  while (g_signal == 0) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) {
      // A caught signal interrupts poll; going round again lets the loop's condition see it and
      // return its number.
      if (errno == EINTR) continue;
      return 0;
    }
    char key;
    const ssize_t n = ::read(fd, &key, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return 0;  // a key, the end of the input, or an input that fails
  }
  return g_signal;
}

}  // namespace gormelax::mp
