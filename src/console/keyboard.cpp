// The one keyboard buffer: PollKey and line input both read it.
#include "console/console.h"
#include "console/errors.h"

namespace gormelax {

void Console::CheckBreak() {
  if (host_.TakeBreak()) {
    acted_ = true;  // the break is answered as a key is
    keys_.clear();
    throw BreakPressed();
  }
}

// A poll that comes after one that found nothing, with nothing else done in between, finds
// a game that only waits for a key: the host may sleep until one comes.
std::string Console::PollKey() {
  Present();
  const bool waiting = !acted_ && keys_.empty() && grid_ == polled_grid_ && state_ == polled_state_;
  if (waiting) {
    host_.WaitForKeys(keys_);
  } else {
    polled_grid_ = grid_;
    polled_state_ = state_;
    host_.PollKeys(keys_);
  }
  acted_ = false;
  CheckBreak();
  if (keys_.empty()) return "";
  // The game answers a key; until it shows it has not, its next poll is no mere wait.
  acted_ = true;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string Console::WaitForKey() {
  for (;;) {
    if (std::string key = PollKey(); !key.empty()) return key;
  }
}

}  // namespace gormelax
