// The C library's conversions, which the web build uses, against the C++ library's, which the
// desktop uses, on the same inputs: the two builds must print and read numbers alike.
#include "console/portable_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace gormelax {
namespace {

// Runs either writer with the 119 digits and the buffer size that RoundToSeven uses. A float needs
// at most 126 characters here, sign included. The library namespace exists only where
// __cpp_lib_to_chars is defined, so these tests build only there.
std::string Scientific(void (*write)(double, int, char*, std::size_t), float value) {
  char text[160];
  write(static_cast<double>(value), 119, text, sizeof text);
  return text;
}

// A failed ASSERT leaves this helper but not its caller, so the remaining values are still
// compared.
void ExpectSameScientific(float value, const std::string& name) {
  ASSERT_EQ(Scientific(portable::WriteScientific, value),
            Scientific(library::WriteScientific, value))
      << name;
}

TEST(PortableNumbers, NumberFormatDigitsOfNamedValues) {
  const std::pair<const char*, float> cases[] = {
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"largest subnormal", std::nextafter(FLT_MIN, 0.0f)},
      {"smallest normal", FLT_MIN},
      {"largest float", FLT_MAX},
      {"one tenth", 0.1f},
      {"one", 1.0f},
      {"seven nines", 9999999.0f},
      {"ten million", 1e7f},
      {"half a unit in the seventh digit", 1.0000005f},
      {"2^24 + 2", 16777218.0f},
  };
  for (auto [name, value] : cases) ExpectSameScientific(value, name);
}

// A binade holds 2^23 patterns, so this step takes about 419 samples from each. The loop starts at
// the smallest subnormal and ends before 0x7F800000, the pattern of infinity.
TEST(PortableNumbers, NumberFormatDigitsAcrossEveryBinade) {
  // Every 20011th bit pattern of the positive finite floats: all exponents, varied mantissas.
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 20011) {
    ExpectSameScientific(std::bit_cast<float>(bits), "bits " + std::to_string(bits));
  }
}

void ExpectSameDecimal(const std::string& text) {
  const ParsedFloat want = library::ParseDecimal(text);
  const ParsedFloat got = portable::ParseDecimal(text);
  ASSERT_EQ(got.out_of_range, want.out_of_range) << text;
  // Both sides return a value of 0 with the flag set, so there is nothing more to compare.
  if (want.out_of_range) return;
  // Comparing bits makes a difference in the last place or in the sign of zero count.
  ASSERT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(want.value))
      << text;
}

// The digits go in bare: the portable version adds the 0x that strtof needs, and from_chars takes
// none.
void ExpectSameHex(const std::string& digits) {
  const ParsedFloat want = library::ParseHex(digits);
  const ParsedFloat got = portable::ParseHex(digits);
  ASSERT_EQ(got.out_of_range, want.out_of_range) << digits;
  if (want.out_of_range) return;
  ASSERT_EQ(got.value, want.value) << digits;
}

TEST(PortableNumbers, InputConversionOfNamedTexts) {
  // As the input reader writes them: digits, a point, perhaps an exponent.
  const char* decimals[] = {
      "0.",      "0.e5",      "12.5",      "1.e3",           ".5",
      "0.1",     "16777217.", "16777219.", "3.4028235e38",   "3.4028236e38",
      "3.5e38",  "1.e39",     "1.e-38",    "1.17549435e-38", "1.e-40",
      "1.4e-45", "7.e-46",    "7.1e-46",   "1.e-46",         "1.e-400",
      "1.e400",  "0.000e999", "9999999.5", "1.00000005",     "1.000000059604644775390625",
  };
  // Several texts sit on a rounding edge. 16777217 is halfway between two floats and goes to the
  // even 16777216, while 16777219 goes up to 16777220. 7.e-46 is just under half the smallest
  // subnormal and is out of range, but 7.1e-46 rounds up to it. 0.000e999 is a true zero, so it
  // must not be flagged despite its exponent.
  for (const char* text : decimals) ExpectSameDecimal(text);
  const char* hexes[] = {"0",       "1F",      "FFFF",    "ffffffff", "FFFFFF",
                         "1000001", "1000003", "FFFFFF8", "FFFFFFF8", "000000000000000000001"};
  // 1000001 is 2^24 + 1, a tie that falls to 1000000, and 1000003 is a tie that rises to 1000004.
  for (const char* digits : hexes) ExpectSameHex(digits);
  ExpectSameHex(std::string(32, 'F'));  // the largest float's digits and beyond
  // This is 2^124, which fits a float, though it has as many digits as the 32 F's that round up to
  // 2^128 and overflow. The count of digits alone does not decide the range.
  ExpectSameHex("1" + std::string(31, '0'));
  ExpectSameHex(std::string(255, 'F'));
}

TEST(PortableNumbers, InputConversionOfDrawnTexts) {
  std::mt19937 draw(12);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + draw() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const int whole = static_cast<int>(draw() % 12);
    // Every hundredth text may have up to 249 decimals, far more than a float can hold, to test
    // that late digits are handled alike.
    const int fraction = static_cast<int>(draw() % (i % 100 == 0 ? 250 : 12));
    std::string text = (whole ? digits(whole) : "0") + "." + digits(fraction);
    if (draw() % 2) text += "e" + std::string(draw() % 2 ? "-" : "") + std::to_string(draw() % 60);
    ExpectSameDecimal(text);
  }
  for (int i = 0; i < 5000; ++i) {
    std::string hex;
    // Up to 40 digits, so some values exceed the 32 hexadecimal digits a float can reach.
    const int n = 1 + static_cast<int>(draw() % 40);
    for (int j = 0; j < n; ++j) hex += "0123456789ABCDEF"[draw() % 16];
    ExpectSameHex(hex);
  }
}

TEST(PortableNumbers, RandomNumbersSeedFromTheSameBits) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           86399.99,
                           12345.678,
                           1e300,
                           -1e-300,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::denorm_min()};
  // Compared as integers, so 0.0 and -0.0 differ by the top bit, which a comparison of doubles
  // would miss.
  for (double v : values) EXPECT_EQ(portable::DoubleBits(v), std::bit_cast<std::uint64_t>(v)) << v;
}

}  // namespace
}  // namespace gormelax
