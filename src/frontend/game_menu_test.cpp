/*
 * Checks the game menu's picture, where its keys lead, its buzz and its restart. The picture test
 * enters through the dispatcher and reads the grid, while the others script keys and call GameMenu
 * directly, so they see its return value or exception. Tests that loop over cases build a new game
 * for each one.
 */
#include "console/errors.h"
#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

class GameMenuTest : public FrontEndTest {
 protected:
  int Cleared() const { return Attr(state.Colours.C14, state.Colours.C4); }
};

TEST_F(GameMenuTest, DrawsTheBoxItsItemsAndItsShadow) {
  // No key is typed, so the menu would go on polling; the stop time ends the run.
  host.StopAt(1'000'000);
  RunFrom(Screen::kGameMenu);
  const ColourTable& c = state.Colours;
  ExpectDoubleBox(5, 15, Attr(c.C15, c.C1), 7);
  ExpectShadow(5, 15);
  const int item = Attr(c.C10, c.C1);
  // The frame stands at columns 21 and 58, leaving 36 cells from column 22. The bottom shadow
  // covers 22 to 61, so row 16 keeps 21 cleared cells on its left and 19 on its right.
  const Expected texts[] = {
      {"title", 6, 35, " GAME MENU ", Attr(c.C14, c.C1)},
      {"play", 9, 32, "1)  Play Game    ", item},
      {"restart", 10, 32, "2)  Restart Game ", item},
      {"instructions", 11, 32, "3)  Instructions ", item},
      {"quit", 12, 32, "4)  Quit         ", item},
      {"configure", 13, 32, "5)  Configure    ", item},
      {"empty row in the box", 14, 22, Repeat(" ", 36), Attr(c.C15, c.C1)},
      // The cleared screen shows round the box and its shadow.
      {"above the box", 4, 1, Repeat(" ", 80), Cleared()},
      {"beside the box's top", 5, 60, Repeat(" ", 21), Cleared()},
      {"left of the shadow's row", 16, 1, Repeat(" ", 21), Cleared()},
      {"right of the shadow's row", 16, 62, Repeat(" ", 19), Cleared()},
      {"below the box", 17, 1, Repeat(" ", 80), Cleared()},
      {"bottom row", 25, 1, Repeat(" ", 80), Cleared()},
  };
  for (const Expected& e : texts) ExpectText(e);
}

TEST_F(GameMenuTest, EachChoiceLeadsOn) {
  struct Case {
    const char* key;
    Screen next;
  };
  // "4" is absent because it ends the program by an exception and returns no screen.
  const Case cases[] = {{"1", Screen::kRound},
                        {"2", Screen::kRound},
                        {"3", Screen::kInstructions},
                        {"5", Screen::kSystemConfiguration}};
  for (const Case& c : cases) {
    // These hide the fixture's own members, so neither keys nor notes carry over from the case
    // before.
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = kColourScheme;
    host.Type({c.key});
    EXPECT_EQ(game.GameMenu(), c.next) << c.key;
    EXPECT_TRUE(host.notes().empty()) << c.key;
  }
}

TEST_F(GameMenuTest, QuitEndsTheProgramWithExitCodeZero) {
  host.Type({"4"});
  try {
    game.GameMenu();
    ADD_FAILURE() << "the menu went on after 4";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code(), 0);
  }
}

TEST_F(GameMenuTest, OneToneForEveryKeyThatIsNoChoice) {
  // Ten wrong keys, then "1" to leave the loop. The repeated "x" shows that the same key buzzes at
  // each press.
  host.Type({"x", "0", "6", "Q", " ", keys::kEnter, keys::kLeft, keys::kF1, "x", "x", "1"});
  EXPECT_EQ(game.GameMenu(), Screen::kRound);
  ASSERT_EQ(host.notes().size(), 10u);
  for (const Note& note : host.notes()) {
    EXPECT_EQ(note.frequency_hz, 100);
    EXPECT_EQ(note.length_us, 110'000) << "2 clock ticks";
  }
}

TEST_F(GameMenuTest, RestartResetsFourFieldsAndNothingElse) {
  struct Case {
    const char* key;
    float points, lives, level, shield;
  };
  const Case cases[] = {{"1", 40, 25, 4, 1}, {"2", 0, 10, 0, 0}};
  for (const Case& c : cases) {
    HeadlessHost host;
    Console console(host);
    Game game(console);
    GameState& s = game.state;
    s.Colours = kColourScheme;
    // These four values all differ from what a restart sets, so a field left alone by "2" or reset
    // by "1" would show.
    s.Points = 40, s.Lives = 25, s.Level = 4, s.ShieldOn = 1;
    s.BlockadeOn = 1, s.SlugDroppingPercent = 12, s.CannonColumn = 33, s.FiringDelay = 7;
    host.Type({c.key});
    game.GameMenu();
    EXPECT_EQ(s.Points, c.points) << c.key;
    EXPECT_EQ(s.Lives, c.lives) << c.key;
    EXPECT_EQ(s.Level, c.level) << c.key;
    EXPECT_EQ(s.ShieldOn, c.shield) << c.key;
    EXPECT_EQ(s.BlockadeOn, 1) << c.key;
    EXPECT_EQ(s.SlugDroppingPercent, 12) << c.key;
    EXPECT_EQ(s.CannonColumn, 33) << c.key;
    EXPECT_EQ(s.FiringDelay, 7) << c.key;
  }
}

}  // namespace
}  // namespace gormelax
