#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/portable_numbers.h"

namespace gormelax {
namespace {

constexpr int kSignificant = 7;

struct Decimal {
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;    // value = digits x 10^exponent
};

// The value rounded to seven significant digits, a remainder of half a unit or more rounding
// away from zero.
Decimal RoundToSeven(float magnitude) {
  // A float's exact decimal expansion has fewer than 120 significant digits, and both
  // to_chars and printf print exact expansions, so these digits are a truncation, never a rounding.
  char text[160];
  WriteScientific(static_cast<double>(magnitude), 119, text, sizeof text);
  std::string digits;
  digits.push_back(text[0]);
  digits.append(text + 2, kSignificant);  // skip the point; one digit more than kept
  int exponent = std::atoi(std::strchr(text, 'e') + 1) - kSignificant + 1;
  const bool round_up = digits[kSignificant] >= '5';
  digits.resize(kSignificant);
  if (round_up) {
    int i = kSignificant - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return {digits, exponent};
}

}  // namespace

std::string FormatNumber(float value) {
  std::string out(1, std::signbit(value) && value != 0.0f ? '-' : ' ');
  if (value == 0.0f) return out.append(1, '0');
  const Decimal d = RoundToSeven(std::fabs(value));
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (std::abs(e) <= kSignificant && e + n <= kSignificant) {
    const int k = e + n;  // digits before the point
    if (k > 0) {
      out.append(d.digits, 0, std::min(k, n));
      if (k > n) out.append(k - n, '0');
      if (k < n) out.append(1, '.').append(d.digits, k);
    } else {
      out.append(1, '.').append(-k, '0').append(d.digits);
    }
    return out;
  }
  out.append(1, d.digits[0]);
  if (n > 1) out.append(1, '.').append(d.digits, 1);
  const int shown = e + n - 1;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
  return out.append(exponent);
}

void Console::PrintNumber(float value, bool end_line) {
  WriteText(FormatNumber(value) + " ", true);
  if (end_line) EndLine();
}

}  // namespace gormelax
