// The slug: where a new one starts, how it crawls, and its escape at either side.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

struct SpawnCase {
  const char* name;
  float roll;
  float want_heading;
  float want_column;
};
const SpawnCase kSpawnCases[] = {
    {"roll 0 goes right", 0, 1, 4},
    {"roll 50 still goes right", 50, 1, 4},
    {"roll 51 goes left", 51, 0, 57},
    {"roll 99 goes left", 99, 0, 57},
};

using SpawnSide = RoundTable<SpawnCase>;

TEST_P(SpawnSide, RightUpToRoll50) {
  const SpawnCase& c = GetParam();
  host.SetTimeOfDay(
      ClockWhere(1, [&](const Draws& d) { return IntegerPart(d[0] * 100) == c.roll; }), true);
  const Grid before = console.grid();
  game.SpawnSlug();
  EXPECT_EQ(state.SlugHeading, c.want_heading) << c.name;
  EXPECT_EQ(state.SlugColumn, c.want_column) << c.name;
  EXPECT_EQ(console.grid(), before) << c.name << ": a new slug shows only at its first step";
}
INSTANTIATE_TEST_SUITE_P(Slug, SpawnSide, ::testing::ValuesIn(kSpawnCases), CaseName());

TEST_F(RoundTest, SlugIsDrawnAtItsColumnThenMovesAhead) {
  host.SetTimeOfDay(ClockForFirstSlug(0), true);
  PlayRoundUntil(BeatAt(0, 3));  // after the first cycle's step
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(TextAt(5 + k, 57, 19), Cp437ToUtf8(state.SlugSprite[2 * k + 1])) << "row " << k;
    EXPECT_EQ(AttrAt(5 + k, 60), Attr(state.Colours.C10, state.Colours.C0)) << "row " << k;
  }
  EXPECT_EQ(state.SlugColumn, 56);
}

// At 17:00:34.56 the reseed gives seed A6BC00 and the draw BF6AC3 / 2^24 = 0.7477, roll 74:
// the first slug comes from the right (worked out by hand beside the reseed's own tests).
TEST_F(RoundTest, AtFiveInTheAfternoonTheFirstSlugComesFromTheRight) {
  host.SetTimeOfDay(17 * 3600 + 34.56, true);
  PlayRoundUntil(BeatAt(0, 3));
  EXPECT_EQ(state.SlugHeading, 0);
  EXPECT_EQ(TextAt(5, 57, 19), Cp437ToUtf8(state.SlugSprite[1]));
}

struct EscapeCase {
  const char* name;
  float heading;
  int steps;            // steps from the spawn to the escape
  float escape_column;  // where the 20 blanks start
};
const EscapeCase kEscapeCases[] = {
    {"heading right from 4 escapes at 57", 1, 53, 57},
    {"heading left from 57 escapes at 3", 0, 54, 3},
};

using Escape = RoundTable<EscapeCase>;

TEST_P(Escape, CostsALifeAndLeavesTheRowsBlank) {
  const EscapeCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(c.heading), true);
  state.LevelDroppingsInitiated = 1000;
  // The escaping step is the third beat of cycle steps - 1; stop just after it.
  const int escape_cycle = c.steps - 1;
  PlayRoundUntil(BeatAt(escape_cycle, 2) + 1);
  // The last sprite drawn, at 56 or 4, is wiped by the blanks from 57 or 3; what is left of
  // it is its blank first character.
  EXPECT_TRUE(SlugRowsBlank()) << c.name;
  EXPECT_EQ(state.Lives, 9) << c.name;
  EXPECT_EQ(state.SlugColumn, state.SlugHeading == 1 ? 4 : 57) << c.name << ": a new slug";
}
INSTANTIATE_TEST_SUITE_P(Slug, Escape, ::testing::ValuesIn(kEscapeCases), CaseName());

TEST_F(RoundTest, EscapedSlugsLifeShowsAtTheNextStatusUpdate) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.LevelDroppingsInitiated = 1000;
  state.Lives = 1;
  PlayRoundUntil(BeatAt(52, 2) + 1);
  EXPECT_EQ(state.Lives, 0);
  EXPECT_EQ(TextAt(22, 40, 11), " Lives:  1 ") << "the escape does not redraw the status line";
}

}  // namespace
}  // namespace gormelax
