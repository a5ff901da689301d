// An X server of its own for the window's end-to-end tests and benchmarks: Xvfb on a free
// display, ready once it has said which. Without Xvfb installed it is not ok(), and the
// caller skips.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace gormelax::testing {

class XvfbServer {
 public:
  // The screen as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
  explicit XvfbServer(const char* screen = "1920x1080x24") {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(ready[1], 3);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // Xvfb writes the display's number once it takes connections.
    std::string number;
    for (;;) {
      pollfd p{ready[0], POLLIN, 0};
      char c;
      if (poll(&p, 1, 30000) <= 0 || read(ready[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

inline bool HaveXdotool() {
  return access("/usr/bin/xdotool", X_OK) == 0;
}

}  // namespace gormelax::testing
