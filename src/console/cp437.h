// Code page 437, the character set of every text the console prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gormelax {

// The Unicode code point shown for a code page 437 byte: the IBM PC glyphs for 1-31 and 127
// (smileys, card suits, arrows, the house), blank for 0 and 255.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 byte for a code point, if it has one. 0x20-0x7E map to themselves;
// the graphic glyphs of 1-31 and 127 map back to their codes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point);

// Game texts are written in UTF-8 in the source and printed as code page 437 bytes.
// Characters without a code page 437 byte become '?'.
std::string Cp437(std::string_view utf8);

// A run of one glyph, built by count: Repeat(Cp437("═"), 36).
std::string Repeat(std::string_view text, int count);

// UTF-8 of a code page 437 byte string, for snapshots and the terminal.
std::string Cp437ToUtf8(std::string_view cp437);

void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace gormelax
