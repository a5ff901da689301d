// A held key fills the keyboard buffer with its repeats; it holds 15, so the key pressed after
// the release waits behind 15 at most, not behind every repeat of the hold.
#include <cstdint>
#include <optional>

#include "console/errors.h"
#include "frontend/front_end_test.h"
#include "play/pace.h"

namespace gormelax {
namespace {

constexpr std::int64_t kRepeatUs = 33'000;  // a keyboard's auto-repeat, 30 a second
constexpr std::int64_t kHoldFromUs = 100'000, kReleaseUs = 10'100'000;
constexpr std::int64_t kBuzzUs = 110'000;  // the menu's Tone (100, 2)
// A shot's two passes of 18 rows, each row followed by the default firing delay of 150 counts.
constexpr std::int64_t kShotUs = 2 * 18 * 150 * kBusyDelayCountUs;

class HeldKeysTest : public FrontEndTest {
 protected:
  // The key's repeats from kHoldFromUs until the release, then `next` once.
  void HoldThenPress(const std::string& held, std::int64_t next_at_us, const std::string& next) {
    for (std::int64_t t = kHoldFromUs; t < kReleaseUs; t += kRepeatUs) host.TypeAt(t, held);
    host.TypeAt(next_at_us, next);
  }
};

TEST_F(HeldKeysTest, AtTheMenuTheQuitComesAfterFifteenBuzzesAtMost) {
  const std::int64_t four_at = kReleaseUs + 200'000;
  HoldThenPress("x", four_at, "4");
  std::optional<int> exit_code;
  try {
    RunFrom(Screen::kGameMenu);
  } catch (const ProgramEnd& end) {
    exit_code = end.exit_code();
  }
  ASSERT_EQ(exit_code, 0) << "the 4 was honoured";
  EXPECT_LE(host.NowUs(), four_at + 15 * kBuzzUs);
  int buzzes_after_four = 0;
  for (const Note& note : host.notes()) buzzes_after_four += note.start_us >= four_at;
  EXPECT_LE(buzzes_after_four, 15);
  EXPECT_GE(buzzes_after_four, 10) << "the buffer was full at the release";
}

// Every space waiting fires a whole shot; the quit box follows the fifteen at most.
TEST_F(HeldKeysTest, InPlayTheQuitBoxComesAfterFifteenShotsAtMost) {
  const std::int64_t q_at = kReleaseUs + kShotUs;  // a shot has made room by then
  HoldThenPress(" ", q_at, "q");
  std::optional<std::int64_t> box_at;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    if (!box_at && grid[7][26].character == 'Y') box_at = host.NowUs();
  };
  host.StopAt(q_at + 60'000'000);
  RunFrom(Screen::kRound);
  ASSERT_TRUE(box_at.has_value()) << "the q was honoured";
  EXPECT_EQ(TextAt(8, 27, 25), "You have decided to admit");
  EXPECT_LE(*box_at, q_at + 15 * kShotUs + 2 * kCycleUs);
  EXPECT_GE(*box_at, q_at + 10 * kShotUs) << "the buffer was full at the release";
}

// Keys typed during the title wait for its command, which takes one; the menu gets the rest
// of the fifteen.
TEST_F(HeldKeysTest, KeysTypedAheadOfTheTitlesCommandAreFifteenAtMost) {
  for (int i = 0; i < 20; ++i) host.TypeAt(10'000 + i * 1000, "x");
  host.TypeAt(30'000'000, "4");
  try {
    RunFrom(Screen::kTitle);
  } catch (const ProgramEnd&) {
  }
  EXPECT_EQ(host.commands().size(), 1u);
  EXPECT_EQ(host.notes().size(), 14u) << "one buzz for each key the menu found waiting";
}

}  // namespace
}  // namespace gormelax
