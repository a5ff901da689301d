/*
 * Calls the quit box directly and checks its three ways out: "3" returns, while "1" and "2" leave
 * by exceptions that the tests catch. The screen is filled with x first, so that cells can be
 * counted. Scripted keys must end in an answer, or the host's stop must end the wait.
 */
#include "console/errors.h"
#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

class QuitBoxTest : public FrontEndTest {
 protected:
  QuitBoxTest() { FillScreen('x'); }
};

TEST_F(QuitBoxTest, DrawsTheQuestionOverWhateverIsThere) {
  host.StopAt(1'000'000);
  EXPECT_THROW(game.QuitBox(), HeadlessStop) << "the box waits for its answer";
  const int box = Attr(state.Colours.C14, state.Colours.C5);
  ExpectDoubleBox(6, 15, box);
  ExpectShadow(6, 15);
  const Expected texts[] = {
      {"question", 8, 27, "You have decided to admit", box},
      {"question", 9, 27, "your inferiority, correct?", box},
      {"choice 1", 11, 30, "    1)  DOS         ", box},
      {"choice 2", 12, 30, "    2)  Main Menu   ", box},
      {"choice 3", 13, 30, "    3)  Huh?        ", box},
      {"empty row", 14, 22, Repeat(" ", 36), box},
  };
  for (const Expected& e : texts) ExpectText(e);
  // The box and its shadow cover exactly rows 6 to 16 less the shadow's two notches.
  EXPECT_EQ(ChangedCells(1, 1, 25, 80, 'x'), 10 * 40 + 9 * 2 + 40);
  // The side shadow starts a row below the box's top and the bottom shadow two columns in from its
  // left, so these two corners keep their x.
  EXPECT_EQ(TextAt(6, 60, 2), "xx");
  EXPECT_EQ(TextAt(16, 20, 2), "xx");
  EXPECT_TRUE(host.notes().empty());
}

TEST_F(QuitBoxTest, HuhErasesTheBoxAndGoesBackWithThreeInLastKey) {
  // Every key before the 3 must be polled and ignored, the q and Q among them; a box that closed
  // early would leave keys in the script.
  host.Type({"q", "Q", "p", "4", " ", keys::kEscape, keys::kLeft, "3"});
  game.QuitBox();
  EXPECT_TRUE(host.ScriptDone()) << "only 3 goes back";
  EXPECT_EQ(state.LastKey, "3");
  const int erased = Attr(state.Colours.C9, state.Colours.C0);
  for (int row = 6; row <= 16; ++row) ExpectText({"erased", row, 20, Repeat(" ", 42), erased});
  // 11 rows of 42 are 462 cells, 4 more than the 458 drawn, because the erase also blanks the
  // shadow's two notches.
  EXPECT_EQ(ChangedCells(1, 1, 25, 80, 'x'), 11 * 42) << "nothing outside rows 6-16, columns 20-61";
  EXPECT_EQ(console.state().foreground, state.Colours.C9);
  EXPECT_EQ(console.state().background, state.Colours.C0);
  EXPECT_TRUE(host.notes().empty()) << "wrong keys get no sound here";
}

TEST_F(QuitBoxTest, DosEndsTheProgram) {
  host.Type({"x", "1"});
  // Caught by hand because the exit code is needed as well as the type. The exception leaves
  // before the erase, so the box is still on the screen.
  try {
    game.QuitBox();
    ADD_FAILURE() << "the box went on after 1";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
  EXPECT_EQ(TextAt(8, 27, 25), "You have decided to admit") << "the last picture stays";
}

TEST_F(QuitBoxTest, MainMenuAbandonsTheRoundKeepingTheRecord) {
  // Values set here to be found unchanged: the box writes nothing but LastKey before it throws, so
  // any resetting is left to whoever catches it.
  state.Points = 40, state.Lives = 2, state.Level = 0, state.ShieldOn = 1, state.CannonColumn = 50;
  host.Type({"2"});
  EXPECT_THROW(game.QuitBox(), BackToGameMenu);
  EXPECT_EQ(state.Points, 40);
  EXPECT_EQ(state.Lives, 2);
  EXPECT_EQ(state.ShieldOn, 1);
  EXPECT_EQ(state.CannonColumn, 50);
  EXPECT_EQ(state.LastKey, "2");
}

}  // namespace
}  // namespace gormelax
