// Which PC key a terminal's escape sequence stands for: the tables behind the key decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gormelax {

// A key without a character: byte 0, then the scan code.
std::string ExtendedKey(int scan);
// Ctrl+@ (Ctrl+Space on most terminals), which sends byte 0: the PC gives it scan code 3.
inline constexpr int kCtrlAtScan = 3;

// CSI sequences: ESC [ params final. The tilde forms (ESC [ 5 ~), the letter forms
// (ESC [ A, ESC [ 1;5D) and rxvt's shifted and control forms (ESC [ 5 $, ESC [ 8 ^).
std::optional<std::string> CsiKey(std::string_view params, char final_byte);
// SS3 sequences: ESC O final, with xterm's old modifier form ESC O 5 D.
std::optional<std::string> Ss3Key(std::string_view params, char final_byte);
// The Linux console's ESC [ [ A to ESC [ [ E, F1 to F5.
std::optional<std::string> LinuxFunctionKey(char final_byte);
// ESC and a character: the character typed with Alt.
std::optional<std::string> AltKey(char ch);

// Every scan code the tables above can give.
bool IsKnownScan(int scan);

}  // namespace gormelax
