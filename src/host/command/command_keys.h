// A console key as the bytes a terminal sends for it, for a command that reads the keys
// typed before it started or while it runs; a key without a character is an Escape to it.
#pragma once

#include <string>

namespace gormelax {

std::string KeyBytesForCommand(const std::string& key);

}  // namespace gormelax
