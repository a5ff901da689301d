/*
 * Swaps descriptor 2 for an in-memory file, then restores it and replays the file after the first
 * line. A saved_fd_ of -1 means no swap took place, and the destructor then does nothing.
 */
#include "host/audio/held_stderr.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gormelax {
namespace {

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;  // a log that cannot be written loses the words, nothing more
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

HeldStderr::HeldStderr() {
  if (::isatty(STDERR_FILENO)) return;
  held_fd_ = ::memfd_create("gormelax-held-stderr", MFD_CLOEXEC);
  if (held_fd_ < 0) return;
  // The copy gets number 3 or higher, so it cannot take the place of a closed standard stream.
  saved_fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_fd_ < 0 || ::dup2(held_fd_, STDERR_FILENO) < 0) {
    if (saved_fd_ >= 0) ::close(saved_fd_);
    ::close(held_fd_);
    saved_fd_ = held_fd_ = -1;
  }
}

HeldStderr::~HeldStderr() {
  if (saved_fd_ < 0) return;
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
  if (!first_.empty()) {
    first_ += '\n';
    WriteAll(STDERR_FILENO, first_.data(), first_.size());
  }
  char buffer[4096];
  for (off_t at = 0;;) {
    // Reads from its own position, because the writes have left the file's offset at the end.
    const ssize_t n = ::pread(held_fd_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    at += n;
  }
  ::close(held_fd_);
}

}  // namespace gormelax
