// Shots in whole rounds: the hit zone's strict bounds, what a hit and a miss do, and the bar
// that stops a shot in its columns and the one right of it.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

// How far up the shot column the rising shot ever stood, read from what the player saw.
class ShotTrace {
 public:
  ShotTrace(HeadlessHost& host, int column) {
    host.on_present = [this, column](const Grid& grid, const CursorState&) {
      for (int row = 2; row <= 19; ++row) {
        if (grid[row - 1][column - 1].character == 186) top_row_ = std::min(top_row_, row);
      }
    };
  }
  int top_row() const { return top_row_; }  // 99: never seen

 private:
  int top_row_ = 99;
};

struct HitCase {
  const char* name;
  float offset;  // shot column minus SlugColumn when the shot is tested
  bool hit;
};
const HitCase kHitCases[] = {
    {"shot at the slug column misses", 0, false},
    {"shot one column in hits", 1, true},
    {"shot nineteen columns in hits", 19, true},
    {"shot twenty columns in misses", 20, false},
};

using HitZone = RoundTable<HitCase>;

// The first slug heads right from column 4 and takes one step a cycle; the shot is fired at
// the first poll of cycle 10, when SlugColumn is 14.
TEST_P(HitZone, StrictBoundsAroundTheSlugColumn) {
  const HitCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  constexpr int kFireCycle = 10;
  const float slug_column = 4 + kFireCycle;
  state.CannonColumn = slug_column + c.offset - 4;
  host.TypeAt(BeatAt(kFireCycle, 0), " ");
  ShotTrace trace(host, static_cast<int>(slug_column + c.offset));
  const std::int64_t resolved_us = BeatAt(kFireCycle, 0) + 36 * CountsUs(state.FiringDelay);
  PlayRoundUntil(resolved_us + 1000);

  EXPECT_EQ(trace.top_row(), 2) << c.name;
  EXPECT_EQ(TextAt(2, 3, 76) + TextAt(19, 3, 76), std::string(152, ' ')) << c.name;
  EXPECT_EQ(state.Points, c.hit ? 10 : 0) << c.name;
  EXPECT_EQ(state.Lives, c.hit ? 10 : 9) << c.name;
  EXPECT_EQ(TextAt(22, 20, 13), c.hit ? " Points:  10 " : " Points:  0  ") << c.name;
  EXPECT_EQ(TextAt(22, 40, 12), c.hit ? " Lives:  10 " : " Lives:  9  ") << c.name;
  if (c.hit) {
    // The slug's five rows are blank and a new slug waits, not yet drawn, at one side.
    EXPECT_TRUE(SlugRowsBlank()) << c.name;
    EXPECT_EQ(state.SlugColumn, state.SlugHeading == 1 ? 4 : 57) << c.name;
  } else {
    EXPECT_EQ(state.SlugColumn, slug_column) << c.name;
    EXPECT_FALSE(SlugRowsBlank()) << c.name;
  }
  EXPECT_EQ(state.ShotPending, 0) << c.name;
  EXPECT_EQ(state.SlugHit, 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Shots, HitZone, ::testing::ValuesIn(kHitCases), CaseName());

TEST_F(RoundTest, RisingShotIsDrawnInC30OnC4AndWipedInC9OnC0) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.CannonColumn = 40;
  host.Type({" "});
  bool seen_full_column = false;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    bool full = true;
    for (int row = 2; row <= 19; ++row) {
      const Cell cell = grid[row - 1][43];
      full = full && cell.character == 186 && cell.attribute == Attr(state.Colours.C30, 4);
    }
    seen_full_column = seen_full_column || full;
  };
  PlayRoundUntil(36 * CountsUs(state.FiringDelay) + 1000);
  EXPECT_TRUE(seen_full_column);
  for (int row = 2; row <= 19; ++row) {
    EXPECT_EQ(CharAt(row, 44), ' ') << "row " << row;
    EXPECT_EQ(AttrAt(row, 44), Attr(state.Colours.C9, state.Colours.C0)) << "row " << row;
  }
}

struct BlockedCase {
  const char* name;
  float bar_column;
  float bar_width;
  float blockade_on;
  float shot_column;
  bool stopped;
};
const BlockedCase kBlockedCases[] = {
    {"first cell of the bar stops", 20, 5, 1, 20, true},
    {"last cell of the bar stops", 20, 5, 1, 24, true},
    {"cell right of the bar stops", 20, 5, 1, 25, true},
    {"two cells right of the bar flies", 20, 5, 1, 26, false},
    {"cell left of the bar flies", 20, 5, 1, 19, false},
    {"bar of width 0 stops its own column", 30, 0, 1, 30, true},
    {"bar of width 0 lets the next column fly", 30, 0, 1, 31, false},
    {"bar switched off never stops", 20, 5, 0, 22, false},
    {"no bar drawn yet stops nothing", 0, 0, 1, 7, false},
};

using BlockedShots = RoundTable<BlockedCase>;

TEST_P(BlockedShots, BothBoundsInclusive) {
  const BlockedCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.LevelBlockadeInitiated = 1000;  // the bar stays where the case puts it
  state.BlockadeOn = c.blockade_on;
  state.BlockadeColumn = c.bar_column;
  state.BlockadeWidth = c.bar_width;
  state.CannonColumn = c.shot_column - 4;
  host.Type({" "});
  ShotTrace trace(host, static_cast<int>(c.shot_column));
  const int rows = c.stopped ? 6 : 36;
  PlayRoundUntil(rows * CountsUs(state.FiringDelay) + 1000);

  EXPECT_EQ(trace.top_row(), c.stopped ? 17 : 2) << c.name;
  if (c.stopped) {
    ASSERT_EQ(host.notes().size(), 1u) << c.name;
    EXPECT_EQ(host.notes()[0].frequency_hz, 200) << c.name;
    EXPECT_EQ(host.notes()[0].length_us, 55000) << c.name;
    // Neither scores nor costs a life; the slug waits where it was placed.
    EXPECT_EQ(state.Lives, 10) << c.name;
    EXPECT_EQ(state.Points, 0) << c.name;
    EXPECT_EQ(state.SlugColumn, 4) << c.name;
    EXPECT_EQ(TextAt(17, 3, 76) + TextAt(18, 3, 76) + TextAt(19, 3, 76), std::string(228, ' '))
        << c.name;
  } else {
    EXPECT_TRUE(host.notes().empty()) << c.name;
    // Resolved against the slug waiting at column 4.
    const bool hit = c.shot_column > 4 && c.shot_column < 24;
    EXPECT_EQ(state.Points, hit ? 10 : 0) << c.name;
    EXPECT_EQ(state.Lives, hit ? 10 : 9) << c.name;
  }
  EXPECT_EQ(state.ShotPending, 0) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Blockade, BlockedShots, ::testing::ValuesIn(kBlockedCases), CaseName());

}  // namespace
}  // namespace gormelax
