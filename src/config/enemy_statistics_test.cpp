/*
 * Checks the enemy settings screen by typing a choice and a value in turn and then reading the
 * screen and the four fields of the state. The screen clears and redraws after each pair, so what
 * is read shows the last redraw plus whatever has been typed since. A value is read for every
 * choice, and the scripts must supply one even where it is thrown away.
 */
#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using EnemyStatisticsTest = ConfigurationTest;

TEST_F(EnemyStatisticsTest, ShowsTheSettingsAndAsksWhichToAlter) {
  // A background of 4 adds 64 to every attribute, so the checks can tell the screen's colours from
  // a plain black one.
  state.Colours.C0 = 4;
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(TextAt(1, 29, 22), " System Configuration ");
  EXPECT_EQ(TextAt(2, 29, 22), "   Enemy Statistics   ");
  EXPECT_EQ(TextAt(4, 30, 28), " 1) % Slug Droppings =  2   ");
  EXPECT_EQ(TextAt(5, 30, 28), " 2) Dropping's Speed =  2   ");
  // This line ends in three blanks where the others have two, hence 32 + 2 + 1 + 3 = 38 cells.
  EXPECT_EQ(TextAt(6, 30, 38), " 3) Level Droppings Initiated =  3    ");
  EXPECT_EQ(TextAt(7, 30, 36), " 4) Level Blockade Initiated =  6   ");
  EXPECT_EQ(TextAt(8, 30, 24), " X) Return To Main Menu ");
  EXPECT_EQ(TextAt(18, 20, 20), " Variable To Alter: ");
  EXPECT_EQ(AttrAt(1, 29), 64 + 11);
  EXPECT_EQ(AttrAt(4, 30), 64 + 15);
  EXPECT_EQ(AttrAt(18, 20), 64 + 15);
  EXPECT_EQ(AttrAt(25, 80), 64 + 11);  // cleared in the title's colours
  EXPECT_EQ(host.cursor(), (CursorState{18, 40, true}));
}

// Fractions, zero and negatives are all stored unchanged. A minus sign takes the place kept for
// the sign, so "-2" is as wide as " 2", and .5 is shown without a leading zero.
TEST_F(EnemyStatisticsTest, EachChoiceStoresItsValueAsTyped) {
  Answer({"1", "35", "2", ".5", "3", "0", "4", "-2"});
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(state.SlugDroppingPercent, 35);
  EXPECT_EQ(state.DroppingSpeed, 0.5f);
  EXPECT_EQ(state.LevelDroppingsInitiated, 0);
  EXPECT_EQ(state.LevelBlockadeInitiated, -2);
  EXPECT_EQ(TextAt(4, 30, 29), " 1) % Slug Droppings =  35   ");
  EXPECT_EQ(TextAt(5, 30, 29), " 2) Dropping's Speed =  .5   ");
  EXPECT_EQ(TextAt(6, 30, 38), " 3) Level Droppings Initiated =  0    ");
  EXPECT_EQ(TextAt(7, 30, 36), " 4) Level Blockade Initiated = -2   ");
  // Cleared and asked again from the start.
  EXPECT_EQ(TextAt(18, 20, 22), " Variable To Alter:   ");
  EXPECT_EQ(RowText(19), std::string(80, ' '));
}

TEST_F(EnemyStatisticsTest, XStillAsksForTheValue) {
  Answer({"X"});
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(TextAt(19, 20, 5), " To: ");
  EXPECT_EQ(TextAt(2, 29, 22), "   Enemy Statistics   ");
}

TEST_F(EnemyStatisticsTest, XThenAValueGoesBackToTheMenuWithNothingChanged) {
  Answer({"x", "9"});
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(TextAt(10, 29, 22), " System Configuration ");
  EXPECT_EQ(state.SlugDroppingPercent, 2);
  EXPECT_EQ(state.DroppingSpeed, 2);
  EXPECT_EQ(state.LevelDroppingsInitiated, 3);
  EXPECT_EQ(state.LevelBlockadeInitiated, 6);
}

// "5" matches no setting, yet its 50 is still read and dropped, which keeps " 1" and 60 in step as
// the next pair.
TEST_F(EnemyStatisticsTest, AnUnknownChoiceRedrawsWithNothingChanged) {
  Answer({"5", "50", " 1", "60"});
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(state.SlugDroppingPercent, 60);  // " 1" is "1" once trimmed
  EXPECT_EQ(state.DroppingSpeed, 2);
  EXPECT_EQ(state.LevelDroppingsInitiated, 3);
  EXPECT_EQ(state.LevelBlockadeInitiated, 6);
}

// The number prompt repeats itself until it gets a number, so the screen's code has not gone on
// and the field is untouched. The repeated prompt starts at column 1, as the screen's positioning
// is done only once.
TEST_F(EnemyStatisticsTest, AValueThatIsNoNumberIsAskedAgainBelow) {
  Answer({"2", "fast"});
  RunFrom(Screen::kEnemyStatistics);
  EXPECT_EQ(TextAt(19, 20, 9), " To: fast");
  EXPECT_EQ(RowText(20), std::string(80, ' '));
  EXPECT_EQ(TextAt(21, 1, 16), "Redo from start ");
  EXPECT_EQ(TextAt(22, 1, 6), " To:  ");
  EXPECT_EQ(state.DroppingSpeed, 2);
}

}  // namespace
}  // namespace gormelax
