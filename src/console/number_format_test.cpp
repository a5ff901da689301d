/*
 * Holds FormatNumber against fixed examples and against a second implementation that shares no
 * code with it. BigDecimal carries an exact integer, Oracle uses it to expand a float from its
 * bits and lay out the text, and ExpectLikeOracle compares the two over a list of floats. The
 * tests differ mainly in how they build that list. The random ones use fixed seeds, so a failing
 * value comes up again on the next run.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gormelax {
namespace {

// A wanted text includes the sign position, so a number that is not negative starts with a blank.
// The two smallest decimals straddle a limit: .0000001 is digit 1 with exponent -7 and stays
// fixed, while 1.5E-07 is digits 15 with exponent -8 and does not.
TEST(NumberFormat, Examples) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {10.0f, " 10"},
      {150.0f, " 150"},
      {2.5f, " 2.5"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {0.05f, " .05"},
      {1000000.0f, " 1000000"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.1f, " .1"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {-2.75f, "-2.75"},
      {1e38f, " 1E+38"},
      {1e-45f, " 1.401298E-45"},
      {9999999.0f, " 9999999"},
      {123456.0f, " 123456"},
  };
  for (auto [value, want] : cases) EXPECT_EQ(FormatNumber(value), want) << value;
}

// An oracle of its own: the exact decimal expansion from big-integer arithmetic, then the
// rounding and the layout written out again from the rules.
class BigDecimal {
 public:
  // Limbs run from least to most significant, nine decimal digits each. A mantissa is below 2^24,
  // so it fits the first one.
  explicit BigDecimal(std::uint32_t v) : limbs_{v} {}
  void Multiply(std::uint32_t k) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      // A limb below 10^9 times a 32-bit factor, plus the carry, stays below 2^63.
      const std::uint64_t x = std::uint64_t{limb} * k + carry;
      limb = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    // The last carry can itself reach 10^9 when k is near 2^31, so it may need two new limbs.
    while (carry) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    std::string s = std::to_string(limbs_.back());
    // Limbs below the top one need their leading zeros: {5, 1} is 1000000005, not 15.
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
      std::string part = std::to_string(*it);
      s += std::string(9 - part.size(), '0') + part;
    }
    return s;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

// Valid for finite values only: an exponent field of 255 would be computed like an ordinary
// number.
std::string Oracle(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = bits >> 31;
  const int biased = (bits >> 23) & 0xFF;
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int exponent2;
  if (biased == 0) {
    // Subnormals have no implicit leading bit and share the scale of biased exponent 1, which is 1
    // - 150.
    exponent2 = -149;
  } else {
    mantissa |= 0x800000;
    exponent2 = biased - 150;
  }
  // Both zeros leave here before the sign is used, so -0.0 gets a blank too.
  if (mantissa == 0) return " 0";
  // |value| = digits x 10^exponent10, exactly.
  BigDecimal big(mantissa);
  int exponent10 = 0;
  // Multiplied by 2^k or 5^k in steps that fit 32 bits.
  const auto multiply_power = [&](std::uint32_t base, int power, int step) {
    std::uint32_t chunk = 1;
    for (int i = 0; i < step; ++i) chunk *= base;
    for (; power >= step; power -= step) big.Multiply(chunk);
    for (; power > 0; --power) big.Multiply(base);
  };
  if (exponent2 >= 0) {
    multiply_power(2, exponent2, 31);
  } else {
    // m x 2^-k equals m x 5^k x 10^-k, which keeps the digits whole. 5^13 is the largest power of
    // five that fits 32 bits.
    multiply_power(5, -exponent2, 13);
    exponent10 = exponent2;
  }
  std::string digits = big.Digits();
  if (digits.size() > 7) {
    // The digits are exact, so the eighth alone tells whether the remainder is half a unit or
    // more.
    const bool up = digits[7] >= '5';
    exponent10 += static_cast<int>(digits.size()) - 7;
    digits.resize(7);
    if (up) {
      int i = 6;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits = "1000000";
        ++exponent10;
      } else {
        ++digits[i];
      }
    }
  }
  // Zeros left here would count in n and be printed: 10 would come out as 10.00000.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent10;
  }
  const int n = static_cast<int>(digits.size());
  const int e = exponent10;
  std::string out = negative ? "-" : " ";
  if (std::abs(e) <= 7 && e + n <= 7) {
    const int k = e + n;
    // For 0.05 the digit is 5 with exponent -2, so k is -1 and one zero follows the point.
    if (k <= 0) return out + "." + std::string(-k, '0') + digits;
    if (k >= n) return out + digits + std::string(k - n, '0');
    return out + digits.substr(0, k) + "." + digits.substr(k);
  }
  out += digits[0];
  if (n > 1) out += "." + digits.substr(1);
  const int shown = e + n - 1;
  const std::string two = std::to_string(std::abs(shown));
  return out + "E" + (shown < 0 ? "-" : "+") + (two.size() < 2 ? "0" : "") + two;
}

// Reports the first ten mismatches of a family and keeps quiet about the rest, so one broad error
// does not flood the log.
void ExpectLikeOracle(const std::vector<float>& values, const char* family) {
  int failures = 0;
  for (float v : values) {
    if (!std::isfinite(v)) continue;
    const std::string want = Oracle(v);
    const std::string got = FormatNumber(v);
    if (got != want && ++failures <= 10) {
      ADD_FAILURE() << family << ": " << std::hexfloat << v << " gave \"" << got << "\", want \""
                    << want << "\"";
    }
  }
}

// Returns the centre and each_side floats on either side, stepping one representable value at a
// time. Steps beyond the largest float give infinity, which ExpectLikeOracle skips.
std::vector<float> Neighbours(float centre, int each_side) {
  std::vector<float> out{centre};
  float up = centre, down = centre;
  for (int i = 0; i < each_side; ++i) {
    out.push_back(up = std::nextafter(up, INFINITY));
    out.push_back(down = std::nextafter(down, -INFINITY));
  }
  return out;
}

// Fixed texts pin the oracle itself, so agreement with FormatNumber means more than two equal
// mistakes.
TEST(NumberFormat, OracleAgreesOnTheExamples) {
  EXPECT_EQ(Oracle(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(Oracle(0.1f), " .1");
  EXPECT_EQ(Oracle(0.00000015f), " 1.5E-07");
}

TEST(NumberFormat, PowersOfTenAndTheirNeighbours) {
  std::vector<float> values;
  for (int k = -45; k <= 38; ++k) {
    for (float v : Neighbours(std::pow(10.0f, static_cast<float>(k)), 3)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  ExpectLikeOracle(values, "powers of ten");
}

TEST(NumberFormat, TheEdgesOfTheFixedForm) {
  std::vector<float> values;
  // Floats near 1e7 are 1 apart, so 200 steps each way cross from 9999999 to the exponent form.
  for (float centre : {1e7f, 1e-7f, 9999999.0f, 9999999.5f, 1e6f, 1e-6f, 0.5e-7f}) {
    for (float v : Neighbours(centre, 200)) values.push_back(v);
  }
  ExpectLikeOracle(values, "edges");
}

TEST(NumberFormat, ExactHalvesAtTheEighthDigit) {
  // Eight significant digits ending in 5, exactly representable: ties round away from zero.
  std::vector<float> values;
  std::mt19937 rng(1);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t eight = 10000000 + rng() % 9000000;  // below 2^24: exact
    const std::uint32_t tie = eight - eight % 10 + 5;
    for (int shift : {0, 1, 2, 3}) {  // divided by 2^shift keeps it exact and ending in 5
      values.push_back(std::ldexp(static_cast<float>(tie), -shift));
      values.push_back(-std::ldexp(static_cast<float>(tie), -shift));
    }
  }
  ExpectLikeOracle(values, "halves");
  EXPECT_EQ(FormatNumber(12345675.0f), " 1.234568E+07");
  // The last kept digit is even, so rounding half to even would give 1234568. This case tells the
  // two rules apart.
  EXPECT_EQ(FormatNumber(1234568.5f), " 1234569");
  EXPECT_EQ(FormatNumber(-1234568.5f), "-1234569");
}

// Drawing bits rather than values gives each exponent an equal share, subnormals included.
// Infinities and NaNs are dropped by ExpectLikeOracle.
TEST(NumberFormat, RandomBitPatterns) {
  std::vector<float> values;
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
  ExpectLikeOracle(values, "random");
}

// At most six digits, so no rounding takes place and the layout alone is tested.
TEST(NumberFormat, WholeNumbersTheGameShows) {
  std::vector<float> values;
  for (int i = -100000; i <= 100000; ++i) values.push_back(static_cast<float>(i));
  ExpectLikeOracle(values, "whole");
}

}  // namespace
}  // namespace gormelax
