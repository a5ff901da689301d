// The nearest PC colour for whatever colour a program asks its terminal for.
#pragma once

#include <cstdint>

namespace gormelax {

// The PC colour nearest to a 24-bit colour.
int NearestPcColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace gormelax
