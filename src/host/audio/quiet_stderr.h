// The sound libraries talk: ALSA and its friends print to standard error from any thread, at
// any time. While a QuietStderr lives, descriptor 2 points at /dev/null, so none of it reaches
// the player's screen.
#pragma once

namespace gormelax {

class QuietStderr {
 public:
  enum class When {
    kAlways,      // for a program that keeps its own messages on original_fd()
    kOnTerminal,  // only while standard error is a terminal; a log file keeps everything
  };
  explicit QuietStderr(When when);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  // Where standard error went before: the descriptor for a program's own error messages.
  int original_fd() const { return saved_fd_ >= 0 ? saved_fd_ : 2; }

 private:
  int saved_fd_ = -1;
};

}  // namespace gormelax
