/*
 * Runs the instructions box from the menu and by a direct call, with the keys scripted on a
 * headless host beforehand and the grid, notes and LastKey read afterwards. The box's loop ends on
 * SPACE alone, so the test that leaves it open needs the host's scripted stop to get control back.
 */
#include "frontend/front_end_test.h"

namespace gormelax {
namespace {

class InstructionsTest : public FrontEndTest {
 protected:
  int Cleared() const { return Attr(state.Colours.C14, state.Colours.C4); }
};

TEST_F(InstructionsTest, InstructionsOpenOverTheMenuAndSpaceGoesBack) {
  host.Type({"3"});
  host.StopWhenScriptDone(1'000'000);
  RunFrom(Screen::kGameMenu);
  const ColourTable& c = state.Colours;
  const int text = Attr(c.C14, c.C5);
  ExpectDoubleBox(4, 16, text);
  ExpectShadow(4, 16);
  const Expected texts[] = {
      {"line 1", 6, 23, "     Use the 4 and 6 keys     ", text},
      {"line 2", 7, 23, "   to move around the screen. ", text},
      {"line 3", 8, 23, "   Make sure that the numlock ", text},
      {"line 4", 9, 23, "   is on.  Use the spacebar to", text},
      {"line 5", 10, 23, "   fire.  Press Q to quit to ", text},
      {"line 6", 11, 23, "   DOS or the main menu.  Press", text},
      {"line 7", 12, 23, "   P to pause the game. ", text},
      {"blank line", 14, 22, Repeat(" ", 36), text},
      {"way back", 15, 23, "      Press [SPACE] when done.", Attr(c.C15, c.C5)},
      {"nothing left of the menu's shadow", 16, 1, Repeat(" ", 19), Cleared()},
      {"beside the new shadow", 17, 1, Repeat(" ", 21), Cleared()},
  };
  for (const Expected& e : texts) ExpectText(e);

  // Other keys are refused without a sound; SPACE wipes the box and the menu comes back.
  HeadlessHost host;
  // These locals hide the fixture's members, so this run starts without the first one's keys; the
  // checks below must ask this host, not the fixture's helpers.
  Console console(host);
  Game game(console);
  game.state.Colours = kColourScheme;
  host.Type({"3", "x", "q", "1", keys::kEnter, keys::kLeft});
  host.TypeAt(2'000'000, " ");
  std::string before_space;
  // Overwritten at each present while a key is still due, so it ends as the last picture before
  // the SPACE at 2 s.
  host.on_present = [&](const Grid&, const CursorState&) {
    if (!host.ScriptDone()) before_space = host.TextAt(6, 23, 30);
  };
  host.StopWhenScriptDone(1'000'000);
  try {
    game.Run(Screen::kGameMenu);
  } catch (const HeadlessStop&) {
  }
  EXPECT_EQ(before_space, "     Use the 4 and 6 keys     ") << "still open when SPACE came";
  EXPECT_TRUE(host.notes().empty());
  EXPECT_EQ(host.TextAt(6, 35, 11), " GAME MENU ");
  EXPECT_EQ(host.TextAt(17, 22, 40), Repeat(" ", 40)) << "the instructions' shadow is gone";
}

TEST_F(InstructionsTest, SpaceWipesTheBoxInTheMenusBackground) {
  host.Type({"x", " "});
  EXPECT_EQ(game.InstructionsScreen(), Screen::kGameMenu);
  for (int row = 4; row <= 17; ++row) {
    // Box columns 20 to 59 and shadow columns 60 and 61 make the 42 blocks; the spaces at 19 and
    // 62 show that the wipe goes no wider.
    EXPECT_EQ(TextAt(row, 19, 44), " " + Repeat("█", 42) + " ") << "row " << row;
    EXPECT_EQ(Foreground(AttrAt(row, 20)), state.Colours.C4) << "row " << row;
    EXPECT_EQ(Foreground(AttrAt(row, 61)), state.Colours.C4) << "row " << row;
  }
  EXPECT_EQ(state.LastKey, " ");
}

}  // namespace
}  // namespace gormelax
