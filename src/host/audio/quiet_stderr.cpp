/*
 * Points descriptor 2 at /dev/null until destruction, but only once a copy of the old one exists
 * to restore; otherwise standard error stays as it was.
 */
#include "host/audio/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace gormelax {

QuietStderr::QuietStderr(When when) {
  if (when == When::kOnTerminal && !::isatty(STDERR_FILENO)) return;
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  saved_fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_fd_ >= 0) ::dup2(null_fd, STDERR_FILENO);
  ::close(null_fd);
}

QuietStderr::~QuietStderr() {
  if (saved_fd_ < 0) return;
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
}

}  // namespace gormelax
