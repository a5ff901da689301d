/*
 * Checks the personal settings screen by scripted answers, reading back both the display and the
 * stored delay, lives and cannon. Choice 3 goes straight to the cannon text, while any other
 * choice first reads a value; 1, 2 and X then act, and an unknown choice drops the value and falls
 * through to the cannon. The screen is cleared only on entry, so several tests look at what older,
 * longer text leaves behind.
 */
#include "testing/configuration_test.h"

namespace gormelax {
namespace {

using PersonalStatisticsTest = ConfigurationTest;

TEST_F(PersonalStatisticsTest, ShowsTheSettingsAndAsksForAChoice) {
  state.Colours.C0 = 1;
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(1, 29, 22), " System Configuration ");
  EXPECT_EQ(TextAt(2, 29, 22), "    Personal Stats    ");
  EXPECT_EQ(TextAt(4, 30, 26), " 1) Firing Delay =  150   ");
  EXPECT_EQ(TextAt(5, 30, 18), " 2) Lives =  10   ");
  EXPECT_EQ(TextAt(6, 30, 39), " 3) Cannon (7 characters) =  ╓┼▄█▄┼╖   ");
  EXPECT_EQ(TextAt(7, 30, 24), " X) RETURN TO MAIN MENU ");
  EXPECT_EQ(TextAt(18, 20, 11), "   Choice: ");
  EXPECT_EQ(AttrAt(2, 29), 16 + 11);
  // Column 60 is inside the cannon, whose shape begins at 58 after its 28-cell label; it is
  // printed in the items' colours.
  EXPECT_EQ(AttrAt(6, 60), 16 + 15);
  EXPECT_EQ(host.cursor(), (CursorState{18, 31, true}));
}

TEST_F(PersonalStatisticsTest, FiringDelayAndLivesTakeTheValueAsTyped) {
  Answer({"1", "75", "2", "-3.5"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(state.FiringDelay, 75);
  EXPECT_EQ(state.Lives, -3.5f);
  EXPECT_EQ(TextAt(4, 30, 25), " 1) Firing Delay =  75   ");
  EXPECT_EQ(TextAt(5, 30, 19), " 2) Lives = -3.5   ");
  // The answer area is blanked before the prompt comes again.
  EXPECT_EQ(TextAt(18, 20, 13), "   Choice:   ");
  // The blanks are 31 cells wide, exactly the length of the "String should be 7 characters." line
  // with its leading blank.
  for (int row = 19; row <= 21; ++row) EXPECT_EQ(TextAt(row, 20, 31), std::string(31, ' ')) << row;
}

TEST_F(PersonalStatisticsTest, ChoiceThreeAsksForTheCannonAtOnce) {
  Answer({"3"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(19, 20, 31), " String should be 7 characters.");
  EXPECT_EQ(host.cursor(), (CursorState{20, 20, true}));
}

// The list in answers refers to an array that lives as long as the cases array it is written in; a
// case built from a temporary list elsewhere could be left pointing at nothing.
struct CannonCase {
  const char* name;
  std::initializer_list<std::string_view> answers;
  std::string shape;
};

// An empty answer is accepted and leaves just the two framing blanks. Quotes are taken off but the
// blanks inside them stay, so " a b " gains one more at each end.
TEST_F(PersonalStatisticsTest, TheCannonIsTheTextFramedByBlanks) {
  const CannonCase cases[] = {
      {"seven letters", {"3", "ABCDEFG"}, " ABCDEFG "},
      {"empty", {"3", ""}, "  "},
      {"any length", {"3", "<=>"}, " <=> "},
      {"quoted keeps blanks", {"3", "\" a b \""}, "  a b  "},
      {"unknown choice after its value", {"4", "12", "XYZ"}, " XYZ "},
  };
  for (const CannonCase& c : cases) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    console.SetTextWindow(1, 25);
    host.StopWhenScriptDone(kSettleUs);
    for (std::string_view a : c.answers) {
      host.TypeText(a);
      host.Type({keys::kEnter});
    }
    try {
      game.Run(Screen::kPersonalStatistics);
    } catch (const HeadlessStop&) {
    }
    EXPECT_EQ(game.state.CannonShape, c.shape) << c.name;
    // In the last case 12 was typed as a value for choice 4; this shows that it went nowhere.
    EXPECT_EQ(game.state.FiringDelay, 150) << c.name;
    EXPECT_EQ(host.TextAt(6, 58, static_cast<int>(c.shape.size())), c.shape) << c.name;
  }
}

TEST_F(PersonalStatisticsTest, AnUnknownChoiceAsksForAValueFirst) {
  Answer({"4"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(19, 20, 14), "   New Value: ");
}

TEST_F(PersonalStatisticsTest, XStillAsksForTheValue) {
  Answer({"X"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(19, 20, 14), "   New Value: ");
}

TEST_F(PersonalStatisticsTest, XThenAValueGoesBackToTheMenuWithNothingChanged) {
  Answer({"x", "99"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(10, 29, 22), " System Configuration ");
  EXPECT_EQ(state.FiringDelay, 150);
  EXPECT_EQ(state.Lives, 10);
}

// " 123456   " starts at column 49. " 5   " then covers 49 to 53, and the old "56" still stands at
// 54 and 55.
TEST_F(PersonalStatisticsTest, AMuchShorterValueLeavesTheOldTail) {
  Answer({"1", "123456", "1", "5"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(TextAt(4, 49, 10), " 5   56   ");
}

// From column 58 only 23 cells are left on row 6, too few for 27, so the console starts the text
// on row 7. With its two closing blanks it fills columns 1 to 29, and the return item begins at
// 30, just clear of it.
TEST_F(PersonalStatisticsTest, ALongCannonMovesToTheNextRowUnderTheReturnItem) {
  Answer({"3", "ABCDEFGHIJKLMNOPQRSTUVWXY"});
  RunFrom(Screen::kPersonalStatistics);
  EXPECT_EQ(state.CannonShape.size(), 27u);
  EXPECT_EQ(TextAt(6, 58, 10), " ╓┼▄█▄┼╖  ");  // the old cannon is left standing
  EXPECT_EQ(TextAt(7, 1, 53), " ABCDEFGHIJKLMNOPQRSTUVWXY    X) RETURN TO MAIN MENU ");
}

}  // namespace
}  // namespace gormelax
