// The one place where the game's reals become console integers.
#pragma once

namespace gormelax {

// Where each console operation stands, for the address in the error report.
enum class Place {
  kSetTextWindow = 1,
  kLocate,
  kSetColour,
  kPrint,
  kTone,
  kPlayNotes,
  kRunCommand,
  kInput,
};

// The nearest whole number, a half going to the even neighbour: the console's rounding.
double NearestWhole(double value);

// Rounds to the nearest whole number, a half going to the even neighbour; outside
// -32768..32767 (or not a number) it is the error "Overflow".
int ToInteger(float value, Place place);

// "Illegal function call" unless low <= value <= high.
void RequireRange(int value, int low, int high, Place place);

[[noreturn]] void IllegalFunctionCall(Place place);

}  // namespace gormelax
