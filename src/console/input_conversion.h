// What a line typed at InputLine or InputNumber converts to. Both reads take one field, so a
// comma outside quotes, which would ask for a second field, always fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gormelax {

// The text field of a line: the text between double quotes when it starts with one, else the
// line without its leading and trailing blanks. Nothing when the line cannot be one field.
std::optional<std::string> ConvertTextField(std::string_view line);

struct NumberField {
  enum Outcome { kNumber, kRedo, kOverflow };
  Outcome outcome = kRedo;
  float value = 0;
};

// A decimal number with an optional sign, point and E or D exponent, or a whole number after
// &H (hexadecimal) or &O (octal); blanks may follow, and an empty line is 0. A number beyond
// the 32-bit real's range is kOverflow, anything else that is no number kRedo.
NumberField ConvertNumberField(std::string_view line);

}  // namespace gormelax
