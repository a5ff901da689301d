/*
 * Checks sound and delays against the headless host's clock. Tone and PlayNotes put notes on the
 * console's schedule and hand them to the host, so the tests compare the notes queued as well as
 * how far the clock moved while a call waited. The BusyDelay tests read the same clock, and check
 * that printed text is shown before the wait.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

constexpr std::int64_t kTwoSteps = 2 * ToneSchedule::kPlayerStepUs;

class SoundTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Console console{host};
};

TEST_F(SoundTest, ASecondToneWaitsUntilTheFirstIsAllButFinished) {
  console.Tone(100, 2);
  EXPECT_EQ(host.NowUs(), 0);
  // The schedule lets this call go on at 110000 - 3432 + 1 = 106569 us, the first moment with
  // fewer than two steps left.
  console.Tone(100, 2);
  // 2 ticks are 44 music units, 110 ms; the second returns when under two player steps remain.
  EXPECT_GT(host.NowUs(), 110000 - kTwoSteps);
  EXPECT_LE(host.NowUs(), 110000);
  ASSERT_EQ(host.notes().size(), 2u);
  EXPECT_EQ(host.notes()[0], (Note{100, 0, 110000}));
  EXPECT_EQ(host.notes()[1], (Note{100, 110000, 110000}));  // right after, never overlapping
}

TEST_F(SoundTest, AToneWhileSilentReturnsAtOnceAndKeepsSounding) {
  console.Tone(200, 1);
  EXPECT_EQ(host.NowUs(), 0);
  ASSERT_EQ(host.notes().size(), 1u);
  // One tick is 22 units of 2500 us.
  EXPECT_EQ(host.notes()[0], (Note{200, 0, 55000}));
  console.Locate(1, 1);
  console.PrintText("drawn while it sounds");
  EXPECT_EQ(host.NowUs(), 0);
}

TEST_F(SoundTest, AWholeRestHoldsTheGameForTwoSecondsInSilence) {
  // P1 is (192000 + 120) / 240 = 800 units in whole division, and PlayNotes also waits after its
  // last rest.
  console.PlayNotes("P1");
  EXPECT_GT(host.NowUs(), 2000000 - kTwoSteps);
  EXPECT_LE(host.NowUs(), 2000000);
  ASSERT_EQ(host.notes().size(), 1u);
  EXPECT_EQ(host.notes()[0], (Note{0, 0, 2000000}));
}

TEST_F(SoundTest, RestsOfOtherLengths) {
  console.PlayNotes("P4");
  EXPECT_EQ(host.notes().back().length_us, 500000);
  console.PlayNotes("p64");
  EXPECT_EQ(host.notes().back().length_us, 13 * ToneSchedule::kUnitUs);  // 12.5 units
}

TEST_F(SoundTest, DurationZeroSilencesAndEmptiesTheQueue) {
  console.Tone(100, 2);
  console.Tone(100, 0);
  EXPECT_EQ(host.silences().size(), 1u);
  // Without the emptied queue this tone would wait for the first one, and the clock would move.
  console.Tone(100, 2);  // nothing left to wait for
  EXPECT_EQ(host.NowUs(), 0);
}

TEST_F(SoundTest, ADurationBelowOneUnitSoundsNothing) {
  // 0.02 x 22 = 0.44 units rounds to 0, so Tone returns before it queues anything. Only a duration
  // of exactly 0 silences the speaker.
  console.Tone(100, 0.02f);
  EXPECT_TRUE(host.notes().empty());
}

TEST_F(SoundTest, BadArgumentsAreIllegalFunctionCalls) {
  // Frequencies run from 37 to 32767, and 65535.5 rounds to 65536, the first duration refused.
  const std::pair<float, float> bad[] = {{30, 1}, {100, -1}, {36, 1}, {32768, 1}, {100, 65535.5f}};
  for (auto [frequency, duration] : bad) {
    EXPECT_THROW(console.Tone(frequency, duration), ConsoleError) << frequency << " " << duration;
  }
  EXPECT_NO_THROW(console.Tone(37, 1));
  EXPECT_NO_THROW(console.Tone(32767, 0));
  EXPECT_THROW(console.PlayNotes("P0"), ConsoleError);
  EXPECT_THROW(console.PlayNotes("P65"), ConsoleError);
  EXPECT_THROW(console.PlayNotes("C"), ConsoleError);
}

TEST_F(SoundTest, KeysTypedWhileAToneWaitsStayInTheBuffer) {
  // 50 ms falls inside the second Tone's wait, so the key arrives while the console is busy.
  host.TypeAt(50000, "k");
  console.Tone(100, 2);
  console.Tone(100, 2);
  EXPECT_EQ(console.PollKey(), "k");
}

TEST(BusyDelay, CountsTheIntegerPart) {
  struct Case {
    const char* name;
    float counts;
    std::int64_t want_counts;
  };
  // A float holds every whole number up to 2^24; beyond that, neighbouring counts run together.
  const Case cases[] = {
      {"below one", 0.5f, 0},
      {"zero", 0, 0},
      {"negative", -10, 0},
      {"one", 1, 1},
      {"fraction dropped", 2.7f, 2},
      {"the firing delay", 150, 150},
      {"2^24 is the largest count", 16777216.0f, 16777216},
      {"more is bounded to 2^24", 1e9f, 16777216},
  };
  for (const auto& c : cases) {
    HeadlessHost host;
    Console console(host);
    console.BusyDelay(c.counts);
    EXPECT_EQ(host.NowUs(), c.want_counts * kBusyDelayCountUs) << c.name;
  }
}

TEST(BusyDelay, ShowsTheScreenBeforeItWaits) {
  HeadlessHost host;
  Console console(host);
  console.Locate(19, 10);
  console.PrintText("flash");
  console.BusyDelay(20);
  // Read from the host and not from console.grid(), so the text must have been presented, not only
  // stored.
  EXPECT_EQ(host.TextAt(19, 10, 5), "flash");
}

}  // namespace
}  // namespace gormelax
