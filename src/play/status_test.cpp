// The status line: the level from the points, the bonuses, the indicators, and the game over
// that clears the screen while play goes on.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

struct Field {
  int column;
  std::string text;
  int attr;
};
// Colour scheme attributes: C14 on C0, C30 on C4, C14 on C4, C14 on C6, C14 on C1.
constexpr int kText = 14, kShieldOff = 128 + 64 + 14, kShieldOn = 64 + 14, kPlateD = 96 + 14,
              kPlateB = 16 + 14;

struct StatusCase {
  const char* name;
  float points, lives, shield, droppings_level, blockade_level;
  std::vector<Field> want;
};
const StatusCase kStatusCases[] = {
    {"99 points are level 0",
     99,
     10,
     0,
     3,
     6,
     {{3, "  Level:  0 ", kText},
      {20, " Points:  99 ", kText},
      {40, " Lives:  10 ", kText},
      {55, "▌SHIELD OFF▐", kShieldOff},
      {67, "   ", kText},
      {70, "   ", kText}}},
    {"100 points are level 1",
     100,
     10,
     0,
     3,
     6,
     {{3, "  Level:  1 ", kText}, {20, " Points:  100 ", kText}, {40, " Lives:  10 ", kText}}},
    {"1000 points are level 10, with its bonus life",
     1000,
     10,
     0,
     3,
     6,
     {{3, "  Level:  10 ", kText},
      {20, " Points:  1000 ", kText},
      {40, " Lives:  11 ", kText},
      {67, "▌D▐", kPlateD},
      {70, "▌B▐", kPlateB}}},
    {"shield up", 0, 10, 1, 3, 6, {{55, "▌SHIELD ON ▐", kShieldOn}}},
    {"level equal to the droppings level shows D",
     300,
     10,
     0,
     3,
     6,
     {{67, "▌D▐", kPlateD}, {70, "   ", kText}}},
    {"level equal to the blockade level shows B",
     600,
     10,
     0,
     7,
     6,
     {{67, "   ", kText}, {70, "▌B▐", kPlateB}}},
    {"1 life is still play", 0, 1, 0, 3, 6, {{40, " Lives:  1 ", kText}}},
};

using StatusLine = RoundTable<StatusCase>;

TEST_P(StatusLine, LabelsNumbersAndIndicatorsAtTheirColumns) {
  const StatusCase& c = GetParam();
  state.Points = c.points;
  state.Lives = c.lives;
  state.ShieldOn = c.shield;
  state.LevelDroppingsInitiated = c.droppings_level;
  state.LevelBlockadeInitiated = c.blockade_level;
  game.UpdateStatus();
  for (const Field& f : c.want) {
    const int length = static_cast<int>(Cp437(f.text).size());
    EXPECT_EQ(TextAt(22, f.column, length), f.text) << c.name << ", column " << f.column;
    EXPECT_EQ(AttrAt(22, f.column + 1), f.attr) << c.name << ", column " << f.column;
  }
  EXPECT_EQ(state.BlockadeOn, state.Level >= c.blockade_level ? 1 : 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Status, StatusLine, ::testing::ValuesIn(kStatusCases), CaseName());

struct BonusCase {
  const char* name;
  float points;
  float want_lives;    // after one update, from 10
  float want_percent;  // after one update, from 2
};
const BonusCase kBonusCases[] = {
    {"level 9 has none", 990, 10, 2},
    {"level 10 gives a life and 5 percent", 1000, 11, 7},
    {"level 10 still at 1090 points", 1090, 11, 7},
    {"level 11 has none", 1100, 10, 2},
    {"level 20 gives a life only", 2000, 11, 2},
    {"level 30 gives both", 3000, 11, 7},
    {"level 80 gives a life only", 8000, 11, 2},
    {"level 90 gives both", 9000, 11, 7},
    {"level 91 has none", 9100, 10, 2},
    {"level 100 has none", 10000, 10, 2},
};

using LevelBonus = RoundTable<BonusCase>;

TEST_P(LevelBonus, GivenAtEveryUpdateOnItsLevel) {
  const BonusCase& c = GetParam();
  state.Points = c.points;
  game.UpdateStatus();
  EXPECT_EQ(state.Lives, c.want_lives) << c.name;
  EXPECT_EQ(state.SlugDroppingPercent, c.want_percent) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Status, LevelBonus, ::testing::ValuesIn(kBonusCases), CaseName());

// Five polls and the cycle's own update: six bonuses a cycle while the level stays at 10.
TEST_F(RoundTest, LevelTenGivesSixBonusesACycle) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.Points = 1000;
  state.LevelDroppingsInitiated = 1000;
  PlayRoundUntil(kCycleUs);
  EXPECT_EQ(state.Lives, 16);
  EXPECT_EQ(state.SlugDroppingPercent, 32);
  EXPECT_EQ(TextAt(22, 40, 12), " Lives:  16 ");
}

bool ScreenIsClearWhiteOnBlack(const Grid& grid) {
  for (const auto& row : grid) {
    for (const Cell& cell : row) {
      if (cell.character != ' ' || cell.attribute != 15) return false;
    }
  }
  return true;
}

struct GameOverCase {
  const char* name;
  float lives;
  bool fire_a_miss;
};
const GameOverCase kGameOverCases[] = {
    {"a miss with the last life", 1, true},
    {"no lives left at the start of a round", 0, false},
    {"a fraction of a life", 0.5f, false},
};

using GameOverClear = RoundTable<GameOverCase>;

TEST_P(GameOverClear, EveryUpdateClearsTheScreenInWhiteOnBlack) {
  const GameOverCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.Lives = c.lives;
  state.CannonColumn = 40;  // shot column 44 misses the slug at 4
  if (c.fire_a_miss) host.Type({" "});
  const std::int64_t first_poll_us = c.fire_a_miss ? 36 * CountsUs(state.FiringDelay) : 0;
  PlayRoundUntil(first_poll_us + 1);
  EXPECT_TRUE(ScreenIsClearWhiteOnBlack(console.grid())) << c.name;
  EXPECT_EQ(console.state().border, 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Status, GameOverClear, ::testing::ValuesIn(kGameOverCases), CaseName());

// Game over is a state: the round goes on, and what is drawn after a clear shows until the
// next one.
TEST_F(RoundTest, PlayGoesOnOnTheClearedScreen) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.Lives = 0;
  PlayRoundUntil(BeatAt(0, 2) + 1);  // after the first slug step
  EXPECT_EQ(TextAt(5, 4, 19), Cp437ToUtf8(state.SlugSprite[0]));
  EXPECT_EQ(TextAt(1, 1, 80), std::string(80, ' ')) << "the frame is gone";
  EXPECT_EQ(TextAt(20, 40, 9), std::string(9, ' ')) << "the cannon went with the last clear";
}

// At level 10 each update adds a life before the test, so a player below 1 gets the status
// line back, on a screen without its frame.
TEST_F(RoundTest, LevelBonusBringsTheStatusLineBack) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.Points = 1000;
  state.Lives = -1;
  state.LevelDroppingsInitiated = 1000;
  // The last presentation at time 0 is the wait that ends the first beat.
  Grid after_first_poll{};
  host.on_present = [&](const Grid& grid, const CursorState&) {
    if (host.NowUs() == 0) after_first_poll = grid;
  };
  PlayRoundUntil(BeatAt(0, 1) + 1);
  EXPECT_TRUE(ScreenIsClearWhiteOnBlack(after_first_poll)) << "0 lives after the first update";
  EXPECT_EQ(state.Lives, 1);
  EXPECT_EQ(TextAt(22, 3, 13), "  Level:  10 ");
  EXPECT_EQ(TextAt(22, 20, 15), " Points:  1000 ");
  EXPECT_EQ(TextAt(22, 40, 11), " Lives:  1 ");
  EXPECT_EQ(TextAt(22, 55, 12), "▌SHIELD OFF▐");
  EXPECT_EQ(TextAt(21, 1, 80) + TextAt(23, 1, 80), std::string(160, ' ')) << "no frame";
}

}  // namespace
}  // namespace gormelax
