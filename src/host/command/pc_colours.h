// The sixteen colours of the PC text screen as a terminal knows them: the ANSI palette index
// each one is sent as, and the nearest PC colour for whatever a program asks for.
#pragma once

#include <cstdint>

namespace gormelax {

// PC colour 0-15 to the ANSI index (0-7, bright 8-15) a terminal shows it with, and back.
int AnsiIndexOfPcColour(int pc_colour);
int PcColourOfAnsiIndex(int ansi_index);

// The PC colour nearest to a 24-bit colour.
int NearestPcColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace gormelax
