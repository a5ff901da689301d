// What the sound libraries print while a device opens, held back until the game knows what
// to say first: then the game's own line and after it the libraries' words go where standard
// error went. On a terminal nothing is held and nothing is said, since the screen is the
// game's (QuietStderr keeps the libraries off it).
#pragma once

#include <string>

namespace gormelax {

class HeldStderr {
 public:
  HeldStderr();
  // Writes the first line, if any, and then what was held.
  ~HeldStderr();
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // One line, without its newline, to go above what the libraries printed.
  void SayFirst(std::string line) { first_ = std::move(line); }

 private:
  int saved_fd_ = -1;
  int held_fd_ = -1;
  std::string first_;
};

}  // namespace gormelax
