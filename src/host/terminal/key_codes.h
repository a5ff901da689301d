// Which PC key a terminal's escape sequence stands for; the scan codes are the PC's own
// table (host/pixels/pc_scan_codes.h), which the window and the page read too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gormelax {

// CSI sequences: ESC [ params final. The tilde forms (ESC [ 5 ~), the letter forms
// (ESC [ A, ESC [ 1;5D) and rxvt's shifted and control forms (ESC [ 5 $, ESC [ 8 ^).
std::optional<std::string> CsiKey(std::string_view params, char final_byte);
// SS3 sequences: ESC O final, with xterm's old modifier form ESC O 5 D.
std::optional<std::string> Ss3Key(std::string_view params, char final_byte);
// The Linux console's ESC [ [ A to ESC [ [ E, F1 to F5.
std::optional<std::string> LinuxFunctionKey(char final_byte);
// ESC and a character: the character typed with Alt.
std::optional<std::string> AltKey(char ch);

}  // namespace gormelax
