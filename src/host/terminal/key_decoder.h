// From the bytes a terminal sends when keys are pressed to the console's keys: one byte (the
// code page 437 code) or byte 0 and the PC scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"

namespace gormelax {

class KeyDecoder {
 public:
  // A lone Escape is told from the start of a sequence by this much silence after it.
  static constexpr std::int64_t kEscapeTimeoutUs = 40000;

  // Decodes bytes read at now_us. A sequence cut between two reads is kept for the next.
  void Feed(std::string_view bytes, std::int64_t now_us);
  // Once nothing has followed for the timeout, a lone Escape becomes the Escape key and a
  // sequence cut short is dropped.
  void Settle(std::int64_t now_us);
  // When Settle has something to do; nothing while no sequence is open.
  std::optional<std::int64_t> SettleAtUs() const;

  // The keys decoded so far, oldest first.
  KeyBuffer& keys() { return keys_; }
  // True once for each Ctrl+C, which is the break key and never a key in the buffer.
  bool TakeBreak();

 private:
  enum class Mode { kGround, kEscape, kCsi, kLinuxFunction, kSs3, kUtf8 };
  void Ground(unsigned char byte);
  void Escape(unsigned char byte);
  void Sequence(unsigned char byte);
  void Utf8(unsigned char byte);
  void Finish(std::optional<std::string> key);
  void Abandon(unsigned char byte);
  void Emit(std::string key);

  Mode mode_ = Mode::kGround;
  std::string sequence_;  // parameter and intermediate bytes of the open sequence
  bool overlong_ = false;
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
  bool after_return_ = false;
  std::int64_t last_byte_us_ = 0;
  KeyBuffer keys_;
  bool break_pending_ = false;
};

// A key in the console's form as this decoder can give it.
bool IsValidKey(std::string_view key);

}  // namespace gormelax
