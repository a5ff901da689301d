// The keyboard poll: the cannon's moves and limits, one key a poll, and the shield toggle that
// ends a poll early.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

struct MoveCase {
  const char* name;
  float start_column;
  std::vector<std::string> keys;  // typed ahead
  int polls;                      // polls run
  float want_column;
};
const MoveCase kMoveCases[] = {
    {"4 moves one column left", 15, {"4"}, 1, 14},
    {"6 moves one column right", 15, {"6"}, 1, 16},
    {"4 at column 3 stays at 3", 3, {"4"}, 1, 3},
    {"6 at column 70 stays at 70", 70, {"6"}, 1, 70},
    {"one key a poll however many wait", 15, {"6", "6", "6"}, 1, 16},
    {"each poll takes the next key", 15, {"6", "6", "4", "6"}, 4, 17},
    {"arrows and other digits are ignored", 15, {keys::kLeft, keys::kRight, "5", "7"}, 4, 15},
};

using CannonMoves = RoundTable<MoveCase>;

TEST_P(CannonMoves, ClampedTo3Through70AndRedrawn) {
  const MoveCase& c = GetParam();
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.CannonColumn = c.start_column;
  for (const std::string& key : c.keys) host.TypeAt(0, key);
  game.DrawPlayfield();
  for (int i = 0; i < c.polls; ++i) game.PollControls();
  EXPECT_EQ(state.CannonColumn, c.want_column) << c.name;
  const int column = static_cast<int>(c.want_column);
  EXPECT_EQ(TextAt(20, column, 9), " ╓┼▄█▄┼╖ ") << c.name;
  EXPECT_EQ(AttrAt(20, column + 4), Attr(state.Colours.C9, state.Colours.C0)) << c.name;
  // The cannon's blank ends wipe the cell it left; the frame beside the track stays.
  EXPECT_EQ(TextAt(20, 2, 1) + TextAt(20, 79, 1), "▐▌") << c.name;
  const int other_side = c.want_column < c.start_column ? column + 9 : column - 1;
  if (c.want_column != c.start_column) {
    EXPECT_EQ(TextAt(20, other_side, 1), " ") << c.name;
  }
}
INSTANTIATE_TEST_SUITE_P(Controls, CannonMoves, ::testing::ValuesIn(kMoveCases), CaseName());

// "8" toggles the shield and ends the poll: no cannon redraw, no status update.
TEST_F(RoundTest, ShieldKeyEndsThePollAndShowsAtTheNextUpdate) {
  host.Type({"8"});
  game.PollControls();
  EXPECT_EQ(state.ShieldOn, 1);
  EXPECT_EQ(TextAt(20, 15, 9), std::string(9, ' ')) << "the cannon is not redrawn";
  EXPECT_EQ(TextAt(22, 3, 70), std::string(70, ' ')) << "the status line is not drawn";

  game.PollControls();  // no key waiting
  EXPECT_EQ(TextAt(20, 15, 9), " ╓┼▄█▄┼╖ ");
  EXPECT_EQ(TextAt(22, 55, 12), "▌SHIELD ON ▐");

  host.Type({"8"});
  game.PollControls();
  EXPECT_EQ(state.ShieldOn, 0);
  EXPECT_EQ(TextAt(22, 55, 12), "▌SHIELD ON ▐") << "the old indicator stands until the next update";
}

TEST_F(RoundTest, SpaceWithTheShieldDownFiresAndReturnsResolved) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  game.SpawnSlug();
  state.CannonColumn = 10;  // shot column 14 against the slug waiting at 4
  host.Type({" "});
  game.PollControls();
  EXPECT_EQ(host.NowUs(), 36 * CountsUs(state.FiringDelay));
  EXPECT_EQ(state.ShotPending, 0);
  EXPECT_EQ(state.Points, 10);
  EXPECT_EQ(TextAt(22, 20, 13), " Points:  10 ") << "the same poll's update shows the score";
}

}  // namespace
}  // namespace gormelax
