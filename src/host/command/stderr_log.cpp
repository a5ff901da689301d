/*
 * Puts a log file in place of standard error for as long as the object lives. The constructor
 * first saves the old descriptor, then opens the log and moves it onto descriptor 2; the
 * destructor moves the saved one back.
 */
#include "host/command/stderr_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace gormelax {
namespace {

std::string LogDirectory() {
  // A relative path is passed over, since it would depend on the working directory.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::string(state) + "/gormelax";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::string(home) + "/.local/state/gormelax";
  }
  return "";
}

// mkdir -p, private to the user.
bool MakeDirectories(const std::string& path) {
  // Starts past the leading slash: /a/b makes /a and then /a/b, where no slash is left and the
  // loop ends.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

int OpenLog(std::string& path) {
  const std::string dir = LogDirectory();
  if (!dir.empty() && MakeDirectories(dir)) {
    path = dir + "/stderr.log";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return fd;
  }
  path = "/dev/null";
  return open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

}  // namespace

StderrLog::StderrLog() {
  // A copy at 3 or above cannot land on a standard descriptor that happens to be closed.
  original_fd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int log = OpenLog(path_);
  if (log >= 0) {
    dup2(log, STDERR_FILENO);
    close(log);
  }
}

StderrLog::~StderrLog() {
  if (original_fd_ >= 0) {
    dup2(original_fd_, STDERR_FILENO);
    close(original_fd_);
  }
}

}  // namespace gormelax
