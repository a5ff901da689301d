// The window on the real clock, as a player runs it: sleeps to their deadlines and no further,
// keys that end a beat's wait, long waits at a still menu, the sound card let go, and the
// title's command ended by closing the window. Asserted on the waits the host asks of SDL and
// on deadlines with seconds to spare, never on how fast the machine is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

// Presses a key from another thread once the given time has passed, as a player would while
// the game waits; joined at the end of the test.
class LaterKey {
 public:
  explicit LaterKey(std::chrono::milliseconds after)
      : thread_([after] {
          std::this_thread::sleep_for(after);
          Press(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "2");
        }) {}
  ~LaterKey() { thread_.join(); }

 private:
  std::thread thread_;
};

// While the game only waits for a key the window sleeps on its events: with no timeout at
// all where nothing blinks, and to the blink's phase changes where something does. The key
// ends the wait either way.
TEST_F(WindowRealTime, WaitingForAKeyWakesOnlyForTheKeyAndTheBlinksPhaseChanges) {
  Grid still{};
  still[0][0] = {'M', 0x1F};
  Grid blinking = still;
  blinking[12][30] = {'S', 0x8C};  // SHIELD OFF's way
  const struct {
    const char* name;
    Grid grid;
    bool blinks;
  } rows[] = {{"nothing blinks", still, false}, {"a cell blinks", blinking, true}};
  for (const auto& row : rows) {
    WindowHost host(RealClock());
    host.Present(row.grid, {});
    const WindowHost::Waits before = host.waits();
    const std::int64_t start = host.NowUs();
    KeyBuffer keys;
    {
      const LaterKey key(std::chrono::milliseconds(1500));
      while (keys.empty()) host.WaitForKeys(keys);
    }
    const std::int64_t waited_us = host.NowUs() - start;
    const std::int64_t changes = host.NowUs() / kBlinkHalfPeriodUs - start / kBlinkHalfPeriodUs;
    EXPECT_EQ(keys, KeyBuffer{"2"}) << row.name;
    EXPECT_GE(waited_us, 1500000) << row.name << ": it returned before the key";
    const int timed = host.waits().count - before.count;
    if (!row.blinks) {
      EXPECT_EQ(timed, 0) << row.name << ": woke on a timer";
      EXPECT_GE(host.waits().endless - before.endless, 1) << row.name;
    } else {
      // One wake-up a phase change, and besides only the one the key cuts short and one for
      // the window's first events.
      EXPECT_GE(timed, 1) << row.name;
      EXPECT_LE(timed, changes + 2) << row.name;
      // A half period, rounded up to SDL's whole milliseconds, and the millisecond SDL may
      // have woken early before the change before.
      EXPECT_LE(host.waits().longest_ms, kBlinkHalfPeriodUs / 1000 + 2) << row.name;
      EXPECT_EQ(host.waits().endless - before.endless, 0) << row.name;
    }
  }
}

TEST_F(WindowRealTime, AKeyAlreadyTypedEndsTheWaitForKeysAtOnce) {
  WindowHost host(RealClock());
  host.Present(Grid{}, {});
  Press(SDL_SCANCODE_X, SDLK_x, KMOD_NONE, "x");
  KeyBuffer keys;
  host.WaitForKeys(keys);
  EXPECT_EQ(keys, KeyBuffer{"x"});
  EXPECT_EQ(host.waits().count, 0);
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
