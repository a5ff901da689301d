// The decoder's state machine. Sequences follow ECMA-48's shape (parameter bytes, then
// intermediates, then one final byte), so one that no table knows is still skipped whole
// and none of its bytes turn into typed characters.
#include "host/terminal/key_decoder.h"

#include "console/cp437.h"
#include "host/pixels/pc_scan_codes.h"
#include "host/terminal/key_codes.h"

namespace gormelax {
namespace {
using pixels::ExtendedKey;

constexpr unsigned char kEsc = 0x1B, kCtrlC = 0x03, kDel = 0x7F;
// No key sends more; a longer run is garbage, skipped up to its final byte.
constexpr std::size_t kLongestSequence = 16;

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}
}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now_us) {
  if (bytes.empty()) return;
  // A line feed only joins the return right before it, as in a terminal's CR LF.
  if (now_us - last_byte_us_ > kEscapeTimeoutUs) after_return_ = false;
  last_byte_us_ = now_us;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (mode_) {
      case Mode::kGround:
        Ground(byte);
        break;
      case Mode::kEscape:
        Escape(byte);
        break;
      case Mode::kUtf8:
        Utf8(byte);
        break;
      case Mode::kCsi:
      case Mode::kLinuxFunction:
      case Mode::kSs3:
        Sequence(byte);
        break;
    }
  }
}

void KeyDecoder::Ground(unsigned char byte) {
  const bool after_return = after_return_;
  after_return_ = false;
  if (byte == kEsc) {
    mode_ = Mode::kEscape;
  } else if (byte == kCtrlC) {
    break_pending_ = true;
  } else if (byte == '\r') {
    Emit("\r");
    after_return_ = true;
  } else if (byte == '\n') {
    if (!after_return) Emit("\r");
  } else if (byte == kDel || byte == '\b') {
    Emit("\b");
  } else if (byte == 0) {
    Emit(ExtendedKey(pixels::kCtrlAtScan));
  } else if (byte < 0x80) {
    Emit(std::string(1, static_cast<char>(byte)));
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    code_point_ = byte & 0x1F;
    utf8_left_ = 1;
    mode_ = Mode::kUtf8;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    code_point_ = byte & 0x0F;
    utf8_left_ = 2;
    mode_ = Mode::kUtf8;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    code_point_ = byte & 0x07;
    utf8_left_ = 3;
    mode_ = Mode::kUtf8;
  }
  // Anything else (a stray continuation byte, an invalid lead) is dropped.
}

void KeyDecoder::Utf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    Abandon(byte);  // a character cut short is dropped
    return;
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--utf8_left_ > 0) return;
  mode_ = Mode::kGround;
  if (code_point_ < 0x80) return;  // an overlong form of ASCII, never what a key sends
  if (const auto code = UnicodeToCp437(code_point_)) Emit(std::string(1, static_cast<char>(*code)));
}

void KeyDecoder::Escape(unsigned char byte) {
  sequence_.clear();
  overlong_ = false;
  if (byte == '[') {
    mode_ = Mode::kCsi;
  } else if (byte == 'O') {
    mode_ = Mode::kSs3;
  } else if (byte >= 0x20 && byte < kDel) {
    mode_ = Mode::kGround;
    if (const auto key = AltKey(static_cast<char>(byte))) Emit(*key);
  } else {
    // Escape, then the byte on its own: ESC ESC is two Escapes, ESC Ctrl+C a break.
    mode_ = Mode::kGround;
    Emit("\x1b");
    Ground(byte);
  }
}

void KeyDecoder::Sequence(unsigned char byte) {
  if (byte < 0x20 || byte >= kDel) {
    Abandon(byte);
    return;
  }
  if (mode_ == Mode::kLinuxFunction) {
    Finish(LinuxFunctionKey(static_cast<char>(byte)));
    return;
  }
  if (mode_ == Mode::kCsi && byte == '[' && sequence_.empty() && !overlong_) {
    mode_ = Mode::kLinuxFunction;
    return;
  }
  // rxvt ends its shifted keys with '$', which ECMA-48 counts as an intermediate byte.
  const bool rxvt_shift = mode_ == Mode::kCsi && byte == '$' && AllDigits(sequence_);
  if (byte >= 0x40 || rxvt_shift) {
    const char final_byte = static_cast<char>(byte);
    Finish(mode_ == Mode::kCsi ? CsiKey(sequence_, final_byte) : Ss3Key(sequence_, final_byte));
    return;
  }
  if (sequence_.size() < kLongestSequence) {
    sequence_.push_back(static_cast<char>(byte));
  } else {
    overlong_ = true;
  }
}

void KeyDecoder::Finish(std::optional<std::string> key) {
  if (key && !overlong_) Emit(std::move(*key));
  mode_ = Mode::kGround;
  sequence_.clear();
  overlong_ = false;
}

// A byte that cannot continue the open sequence: the sequence is dropped and the byte
// stands for itself, so Ctrl+C breaks even in the middle of garbage.
void KeyDecoder::Abandon(unsigned char byte) {
  mode_ = Mode::kGround;
  sequence_.clear();
  overlong_ = false;
  Ground(byte);
}

void KeyDecoder::Settle(std::int64_t now_us) {
  const auto at = SettleAtUs();
  if (!at || now_us < *at) return;
  if (mode_ == Mode::kEscape) Emit("\x1b");
  if (mode_ == Mode::kSs3 && sequence_.empty()) Emit(*AltKey('O'));
  mode_ = Mode::kGround;
  sequence_.clear();
  overlong_ = false;
}

std::optional<std::int64_t> KeyDecoder::SettleAtUs() const {
  if (mode_ == Mode::kGround) return std::nullopt;
  return last_byte_us_ + kEscapeTimeoutUs;
}

bool KeyDecoder::TakeBreak() {
  const bool pressed = break_pending_;
  break_pending_ = false;
  return pressed;
}

void KeyDecoder::Emit(std::string key) {
  keys_.Push(std::move(key));
}

bool IsValidKey(std::string_view key) {
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0' &&
         pixels::IsKnownScan(static_cast<unsigned char>(key[1]));
}

}  // namespace gormelax
