// The round's pace on the virtual clock: how long a slug takes to cross at each level, and a
// long beat that later cycles do not make up for.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

struct CrossingCase {
  const char* name;
  float level;
  float heading;
  std::int64_t want_ms;  // from the round's start to the escape
};
// Right: 53 steps; left: 54. The escaping step's beat gives the last few milliseconds.
const CrossingCase kCrossingCases[] = {
    {"level 0 heading right", 0, 1, 52 * 95 + 38},
    {"level 0 heading left", 0, 0, 53 * 95 + 38},
    {"level 11", 11, 1, 26 * 95 + 38},
    {"level 21", 21, 1, 17 * 95 + 38},
    {"level 31", 31, 1, 13 * 95 + 19},
    {"level 41", 41, 1, 10 * 95 + 38},
};

using SlugCrossing = RoundTable<CrossingCase>;

TEST_P(SlugCrossing, TakesTheCyclesItsStepsNeed) {
  const CrossingCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(c.heading), true);
  state.Points = c.level * 100;
  state.LevelDroppingsInitiated = 1000;
  state.LevelBlockadeInitiated = 1000;
  std::int64_t escaped_us = -1;
  host.on_present = [&](const Grid&, const CursorState&) {
    if (escaped_us < 0 && state.Lives < 10) escaped_us = host.NowUs();
  };
  PlayRoundUntil(10 * 1000000);
  EXPECT_EQ(escaped_us, c.want_ms * 1000) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Pace, SlugCrossing, ::testing::ValuesIn(kCrossingCases), CaseName());

TEST_F(RoundTest, LongBeatIsNotMadeUpForByLaterCycles) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.CannonColumn = 40;  // a miss
  host.Type({" "});
  std::vector<std::int64_t> step_us;
  float column = 4;
  host.on_present = [&](const Grid&, const CursorState&) {
    if (state.SlugColumn != column) step_us.push_back(host.NowUs());
    column = state.SlugColumn;
  };
  const std::int64_t shot_us = 36 * CountsUs(state.FiringDelay);
  PlayRoundUntil(shot_us + 10 * kCycleUs);
  ASSERT_GE(step_us.size(), 9u);
  // The shot's beat ends when the shot does; the next beats keep their full length.
  EXPECT_EQ(step_us[0], shot_us + kBeatUs);
  for (std::size_t i = 1; i < step_us.size(); ++i) {
    EXPECT_EQ(step_us[i] - step_us[i - 1], kCycleUs) << "step " << i;
  }
}

// A key typed in the middle of a beat is answered at once, not at the next beat.
TEST_F(RoundTest, KeyMidBeatMovesTheCannonAtOnce) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  const std::int64_t typed_us = BeatAt(3, 2) + 7000;
  host.TypeAt(typed_us, "6");
  const float start_column = state.CannonColumn;
  std::int64_t moved_us = -1;
  host.on_present = [&](const Grid&, const CursorState&) {
    if (moved_us < 0 && state.CannonColumn != start_column) moved_us = host.NowUs();
  };
  PlayRoundUntil(BeatAt(5, 0));
  EXPECT_EQ(moved_us, typed_us);
}

// Keys however fast do not hurry the slug: the round runs at most one beat ahead of its
// schedule, and no cycle is shorter than four beats.
TEST_F(RoundTest, HeldKeysKeepThePace) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.LevelDroppingsInitiated = 1000;
  state.LevelBlockadeInitiated = 1000;
  for (std::int64_t t = 0; t < 6000000; t += 1000) host.TypeAt(t, t % 2000 ? "4" : "6");
  std::vector<std::int64_t> step_us;
  float column = 4;
  std::int64_t escaped_us = -1;
  host.on_present = [&](const Grid&, const CursorState&) {
    if (state.SlugColumn != column) step_us.push_back(host.NowUs());
    column = state.SlugColumn;
    if (escaped_us < 0 && state.Lives < 10) escaped_us = host.NowUs();
  };
  PlayRoundUntil(6000000);
  const std::int64_t on_schedule_us = (52 * 95 + 38) * 1000;
  EXPECT_LE(escaped_us, on_schedule_us);
  EXPECT_GE(escaped_us, on_schedule_us - kBeatUs);
  ASSERT_GE(step_us.size(), 50u);
  for (std::size_t i = 1; i < step_us.size(); ++i) {
    EXPECT_GE(step_us[i] - step_us[i - 1], 4 * kBeatUs) << "step " << i;
    EXPECT_LE(step_us[i] - BeatAt(static_cast<int>(i), 2), 0) << "step " << i;
    EXPECT_GE(step_us[i] - BeatAt(static_cast<int>(i), 2), -kBeatUs) << "step " << i;
  }
}

}  // namespace
}  // namespace gormelax
