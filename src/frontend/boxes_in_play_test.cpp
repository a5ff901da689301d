// The boxes inside a real round: the key that closes the pause box acts in the same poll, and
// a trip to the menu keeps the score.
#include <algorithm>
#include <vector>

#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

using BoxesInPlayTest = FrontEndTest;

constexpr std::int64_t kClosedAtUs = 300000;

TEST_F(BoxesInPlayTest, TheKeyThatEndsAPauseActsInTheSamePoll) {
  struct Case {
    const char* name;
    std::string key;
    float want_cannon_column;
    float want_shield;
    bool want_shot;
  };
  // Each row gives the key that closes the pause box and what it must do besides. The cannon
  // stands at column 15 unless moved; Q and P close the box and do nothing more.
  const Case cases[] = {
      {"SPACE fires", " ", 15, 0, true},        {"6 moves right", "6", 16, 0, false},
      {"4 moves left", "4", 14, 0, false},      {"8 raises the shield", "8", 15, 1, false},
      {"Q is no quit here", "Q", 15, 0, false}, {"P is no new pause", "P", 15, 0, false},
  };
  for (const Case& c : cases) {
    // A host and game for each row instead of the fixture's, so that a moved cannon or raised
    // shield does not carry over.
    HeadlessHost host;
    Console console(host);
    Game game(console);
    game.state.Colours = kColourScheme;
    bool shot_seen = false;
    // The shot has come and gone by the time the run stops, so every presented grid is searched
    // and one sighting is kept. Indexes 1 and 18 are row 2, column 19.
    host.on_present = [&](const Grid& grid, const CursorState&) {
      shot_seen |= grid[1][18].character == 186;  // the shot at the top of column 19
    };
    host.Type({"p"});
    host.TypeAt(kClosedAtUs, c.key);
    host.StopAt(kClosedAtUs + 600000);  // a whole shot is 540 ms
    try {
      // The run ends by the HeadlessStop thrown at the set time, so catching it is the normal way
      // out.
      game.Run(Screen::kRound);
    } catch (const HeadlessStop&) {
    }
    EXPECT_EQ(game.state.CannonColumn, c.want_cannon_column) << c.name;
    EXPECT_EQ(game.state.ShieldOn, c.want_shield) << c.name;
    EXPECT_EQ(shot_seen, c.want_shot) << c.name;
    EXPECT_NE(host.TextAt(8, 27, 25), "You have decided to admit") << c.name;
    EXPECT_EQ(host.TextAt(10, 22, 33), std::string(33, ' ')) << c.name << ": the pause box is gone";
  }
}

TEST_F(BoxesInPlayTest, BackToTheMenuAndPlayAgainKeepsPointsLivesAndLevel) {
  // Neither value is a starting one (0 points, 10 lives), so a reset on the way through the menu
  // would show.
  state.Points = 40;
  state.Lives = 2;
  host.Type({"1", "q", "2"});
  host.TypeAt(500000, "1");
  host.StopAt(700000);
  RunFrom(Screen::kGameMenu);
  EXPECT_EQ(TextAt(22, 3, 12), "  Level:  0 ");
  EXPECT_EQ(TextAt(22, 20, 13), " Points:  40 ");
  EXPECT_EQ(TextAt(22, 40, 11), " Lives:  2 ");
  EXPECT_EQ(TextAt(1, 1, 2), "██") << "a freshly drawn playfield";
}

TEST_F(BoxesInPlayTest, PlayGameStraightAfterStartUpHasTheStartingValues) {
  host.Type({"c"});
  host.TypeAt(1000000, " ");  // the title's music ends
  host.TypeAt(1100000, "1");
  host.StopWhenScriptDone(200000);
  RunFrom(Screen::kStartUp);
  EXPECT_EQ(TextAt(22, 3, 12), "  Level:  0 ");
  EXPECT_EQ(TextAt(22, 20, 12), " Points:  0 ");
  EXPECT_EQ(TextAt(22, 40, 12), " Lives:  10 ");
}

TEST_F(BoxesInPlayTest, AfterHuhTheSlugAndTheBlockadeComeBack) {
  state.Points = 600;  // level 6, the blockade's level
  host.SetTimeOfDay(40000.0);
  // The q interrupts the round and the 3 answers the box; 200 ms more leave time for the
  // redrawing.
  host.TypeAt(200000, "q");
  host.TypeAt(400000, "3");
  host.StopAt(400000 + 200000);
  RunFrom(Screen::kRound);
  // Any non-blank cell in these rows counts, so the check does not depend on where exactly the
  // slug stands.
  int slug_cells = 0;
  for (int row = 5; row <= 8; ++row) {
    for (int column = 20; column <= 61; ++column) slug_cells += CharAt(row, column) != ' ';
  }
  EXPECT_GT(slug_cells, 0) << "the slug is drawn again";
  // Counted across the whole row: the bar may stand anywhere, but remains of an older bar
  // elsewhere would make the count too high.
  int bar_cells = 0;
  for (int column = 3; column <= 78; ++column) bar_cells += CharAt(16, column) == 220;
  EXPECT_EQ(bar_cells, state.BlockadeWidth) << "the bar is drawn anew";
  EXPECT_GE(state.BlockadeColour, 1);
}

}  // namespace
}  // namespace gormelax
