#include <gtest/gtest.h>

#include "console/console.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

TEST(Random, FollowsTheGeneratorFromTheStartingSeed) {
  HeadlessHost host;
  Console console(host);
  EXPECT_EQ(console.seed(), 327680u);
  const std::pair<double, std::uint32_t> want[] = {
      {0.7055475115776062, 11837123}, {0.5334240198135376, 8949370}, {0.5795186161994934, 9722709}};
  for (auto [value, seed] : want) {
    EXPECT_EQ(static_cast<double>(console.Random()), value);
    EXPECT_EQ(console.seed(), seed);
  }
}

TEST(Random, ReseedReplacesBits8To23) {
  HeadlessHost host;
  Console console(host);
  console.Reseed(43200.5);  // noon and a half second
  EXPECT_EQ(console.seed(), 5829888u);
  EXPECT_EQ(static_cast<double>(console.Random()), 0.7998010516166687);
  EXPECT_EQ(console.seed(), 13418435u);
}

// Clock readings whose top two words share bits, where XOR and OR part ways. Each value's
// binary64 words, worked out by hand:
// - 1234.5 = 10011010010.1 binary = 1.00110100101 x 2^10: exponent 1023 + 10 = 409 hex, and
//   w3 is it with the fraction's first four bits, 4093; w2 the next sixteen, 0100101 and
//   zeros = 4A00. XOR 0A93 (OR would give 4A93).
// - 17:00:34.56 reads 61234.56, which the 32-bit real holds as 15676047 / 256 = EF328F hex
//   x 2^-8 = 1.xxx x 2^15: exponent 40E, fraction 110 1111 0011 0010 1000 1111, so w3 = 40ED
//   and w2 = E651. XOR A6BC (OR would give E6FD).
// The seed keeps its low byte: 00 from the start, C3 after one draw (seed B49EC3).
TEST(Random, ReseedMixesTheTopWordsWithXor) {
  struct Case {
    const char* name;
    int draws_before;
    double value;
    std::uint32_t want_seed;
  };
  const Case cases[] = {
      {"1234.5 from the start", 0, 1234.5, 0x0A9300},
      {"1234.5 keeps the low byte of a draw", 1, 1234.5, 0x0A93C3},
      {"17:00:34.56", 0, 61234.55859375, 0xA6BC00},
  };
  for (const Case& c : cases) {
    HeadlessHost host;
    Console console(host);
    for (int i = 0; i < c.draws_before; ++i) (void)console.Random();
    console.Reseed(c.value);
    EXPECT_EQ(console.seed(), c.want_seed) << c.name;
  }
  // And the draw after the last: (A6BC00 x FD43FD + C39EC3) mod 2^24 = BF6AC3 = 12544707.
  HeadlessHost host;
  Console console(host);
  console.Reseed(61234.55859375);
  EXPECT_EQ(console.Random(), 12544707.0f / 16777216.0f);
}

TEST(Random, SameClockAndLowBitsGiveTheSameDraw) {
  HeadlessHost h1, h2;
  Console a(h1), b(h2);
  // b draws until its low byte is a's again; the reseed then makes them equal.
  do (void)b.Random();
  while ((b.seed() & 0xFF) != (a.seed() & 0xFF));
  a.Reseed(1234.5);
  b.Reseed(1234.5);
  EXPECT_EQ(a.Random(), b.Random());
}

TEST(Random, DrawsStayBelowOne) {
  EXPECT_EQ(IntegerPart((1.0f - 0x1p-24f) * 100.0f), 99.0f);
  EXPECT_EQ(IntegerPart((1.0f - 0x1p-24f) * 80.0f), 79.0f);
  HeadlessHost host;
  Console console(host);
  for (int i = 0; i < 1 << 16; ++i) {
    const float r = console.Random();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(IntegerPart, RoundsDown) {
  EXPECT_EQ(IntegerPart(2.99f), 2.0f);
  EXPECT_EQ(IntegerPart(0.0f), 0.0f);
  EXPECT_EQ(IntegerPart(-0.5f), -1.0f);
  EXPECT_EQ(IntegerPart(99.0f / 100.0f), 0.0f);
}

TEST(Clock, SecondsSinceMidnightRoundedToAReal) {
  struct Case {
    const char* name;
    double time_of_day;
    float want;
  };
  const Case cases[] = {
      {"midnight", 0.0, 0.0f},
      {"noon and a half", 43200.5, 43200.5f},
      {"hundredths are kept", 3723.07, 3723.07f},
      {"after 18:12 the real resolves 1/128 s", 65536.01, 65536.0078125f},
      {"a hundredth before midnight", 86399.99, 86399.9921875f},
  };
  for (const auto& c : cases) {
    HeadlessHost host;
    host.SetTimeOfDay(c.time_of_day, true);
    Console console(host);
    EXPECT_EQ(console.Clock(), c.want) << c.name;
  }
}

TEST(Clock, FollowsTheHostsTime) {
  HeadlessHost host;
  host.SetTimeOfDay(100.0);
  Console console(host);
  console.BusyDelay(12345);  // 1.2345 s
  EXPECT_EQ(console.Clock(), 101.23f);
}

}  // namespace
}  // namespace gormelax
