// How the settings screens show a value: the label, the number in the console's format and
// the blanks that end the line, so that a shorter number covers part of a longer one.
#pragma once

#include <string_view>

#include "console/console.h"

namespace gormelax {

// The blanks that clear an answer area before its prompt.
inline constexpr char kAnswerBlanks[] = "                               ";
static_assert(sizeof kAnswerBlanks == 31 + 1);

void PrintSetting(Console& console, int row, int column, std::string_view label, float value,
                  std::string_view line_end);

}  // namespace gormelax
