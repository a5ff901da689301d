// The round loop: which beats of a cycle take a slug step at each level, the blockade from its
// level on, a level that changes inside a cycle.
#include <set>

#include "play/round_fixture.h"

namespace gormelax {
namespace {

// No droppings and no blockade unless a case asks for them; the first slug heads right.
template <typename Case>
class LoopTable : public RoundTable<Case> {
 protected:
  LoopTable() {
    this->state.LevelDroppingsInitiated = 1000;
    this->state.LevelBlockadeInitiated = 1000;
    this->host.SetTimeOfDay(RoundTest::ClockForFirstSlug(1), true);
  }
};

struct StepCase {
  const char* name;
  float level;
  std::set<int> beats;  // 0 to 4: the polls a step follows
};
const StepCase kStepCases[] = {
    {"level 0 steps after the third poll only", 0, {2}},
    {"level 10 is not above 10", 10, {2}},
    {"level 11 also steps after the fourth poll", 11, {2, 3}},
    {"level 20 is not above 20", 20, {2, 3}},
    {"level 21 also steps after the second poll", 21, {1, 2, 3}},
    {"level 30 is not above 30", 30, {1, 2, 3}},
    {"level 31 also steps after the fifth poll", 31, {1, 2, 3, 4}},
    {"level 40 is not above 40", 40, {1, 2, 3, 4}},
    {"level 41 steps after every poll", 41, {0, 1, 2, 3, 4}},
};

using SlugStepsPerCycle = LoopTable<StepCase>;

TEST_P(SlugStepsPerCycle, StepsFollowThePollsTheLevelGives) {
  const StepCase& c = GetParam();
  state.Points = c.level * 100;
  constexpr int kCycles = 3;
  std::vector<std::set<int>> beats(kCycles);
  float column = -1;
  // Every step is shown by the wait that ends its beat, before the next poll.
  host.on_present = [&](const Grid&, const CursorState&) {
    if (column >= 0 && state.SlugColumn != column) {
      const std::int64_t t = host.NowUs();
      const auto cycle = static_cast<std::size_t>(t / kCycleUs);
      if (cycle < beats.size()) beats[cycle].insert(static_cast<int>(t % kCycleUs / kBeatUs));
    }
    column = state.SlugColumn;
  };
  PlayRoundUntil(kCycles * kCycleUs);
  for (std::size_t cycle = 0; cycle < beats.size(); ++cycle) {
    EXPECT_EQ(beats[cycle], c.beats) << c.name << ", cycle " << cycle;
  }
  EXPECT_EQ(state.SlugColumn, 4 + kCycles * static_cast<float>(c.beats.size())) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Levels, SlugStepsPerCycle, ::testing::ValuesIn(kStepCases), CaseName());

struct BlockadeCase {
  const char* name;
  float blockade_level;
  float points;
  bool redrawn;
};
const BlockadeCase kBlockadeCases[] = {
    {"level 5 is below the default blockade level 6", 6, 500, false},
    {"level 6 reaches the default blockade level 6", 6, 600, true},
    {"blockade level 0 redraws from the first cycle of a game", 0, 0, true},
};

using BlockadeFromItsLevel = LoopTable<BlockadeCase>;

TEST_P(BlockadeFromItsLevel, RedrawnOnceACycleAfterTheThirdPollsStep) {
  const BlockadeCase& c = GetParam();
  state.LevelBlockadeInitiated = c.blockade_level;
  state.Points = c.points;
  // A redraw reseeds and draws; the wait after the third beat shows it.
  int redraws = 0;
  std::uint32_t seed = console.seed();
  host.on_present = [&](const Grid&, const CursorState&) {
    if (console.seed() != seed && host.NowUs() % kCycleUs == 2 * kBeatUs) ++redraws;
    seed = console.seed();
  };
  constexpr int kCycles = 4;
  PlayRoundUntil(kCycles * kCycleUs);
  EXPECT_EQ(redraws, c.redrawn ? kCycles : 0) << c.name;
  EXPECT_EQ(state.BlockadeOn, c.redrawn ? 1 : 0) << c.name;
  EXPECT_EQ(TextAt(22, 70, 3), c.redrawn ? "▌B▐" : "   ") << c.name;
  if (!c.redrawn) {
    EXPECT_EQ(TextAt(16, 3, 76), std::string(76, ' ')) << c.name;
    return;
  }
  const int column = static_cast<int>(state.BlockadeColumn);
  const int width = static_cast<int>(state.BlockadeWidth);
  EXPECT_EQ(TextAt(16, column, width), Repeat("▄", width)) << c.name;
  for (int i = 0; i < width; ++i) {
    EXPECT_EQ(AttrAt(16, column + i), Attr(state.BlockadeColour, 0)) << c.name << ", cell " << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Levels, BlockadeFromItsLevel, ::testing::ValuesIn(kBlockadeCases),
                         CaseName());

// A hit raises the level at the status update that ends its own poll, and the steps later in
// the same cycle already go by the new level.
struct LevelChangeCase {
  const char* name;
  float points;
  float blockade_level;
  int fire_beat;
  float want_steps_after_spawn;
  bool want_bar;
};
const LevelChangeCase kLevelChangeCases[] = {
    {"hit in the fourth poll takes level 10 to 11 and the fifth step runs", 1090, 1000, 3, 1,
     false},
    {"hit in the first poll reaches blockade level 1 and the bar is drawn", 90, 1, 0, 1, true},
};

using LevelChangeInsideACycle = LoopTable<LevelChangeCase>;

TEST_P(LevelChangeInsideACycle, LaterStepsOfTheCycleGoByTheNewLevel) {
  const LevelChangeCase& c = GetParam();
  state.Points = c.points;
  state.LevelBlockadeInitiated = c.blockade_level;
  state.CannonColumn = 10;  // shot column 14; the first slug stands at 4 or 5 by then
  host.TypeAt(BeatAt(0, c.fire_beat), " ");
  const std::int64_t shot_us = 36 * CountsUs(state.FiringDelay);
  PlayRoundUntil(shot_us + 4 * kBeatUs);  // the end of the first cycle
  EXPECT_EQ(state.Points, c.points + 10) << c.name;
  const float spawn_column = state.SlugHeading == 1 ? 4 : 57;
  const float moved =
      state.SlugHeading == 1 ? state.SlugColumn - spawn_column : spawn_column - state.SlugColumn;
  EXPECT_EQ(moved, c.want_steps_after_spawn) << c.name;
  EXPECT_EQ(state.BlockadeColumn >= 3, c.want_bar) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Hits, LevelChangeInsideACycle, ::testing::ValuesIn(kLevelChangeCases),
                         CaseName());

}  // namespace
}  // namespace gormelax
