/*
 * Checks the rounding to whole numbers and the range limit put on top of it. NearestWhole is
 * compared both with a written result and with std::nearbyint, and ToInteger is tried just inside
 * and just outside the 16-bit range.
 */
#include "console/integer_argument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/errors.h"

namespace gormelax {
namespace {

TEST(NearestWholeTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    const char* name;
    double value;
    double want;
  };
  // 0.49999999999999994 is the largest double below a half; adding 0.5 and cutting off the
  // fraction would wrongly give 1.
  const Case cases[] = {
      {"a half down to 0", 0.5, 0.0},
      {"one and a half up to 2", 1.5, 2.0},
      {"two and a half down to 2", 2.5, 2.0},
      {"just below a half", 0.49999999999999994, 0.0},
      {"just above a half", 0.5000000000000001, 1.0},
      {"negative half to even", -2.5, -2.0},
      {"negative up", -2.6, -3.0},
      {"whole stays", 32767.0, 32767.0},
      {"largest with a fraction", 4503599627370495.5, 4503599627370496.0},
      {"beyond 2^52 all whole", 9007199254740993.0, 9007199254740993.0},
      {"infinity stays", std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestWhole(c.value), c.want) << c.name;
    // Both sides agree only under the default rounding mode, which nearbyint follows.
    EXPECT_EQ(NearestWhole(c.value), std::nearbyint(c.value)) << c.name << " as nearbyint";
  }
  EXPECT_TRUE(std::signbit(NearestWhole(-0.4))) << "a small negative rounds to -0";
  EXPECT_TRUE(std::isnan(NearestWhole(std::nan(""))));
}

TEST(ToIntegerTest, RoundsHalfToEvenAndOverflowsOutsideTheRange) {
  EXPECT_EQ(ToInteger(2.5f, Place::kTone), 2);
  EXPECT_EQ(ToInteger(-32768.4f, Place::kTone), -32768);
  // The range is tested after rounding: 32766.5 ties to the even 32766 and fits, while 32767.5
  // ties to 32768 and does not.
  EXPECT_EQ(ToInteger(32766.5f, Place::kTone), 32766);
  EXPECT_THROW(ToInteger(32767.5f, Place::kTone), ConsoleError) << "32768 after rounding";
}

}  // namespace
}  // namespace gormelax
