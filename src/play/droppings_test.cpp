// Droppings: the chance, the half-row fall from the slug's tail, the strict landing bounds, the
// shield key read during the fall, and the wipe of row 19.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

// Every slug step lets a dropping fall from the first cycle on. The first step comes after the
// third poll; with the first slug heading right its tail is then at column 5, heading left at
// 56 + 18 = 74.
class FallTest : public RoundTest {
 protected:
  void EveryStepDrops(float heading) {
    host.SetTimeOfDay(ClockForFirstSlug(heading), true);
    state.LevelDroppingsInitiated = 0;
    state.SlugDroppingPercent = 99;
  }
  std::int64_t FallStartUs() const { return BeatAt(0, 2); }
  // 21 waits of DroppingSpeed busy delays of 100 counts.
  std::int64_t FallUs() const { return 21 * CountsUs(100) * static_cast<int>(state.DroppingSpeed); }
  std::int64_t LandingPauseUs() const { return 10 * CountsUs(20); }
};

template <typename Case>
class FallTable : public FallTest, public ::testing::WithParamInterface<Case> {};

TEST_F(FallTest, FallsHalfARowAtATimeFromTheTail) {
  EveryStepDrops(1);
  state.CannonColumn = 40;
  struct Look {
    int row;
    std::uint8_t glyph;
    std::int64_t at_us;
  };
  std::vector<Look> looks;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    for (int row = 9; row <= 19; ++row) {
      const Cell cell = grid[row - 1][5 - 1];
      if (cell.character == ' ' || cell.attribute != Attr(6, state.Colours.C0)) continue;
      if (looks.empty() || looks.back().row != row || looks.back().glyph != cell.character) {
        looks.push_back({row, cell.character, host.NowUs()});
      }
    }
  };
  // Twelve keys during the fall: one is read and lost on each of rows 10 to 19, and the two
  // left over move the cannon at the polls after it.
  for (int i = 0; i < 12; ++i) host.TypeAt(FallStartUs() + 1, "6");
  PlayRoundUntil(FallStartUs() + FallUs() + 2 * kBeatUs);

  ASSERT_EQ(looks.size(), 21u);
  EXPECT_EQ(looks[0].row, 9);
  EXPECT_EQ(looks[0].glyph, 220);
  for (std::size_t i = 1; i < looks.size(); ++i) {
    EXPECT_EQ(looks[i].row, 10 + static_cast<int>(i - 1) / 2) << "look " << i;
    EXPECT_EQ(looks[i].glyph, i % 2 == 1 ? 223 : 220) << "look " << i;
    EXPECT_EQ(looks[i].at_us - looks[i - 1].at_us, FallUs() / 21) << "look " << i;
  }
  for (int row = 9; row <= 19; ++row) EXPECT_EQ(CharAt(row, 5), ' ') << "row " << row;
  EXPECT_EQ(state.CannonColumn, 42);
  EXPECT_EQ(state.Lives, 10) << "landed beside the cannon";
}

struct LandingCase {
  const char* name;
  float heading;
  float cannon_column;
  bool hit;
};
const LandingCase kLandingCases[] = {
    {"tail at cannon plus 1 hits", 1, 4, true},
    {"tail at cannon plus 0 misses", 1, 5, false},
    {"tail at cannon plus 7 hits", 0, 67, true},
    {"tail at cannon plus 8 misses", 0, 66, false},
};

using Landing = FallTable<LandingCase>;

TEST_P(Landing, OnlyTheSevenGlyphsCount) {
  const LandingCase& c = GetParam();
  EveryStepDrops(c.heading);
  state.CannonColumn = c.cannon_column;
  const std::int64_t landed_us = FallStartUs() + FallUs();
  PlayRoundUntil(landed_us + LandingPauseUs() / 2);
  EXPECT_EQ(state.Lives, c.hit ? 9 : 10) << c.name;
  const int cannon_attr = Attr(c.hit ? state.Colours.C12 : state.Colours.C9, state.Colours.C0);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(AttrAt(20, static_cast<int>(c.cannon_column) + i), cannon_attr) << c.name;
  }
  EXPECT_EQ(TextAt(19, static_cast<int>(c.cannon_column) - 1, 11), std::string(11, ' '))
      << c.name << ": no shield line without the shield";
}
INSTANTIATE_TEST_SUITE_P(Droppings, Landing, ::testing::ValuesIn(kLandingCases), CaseName());

TEST_F(FallTest, HitCannonTurnsBackToItsColourAtTheNextPoll) {
  EveryStepDrops(1);
  state.CannonColumn = 4;
  const std::int64_t wiped_us = FallStartUs() + FallUs() + LandingPauseUs();
  PlayRoundUntil(wiped_us + 1);
  EXPECT_EQ(AttrAt(20, 8), Attr(state.Colours.C9, state.Colours.C0));
  EXPECT_EQ(TextAt(22, 40, 11), " Lives:  9 ");
}

struct ShieldCase {
  const char* name;
  float shield_before;
  int eights;  // "8" pressed during the fall
  bool shielded;
};
const ShieldCase kShieldCases[] = {
    {"raised during the fall shields the cannon", 0, 1, true},
    {"raised and lowered again during the fall does not", 0, 2, false},
    {"up before the fall keeps shielding", 1, 0, true},
    {"lowered during the fall does not shield", 1, 1, false},
};

using ShieldDuringTheFall = FallTable<ShieldCase>;

TEST_P(ShieldDuringTheFall, ReadAtTheLanding) {
  const ShieldCase& c = GetParam();
  EveryStepDrops(1);
  state.CannonColumn = 3;
  state.ShieldOn = c.shield_before;
  for (int i = 0; i < c.eights; ++i) host.TypeAt(FallStartUs() + (i + 1) * 100000, "8");
  const std::int64_t landed_us = FallStartUs() + FallUs();
  PlayRoundUntil(landed_us + LandingPauseUs() / 2);
  EXPECT_EQ(state.Lives, c.shielded ? 10 : 9) << c.name;
  EXPECT_EQ(state.ShieldOn, c.shielded ? 1 : 0) << c.name;
  if (c.shielded) {
    EXPECT_EQ(TextAt(19, 2, 11), "─═─═─═─═─═─") << c.name;
    EXPECT_EQ(AttrAt(19, 7), Attr(state.Colours.C13, state.Colours.C0)) << c.name;
  } else {
    EXPECT_EQ(TextAt(19, 2, 1), "▐") << c.name << ": not wiped yet";
    EXPECT_EQ(TextAt(19, 3, 10), std::string(10, ' ')) << c.name;
  }
  EXPECT_EQ(AttrAt(20, 5), Attr(c.shielded ? state.Colours.C9 : state.Colours.C12, 0)) << c.name;
  // The indicator changes only at a status update, and none runs during the fall.
  EXPECT_EQ(TextAt(22, 55, 12), c.shield_before == 1 ? "▌SHIELD ON ▐" : "▌SHIELD OFF▐") << c.name;
}
INSTANTIATE_TEST_SUITE_P(Droppings, ShieldDuringTheFall, ::testing::ValuesIn(kShieldCases),
                         CaseName());

// The shield line spans one column beyond the cannon each side, so at the ends of the track
// its wipe blanks a cell of the side frame, shield or no shield.
struct FrameWipeCase {
  const char* name;
  float cannon_column;
  bool by_flash;  // else a dropping hits the unshielded cannon
  int frame_column;
};
const FrameWipeCase kFrameWipeCases[] = {
    {"dropping hit at column 3 blanks frame column 2", 3, false, 2},
    {"dropping hit at column 70 blanks frame column 79", 70, false, 79},
    {"shield flash at column 3 blanks frame column 2", 3, true, 2},
    {"shield flash at column 70 blanks frame column 79", 70, true, 79},
};

using FrameWipe = FallTable<FrameWipeCase>;

TEST_P(FrameWipe, RowNineteenWipeTakesTheFrameCell) {
  const FrameWipeCase& c = GetParam();
  state.CannonColumn = c.cannon_column;
  std::int64_t stop_us = 0;
  if (c.by_flash) {
    host.SetTimeOfDay(ClockForFirstSlug(1), true);
    state.ShieldOn = 1;
    host.Type({" "});
    stop_us = LandingPauseUs() + 1;
  } else {
    EveryStepDrops(c.cannon_column == 3 ? 1 : 0);  // tail at 5 or 74: on the cannon
    stop_us = FallStartUs() + FallUs() + LandingPauseUs() + 1;
  }
  PlayRoundUntil(stop_us);
  EXPECT_EQ(TextAt(18, c.frame_column, 1), c.frame_column == 2 ? "▐" : "▌") << c.name;
  EXPECT_EQ(TextAt(19, c.frame_column, 1), " ") << c.name;
  EXPECT_EQ(TextAt(19, static_cast<int>(c.cannon_column) - 1, 11), std::string(11, ' ')) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Droppings, FrameWipe, ::testing::ValuesIn(kFrameWipeCases), CaseName());

struct ChanceCase {
  const char* name;
  float roll;
  float percent;
  bool falls;
};
const ChanceCase kChanceCases[] = {
    {"roll equal to the chance falls", 2, 2, true},
    {"roll one above the chance does not", 3, 2, false},
    {"roll 0 with a chance below 0 does not", 0, -1, false},
    {"roll 99 with a chance of 99 falls", 99, 99, true},
};

using Chance = FallTable<ChanceCase>;

TEST_P(Chance, FallsWhenTheRollIsNotAboveTheChance) {
  const ChanceCase& c = GetParam();
  host.SetTimeOfDay(
      ClockWhere(1, [&](const Draws& d) { return IntegerPart(d[0] * 100) == c.roll; }), true);
  state.SlugDroppingPercent = c.percent;
  state.SlugHeading = 0;
  state.SlugColumn = 20;
  state.CannonColumn = 60;
  game.TryDropping();
  EXPECT_EQ(host.NowUs(), c.falls ? FallUs() : 0) << c.name;
  EXPECT_EQ(state.Lives, 10) << c.name;
  EXPECT_EQ(TextAt(9, 38, 1), " ") << c.name;
}
INSTANTIATE_TEST_SUITE_P(Droppings, Chance, ::testing::ValuesIn(kChanceCases), CaseName());

// The escaping step lets its dropping fall first, from the column just reached, while the
// slug still stands; the escape's blanks come after.
struct EscapeFallCase {
  const char* name;
  float heading;
  int tail_column;
};
const EscapeFallCase kEscapeFallCases[] = {
    {"heading right falls from 57", 1, 57},
    {"heading left falls from 21", 0, 21},
};

using FallDuringEscape = FallTable<EscapeFallCase>;

TEST_P(FallDuringEscape, DroppingFallsBeforeTheSlugIsWiped) {
  const EscapeFallCase& c = GetParam();
  EveryStepDrops(c.heading);
  state.ShieldOn = 1;
  int last_tail = 0;
  bool slug_stood = false;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    for (int column = 3; column <= 78; ++column) {
      const Cell cell = grid[18 - 1][column - 1];  // row 18: below the bar, above the shield
      if (cell.character != ' ' && cell.attribute == Attr(6, state.Colours.C0)) {
        last_tail = column;
        slug_stood = grid[8 - 1][column - 1].character == 223;
      }
    }
    if (state.Lives < 10) throw HeadlessStop();
  };
  PlayRoundUntil(3600 * 1000000LL);
  EXPECT_EQ(last_tail, c.tail_column) << c.name;
  EXPECT_TRUE(slug_stood) << c.name << ": the tail's cell of the bottom row still stood";
  EXPECT_TRUE(SlugRowsBlank()) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Droppings, FallDuringEscape, ::testing::ValuesIn(kEscapeFallCases),
                         CaseName());

}  // namespace
}  // namespace gormelax
