// How the console writes a number: a sign position, up to seven significant digits in fixed
// or exponent form.
#pragma once

#include <string>

namespace gormelax {

// The text of a value without the trailing blank that PrintNumber adds: " 150", "-1", " .5",
// " 1.234568E+07".
std::string FormatNumber(float value);

}  // namespace gormelax
