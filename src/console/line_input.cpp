// InputLine and InputNumber: the prompt, the line editor and the conversions.
#include "console/console.h"
#include "console/integer_argument.h"

namespace gormelax {

// TODO(line input): the editor and the conversions.
std::string Console::ReadEditedLine() {
  std::string line;
  state_.cursor_visible = true;
  for (;;) {
    const std::string key = WaitForKey();
    if (key == "\r") break;
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      PutCharacter(static_cast<std::uint8_t>(key[0]));
      line += key;
    }
  }
  state_.cursor_visible = false;
  EndLine();
  return line;
}

std::string Console::InputLine(std::string_view prompt) {
  WriteText(prompt, false);
  return ReadEditedLine();
}

float Console::InputNumber(std::string_view prompt) {
  WriteText(prompt, false);
  const std::string line = ReadEditedLine();
  return line.empty() ? 0.0f : std::stof(line);
}

}  // namespace gormelax
