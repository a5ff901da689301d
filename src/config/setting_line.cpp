/*
 * Prints one setting as three joined pieces from a given position, in whatever colours the caller
 * has set.
 */
#include "config/setting_line.h"

namespace gormelax {

void PrintSetting(Console& console, int row, int column, std::string_view label, float value,
                  std::string_view line_end) {
  console.Locate(row, column, 0);
  console.PrintText(label);
  console.PrintNumber(value, false);
  console.PrintLine(line_end);
}

}  // namespace gormelax
