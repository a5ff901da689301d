// Settings changed on the configuration screens are what the round begun from the menu has.
#include "frontend/program.h"
#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using ConfiguredRoundTest = ConfigurationTest;

// One run visits all three settings screens and returns to the menu after each. Every X is
// followed by a throwaway 0, because the screens read a value before they act on the X; without it
// the next menu key would land in that prompt.
TEST_F(ConfiguredRoundTest, EverySettingChangedIsThereWhenTheRoundBegins) {
  host.Type({"E"});
  Answer({"1", "50", "2", "4", "3", "1", "4", "0", "X", "0"});
  host.Type({"p"});
  Answer({"1", "20", "2", "3", "x", "0"});
  host.Type({"c"});
  Answer({"C9", "12", "X", "0"});
  host.Type({"b"});
  RunFrom(Screen::kSystemConfiguration);
  EXPECT_EQ(TextAt(1, 1, 3), "██▀");
  EXPECT_EQ(state.SlugDroppingPercent, 50);
  EXPECT_EQ(state.DroppingSpeed, 4);
  EXPECT_EQ(state.LevelDroppingsInitiated, 1);
  EXPECT_EQ(state.LevelBlockadeInitiated, 0);
  EXPECT_EQ(state.FiringDelay, 20);
  EXPECT_EQ(state.Lives, 3);
  EXPECT_EQ(AttrAt(20, 19), 12);  // the cannon in the new C9
}

struct CannonCase {
  const char* name;
  std::string letters;
};

// Each case builds its own host, console and game, which hide the fixture's, so the colours and
// text window are set by hand. Choice 3 takes no value, hence the letters follow it directly. The
// shape drawn from column 15 is the letters plus a blank at either end: 9 cells or 27.
TEST_F(ConfiguredRoundTest, TheCannonTypedIsDrawnOnRow20) {
  const CannonCase cases[] = {
      {"seven letters", "ABCDEFG"},
      {"twenty-five letters", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
  };
  for (const CannonCase& c : cases) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = kColourScheme;
    console.SetTextWindow(1, 25);
    host.StopWhenScriptDone(kSettleUs);
    host.Type({"P", "3", keys::kEnter});
    host.TypeText(c.letters);
    host.Type({keys::kEnter, "X", keys::kEnter, "0", keys::kEnter, "B"});
    // The host ends the run by throwing, and catching it here lets the checks and the next case go
    // on.
    try {
      game.Run(Screen::kSystemConfiguration);
    } catch (const HeadlessStop&) {
    }
    const std::string cannon = " " + c.letters + " ";
    EXPECT_EQ(host.TextAt(20, 15, static_cast<int>(cannon.size())), cannon) << c.name;
    EXPECT_EQ(host.AttrAt(20, 16), 9) << c.name;
  }
}

// Presentation times at which the shot's glyph first shows at the bottom and at the top of
// column 19, the cannon's centre at its start-up column.
struct ShotTimes {
  // -1 means not seen yet; the callback below relies on it to keep the first sighting only.
  std::int64_t bottom = -1, top = -1;
  std::uint8_t attribute = 0;
};

TEST_F(ConfiguredRoundTest, TheFiringDelayAndTheShotsColourReachTheRound) {
  ShotTimes seen;
  // The grid counts from 0, so [18][18] is row 19, column 19, and [1][18] is row 2 of the same
  // column.
  host.on_present = [&](const Grid& grid, const CursorState&) {
    if (seen.bottom < 0 && grid[18][18].character == 186) {
      seen.bottom = host.NowUs();
      seen.attribute = grid[18][18].attribute;
    }
    if (seen.top < 0 && grid[1][18].character == 186) seen.top = host.NowUs();
  };
  host.Type({"p"});
  Answer({"1", "20", "x", "0"});
  host.Type({"c"});
  Answer({"c30", "14", "x", "0"});
  host.Type({"b"});
  host.TypeAt(3000000, " ");
  host.StopAt(3500000);
  RunFrom(Screen::kSystemConfiguration);
  ASSERT_GE(seen.bottom, 0) << "the shot was fired";
  // Row 19 shows before the first delay, row 2 before the eighteenth.
  EXPECT_EQ(seen.top - seen.bottom, 17 * 20 * kBusyDelayCountUs);
  // 0x4E is 4 * 16 + 14: C4 behind, the new C30 in front. The starting C30 of 30 lies in the
  // blinking range.
  EXPECT_EQ(seen.attribute, 0x4E) << "yellow, no longer blinking, on C4";
}

// The round is sampled while it shows the 25 lives set on the screen, then left with "q"; the line
// read at the end is back at 10.
TEST_F(ConfiguredRoundTest, LivesSetHereShowUntilTheMenuRestarts) {
  host.Type({"5", "P"});
  Answer({"2", "25", "X", "0"});
  host.Type({"B"});
  host.TypeAt(3000000, "q");
  host.TypeAt(3100000, "2");
  host.TypeAt(3200000, "2");
  std::string lives_in_first_round;
  // Only frames between 2.9 and 3.0 seconds count, after the two-second rest and before the "q";
  // the last of them wins.
  host.on_present = [&](const Grid&, const CursorState&) {
    if (host.NowUs() > 2900000 && host.NowUs() < 3000000) lives_in_first_round = TextAt(22, 40, 12);
  };
  host.StopAt(3400000);
  RunFrom(Screen::kGameMenu);
  EXPECT_EQ(lives_in_first_round, " Lives:  25 ");
  EXPECT_EQ(TextAt(22, 40, 12), " Lives:  10 ");
}

TEST_F(ConfiguredRoundTest, ABlockadeLevelOfZeroDrawsTheBarFromTheFirstCycle) {
  host.Type({"e"});
  Answer({"4", "0", "x", "0"});
  host.Type({"B"});
  // The time of day is fixed because the bar's width depends on it, and some times would give a
  // bar of no width.
  host.SetTimeOfDay(36000.0);
  std::int64_t round_start = -1;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    if (round_start < 0 && grid[0][0].character == 219) round_start = host.NowUs();
  };
  host.StopWhenScriptDone(2500000);
  RunFrom(Screen::kSystemConfiguration);
  ASSERT_GE(round_start, 0);
  EXPECT_EQ(state.BlockadeOn, 1);
  EXPECT_EQ(TextAt(22, 70, 3), "▌B▐");
  int bar = 0;
  for (int column = 3; column <= 78; ++column) bar += CharAt(16, column) == 220;
  // Without this check a width of 0 and an empty row 16 would agree and the comparison below would
  // prove nothing.
  EXPECT_GT(state.BlockadeWidth, 0) << "a clock that draws a bar one can see";
  EXPECT_EQ(bar, state.BlockadeWidth);
}

// "12" is never entered, so the key arrives in the middle of an answer. The space two seconds in
// answers the closing "Hit any key" line, and RunProgram, not RunFrom, is called for its result of
// 1.
TEST_F(ConfiguredRoundTest, TheBreakKeyInAnAnswerEndsTheProgram) {
  host.TypeText("12");
  host.TypeAt(100000, keys::kBreak);
  host.TypeAt(2000000, " ");
  EXPECT_EQ(RunProgram(game, Screen::kEnemyStatistics), 1);
  EXPECT_EQ(TextAt(18, 20, 29), " Variable To Alter: 12*Break*");
  EXPECT_EQ(TextAt(19, 1, 31), "Hit any key to return to system");
}

}  // namespace
}  // namespace gormelax
