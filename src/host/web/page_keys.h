// The page's key events as the console's keys, mapped as the window maps its keys: the DOM's
// key codes name the PC's keys, and characters come as their code page 437 codes.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/host.h"

namespace gormelax {

struct PageKeyEvent {
  std::string code;        // KeyboardEvent.code: "ArrowLeft", "Numpad4", "KeyQ"
  char32_t character = 0;  // KeyboardEvent.key when it is one character, else 0
  bool ctrl = false, alt = false, shift = false, num_lock = false;
};

class PageKeys {
 public:
  // Takes the events the page has queued. Keys go to keys(), for the console's buffer to take
  // as it has room; a break is counted.
  void Take();
  std::deque<std::string>& keys() { return keys_; }
  int breaks() const { return breaks_; }
  bool TakeBreak();

  // One event, as Take handles it.
  void Handle(const PageKeyEvent& event);

 private:
  std::deque<std::string> keys_;
  int breaks_ = 0;
  bool break_pending_ = false;
};

}  // namespace gormelax
