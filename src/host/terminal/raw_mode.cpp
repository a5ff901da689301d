#include "host/terminal/raw_mode.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace gormelax::raw_mode {
namespace {

// Two farewell texts, so that the one a signal handler may be reading is never the one
// being rewritten.
struct Record {
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  volatile std::sig_atomic_t taken = 0;
  char farewell[2][48] = {};
  std::atomic<int> current{0};
  int last_row = -1;
};
Record record;

void SetTermios(const termios& t) noexcept {
  while (tcsetattr(record.in_fd, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

void WriteAll(const char* bytes) noexcept {
  std::size_t left = 0;
  while (bytes[left] != '\0') ++left;
  while (left > 0) {
    const ssize_t n = write(record.out_fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal has gone: nothing more to give back
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
}

termios Raw(termios t) {
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // ISIG stays for the suspend key alone: Ctrl+C is the game's break key and reaches it as a
  // byte, so that it acts wherever the game is.
  t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  return t;
}

}  // namespace

void Take(int in_fd, int out_fd) {
  if (!isatty(in_fd) || !isatty(out_fd)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  record.in_fd = in_fd;
  record.out_fd = out_fd;
  if (tcgetattr(in_fd, &record.saved) != 0) {
    throw std::runtime_error("cannot read the terminal's settings");
  }
  SetLastRow(25);
  Retake();
}

void Retake() {
  SetTermios(Raw(record.saved));
  record.taken = 1;
}

void GiveBack(bool farewell) noexcept {
  if (!record.taken) return;
  record.taken = 0;
  tcflush(record.in_fd, TCIFLUSH);
  SetTermios(record.saved);
  WriteAll(farewell ? record.farewell[record.current.load()] : "\x1b[0m\x1b[?25h");
}

void SetLastRow(int row) {
  if (row == record.last_row) return;
  record.last_row = row;
  const int next = 1 - record.current.load();
  // The line feed scrolls only from the terminal's last row.
  std::snprintf(record.farewell[next], sizeof record.farewell[next], "\x1b[0m\x1b[?25h\x1b[%d;1H%s",
                row < 1 ? 1 : row, row < 1 ? "" : "\r\n");
  record.current.store(next);
}

bool Taken() noexcept {
  return record.taken != 0;
}

}  // namespace gormelax::raw_mode
