// RunCommand and EndProgram: the two ways the console hands the screen over.
#include <algorithm>

#include "console/console.h"
#include "console/errors.h"
#include "console/integer_argument.h"

namespace gormelax {
namespace {
// The limit is inclusive: 124 characters run, 125 are refused before the speaker or the screen is
// touched.
constexpr std::size_t kLongestCommand = 124;
}

void Console::RunCommand(std::string_view command) {
  if (command.size() > kLongestCommand) IllegalFunctionCall(Place::kRunCommand);
  SilenceSpeaker();
  acted_ = true;
  state_.cursor_visible = true;
  Present();
  // With a wrap pending the column is 81, so it is cut to 80, a cell that exists.
  CursorState cursor{state_.row, std::min(state_.column, kColumns), true};
  // Keys typed so far must be in the buffer before the command starts, since it reads them from
  // there.
  host_.PollKeys(keys_);
  const CommandStatus status = host_.RunCommand(std::string(command), grid_, cursor, keys_);
  if (status == CommandStatus::kOutOfMemory)
    throw ConsoleError(kOutOfMemory, static_cast<int>(Place::kRunCommand));
  if (status == CommandStatus::kCannotStart) IllegalFunctionCall(Place::kRunCommand);
  state_.row = std::clamp(cursor.row, 1, kRows);
  state_.column = std::clamp(cursor.column, 1, kColumns);
  // A command may leave the cursor on row 25, outside the default window that ends at 24.
  if (state_.row > state_.window_bottom) EndLine();
  state_.cursor_visible = false;
  CheckBreak();
}

void Console::EndProgram() {
  SilenceSpeaker();
  state_.cursor_visible = true;
  Present();
  throw ProgramEnd(0);
}

}  // namespace gormelax
