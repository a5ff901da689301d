/*
 * Turns a typed line into a text or a number field, or tells the caller that the entry must be
 * redone or is too large. Leading white space is skipped first in both cases. Numbers are then
 * read by a scanner that moves left to right through sign, digits and exponent, or through hex or
 * octal digits after an ampersand. The matched characters are rebuilt as a plain string for the
 * portable parsers, so rounding is left to them.
 */
#include "console/input_conversion.h"

#include <algorithm>
#include <cmath>

#include "console/portable_numbers.h"

namespace gormelax {
namespace {

constexpr auto npos = std::string_view::npos;

// Blanks, tabs and line feeds before a field are skipped.
std::string_view SkipLeading(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\n");
  return first == npos ? std::string_view() : s.substr(first);
}

// True for an empty string too. Tabs count as other characters here, although they are skipped
// before a field.
bool OnlyBlanks(std::string_view s) {
  return s.find_first_not_of(' ') == npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsOctalDigit(char c) {
  return c >= '0' && c <= '7';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads characters from a field while they match.
struct Scanner {
  // The position only moves forward, and a failed match leaves it alone, so alternatives can be
  // tried in turn.
  std::string_view s;
  std::size_t i = 0;

  template <typename Pred>
  std::string_view TakeWhile(Pred pred) {
    const std::size_t start = i;
    while (i < s.size() && pred(s[i])) ++i;
    return s.substr(start, i - start);
  }
  // Only the input is folded to upper case, so the argument must already be a capital, a digit or
  // a sign.
  bool Take(char upper) {
    if (i < s.size() && Upper(s[i]) == upper) return ++i, true;
    return false;
  }
  std::string_view Rest() const { return s.substr(i); }
};

NumberField Number(float value) {
  return {NumberField::kNumber, value};
}
constexpr NumberField kRedo{NumberField::kRedo, 0};
constexpr NumberField kOverflow{NumberField::kOverflow, 0};

// Three bits an octal digit, regrouped by four, so that the hex reader does the rounding.
std::string OctalAsHex(std::string_view octal) {
  std::string bits;
  for (char c : octal) {
    const int d = c - '0';
    bits += {d & 4 ? '1' : '0', d & 2 ? '1' : '0', d & 1 ? '1' : '0'};
  }
  // Zeros go on the left, where they do not change the value. Octal 17 is 001111, padded to
  // 00001111, hence 0F. The outer remainder turns a padding of 4 into 0.
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string hex;
  for (std::size_t i = 0; i < bits.size(); i += 4) {
    const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                       (bits[i + 3] - '0');
    hex += "0123456789ABCDEF"[nibble];
  }
  return hex;
}

// &H or &O and the digits; the reader stands just after the ampersand.
NumberField WholeNumber(Scanner& in) {
  std::string hex;
  if (in.Take('H')) {
    hex = in.TakeWhile(IsHexDigit);
  } else if (in.Take('O')) {
    const std::string_view octal = in.TakeWhile(IsOctalDigit);
    if (!octal.empty()) hex = OctalAsHex(octal);
  }
  // A bare &H or &O, or anything but spaces after the digits, asks for the entry again.
  if (hex.empty() || !OnlyBlanks(in.Rest())) return kRedo;
  const ParsedFloat parsed = ParseHex(hex);
  if (parsed.out_of_range) return kOverflow;
  return Number(parsed.value);
}

// The power of ten of a decimal number's leading digit, roughly: positive means at least 1.
long long Magnitude(std::string_view whole, std::string_view fraction,
                    std::string_view exponent_digits, bool negative_exponent) {
  long long exponent = 0;
  // The cap keeps a very long exponent from overflowing the integer, and is still large enough to
  // show its direction.
  for (char c : exponent_digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
  if (negative_exponent) exponent = -exponent;
  const std::string digits = std::string(whole) + std::string(fraction);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == npos) return -1;  // zero is never out of range
  // Counts digits before the decimal point once the exponent is applied. For 0.001E5 the digits
  // are 0001, the first nonzero at index 3, so 1 - 3 + 5 = 3, matching 100.
  return static_cast<long long>(whole.size()) - static_cast<long long>(first) + exponent;
}

NumberField DecimalNumber(Scanner& in) {
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  const std::string_view whole = in.TakeWhile(IsDigit);
  std::string_view fraction;
  if (in.Take('.')) fraction = in.TakeWhile(IsDigit);
  // Digits on one side of the point are enough: 5. and .5 pass, a lone point or sign does not.
  if (whole.empty() && fraction.empty()) return kRedo;
  std::string text = (whole.empty() ? "0" : std::string(whole)) + "." + std::string(fraction);
  std::string_view exponent_digits;
  bool negative_exponent = false;
  // D is accepted as an exponent mark like E, and both are written as e for the parser: 1D3
  // becomes 1.e3.
  if (in.Take('E') || in.Take('D')) {
    negative_exponent = in.Take('-');
    if (!negative_exponent) in.Take('+');
    exponent_digits = in.TakeWhile(IsDigit);
    if (exponent_digits.empty()) return kRedo;
    text += std::string("e") + (negative_exponent ? "-" : "") + std::string(exponent_digits);
  }
  if (!OnlyBlanks(in.Rest())) return kRedo;
  const ParsedFloat parsed = ParseDecimal(text);
  float value = parsed.value;
  if (parsed.out_of_range) {
    // Too large is an overflow; too small to tell from zero is zero.
    if (Magnitude(whole, fraction, exponent_digits, negative_exponent) > 0) return kOverflow;
    value = 0;
  }
  // The parser sees no sign; it is put back here, after the range check.
  return Number(negative ? -value : value);
}

}  // namespace

std::optional<std::string> ConvertTextField(std::string_view line) {
  const std::string_view field = SkipLeading(line);
  if (!field.empty() && field.front() == '"') {
    const std::size_t close = field.find('"', 1);
    // Without a closing quote the rest of the line is the text, trailing spaces included.
    if (close == npos) return std::string(field.substr(1));
    if (!OnlyBlanks(field.substr(close + 1))) return std::nullopt;
    return std::string(field.substr(1, close - 1));
  }
  // A comma would begin a second field, so it is refused unless it stands inside quotes.
  if (field.find(',') != npos) return std::nullopt;
  const std::size_t last = field.find_last_not_of(' ');
  return std::string(last == npos ? std::string_view() : field.substr(0, last + 1));
}

NumberField ConvertNumberField(std::string_view line) {
  Scanner in{SkipLeading(line)};
  // An empty or blank entry counts as zero and is not asked for again.
  if (OnlyBlanks(in.s)) return Number(0);
  if (in.Take('&')) return WholeNumber(in);
  return DecimalNumber(in);
}

}  // namespace gormelax
