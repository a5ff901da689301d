// The signals the terminal host answers. Those that end the program give the terminal back
// first and then take their old course; Ctrl+Z (SIGTSTP) gives it back and suspends;
// SIGCONT and SIGWINCH are noted for the host, which repaints or measures the terminal anew.
#pragma once

#include <sys/types.h>

namespace gormelax {

class SignalWatch {
 public:
  // Installs the handlers; one watch at a time. The destructor puts the old ones back.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when a noted signal has arrived, to wake a wait for input.
  int wake_fd() const;
  struct Events {
    bool resized = false;
    bool continued = false;
  };
  // A cheap look at whether Take would report anything.
  bool Pending() const;
  // What has arrived since the last call.
  Events Take();
  // A process group that stops when the game is suspended (the host continues it): the
  // title's command, which has a terminal of its own. 0 for none.
  static void SuspendAlong(pid_t group);
};

}  // namespace gormelax
