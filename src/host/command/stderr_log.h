// Keeps standard error off the game's screen: while a log lives, whatever writes to stderr
// (a library, a sanitizer, an assertion) goes to a file instead of into the picture. One log
// for the terminal and the window, which both keep the stderr they started with for the
// title's command.
#pragma once

#include <string>

namespace gormelax {

class StderrLog {
 public:
  // The file is $XDG_STATE_HOME/gormelax/stderr.log ($HOME/.local/state/... without it),
  // emptied at each start; /dev/null when it cannot be made.
  StderrLog();
  ~StderrLog();
  StderrLog(const StderrLog&) = delete;
  StderrLog& operator=(const StderrLog&) = delete;

  // The stderr the program was started with, for the commands it runs.
  int original_fd() const { return original_fd_; }
  const std::string& path() const { return path_; }

 private:
  int original_fd_ = -1;
  std::string path_;
};

}  // namespace gormelax
