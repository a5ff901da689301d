// The shield flash: SPACE with the shield up shows the line for the pause, lowers the shield,
// and fires nothing; the next SPACE fires.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

TEST_F(RoundTest, FlashShowsTheLineForThePauseAndLowersTheShield) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.ShieldOn = 1;
  state.CannonColumn = 30;
  host.Type({" "});
  std::vector<std::int64_t> shown_us;
  bool shot_seen = false;
  host.on_present = [&](const Grid&, const CursorState&) {
    if (TextAt(19, 29, 11) == "─═─═─═─═─═─" &&
        AttrAt(19, 29) == Attr(state.Colours.C13, state.Colours.C0)) {
      shown_us.push_back(host.NowUs());
    }
    shot_seen = shot_seen || CharAt(10, 34) == 186;
  };
  const std::int64_t pause_us = 10 * CountsUs(20);
  PlayRoundUntil(pause_us + 1);

  // Shown before the first of the ten delays and through the last one: 20 ms in all.
  ASSERT_FALSE(shown_us.empty());
  EXPECT_EQ(shown_us.front(), 0);
  EXPECT_EQ(shown_us.back(), pause_us - CountsUs(20));
  EXPECT_EQ(TextAt(19, 29, 11), std::string(11, ' '));
  EXPECT_EQ(state.ShieldOn, 0);
  EXPECT_FALSE(shot_seen);
  EXPECT_EQ(state.Lives, 10);
  EXPECT_EQ(TextAt(22, 55, 12), "▌SHIELD OFF▐");
}

TEST_F(RoundTest, SpaceAfterTheFlashFires) {
  host.SetTimeOfDay(ClockForFirstSlug(1), true);
  state.ShieldOn = 1;
  state.CannonColumn = 30;  // shot column 34: a miss against the slug at 4
  host.Type({" ", " "});
  PlayRoundUntil(10 * CountsUs(20) + 36 * CountsUs(state.FiringDelay) + 1);
  EXPECT_EQ(state.Lives, 9);
  EXPECT_EQ(state.ShotPending, 0);
}

}  // namespace
}  // namespace gormelax
