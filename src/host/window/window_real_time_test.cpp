// The window on the real clock, as a player runs it: sleeps to their deadlines and no further,
// keys that end a beat's wait, long waits at a still menu, the sound card let go, and the
// title's command ended by closing the window. Asserted on the waits the host asks of SDL and
// on deadlines with seconds to spare, never on how fast the machine is.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/errors.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"

namespace gormelax {
namespace {

using testing::Press;

WindowHost::Options RealClock(bool mute = true) {
  WindowHost::Options options = testing::TestWindow();
  options.virtual_time = false;
  options.mute = mute;
  return options;
}

class WindowRealTime : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(WindowRealTime, AKeyEndsTheBeatsWaitAndAPlainSleepKeepsItWithoutSpinning) {
  WindowHost host(RealClock());
  host.Present(Grid{}, {});
  Press(SDL_SCANCODE_6, SDLK_6, KMOD_NONE, "6");
  std::int64_t start = host.NowUs();
  host.SleepUntilKeyOrUs(start + 20000000);
  EXPECT_LT(host.NowUs() - start, 10000000);
  KeyBuffer keys;
  host.PollKeys(keys);
  EXPECT_EQ(keys, KeyBuffer{"6"});

  Press(SDL_SCANCODE_4, SDLK_4, KMOD_NONE, "4");
  const int pumps_before = host.waits().pumps;
  start = host.NowUs();
  host.SleepUntilUs(start + 100000);
  EXPECT_GE(host.NowUs() - start, 100000);
  EXPECT_LE(host.waits().pumps - pumps_before, 10) << "the sleep spins";
  KeyBuffer later;
  host.PollKeys(later);
  EXPECT_EQ(later, KeyBuffer{"4"});
}

// A blink due later than the deadline does not stretch the sleep; one due sooner wakes it.
TEST_F(WindowRealTime, ASleepWaitsForItsDeadlineOrTheNextBlinkWhicheverComesFirst) {
  WindowHost host(RealClock());
  Grid grid{};
  grid[0][0] = {'B', 0x8F};  // blinking
  host.Present(grid, {});
  const std::int64_t start = host.NowUs();
  host.SleepUntilUs(start + 30000);
  EXPECT_GE(host.NowUs() - start, 30000);
  EXPECT_LE(host.waits().longest_ms, 31);
  const int waits_before = host.waits().count;
  host.SleepUntilUs(host.NowUs() + 3 * kBlinkHalfPeriodUs);
  EXPECT_GE(host.waits().count - waits_before, 3) << "a blink or more slept through";
  EXPECT_LE(host.waits().longest_ms, kBlinkHalfPeriodUs / 1000 + 1);
}

TEST_F(WindowRealTime, OnceThePictureStandsStillAnIdlePollWaitsLong) {
  WindowHost host(RealClock());
  host.Present(Grid{}, {});
  KeyBuffer keys;
  for (int i = 0; i < kIdlePollsBeforeWait + WindowHost::kStillPollsBeforeLongWait + 3; ++i) {
    host.PollKeys(keys);
  }
  EXPECT_EQ(host.waits().last_ms, WindowHost::kStillWaitUs / 1000);
  EXPECT_TRUE(keys.empty());
}

TEST_F(WindowRealTime, TheSoundCardIsLetGoOnceTheBeepsAreOver) {
  WindowHost host(RealClock(/*mute=*/false));
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // a sound card that plays into nothing
  host.Present(Grid{}, {});
  const std::int64_t start = host.NowUs();
  host.QueueNote({440, start, 20000});
  host.SleepUntilUs(start + 50000);
  ASSERT_TRUE(host.holds_sound_card()) << "no sound card to test with";
  host.SleepUntilUs(start + Speaker::kIdleCloseUs + 600000);
  EXPECT_FALSE(host.holds_sound_card());
}

// The title's music plays in a command; closing the window ends it as Ctrl+C would, and then
// the program.
TEST_F(WindowRealTime, ClosingTheWindowEndsTheTitlesCommandAndThenTheProgram) {
  WindowHost host(RealClock());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Grid grid{};
  CursorState cursor{};
  KeyBuffer typed;
  const std::int64_t start = host.NowUs();
  host.RunCommand("echo playing; sleep 30", grid, cursor, typed);
  EXPECT_LT(host.NowUs() - start, 15000000) << "the command outlived the window";
  KeyBuffer keys;
  EXPECT_THROW(host.PollKeys(keys), ProgramEnd);
}

}  // namespace
}  // namespace gormelax
