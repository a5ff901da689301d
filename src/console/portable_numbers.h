// The three conversions the console's numbers rest on, in one place: the C++ library's where it
// has them (floating-point <charconv>, std::bit_cast), else the C library's, which give the
// same results. The web build's C++ library has neither.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#include <system_error>
#endif
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace gormelax {

struct ParsedFloat {
  float value = 0;
  bool out_of_range = false;  // too large for a float, or too small to tell from zero
};

// Without the C++ library's conversions. Always built, so that the native tests can hold them
// against the library's.
namespace portable {

inline bool AllZeroDigits(std::string_view digits) {
  for (char c : digits) {
    if (c == 'e' || c == 'E' || c == 'p' || c == 'P') break;
    if (c != '0' && c != '.' && c != 'x' && c != 'X') return false;
  }
  return true;
}

// strtof rounds as from_chars does; its errno is not the same (it flags subnormals too), so
// the range is judged by the result.
inline ParsedFloat ParseFloat(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) return {0, true};
  if (value == 0 && !AllZeroDigits(text)) return {0, true};
  return {value, false};
}

// Decimal digits with an optional point and e exponent: "12.5e3".
inline ParsedFloat ParseDecimal(std::string_view text) {
  return ParseFloat(std::string(text));
}

// Hexadecimal digits without a prefix: "1F".
inline ParsedFloat ParseHex(std::string_view digits) {
  return ParseFloat("0x" + std::string(digits));
}

// d.ddd...e+XX with `precision` digits after the point, exactly as printf prints it.
inline void WriteScientific(double value, int precision, char* out, std::size_t size) {
  std::snprintf(out, size, "%.*e", precision, value);
}

inline std::uint64_t DoubleBits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
namespace library {

inline ParsedFloat FromChars(std::string_view text, std::chars_format format) {
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
  if (ec == std::errc::result_out_of_range) return {0, true};
  return {value, false};
}
inline ParsedFloat ParseDecimal(std::string_view text) {
  return FromChars(text, std::chars_format::general);
}
inline ParsedFloat ParseHex(std::string_view digits) {
  return FromChars(digits, std::chars_format::hex);
}
inline void WriteScientific(double value, int precision, char* out, std::size_t size) {
  *std::to_chars(out, out + size - 1, value, std::chars_format::scientific, precision).ptr = '\0';
}

}  // namespace library
using library::ParseDecimal;
using library::ParseHex;
using library::WriteScientific;
#else
using portable::ParseDecimal;
using portable::ParseHex;
using portable::WriteScientific;
#endif

#if defined(__cpp_lib_bit_cast)
inline std::uint64_t DoubleBits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}
#else
using portable::DoubleBits;
#endif

}  // namespace gormelax
