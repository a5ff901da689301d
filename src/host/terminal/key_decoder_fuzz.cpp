// Garbage from the terminal: the decoder must never crash, and every key it gives must be one
// the console can take.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gormelax::KeyDecoder decoder;
  std::int64_t now_us = 0;
  std::size_t i = 0;
  // Each read: one byte of length and gap, then that many bytes, so reads split sequences
  // anywhere and the Escape timeout sometimes passes between them.
  while (i < size) {
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(control & 0x0F, size - i);
    now_us += (control >> 4) * (gormelax::KeyDecoder::kEscapeTimeoutUs / 8);
    decoder.Settle(now_us);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now_us);
    i += length;
    for (const std::string& key : decoder.keys()) {
      if (!gormelax::IsValidKey(key)) std::abort();
    }
    decoder.keys().clear();
    (void)decoder.TakeBreak();
  }
  decoder.Settle(now_us + gormelax::KeyDecoder::kEscapeTimeoutUs);
  for (const std::string& key : decoder.keys()) {
    if (!gormelax::IsValidKey(key)) std::abort();
  }
  if (decoder.SettleAtUs()) std::abort();  // nothing may stay open after the timeout
  return 0;
}
