// The page's queue of key events, read through page_calls.h: only in the page itself, so that
// the rest of PageKeys is plain C++ that the desktop's tests run.
#include "host/web/page_calls.h"
#include "host/web/page_keys.h"

namespace gormelax {

void PageKeys::Take() {
  char code[64];
  int character = 0;
  int modifiers = 0;
  while (gormelax_take_key(code, sizeof code, &character, &modifiers)) {
    const std::size_t before = keys_.size();
    Handle({code, static_cast<char32_t>(character), (modifiers & 1) != 0, (modifiers & 2) != 0,
            (modifiers & 4) != 0, (modifiers & 8) != 0});
    for (std::size_t i = before; i < keys_.size(); ++i) {
      gormelax_key_seen(keys_[i].data(), static_cast<int>(keys_[i].size()));
    }
  }
}

}  // namespace gormelax
