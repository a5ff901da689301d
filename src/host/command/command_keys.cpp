/*
 * Turns a one-byte CP437 key into terminal bytes: ASCII stays as it is, 0x82 (é) becomes two UTF-8
 * bytes.
 */
#include "host/command/command_keys.h"

#include <cstdint>

#include "console/cp437.h"

namespace gormelax {

std::string KeyBytesForCommand(const std::string& key) {
  if (key.size() != 1) return "\x1b";
  const auto code = static_cast<std::uint8_t>(key[0]);
  if (code < 0x80) return key;
  std::string utf8;
  AppendUtf8(utf8, Cp437ToUnicode(code));
  return utf8;
}

}  // namespace gormelax
