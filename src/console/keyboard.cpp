// The one keyboard buffer: PollKey and line input both read it.
#include "console/console.h"
#include "console/errors.h"

namespace gormelax {

void Console::CheckBreak() {
  if (host_.TakeBreak()) {
    keys_.clear();
    throw BreakPressed();
  }
}

std::string Console::PollKey() {
  Present();
  host_.PollKeys(keys_);
  CheckBreak();
  if (keys_.empty()) return "";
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
