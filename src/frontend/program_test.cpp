/*
 * Checks the exit codes RunProgram makes of an error and of the break key, and, through RunFrom,
 * the picture a round starts with.
 */
#include "frontend/program.h"

#include "testing/game_test.h"

namespace gormelax {
namespace {

using ProgramTest = GameTest;

TEST_F(ProgramTest, AnErrorShowsTheReportAndEndsWithAFailure) {
  state.Colours.C11 = 99;  // the playfield frame cannot be drawn in it
  // The report waits for this key. The clock check below shows that the program did not end before
  // it came.
  host.TypeAt(1000000, "x");
  EXPECT_EQ(RunProgram(game, Screen::kRound), 1);
  EXPECT_EQ(TextAt(2, 1, 21), "Illegal function call");
  EXPECT_EQ(TextAt(4, 1, 31), "Hit any key to return to system");
  EXPECT_GE(host.NowUs(), 1000000);
}

TEST_F(ProgramTest, TheBreakKeyEndsWithAFailure) {
  host.TypeAt(10000, keys::kBreak);
  // Sent long after the break, for the report that follows it; the break itself has already
  // settled the exit code.
  host.TypeAt(2000000, " ");
  EXPECT_EQ(RunProgram(game, Screen::kRound), 1);
}

TEST_F(ProgramTest, ARoundDrawsTheFramedPlayfield) {
  host.StopAt(100000);
  RunFrom(Screen::kRound);
  EXPECT_EQ(RowText(1), "██" + Repeat("▀", 76) + "██");
  for (int row = 2; row <= 22; ++row) {
    EXPECT_EQ(TextAt(row, 1, 2), "▌▐") << row;
    EXPECT_EQ(TextAt(row, 79, 2), "▌▐") << row;
  }
  EXPECT_EQ(TextAt(21, 3, 2), "▀▀");
  EXPECT_EQ(TextAt(23, 40, 1), "▄");
  EXPECT_EQ(TextAt(20, 15, 9), " ╓┼▄█▄┼╖ ");
  EXPECT_EQ(AttrAt(1, 1), 11);   // C11 on C0
  EXPECT_EQ(AttrAt(20, 19), 9);  // the cannon in C9 on C0
  EXPECT_EQ(RowText(24), std::string(80, ' '));
}

}  // namespace
}  // namespace gormelax
